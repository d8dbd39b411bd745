/*
 * Checks that blocks give their text and compare by kind, text and emphasis, then feeds an
 * ImportBuilder blocks and document starts in reading order and compares what build() returns.
 * Each builder test calls build() once, last, on the moved builder.
 */
#include "tavro_export/model.hpp"

#include <gtest/gtest.h>

namespace tavro::exporting {
namespace {

ParagraphBlock para(std::u16string text) { return ParagraphBlock{{ExportRun{std::move(text)}}}; }

TEST(ExportBlock, PlainTextAndEquality) {
  EXPECT_EQ(plainText(ParagraphBlock{{{u"a", true, false}, {u"b", false, false}}}), u"ab");
  EXPECT_EQ(plainText(HeadingBlock{2, u"H"}), u"H");
  EXPECT_EQ(plainText(ScriptBlock{ScriptElementKind::dialogue, u"Hi."}), u"Hi.");
  EXPECT_EQ(plainText(SceneBreakBlock{}), u"");
  EXPECT_EQ(ExportBlock(SceneBreakBlock{}), ExportBlock(SceneBreakBlock{}));
  // Both hold the text "a", so the kind of block alone must make them unequal.
  EXPECT_NE(ExportBlock(HeadingBlock{1, u"a"}), ExportBlock(ScriptBlock{ScriptElementKind::action, u"a"}));
  EXPECT_NE(ExportBlock(ParagraphBlock{{{u"a", true, false}}}), ExportBlock(para(u"a")));
}

TEST(ImportBuilder, ScenesBreaksAloneGiveNoDocument) {
  ImportBuilder builder(u"File");
  builder.add(kSceneBreak);
  builder.add(kSceneBreak);
  EXPECT_TRUE(std::move(builder).build().empty());
}

TEST(ImportBuilder, BlankTitleTakesTheFallbackAndKeepsTheLevel) {
  ImportBuilder builder(u"File");
  builder.startDocument(u"  ", 2);
  // A started document is kept even with no blocks, whereas scene breaks without a start give
  // none.
  EXPECT_EQ(std::move(builder).build(), std::vector<ImportedDocument>{(ImportedDocument{u"File", {}, 2})});
}

TEST(ImportBuilder, DropsTrailingSceneBreaksOfEveryDocumentAndKeepsEmptyTitledOnes) {
  ImportBuilder builder(u"File");
  // Blocks added before the first startDocument go into a document of their own, with the fallback
  // title and level 1.
  builder.add(para(u"before"));
  builder.add(kSceneBreak);
  builder.startDocument(u" One ", 1);
  builder.startDocument(u"Two", 2);
  builder.add(para(u"a"));
  builder.add(kSceneBreak);
  builder.add(para(u"b"));
  builder.add(kSceneBreak);
  builder.add(kSceneBreak);
  const std::vector<ImportedDocument> documents = std::move(builder).build();
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_EQ(documents[0], (ImportedDocument{u"File", {para(u"before")}, 1}));
  EXPECT_EQ(documents[1], (ImportedDocument{u"One", {}, 1}));
  // The break between "a" and "b" stays; the two after "b" go.
  const std::vector<ExportBlock> two{para(u"a"), SceneBreakBlock{}, para(u"b")};
  EXPECT_EQ(documents[2].title, u"Two");
  EXPECT_EQ(documents[2].level, 2);
  EXPECT_EQ(documents[2].blocks, two);
}

}  // namespace
}  // namespace tavro::exporting
