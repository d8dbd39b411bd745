/*
 * Builds search hits by hand, passes them to findReplaceChangeset and checks the changeset that
 * comes back. The first test compares hits and items index by index, so item i must come from hit
 * i and carry its title, document, path and paragraph id. The second turns both pattern options on
 * and uses an empty replacement, then passes no hits at all.
 */
#include "tavro/editor/find_replace_changeset.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using data::DocKind;
using data::SearchHit;
using format::Paragraph;
using TextRun = format::Run;

// The path and title are derived from docId, so an item built from the wrong hit shows up as a
// mismatch in either.
SearchHit hit(std::string docId, DocKind kind, Paragraph paragraph, std::size_t count) {
  return SearchHit{docId, "text/" + docId + ".md", "Title " + docId, kind, std::move(paragraph), count};
}

TEST(FindReplaceChangeset, OneTextEditPerHitWithTheReplacementInItsRuns) {
  const std::vector<SearchHit> hits = {
      hit("d1", DocKind::binder, Paragraph("p1", {TextRun{u"The "}, TextRun{u"Ca", true}, TextRun{u"t sat"}}), 1),
      hit("note:n1", DocKind::note, Paragraph("p2", {TextRun{u"cat and CAT"}}), 2),
      hit("codex:c1", DocKind::codex, Paragraph("p3", {TextRun{u"one cat"}}), 1),
  };
  const Changeset changeset = findReplaceChangeset(hits, "cs1", {}, "cat", "dog", data::SearchScope::everything);
  EXPECT_EQ(changeset.id, "cs1");
  EXPECT_EQ(changeset.source, ChangesetSource::findReplace);
  EXPECT_EQ(changeset.request, "Replace 'cat' with 'dog'");
  EXPECT_EQ(changeset.scope, "everything");
  EXPECT_FALSE(changeset.incomplete);
  EXPECT_FALSE(changeset.cutOff);
  EXPECT_FALSE(changeset.creditsEstimated);
  EXPECT_FALSE(changeset.creditsUsed);
  ASSERT_EQ(changeset.items.size(), 3u);

  struct Expected {
    std::string id;
    ChangeLocation location;
    std::string reason;
    std::string expectedText;
    std::vector<TextRun> runs;
  };
  // In the first hit "Cat" covers offsets 4 to 7 and crosses a run border: the replacement goes
  // whole into the run where the match starts, keeping that run's flag, and the next run keeps "
  // sat". Capitals follow the match's first letter, so both "Cat" and "CAT" give "Dog".
  const Expected expected[] = {
      {"i0",
       ChangeLocation::manuscript,
       "1 match",
       "The Cat sat",
       {TextRun{u"The "}, TextRun{u"Dog", true}, TextRun{u" sat"}}},
      {"i1", ChangeLocation::notes, "2 matches", "cat and CAT", {TextRun{u"dog and Dog"}}},
      {"i2", ChangeLocation::codex, "1 match", "one cat", {TextRun{u"one dog"}}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const ChangesetItem& item = changeset.items[i];
    SCOPED_TRACE(item.id);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_EQ(item.location, expected[i].location);
    EXPECT_EQ(item.title, hits[i].title);
    EXPECT_EQ(item.reason, expected[i].reason);
    EXPECT_FALSE(item.ai);
    const TextEditItem* edit = item.as<TextEditItem>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->docId, hits[i].docId);
    EXPECT_EQ(edit->path, hits[i].path);
    EXPECT_EQ(edit->para, hits[i].paragraph.id());
    EXPECT_EQ(edit->expected, expected[i].expectedText);
    EXPECT_EQ(edit->newRuns, expected[i].runs);
  }
}

TEST(FindReplaceChangeset, OptionsShapeThePatternAndAnEmptyReplacementDeletes) {
  const std::vector<SearchHit> hits = {hit("d1", DocKind::binder, Paragraph("p1", {TextRun{u"Cat cats cat"}}), 1)};
  const auto wholeAndCased = findReplaceChangeset(hits, "x", {true, true}, "cat", "", data::SearchScope::chapter);
  // "Cat" fails on case and "cats" on the whole word, so the last word alone goes. The space
  // before it stays.
  EXPECT_EQ(wholeAndCased.items[0].as<TextEditItem>()->newRuns, (std::vector<TextRun>{TextRun{u"Cat cats "}}));
  EXPECT_EQ(wholeAndCased.scope, "chapter");
  EXPECT_EQ(wholeAndCased.request, "Replace 'cat' with ''");
  EXPECT_TRUE(findReplaceChangeset({}, "x", {}, "cat", "dog", data::SearchScope::scene).items.empty());
}

}  // namespace
}  // namespace tavro::editor
