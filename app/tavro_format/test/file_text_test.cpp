// What both document codecs make of a file's bytes before reading its
// blocks: strict UTF-8, surrogate pairs for characters above U+FFFF, and
// "\r\n" line ends read as "\n".
#include "codec_support.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/markdown_codec.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::format {
namespace {

using namespace testing;
using K = ParagraphKind;

std::vector<std::u16string> paragraphTexts(const DocumentText& document) {
  std::vector<std::u16string> texts;
  for (const Paragraph& paragraph : document.paragraphs()) texts.push_back(paragraph.plainText());
  return texts;
}

TEST(DocumentFileText, MalformedUtf8AnywhereIsAnError) {
  const std::string malformed[] = {
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong
      "\xE0\x9F\xBF",      // overlong three bytes
      "\xED\xA0\x80",      // an encoded high surrogate
      "\xED\xBF\xBF",      // an encoded low surrogate
      "\xF0\x8F\xBF\xBF",  // overlong four bytes
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xE2\x82",      // cut short
      "\xE2\x28\xA1",  // second byte not a continuation
      "\xF0\x9F\x98",  // cut short before the end of the file
  };
  // At the start, after a long ASCII stretch, and at the end of a line.
  const std::string before[] = {"", "The harbour lights were low. ", "word"};
  for (const std::string& bytes : malformed) {
    for (const std::string& prefix : before) {
      std::string file = prefix + bytes + " tail\n";
      EXPECT_THROW(markdown::decode(file), FormatException) << ::testing::PrintToString(file);
      EXPECT_THROW(fountain::decode(file), FormatException) << ::testing::PrintToString(file);
    }
    EXPECT_THROW(markdown::decode("A long line of plain ASCII text" + bytes), FormatException);
  }
}

TEST(DocumentFileText, ReadsTheEdgesOfEachSequenceLength) {
  struct Case {
    std::string bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xEE\x80\x80", u"\uE000"},
      {"\xEF\xBF\xBD", u"\uFFFD"},
      {"\xF0\x90\x80\x80", std::u16string{0xD800, 0xDC00}},
      {"\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
      {"\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
  };
  for (const Case& c : cases) {
    std::u16string expected = u"eight ch" + c.units + u"x";
    EXPECT_EQ(paragraphTexts(markdown::decode("eight ch" + c.bytes + "x\n")), std::vector{expected}) << c.bytes;
    EXPECT_EQ(paragraphTexts(fountain::decode("eight ch" + c.bytes + "x\n")), std::vector{expected}) << c.bytes;
  }
}

TEST(DocumentFileText, CrLfLineEndsReadAsLf) {
  struct Case {
    std::string file;
    std::vector<std::u16string> paragraphs;
  };
  const Case cases[] = {
      {"a\r\nb", {u"a b"}},
      {"a\r\n\r\nb\r\n", {u"a", u"b"}},
      {"\r\n\r\na\r\n\r\n\r\nb\r\n\r\nc", {u"a", u"b", u"c"}},
      {"a\rb", {u"a\rb"}},             // a lone "\r" is text
      {"a\r\r\nb", {u"a\r b"}},        // only the "\r" just before "\n" goes
      {"a\r\n\r\r\nb", {u"a", u"b"}},  // "\n\r\n" once the pairs are read: a blank line
      {"one two\r\nthree\r", {u"one two three"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paragraphTexts(markdown::decode(c.file)), c.paragraphs) << ::testing::PrintToString(c.file);
  }
  DocumentText script = fountain::decode("INT. HOUSE\r\n\r\nBOB\r\n(softly)\r\nHello.\r\n");
  EXPECT_EQ(script, DocumentText({para(script.paragraphs()[0].id(), u"INT. HOUSE", K::sceneHeading),
                                  para(script.paragraphs()[1].id(), u"BOB", K::character),
                                  para(script.paragraphs()[2].id(), u"softly", K::parenthetical),
                                  para(script.paragraphs()[3].id(), u"Hello.", K::dialogue)}));
}

// A long file is read a piece at a time: whatever the pieces' size, its
// blocks are those of the whole text.
TEST(DocumentFileText, ReadInPiecesTheBlocksAreThoseOfTheWholeText) {
  const std::string files[] = {
      "a\n\nb\n\nc\n",
      "one\ntwo\n\n\n\nthree \n \n\nfour\n\n",
      "a\r\n\r\nb\r\n\r\r\nc\n\n d\n\n\te\n\nf",
      "\xC3\xA9t\xC3\xA9\n\n\xE2\x80\xA8\n\nx\n\xC2\xA0\n\ny\n\n\xF0\x9F\x98\x80\n\n",  // é, U+2028, U+00A0, an emoji
      "\n\n\nlead\n\n",
      "",
  };
  const auto nonEmpty = [](const std::vector<std::u16string_view>& blocks) {
    std::vector<std::u16string> kept;
    for (std::u16string_view block : blocks) {
      if (!block.empty()) kept.emplace_back(block);
    }
    return kept;
  };
  for (const std::string& file : files) {
    const std::u16string whole = codec::fileText(file);
    for (std::size_t piece = 1; piece <= file.size() + 1; ++piece) {
      std::vector<std::u16string> read;
      codec::forEachBlock(
          file,
          [&](std::u16string_view block) {
            if (!block.empty()) read.emplace_back(block);
          },
          piece);
      EXPECT_EQ(read, nonEmpty(codec::splitBlocks(whole)))
          << ::testing::PrintToString(file) << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace tavro::format
