/*
 * Checks the XML parser that records where each element stands in its source. Small documents are
 * parsed and their trees asked for names, text, attributes and ranges, then broken ones for the
 * message and position of the error. Positions throughout are offsets in UTF-16 code units, so the
 * tables put accents and emoji before the place being measured.
 */
#include "tavro_scriv/xml_tree.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

// Ranges are half-open: "<a/>" has four characters and spans 0 to 4, so the end is the offset just
// after the closing bracket.
TEST(SpanTree, RangesOfEmptyAndFullElements) {
  const SpanDocument empty = SpanDocument::parse("<a/>");
  EXPECT_EQ(empty.root->name(), "a");
  EXPECT_EQ(empty.root->start(), 0);
  EXPECT_EQ(empty.root->end(), 4);
  EXPECT_TRUE(empty.root->children().empty());
  const SpanDocument full = SpanDocument::parse("<a></a>");
  EXPECT_EQ(full.root->end(), 7);
  EXPECT_EQ(full.root->toString(), "SpanElement(a @0..7)");
}

TEST(SpanTree, ReferencesResolvedUnknownOnesKept) {
  // &#x41; is hexadecimal for A and &#66; decimal for B. 1114112 is one past the last code point,
  // U+10FFFF, so it stays as written, as do the unknown name and the reference without a
  // semicolon.
  const SpanDocument document = SpanDocument::parse("<r>x &amp; y &foo; &#x41; &#66; &#1114112; &amp</r>");
  EXPECT_EQ(document.root->text(), "x & y &foo; A B &#1114112; &amp");
}

TEST(SpanTree, CdataIsTextNotMarkup) {
  const SpanDocument document = SpanDocument::parse("<r><![CDATA[<b>]]></r>");
  ASSERT_EQ(document.root->children().size(), 1u);
  EXPECT_EQ(document.root->children()[0]->kind(), SpanNodeKind::text);
  EXPECT_EQ(document.root->text(), "<b>");
  EXPECT_EQ(document.root->child("b"), nullptr);
}

TEST(SpanTree, CommentsAndDeclarations) {
  // The ">" inside the quoted entity value must not end the DOCTYPE. What stands before the root
  // is not among its children; the comment inside is, as an opaque node that adds nothing to the
  // text.
  const SpanDocument document = SpanDocument::parse(
      "<?xml version=\"1.0\"?>\n<!-- before --><!DOCTYPE r [<!ENTITY e \"x>\">]>\n<r>a<!-- inside -->b</r>\n");
  ASSERT_EQ(document.root->children().size(), 3u);
  EXPECT_EQ(document.root->children()[1]->kind(), SpanNodeKind::opaque);
  EXPECT_EQ(document.root->text(), "ab");
}

TEST(SpanTree, TextOfNestedElementsAndLookups) {
  // The text joins all descendants in document order: "Hello ", "big", " world" and "2".
  const SpanDocument document =
      SpanDocument::parse("<r uuid=\"1\" x='a&lt;b' x=\"2\">Hello <b>big</b> world<b>2</b><c/></r>");
  const SpanElement& root = *document.root;
  EXPECT_EQ(root.text(), "Hello big world2");
  EXPECT_EQ(root.attr("uuid"), "1");
  EXPECT_EQ(root.attr("UUID"), std::nullopt);
  EXPECT_EQ(root.attr("x"), "a<b");  // first of duplicates
  // The duplicate stays in the list, although a lookup by name does not reach it.
  EXPECT_EQ(root.attributes().size(), 3u);
  EXPECT_EQ(root.elements().size(), 3u);
  EXPECT_EQ(root.childrenNamed("b").size(), 2u);
  EXPECT_EQ(root.childText("b"), "big");
  // No such child gives an empty optional, while the empty element c below gives an empty string;
  // callers can tell the two apart.
  EXPECT_EQ(root.childText("B"), std::nullopt);
  EXPECT_EQ(root.childText("c"), "");
}

// Ranges count UTF-16 code units: "é" is one, "😀" two (and four UTF-8 bytes).
struct NonAsciiRange {
  const char* name;
  std::string text;
  std::string element;
  std::int64_t start;
  std::int64_t end;
};

class SpanTreeNonAsciiRanges : public ::testing::TestWithParam<NonAsciiRange> {};

// Searches depth first, the element itself before its children, and returns null when no name
// matches.
SpanElementPtr firstNamed(const SpanElementPtr& element, const std::string& name) {
  if (element->name() == name) return element;
  for (const SpanElementPtr& child : element->elements()) {
    if (SpanElementPtr found = firstNamed(child, name)) return found;
  }
  return nullptr;
}

TEST_P(SpanTreeNonAsciiRanges, CountUtf16CodeUnits) {
  const SpanDocument document = SpanDocument::parse(GetParam().text);
  const SpanElementPtr element = firstNamed(document.root, GetParam().element);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->start(), GetParam().start);
  EXPECT_EQ(element->end(), GetParam().end);
}

// In the first case "<r>" takes 3 units, "é" 1 and the emoji 2, so b starts at 6 and ends at 10.
// Counting UTF-8 bytes would give 9 for the start, and counting code points 5.
INSTANTIATE_TEST_SUITE_P(Cases, SpanTreeNonAsciiRanges,
                         ::testing::Values(NonAsciiRange{"AfterAccentAndEmoji", "<r>é😀<b/></r>", "b", 6, 10},
                                           NonAsciiRange{"RootAroundThem", "<r>é😀<b/></r>", "r", 0, 14},
                                           NonAsciiRange{"AfterEmojiInAttribute", "<r a=\"😀\"><b/></r>", "b", 10, 14},
                                           NonAsciiRange{"AfterEmojiInComment", "<r><!--😀--><b/></r>", "b", 12, 16},
                                           NonAsciiRange{"AfterThreeByteCharacters", "<r>日本<b/></r>", "b", 5, 9},
                                           NonAsciiRange{"NonAsciiName", "<r><é/>😀<b/></r>", "b", 9, 13}),
                         [](const auto& info) { return info.param.name; });

struct BadXml {
  const char* name;
  std::string text;
  std::string message;
  // Empty when the error has no place to point to, as in a document without any root.
  std::optional<std::int64_t> position;
};

class SpanTreeErrors : public ::testing::TestWithParam<BadXml> {};

TEST_P(SpanTreeErrors, FailWithMessageAndPosition) {
  try {
    SpanDocument::parse(GetParam().text);
    // Reached only if parsing did not throw, so input that is wrongly accepted fails the test.
    FAIL() << "parsed";
  } catch (const SpanXmlException& error) {
    EXPECT_EQ(error.message(), GetParam().message);
    EXPECT_EQ(error.position(), GetParam().position);
  }
}

// An unterminated tag or comment is reported where it starts, a wrong closing tag where that tag
// starts, and a missing one at the end of the input. In "<a>é😀</b>" the wrong tag stands at 3 + 1
// + 2 = 6; "<a>😀" ends at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanTreeErrors,
    ::testing::Values(BadXml{"TwoRoots", "<a/> <b/>", "More than one root element", 5},
                      BadXml{"TextBeforeRoot", "x<a/>", "Text outside the root element", 0},
                      BadXml{"Empty", "", "No root element", std::nullopt},
                      BadXml{"OnlyComment", "<!-- c -->", "No root element", std::nullopt},
                      BadXml{"Mismatch", "<a><b></c></a>", "Expected </b>, but found </c>", 6},
                      BadXml{"StrayClose", "<a/></a>", "Unexpected closing tag </a>", 4},
                      BadXml{"Unclosed", "<a><b></b>", "Missing closing tag </a>", 10},
                      BadXml{"UnterminatedTag", "<a", "Unterminated start tag <a>", 0},
                      BadXml{"UnterminatedComment", "<a><!-- x</a>", "Unterminated comment", 3},
                      BadXml{"UnquotedAttribute", "<a x=1/>", "Expected a quoted attribute value", 5},
                      BadXml{"MismatchAfterEmoji", "<a>é😀</b>", "Expected </a>, but found </b>", 6},
                      BadXml{"UnclosedAfterEmoji", "<a>😀", "Missing closing tag </a>", 5},
                      BadXml{"SecondRootAfterAccent", "<a>é</a><b/>", "More than one root element", 8},
                      BadXml{"LessThanAfterEmoji", "<a x=\"😀<\"/>", "\"<\" in an attribute value", 8},
                      BadXml{"UnterminatedAfterEmoji", "<a>😀</a><b", "Unterminated start tag <b>", 9}),
    [](const auto& info) { return info.param.name; });

// Blank space outside the root is not the "Text outside the root element" that the table expects
// to be refused.
TEST(SpanTreeErrors, WhitespaceAroundRootIsFine) { EXPECT_EQ(SpanDocument::parse("\n  <a/>\n ").root->name(), "a"); }

TEST(SpanTreeErrors, TextFormIncludesPosition) {
  EXPECT_STREQ(SpanXmlException("No root element", std::nullopt).what(), "SpanXmlException: No root element");
  EXPECT_STREQ(SpanXmlException("Bad", 3).what(), "SpanXmlException: Bad at 3");
}

TEST(SpanTreeErrors, DeepNestingIsRefusedNotOverflowed) {
  std::string text;
  // At 100,000 open levels, a parser that recursed once per level could exhaust the stack, which
  // would end the test program instead of throwing.
  for (int i = 0; i < 100000; ++i) text += "<a>";
  EXPECT_THROW(SpanDocument::parse(text), SpanXmlException);
}

}  // namespace
}  // namespace tavro::scriv
