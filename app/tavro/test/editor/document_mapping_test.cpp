#include "tavro/editor/document_mapping.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::ParagraphKind;
using TextRun = format::Run;

const std::u16string kSeparator = u"\u2042";

TEST(DocumentMappingTest, anEmptyDocumentOpensAsOneEmptyParagraphAndComesBackEmpty) {
  DocumentMapping mapping(kSeparator);
  const auto editorDocument = mapping.toEditor(DocumentText());
  ASSERT_EQ(editorDocument.size(), 1u);
  EXPECT_TRUE(editorDocument.nodeAt(0).text.empty());
  EXPECT_TRUE(isParagraphIdForm(editorDocument.nodeAt(0).id));
  EXPECT_EQ(mapping.fromEditor(editorDocument), DocumentText());

  // A lone empty heading is kept: only an empty body paragraph means "empty".
  const DocumentText heading({Paragraph("aaaa01", {}, ParagraphKind::heading2)});
  EXPECT_EQ(mapping.fromEditor(mapping.toEditor(heading)), heading);
}

TEST(DocumentMappingTest, everyKindAndStyleSurvivesTheRoundTrip) {
  DocumentMapping mapping(kSeparator);
  std::vector<Paragraph> paragraphs;
  int i = 0;
  for (const auto kind :
       {ParagraphKind::body, ParagraphKind::heading1, ParagraphKind::heading2, ParagraphKind::heading3,
        ParagraphKind::sceneHeading, ParagraphKind::action, ParagraphKind::character, ParagraphKind::dialogue,
        ParagraphKind::parenthetical, ParagraphKind::transition, ParagraphKind::shot}) {
    paragraphs.emplace_back(
        "p0000" + std::to_string(i++),
        std::vector<TextRun>{{u"Plain ", false, false}, {u"it", true, false}, {u"both", true, true}}, kind);
  }
  paragraphs.emplace_back("break1", std::vector<TextRun>{}, ParagraphKind::sceneBreak);
  paragraphs.emplace_back("lines1", std::vector<TextRun>{{u"one\u2028two", false, false}});
  const DocumentText text(paragraphs);
  const auto editorDocument = mapping.toEditor(text);
  EXPECT_EQ(editorDocument.nodeAt(1).blockTypeId(), "header1");
  EXPECT_EQ(editorDocument.nodeAt(11).text.text(), kSeparator);
  EXPECT_EQ(editorDocument.nodeAt(12).text.text(), u"one\ntwo");
  EXPECT_EQ(mapping.fromEditor(editorDocument), text);
}

TEST(DocumentMappingTest, sceneBreaksFollowTheSeparatorText) {
  DocumentMapping mapping(kSeparator);
  const auto document = kit::Document::ofNodes({
      kit::Node::paragraph("body01", kit::AttributedText(u"  \u2042 ")),
      kit::Node::paragraph("break1", kit::AttributedText(u"\u2042 edited"),
                           {{kit::kBlockTypeKey, kit::named("sceneBreak")}}),
  });
  const auto text = mapping.fromEditor(document);
  EXPECT_EQ(text.paragraphs()[0].kind(), ParagraphKind::sceneBreak);
  EXPECT_TRUE(text.paragraphs()[0].runs().empty());
  EXPECT_EQ(text.paragraphs()[1].kind(), ParagraphKind::body);
  EXPECT_EQ(text.paragraphs()[1].plainText(), u"\u2042 edited");
}

TEST(DocumentMappingTest, partialTextNeverReachesAParagraph) {
  kit::AttributedText attributed(u"Hello world");
  attributed.addAttribution(kit::named("partial"), 5, 10);
  attributed.addAttribution(kit::styles::bold(), 0, 2);
  EXPECT_EQ(DocumentMapping::runsFromAttributed(attributed),
            (std::vector<TextRun>{{u"Hel", false, true}, {u"lo", false, false}}));
}

TEST(DocumentMappingTest, newNodesKeepOneParagraphIdAndIdsWithoutTheFormAreReplaced) {
  DocumentMapping mapping(kSeparator);
  const std::string uuid = kit::newNodeId();
  const auto document = kit::Document::ofNodes({
      kit::Node::paragraph(uuid, kit::AttributedText(u"New")),
      kit::Node::paragraph("Capital1", kit::AttributedText(u"Loaded")),
      kit::Node::paragraph("abcdef", kit::AttributedText(u"Kept")),
  });
  const auto first = mapping.fromEditor(document);
  const auto second = mapping.fromEditor(document);
  EXPECT_EQ(first, second);
  const std::string newId = first.paragraphs()[0].id();
  EXPECT_TRUE(isParagraphIdForm(newId));
  EXPECT_NE(first.paragraphs()[1].id(), "Capital1");
  EXPECT_EQ(first.paragraphs()[2].id(), "abcdef");
  EXPECT_EQ(mapping.nodeIdForParagraph(newId), uuid);
  EXPECT_EQ(mapping.paragraphIdOfNode(uuid), newId);
  EXPECT_EQ(mapping.paragraphIdOfNode("never-converted-node"), "never-converted-node");
  EXPECT_EQ(mapping.nodeIdForParagraph("abcdef"), "abcdef");
}

TEST(DocumentMappingTest, paragraphIdFormIsLowerCaseLettersAndDigitsOfFourToTwelve) {
  struct Case {
    const char* id;
    bool form;
  };
  for (const auto& [id, form] : {Case{"abcd", true}, Case{"0123456789ab", true}, Case{"abc", false},
                                 Case{"0123456789abc", false}, Case{"abCd", false}, Case{"ab-d", false}}) {
    EXPECT_EQ(isParagraphIdForm(id), form) << id;
  }
}

}  // namespace
}  // namespace tavro::editor
