// The unit search against the plain one of the standard library, over
// texts whose units share their low byte with the ones looked for.
#include "tavro_text/find_units.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace tavro::text {
namespace {

TEST(FindAsciiUnit, FindsWhatFindFirstOfFinds) {
  static constexpr char16_t pool[] = {u'a', u'*',   u'_',   u'\\',  u'<',   u'\n',
                                      u' ', 0x012A, 0x2A2A, 0x015C, 0xD83D, 0xDE00};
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

TEST(FindAsciiByte, FindsWhatFindFirstOfFinds) {
  static constexpr std::string_view pool[] = {
      "a", "*", "_", "\\", "<", "\n", "\r", " ", "\xc4\xaa", "\xe2\xa8\xaa", "\xf0\x9f\x98\x80"};
  const std::string byteSets[] = {"*", "\n", "\\<*_", "", "a\n", "ab*_<", "\n\r\\<*_", "\n\r\\<*_#ab", "<*_\r\n"};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t length = random() % 90; text.size() < length;) {
      if (random() % 3 == 0) {
        text += pool[random() % std::size(pool)];
      } else {
        text += static_cast<char>('a' + random() % 3);
      }
    }
    const std::string& bytes = byteSets[random() % std::size(byteSets)];
    const std::size_t from = random() % (text.size() + 3);
    const std::size_t expected = std::string_view(text).find_first_of(bytes, from);
    std::size_t nonAscii = from;
    while (nonAscii < text.size() && static_cast<unsigned char>(text[nonAscii]) < 0x80) ++nonAscii;
    SCOPED_TRACE(testing::Message() << "round " << round << ", from " << from << ", bytes \"" << bytes << "\"");
    EXPECT_EQ(findAsciiByte(text, from, bytes), expected == std::string_view::npos ? text.size() : expected);
    EXPECT_EQ(findAsciiByteOrNonAscii(text, from, bytes), std::min(nonAscii, std::min(expected, text.size())));
  }
}

}  // namespace
}  // namespace tavro::text
