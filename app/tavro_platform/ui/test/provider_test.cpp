/*
 * Checks a registry that hands out references by type. A value is filed under the type named in
 * the template argument, so one Narrator can stand under its own class and under its interface.
 * Reading an absent type throws, while maybeRead gives null.
 */
#include "tavro_platform/ui/provider.hpp"

#include <gtest/gtest.h>

namespace tavro::platform::ui {
namespace {

struct Speaker {
  virtual ~Speaker() = default;
  virtual std::string say() const = 0;
};
struct Narrator : Speaker {
  std::string say() const override { return "once upon a time"; }
};

TEST(ProviderTest, HandsOutValuesByTypeAndInterface) {
  Narrator narrator;
  Provider provider;
  provider.provide<Narrator>(narrator);
  provider.provide<Speaker>(narrator);

  EXPECT_EQ(&provider.read<Narrator>(), &narrator);
  EXPECT_EQ(provider.read<Speaker>().say(), "once upon a time");
  EXPECT_EQ(provider.maybeRead<int>(), nullptr);
  EXPECT_FALSE(provider.has<int>());
  EXPECT_THROW(provider.read<int>(), std::logic_error);
}

TEST(ProviderTest, SecondValueOfOneTypeIsRefused) {
  int first = 1, second = 2;
  Provider provider;
  provider.provide<int>(first);
  EXPECT_THROW(provider.provide<int>(second), std::logic_error);
  EXPECT_EQ(provider.read<int>(), 1);
}

TEST(ProviderTest, LazyValueIsMadeOnceOnFirstRead) {
  int made = 0;
  std::unique_ptr<Narrator> kept;
  Provider provider;
  // The factory runs inside the first read, so made is still 0 after has(). It returns only a
  // reference: kept owns the object and is declared before the provider, so it outlives it.
  provider.provideLazy<Narrator>([&]() -> Narrator& {
    ++made;
    kept = std::make_unique<Narrator>();
    return *kept;
  });
  EXPECT_TRUE(provider.has<Narrator>());
  EXPECT_EQ(made, 0);
  Narrator& first = provider.read<Narrator>();
  Narrator& again = provider.read<Narrator>();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(&first, kept.get());
}

}  // namespace
}  // namespace tavro::platform::ui
