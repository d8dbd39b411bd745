/*
 * Checks that Lazy makes its value on first use and keeps it, tries again after a failed make and
 * refuses a maker that needs the value being made.
 */
#include "tavro_platform/async/lazy.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tavro::platform {
namespace {

TEST(Lazy, MakesTheValueOnceOnFirstUse) {
  int made = 0;
  Lazy<std::string> value([&] {
    ++made;
    return std::string("service");
  });
  EXPECT_FALSE(value.isMade());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(*value, "service");
  // Changes the kept value in place, so the next get shows that it is the same object.
  value->append("!");
  EXPECT_EQ(value.get(), "service!");
  EXPECT_EQ(made, 1);
}

TEST(Lazy, TriesAgainAfterAFailedMake) {
  int attempts = 0;
  Lazy<int> value([&] {
    if (++attempts == 1) throw std::runtime_error("not yet");
    return 7;
  });
  EXPECT_THROW(value.get(), std::runtime_error);
  EXPECT_FALSE(value.isMade());
  EXPECT_EQ(value.get(), 7);
}

TEST(Lazy, RefusesToNeedItselfWhileBeingMade) {
  Lazy<int>* self = nullptr;
  Lazy<int> value([&] { return self->get() + 1; });
  self = &value;
  EXPECT_THROW(value.get(), std::logic_error);
}

}  // namespace
}  // namespace tavro::platform
