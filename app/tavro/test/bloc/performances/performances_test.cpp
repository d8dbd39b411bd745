// What the performances dialog reads of its state: whether three more
// takes fit, the selected take's length, and times as a clock shows them.
#include "tavro/bloc/shared/voices_holder.hpp"
#include "tavro/bloc/write/performance_text.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;

TEST(PerformancesTest, ThreeMoreFitUpToTwelveTakesAndNotWhileMaking) {
  PerformancesState state;
  state.audios.resize(9);
  EXPECT_TRUE(state.canMakeMore()) << "9 + 3 = 12";
  state.audios.resize(10);
  EXPECT_FALSE(state.canMakeMore()) << "10 + 3 > 12";
  state.audios.resize(3);
  state.making = true;
  EXPECT_FALSE(state.canMakeMore());
}

TEST(PerformancesTest, TheDurationIsTheSelectedTakesLength) {
  PerformancesState state;
  EXPECT_EQ(state.duration(), 0ms);
  state.audios = {{std::string("a"), 4s}, {std::string("b"), 750s}};
  state.selected = 1;
  EXPECT_EQ(state.duration(), 750s);
  state.selected = 5;
  EXPECT_EQ(state.duration(), 0ms);
}

TEST(PerformancesTest, TimesReadAsAClock) {
  const std::pair<std::chrono::milliseconds, const char*> cases[] = {
      {750s, "12:30"}, {0ms, "0:00"}, {59'999ms, "0:59"}, {61s, "1:01"}, {3723s, "1:02:03"}, {-5s, "0:00"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(clockText(time), text) << time.count();
}

}  // namespace
}  // namespace tavro::bloc
