// Braces nested past the decoder's depth limit: their text is kept and the
// state the decoder holds stays bounded however many braces there are.
#include "decoder.hpp"
#include "tavro_rtf/utf.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace tavro::rtf {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

DecodedBody decode(const std::string& rtf, const RtfReadLimits& limits = {}) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size());
  return decodeBody(bytes, tokenize(bytes), limits);
}

TEST(GroupDepth, DeepBracesKeepTheirTextWithBoundedState) {
  struct Case {
    const char* label;
    std::string rtf;
    std::string text;     // every unit of body text, UTF-8
    const char* refusal;  // empty for none
    std::size_t mostGroupStates;
  };
  const Case cases[] = {
      {"braces four times the limit never closed", "{\\rtf1 a" + repeated("{", kMaxGroupDepth * 4) + "deep", "adeep",
       "A group is never closed.", kMaxGroupDepth},
      {"braces four times the limit balanced",
       "{\\rtf1 a " + repeated("{", kMaxGroupDepth * 4) + "deep" + repeated("}", kMaxGroupDepth * 4) + " b}",
       "a deep b", "", kMaxGroupDepth},
      {"a field past the limit is plain text",
       "{\\rtf1 " + repeated("{", kMaxGroupDepth) + "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}" +
           repeated("}", kMaxGroupDepth) + " after}",
       "link after", "", kMaxGroupDepth},
      {"nesting a real document uses", "{\\rtf1 {\\b a {\\i b {\\ul c}}} d}", "a b c d", "", 4},
  };
  for (const Case& c : cases) {
    const DecodedBody body = decode(c.rtf);
    EXPECT_EQ(toUtf8(std::u16string(body.units.text())), c.text) << c.label;
    EXPECT_EQ(body.refusal ? body.refusal->message : "", c.refusal) << c.label;
    EXPECT_EQ(body.mostGroupStates, c.mostGroupStates) << c.label;
  }
}

// Fields nested in each other's results, as a writer nests page fields in
// a text of Scrivener's: each field takes two groups, so past half the
// depth limit there was no state left for a result and the text inside the
// deeper fields was dropped without a word. Every field's result is kept,
// those past the limit as the text of the innermost field that was read,
// wherever the limit falls within a field.
TEST(GroupDepth, FieldsNestedPastTheLimitKeepTheTextOfEveryResult) {
  // `depth` fields, each a result "w<i> " around the next, after `braces`
  // plain groups.
  const auto nested = [](std::size_t depth, std::size_t braces) {
    std::string open = repeated("{", braces), close = repeated("}", braces), words;
    for (std::size_t i = 0; i < depth; ++i) {
      const std::string word = "w" + std::to_string(i) + " ";
      open += "{\\field{\\*\\fldinst PAGE }{\\fldrslt " + word;
      close += "}}";
      words += word;
    }
    return std::make_pair("{\\rtf1 " + open + close + "after}", words);
  };
  struct Case {
    const char* label;
    std::size_t depth;
    std::size_t braces;
  };
  const Case cases[] = {
      {"200 deep", 200, 0},
      {"1,000 deep", 1000, 0},
      {"the limit falls on a result", 3, kMaxGroupDepth - 6},
      {"the limit falls on an instruction", 3, kMaxGroupDepth - 5},
      {"the first field starts one group below the limit", 2, kMaxGroupDepth - 2},
      {"the first field starts at the limit", 2, kMaxGroupDepth - 1},
  };
  for (const Case& c : cases) {
    const auto [rtf, words] = nested(c.depth, c.braces);
    const DecodedBody body = decode(rtf);
    EXPECT_FALSE(body.refusal.has_value()) << c.label << ": " << body.refusal->message;
    EXPECT_LE(body.mostGroupStates, kMaxGroupDepth) << c.label;
    // The outermost field that found room holds the rest as its result;
    // one that found none is plain text.
    std::string shown = toUtf8(std::u16string(body.units.text()));
    for (const auto& [unit, object] : body.objects) {
      const std::string placeholder = toUtf8(std::u16string(1, u'\uFFFC'));
      shown.replace(shown.find(placeholder), placeholder.size(), toUtf8(object.displayText));
    }
    EXPECT_EQ(shown, words + "after") << c.label;
  }
}

// Formatting set in a group past the limit lasts until the group at the
// limit closes, and no further.
TEST(GroupDepth, FormattingPastTheLimitEndsWithTheGroupAtTheLimit) {
  const std::string rtf = "{\\rtf1 " + repeated("{", kMaxGroupDepth + 10) + "\\b bold" + repeated("}", 10) + " still" +
                          repeated("}", kMaxGroupDepth) + " plain}";
  const DecodedBody body = decode(rtf);
  ASSERT_FALSE(body.refusal.has_value()) << body.refusal->message;
  const std::u16string_view text = body.units.text();
  const auto boldAt = [&](std::u16string_view word) {
    const std::size_t at = text.find(word);
    EXPECT_NE(at, std::u16string_view::npos) << toUtf8(std::u16string(word));
    return body.charStyles.at(static_cast<std::size_t>(body.units[at].style)).bold;
  };
  EXPECT_TRUE(boldAt(u"bold"));
  EXPECT_TRUE(boldAt(u"still"));
  EXPECT_FALSE(boldAt(u"plain"));
}

}  // namespace
}  // namespace tavro::rtf

namespace tavro::rtf {
namespace {

// Each paragraph costs a few hundred bytes, however short: a file of nothing
// but paragraph breaks is refused past the limit rather than taking a hundred
// times its size.
TEST(ParagraphLimit, AFloodOfParagraphBreaksIsRefusedWhole) {
  const DecodedBody atLimit = decode("{\\rtf1 a" + repeated("\\par ", kMaxParagraphs - 1) + "b}");
  EXPECT_FALSE(atLimit.refusal.has_value());
  EXPECT_EQ(atLimit.records.size(), kMaxParagraphs);

  for (const std::string& rtf :
       {"{\\rtf1 a" + repeated("\\par ", kMaxParagraphs) + "b}", "{\\rtf1 a" + repeated("\\par", kMaxParagraphs) + "}",
        "{\\rtf1 " + repeated("\\cell ", kMaxParagraphs)}) {
    const DecodedBody body = decode(rtf);
    ASSERT_TRUE(body.refusal.has_value());
    EXPECT_EQ(body.refusal->code, RefusalCode::tooManyParagraphs);
    EXPECT_EQ(body.refusal->message, "The document has more than 200,000 paragraphs, more than Tavro reads as RTF.");
    EXPECT_EQ(body.records.size(), 1u);
    EXPECT_TRUE(body.units.empty());
  }
}

// A text of one paragraph of 60 MB once took a gigabyte to refuse: a
// paragraph longer than the reader asks is read no further than one unit
// past it, whatever its characters are made of, and the text is refused
// whole. Paragraphs are counted each on its own.
TEST(ParagraphLimit, AParagraphPastTheLongestAskedEndsTheReading) {
  constexpr std::size_t kLongest = 50;
  struct Case {
    const char* label;
    std::string rtf;
    bool refused;
  };
  const Case cases[] = {
      {"ASCII at the limit", "{\\rtf1 " + repeated("a", kLongest) + "}", false},
      {"ASCII one past", "{\\rtf1 " + repeated("a", kLongest + 1) + "}", true},
      {"two paragraphs at the limit", "{\\rtf1 " + repeated("a", kLongest) + "\\par " + repeated("b", kLongest) + "}",
       false},
      {"the limit split over groups", "{\\rtf1 " + repeated("{a}", kLongest) + "}", false},
      {"split over groups one past", "{\\rtf1 " + repeated("{a}", kLongest + 1) + "}", true},
      {"code page bytes one past", "{\\rtf1\\ansi " + repeated("\\'e9", kLongest + 1) + "}", true},
      {"escaped characters one past", "{\\rtf1\\uc0 " + repeated("\\u233 ", kLongest + 1) + "}", true},
      {"bytes of UTF-8 one past", "{\\rtf1 " + repeated("\xc3\xa9", kLongest + 1) + "}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DecodedBody body = decode(c.rtf, RtfReadLimits{kLongest});
    EXPECT_EQ(body.refusal.has_value() && body.refusal->code == RefusalCode::paragraphTooLong, c.refused);
    if (c.refused) {
      EXPECT_EQ(body.refusal->message,
                "The document has a paragraph of more than 50 characters, more than Tavro reads as one paragraph.");
      EXPECT_TRUE(body.units.empty());
    }
  }
  // A text without a limit is read whole, however long its paragraph.
  EXPECT_FALSE(decode("{\\rtf1 " + repeated("a", 1'000'000) + "}").refusal.has_value());
}

}  // namespace
}  // namespace tavro::rtf
