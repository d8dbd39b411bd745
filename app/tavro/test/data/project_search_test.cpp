#include "tavro/data/project_search.hpp"

#include "data_test_support.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::data {
namespace {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::Run;
using platform::toUtf16;
using testing::await;
using testing::TempFolder;

Run plain(std::u16string text) { return Run{std::move(text)}; }
Run italic(std::u16string text) { return Run{std::move(text), true, false}; }
Run bold(std::u16string text) { return Run{std::move(text), false, true}; }

TEST(ProjectSearchPatternTest, MatchesLiterallyAndWholeWordsOnlyWhenAsked) {
  struct Case {
    std::string query;
    bool wholeWords;
    std::u16string text;
    std::size_t count;
  };
  const Case cases[] = {
      {"cat", true, u"the cat.", 1},      {"cat", true, u"cat's tail", 1}, {"cat", true, u"cats", 0},
      {"cat", true, u"concat", 0},        {"cat", true, u"cat2", 0},       {"cat", true, u"\u00e9cat", 0},
      {"cat", false, u"concat cats", 2},  {"CAT", false, u"Cat cAt", 2},   {"a.b", false, u"axb a.b", 1},
      {"[x](", false, u"[x]( x", 1},      {"ö", false, u"Ö ö", 2},
  };
  for (const Case& c : cases) {
    SearchOptions options{false, c.wholeWords};
    EXPECT_EQ(ProjectSearch::countMatches(ProjectSearch::pattern(c.query, options), c.text), c.count)
        << c.query << " in " << platform::toUtf8(c.text);
  }
  EXPECT_EQ(ProjectSearch::countMatches(ProjectSearch::pattern("Cat", {true, false}), u"cat Cat"), 1u);
}

TEST(ProjectSearchReplaceTest, ReplacementsFollowTheCaseOfTheirMatchButNeverLowerIt) {
  struct Case {
    std::u16string text;
    std::u16string replacement;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"Cat cat CAT", u"dog", u"Dog dog Dog"},
      {u"cat", u"Dog", u"Dog"},
      {u"\u00c9cole", u"\u00e9t\u00e9", u"\u00c9t\u00e9"},
      {u"1cat", u"dog", u"1dog"},
  };
  for (const Case& c : cases) {
    const auto regex = ProjectSearch::pattern(c.text == u"\u00c9cole" ? "\u00e9cole" : "cat", {});
    auto runs = ProjectSearch::replaceInRuns({plain(c.text)}, regex, c.replacement);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, c.expected);
  }
  EXPECT_EQ(ProjectSearch::matchCase(u"", u"x"), u"x");
  EXPECT_EQ(ProjectSearch::matchCase(u"A", u""), u"");
}

TEST(ProjectSearchReplaceTest, ReplacementsTakeTheFormattingWhereTheMatchStarts) {
  const auto regex = ProjectSearch::pattern("cat", {});
  EXPECT_EQ(ProjectSearch::replaceInRuns({italic(u"a ca"), plain(u"t here")}, regex, u"dog"),
            (std::vector<format::Run>{italic(u"a dog"), plain(u" here")}));
  EXPECT_EQ(ProjectSearch::replaceInRuns({plain(u"a "), bold(u"cat"), plain(u" b")}, regex, u""),
            (std::vector<format::Run>{plain(u"a  b")}))
      << "an empty replacement deletes, and the runs that now touch merge";
  EXPECT_EQ(ProjectSearch::replaceInRuns({plain(u"\U0001F600cat\U0001F600")}, regex, u"x"),
            (std::vector<format::Run>{plain(u"\U0001F600x\U0001F600")}));
}

class ProjectSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectSummary summary = await(repository.create("Novel", format::ProjectType::novel));
    await(session.open(summary));
    const format::Structure& s = session.current()->structure;
    scene = *summary.lastDocId;
    chapter = *s.parentOf(scene);
    await(writeDoc(scene, u"The cat sat. A cat again."));
    addNode("bbbb0001", s.draft().id, u"A cat outside the chapter.");
    addNode("bbbb0002", s.frontMatter().id, u"cat in the front matter");
    addNode("bbbb0003", s.research().id, u"research cat");
    addNode("bbbb0004", s.draft().id, u"trashed cat");
    await(session.mutateStructure([](const format::Structure& st) { return st.trashNode("bbbb0004"); },
                                  format::SnapshotReason::trash));
    await(session.folder().writeNotesIndex({format::PlanNoteRef{"n0000001", "Ideas", "plan/notes/n0000001.md", false}}));
    await(session.folder().writeText("plan/notes/n0000001.md", doc(u"note cat")));
    format::CodexEntry entry;
    entry.id = "c0000001";
    entry.name = "Tom";
    entry.body = doc(u"a cat called Tom");
    await(session.folder().writeCodexEntry(entry));
  }

  static DocumentText doc(std::u16string text) { return DocumentText({Paragraph("a00001", {plain(std::move(text))})}); }
  Task<void> writeDoc(const std::string& id, std::u16string text) {
    return session.folder().writeText(*session.current()->structure.find(id)->file, doc(std::move(text)));
  }
  void addNode(std::string id, std::string parent, std::u16string text) {
    BinderNode node = BinderNode::make(id, NodeKind::text, id);
    node.file = "text/" + id + ".md";
    await(session.folder().writeText(*node.file, doc(std::move(text))));
    await(session.mutateStructure([node, parent](const format::Structure& s) { return s.insert(node, parent); },
                                  format::SnapshotReason::structure));
  }
  std::vector<std::string> hitIds(SearchScope scope, std::optional<std::string> current) {
    std::vector<std::string> ids;
    for (const SearchHit& hit : await(search.find("cat", scope, current, {}))) ids.push_back(hit.docId);
    return ids;
  }

  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository repository{database, temp / "projects", clock};
  ProjectSession session{repository};
  ProjectSearch search{session};
  std::string scene, chapter;
};

TEST_F(ProjectSearchTest, ScopesSearchTheirDocumentsAndNeverMatterOrTrash) {
  using ::testing::ElementsAre;
  EXPECT_THAT(hitIds(SearchScope::scene, scene), ElementsAre(scene));
  EXPECT_TRUE(hitIds(SearchScope::scene, std::nullopt).empty());
  EXPECT_TRUE(hitIds(SearchScope::scene, std::string("note:n0000001")).empty());
  EXPECT_THAT(hitIds(SearchScope::chapter, scene), ElementsAre(scene));
  EXPECT_THAT(hitIds(SearchScope::chapter, chapter), ElementsAre(scene, "bbbb0001"))
      << "a node directly under the draft searches the whole draft";
  EXPECT_THAT(hitIds(SearchScope::draft, std::nullopt), ElementsAre(scene, "bbbb0001"));
  EXPECT_THAT(hitIds(SearchScope::everything, std::nullopt),
              ElementsAre(scene, "bbbb0001", "bbbb0003", "note:n0000001", "codex:c0000001"));
}

TEST_F(ProjectSearchTest, HitsCountMatchesPerParagraphAndCarryTheirDocument) {
  auto hits = await(search.find("cat", SearchScope::everything, std::nullopt, {}));
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].count, 2u);
  EXPECT_EQ(hits[0].paragraph.plainText(), u"The cat sat. A cat again.");
  EXPECT_EQ(hits[4].kind, DocKind::codex);
  EXPECT_EQ(hits[4].title, "Tom");
  EXPECT_EQ(hits[4].path, "codex/c0000001.md");
  EXPECT_EQ(hits[3].title, "Ideas");
  EXPECT_TRUE(await(search.find("", SearchScope::everything, std::nullopt, {})).empty());
  session.close();
  EXPECT_THROW(await(search.find("cat", SearchScope::draft, std::nullopt, {})), NoProjectOpen);
}

}  // namespace
}  // namespace tavro::data
