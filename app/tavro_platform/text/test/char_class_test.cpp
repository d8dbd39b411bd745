#include "tavro_text/char_class.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavro::text {
namespace {

TEST(CharClass, WhiteSpaceLineBreaksAndTheEcmaScriptSet) {
  struct Case {
    char32_t c;
    bool whiteSpace;
    bool ecmaScript;
    bool lineBreak;
  };
  const std::vector<Case> cases{
      {U' ', true, true, false},   {U'\t', true, true, false},     {U'\n', true, true, true},
      {U'\r', true, true, true},   {0x85, true, false, true},      {0xA0, true, true, false},
      {0x2007, true, true, false}, {0x200B, false, false, false},  {0x2028, true, true, true},
      {0x2029, true, true, true},  {0x3000, true, true, false},    {0xFEFF, false, true, false},
      {U'a', false, false, false}, {0x1F600, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isWhiteSpace(c.c), c.whiteSpace) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(isEcmaScriptWhiteSpace(c.c), c.ecmaScript) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(isLineBreak(c.c), c.lineBreak) << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace tavro::text
