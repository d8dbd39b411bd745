/*
 * Checks how tokenize splits RTF bytes into tokens, and what the token list costs in memory. Small
 * inputs are compared with exact token lists written as short strings, while random inputs are
 * checked only for covering their bytes without gap or overlap. Large inputs test the packed
 * list's size, its depths and the bound past which tokenize throws and decodeDocument returns a
 * refusal instead. Tokens view the input, so the tests keep the bytes in a named variable for as
 * long as they read them.
 */
#include "tavro_rtf/tokenizer.hpp"

#include "decoder.hpp"
#include "rtf_test_support.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include <sys/mman.h>

namespace tavro::rtf {
namespace {

// One token as a short line: kind, range, depth and what it carries.
std::string describe(const RtfToken& token) {
  // The range is half-open, so "{" at the start of an input reads groupStart[0,1)d1.
  std::string out = std::string(toString(token.kind)) + "[" + std::to_string(token.start) + "," +
                    std::to_string(token.end) + ")d" + std::to_string(token.depth);
  if (token.kind == TokenKind::controlWord) out += " w=" + std::string(token.word());
  // Taken from the digits as written, not from param(), so a number too large to have a value
  // would still be shown.
  if (const auto parameter = token.parameterText()) out += " p=" + std::string(*parameter);
  // Printed as a number because a symbol can be a control character or a high byte. A backslash
  // that ends the input has no symbol and gets no "s=".
  if (token.symbol) out += " s=" + std::to_string(*token.symbol);
  if (token.kind == TokenKind::hex) out += " h=" + std::string(token.hexDigits());
  return out;
}

// The returned lines are copies and outlive the bytes, which the tokens do not.
std::vector<std::string> describeAll(std::string_view input) {
  std::vector<std::string> out;
  const auto bytes = test::bytesOf(input);  // the tokens view it
  for (const RtfToken& token : tokenize(bytes)) out.push_back(describe(token));
  return out;
}

struct TokenCase {
  // Becomes the test's name through the lambda at the end of the table, so GoogleTest needs it
  // unique and made of letters and digits.
  const char* name;
  std::string input;
  std::vector<std::string> expected;
};

class TokenizeTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTable, GivesExactlyTheseTokens) { EXPECT_EQ(describeAll(GetParam().input), GetParam().expected); }

// Both braces of a group carry the depth inside it: the opening one counts itself, the closing one
// has not yet been subtracted. In "{}}{" the surplus brace is at depth 0 and takes the count to
// -1, so the next opening brace is again at 0. A space that ends a control word belongs to its
// range, and bytes counted by \bin are data even if they are braces or backslashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizeTable,
    ::testing::Values(
        TokenCase{"SmallDocument",
                  "{\\rtf1\\ansi Hello}",
                  {"groupStart[0,1)d1", "controlWord[1,6)d1 w=rtf p=1", "controlWord[6,12)d1 w=ansi", "text[12,17)d1",
                   "groupEnd[17,18)d1"}},
        TokenCase{"NegativeParameter", "\\fi-360", {"controlWord[0,7)d0 w=fi p=-360"}},
        TokenCase{"MinusWithoutDigitIsText", "\\li-x", {"controlWord[0,3)d0 w=li", "text[3,5)d0"}},
        TokenCase{"OnlySpaceIsConsumedAsDelimiter", "\\b\tx", {"controlWord[0,2)d0 w=b", "text[2,4)d0"}},
        TokenCase{"BinaryCoversItsBytes", "\\bin4 {\\}x", {"controlWord[0,6)d0 w=bin p=4", "binary[6,10)d0"}},
        TokenCase{"BinaryThenScanningResumes",
                  "\\bin2 ab{",
                  {"controlWord[0,6)d0 w=bin p=2", "binary[6,8)d0", "groupStart[8,9)d1"}},
        TokenCase{"BinaryCutAtEndOfInput", "\\bin99 ab", {"controlWord[0,7)d0 w=bin p=99", "binary[7,9)d0"}},
        TokenCase{"BinaryZeroHasNoData", "\\bin0 ab", {"controlWord[0,6)d0 w=bin p=0", "text[6,8)d0"}},
        TokenCase{"BinaryWithoutCount", "\\bin ab", {"controlWord[0,5)d0 w=bin", "text[5,7)d0"}},
        TokenCase{"HexEscape", "\\'e9", {"hex[0,4)d0 h=e9"}},
        TokenCase{"HexWithoutDigits", "\\'g", {"hex[0,2)d0 h=", "text[2,3)d0"}},
        TokenCase{"HexWithOneDigit", "\\'a", {"hex[0,3)d0 h=a"}},
        TokenCase{"MixedLineBreaksAreOneToken", "\r\n\r\n", {"newline[0,4)d0"}},
        TokenCase{"BackslashCrThenLf", "\\\r\n", {"controlSymbol[0,2)d0 s=13", "newline[2,3)d0"}},
        TokenCase{"SurplusClosingBraces",
                  "{}}{",
                  {"groupStart[0,1)d1", "groupEnd[1,2)d1", "groupEnd[2,3)d0", "groupStart[3,4)d0"}},
        TokenCase{"TrailingBackslash", "ab\\", {"text[0,2)d0", "controlSymbol[2,3)d0"}},
        TokenCase{"HighBytesAreText", "\xe9\t \xff", {"text[0,4)d0"}},
        TokenCase{"ControlSymbols",
                  "\\~\\*\\\xe9",
                  {"controlSymbol[0,2)d0 s=126", "controlSymbol[2,4)d0 s=42", "controlSymbol[4,6)d0 s=233"}},
        TokenCase{"EmptyInput", "", {}}),
    [](const auto& info) { return info.param.name; });

// Twenty nines exceed a 64-bit integer. The digits stay readable through parameterText, while
// param() is empty rather than wrapped or clipped to some other number.
TEST(TokenizerParam, HugeParameterHasTextButNoValue) {
  const auto huge = test::bytesOf("\\b99999999999999999999");
  const auto tokens = tokenize(huge);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].parameterText(), "99999999999999999999");
  EXPECT_FALSE(tokens[0].param().has_value());
  const auto negative = test::bytesOf("\\fi-360");
  EXPECT_EQ(tokenize(negative)[0].param(), -360);
}

// Control words are case-sensitive in RTF, so \Par must not be taken for a paragraph break.
TEST(TokenizerParam, IsWordIsExact) {
  const auto bytes = test::bytesOf("\\Par\\par");
  const auto tokens = tokenize(bytes);
  EXPECT_FALSE(tokens[0].isWord("par"));
  EXPECT_TRUE(tokens[1].isWord("par"));
}

TEST(TokenizerText, ReadableFormNamesKindRangeAndWord) {
  const auto bytes = test::bytesOf("{\\fs24 \\~");
  const auto tokens = tokenize(bytes);
  // The range runs to 7 because it includes the space after \fs24, which the printed word leaves
  // out.
  EXPECT_EQ(tokens[1].toString(), "TokenKind.controlWord[1,7)d1 \\fs24");
  EXPECT_EQ(tokens[2].toString(), "TokenKind.controlSymbol[7,9)d1 sym(126)");
}

// Whatever the bytes, the tokens tile the input.
TEST(TokenizerTiling, TokensCoverEveryByteOnce) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated. The alphabet
  // favours characters that steer the tokenizer, and its letters and digits let words such as \bin
  // with a count turn up. Lengths run from 0 to 63.
  std::mt19937 random(7);
  const std::string alphabet = "{}\\'*abin0123456789- \r\n\xe9";
  for (int round = 0; round < 300; ++round) {
    std::string input;
    const int length = static_cast<int>(random() % 64);
    for (int i = 0; i < length; ++i) input += alphabet[random() % alphabet.size()];
    const auto bytes = test::bytesOf(input);
    const auto tokens = tokenize(bytes);
    std::int64_t position = 0;
    for (const RtfToken& token : tokens) {
      // Starting where the last token ended rules out gaps and overlaps, the next check rules out
      // empty tokens, and the one after the loop catches bytes left over at the end.
      ASSERT_EQ(token.start, position) << input;
      ASSERT_GT(token.end, token.start) << input;
      position = token.end;
    }
    ASSERT_EQ(position, static_cast<std::int64_t>(input.size())) << input;
  }
}

// A run of braces makes a token of every byte: the list is allocated once
// at its size and holds eight bytes a token, whatever the input.
TEST(TokenizerMemory, TokenListWeighsEightBytesAToken) {
  // The first input has 100,004 tokens and so may take 800,032 bytes at most. The second is as
  // long but has few tokens, so a list sized by input length would fail it.
  const std::string cases[] = {
      "{\\rtf1 a" + std::string(100000, '{') + "deep",
      "{\\rtf1\\ansi " + std::string(100000, 'x') + "\\par\\bin3 abc\\'e9\\u8212?}",
      std::string(50000, '{') + std::string(50000, '}'),
  };
  for (const std::string& input : cases) {
    const auto bytes = test::bytesOf(input);
    const auto tokens = tokenize(bytes);
    ASSERT_FALSE(tokens.empty());
    EXPECT_LE(tokens.heapBytes(), 8 * tokens.size()) << input.substr(0, 16);
  }
}

// Deep and unbalanced nesting keeps its depth in the packed list, negative
// depths included.
TEST(TokenizerMemory, DepthsSurviveThePacking) {
  // Deeper than 16 bits can count. The two surplus closing braces bring the last token to -1, and
  // the 4 in the expected size is those two plus \b and its text.
  const std::size_t deep = 300000;
  const std::string input = std::string(deep, '{') + "\\b x" + std::string(deep + 2, '}');
  const auto bytes = test::bytesOf(input);
  const auto tokens = tokenize(bytes);
  ASSERT_EQ(tokens.size(), 2 * deep + 4);
  EXPECT_EQ(tokens[deep - 1].depth, static_cast<std::int64_t>(deep));
  EXPECT_EQ(tokens[deep].kind, TokenKind::controlWord);
  EXPECT_EQ(tokens[deep].word(), "b");
  EXPECT_EQ(tokens[deep].end, tokens[deep + 1].start);
  EXPECT_EQ(tokens[deep + 1].depth, static_cast<std::int64_t>(deep));
  EXPECT_EQ(tokens[tokens.size() - 1].depth, -1);
  EXPECT_EQ(tokens[tokens.size() - 1].kind, TokenKind::groupEnd);
}

// An input past what the list can address is refused whole, never cut: the
// pages behind it are never touched, so the test holds no such memory.
TEST(TokenizerBound, InputsPastTheBoundAreRefusedWhole) {
  // One byte past the bound. The mapping reserves addresses only, and reading it would give zeros.
  const std::size_t length = kMaxTokenizedBytes + 1;
  void* pages = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(pages), length);
  EXPECT_THROW(tokenize(bytes), std::length_error);
  // The refusal still comes with one record, whose end is the full length of the input.
  const DecodedBody body = decodeDocument(bytes);
  ASSERT_TRUE(body.refusal.has_value());
  EXPECT_EQ(body.refusal->code, RefusalCode::tooLarge);
  EXPECT_EQ(body.refusal->message, "The file is larger than 256 MB, more than Tavro reads as RTF.");
  ASSERT_EQ(body.records.size(), 1u);
  EXPECT_EQ(body.records[0].endByte, static_cast<std::int64_t>(length));
  munmap(pages, length);
}

}  // namespace
}  // namespace tavro::rtf
