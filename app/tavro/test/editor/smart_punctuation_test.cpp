/*
 * Checks that straight quotes curl and double hyphens become dashes while a writer types.
 * curlQuote is tested alone as a rule on the character before the quote; the other tests type into
 * a one-paragraph editor and read back the text and the caret. Whether any of it happens depends
 * on a replaceable function shared by the whole process.
 */
#include "tavro/editor/smart_punctuation.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;

TEST(SmartPunctuationTest, curlQuoteOpensAfterSpaceBracketsDashesAndOpeningQuotes) {
  struct Case {
    std::optional<char16_t> before;
    char16_t doubleQuote;
    char16_t singleQuote;
  };
  // The absent character stands for the start of the text and opens a quote. Letters, digits, full
  // stops and closing quotes close one, and the closing single quote doubles as the apostrophe.
  const Case cases[] = {
      {std::nullopt, u'\u201C', u'\u2018'}, {u' ', u'\u201C', u'\u2018'},      {u'(', u'\u201C', u'\u2018'},
      {u'[', u'\u201C', u'\u2018'},         {u'{', u'\u201C', u'\u2018'},      {u'\u2014', u'\u201C', u'\u2018'},
      {u'\u2013', u'\u201C', u'\u2018'},    {u'-', u'\u201C', u'\u2018'},      {u'\u201C', u'\u201C', u'\u2018'},
      {u'\u2018', u'\u201C', u'\u2018'},    {u'a', u'\u201D', u'\u2019'},      {u'7', u'\u201D', u'\u2019'},
      {u'.', u'\u201D', u'\u2019'},         {u'\u201D', u'\u201D', u'\u2019'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(curlQuote(u'"', c.before), c.doubleQuote) << (c.before ? static_cast<int>(*c.before) : -1);
    EXPECT_EQ(curlQuote(u'\'', c.before), c.singleQuote) << (c.before ? static_cast<int>(*c.before) : -1);
  }
}

class SmartTypingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The setting outlives the fixture, so a test that turned it off would change the tests after
    // it. It is put back here even when an assertion failed.
    smartPunctuationEnabled() = [] { return true; };
  }

  OpenEditor open{{paragraph("aaaa", u"")}};
  void typeEach(const std::u16string& text) {
    // One insertion for each character, because text that arrives in one piece is not converted.
    for (const char16_t c : text) open.type(std::u16string(1, c));
  }
};

TEST_F(SmartTypingTest, typedQuotesAndApostrophesCurlAndTheCaretStaysAfterThem) {
  open.caretAt("aaaa", 0);
  typeEach(u"\"don't,\" she said 'no'");
  EXPECT_EQ(open.texts()[0], u"\u201Cdon\u2019t,\u201D she said \u2018no\u2019");
  // Each straight quote is replaced by one character, so the caret is simply at the length of the
  // text, 22.
  EXPECT_EQ(open.editor().selection(), kit::DocumentSelection::collapsed({"aaaa", 22}));
}

TEST_F(SmartTypingTest, twoHyphensMakeAnEmDashAndAThirdStaysAHyphen) {
  open.caretAt("aaaa", 0);
  typeEach(u"a--");
  EXPECT_EQ(open.texts()[0], u"a\u2014");
  // Two typed hyphens become one character, so the caret has to move back to 2. Left at 3 it would
  // lie beyond the text.
  EXPECT_EQ(open.editor().selection(), kit::DocumentSelection::collapsed({"aaaa", 2}));
  typeEach(u"-b");
  EXPECT_EQ(open.texts()[0], u"a\u2014-b");
}

TEST_F(SmartTypingTest, textInsertedInOnePieceIsLeftAsItIs) {
  open.caretAt("aaaa", 0);
  open.type(u"\"Pasted--text\"");
  EXPECT_EQ(open.texts()[0], u"\"Pasted--text\"");
}

TEST_F(SmartTypingTest, withTheSettingOffQuotesStayStraightUntilItIsOnAgain) {
  smartPunctuationEnabled() = [] { return false; };
  open.caretAt("aaaa", 0);
  typeEach(u"\"a--");
  EXPECT_EQ(open.texts()[0], u"\"a--");
  smartPunctuationEnabled() = [] { return true; };
  typeEach(u"\"");
  // The quotes and hyphens typed while the setting was off stay as they are. The new quote opens
  // because a hyphen stands before it.
  EXPECT_EQ(open.texts()[0], u"\"a--\u201C");
}

TEST_F(SmartTypingTest, aQuoteTypedInBoldStaysBold) {
  open.caretAt("aaaa", 0);
  open.editor().toggleComposerStyle(kit::styles::bold());
  typeEach(u"a\"");
  EXPECT_EQ(open.texts()[0], u"a\u201D");
  // The curly quote takes the place of the straight one, and must take over the style that was
  // being typed with. Offset 1 is that quote.
  EXPECT_TRUE(open.node(0).text.hasAttributionAt(*kit::styles::bold(), 1));
}

}  // namespace
}  // namespace tavro::editor
