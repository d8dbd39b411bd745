// The unit search against the plain one of the standard library, over
// texts whose units share their low byte with the ones looked for.
#include "tavro_text/find_units.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavro::text {
namespace {

TEST(FindAsciiUnit, FindsWhatFindFirstOfFinds) {
  static constexpr char16_t pool[] = {u'a', u'*', u'_', u'\\', u'<', u'\n', u' ', 0x012A, 0x2A2A, 0x015C, 0xD83D, 0xDE00};
  const std::string unitSets[] = {"*", "\n", "\\<*_", "", "a\n", "ab*_<"};
  std::mt19937 random(3);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text(random() % 40, u'\0');
    for (char16_t& c : text) c = random() % 3 == 0 ? pool[random() % std::size(pool)] : u'a' + random() % 3;
    const std::string& units = unitSets[random() % std::size(unitSets)];
    const std::u16string wide(units.begin(), units.end());
    const std::size_t from = random() % (text.size() + 3);
    const std::size_t expected = std::u16string_view(text).find_first_of(wide, from);
    SCOPED_TRACE(testing::Message() << "round " << round << ", from " << from << ", units \"" << units << "\"");
    EXPECT_EQ(findAsciiUnit(text, from, units), expected == std::u16string_view::npos ? text.size() : expected);
  }
}

}  // namespace
}  // namespace tavro::text
