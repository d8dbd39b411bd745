/*
 * Checks how a project search matches, replaces and reports, from single patterns up to whole
 * projects on disk. The pattern and replacement tests call static functions on text and runs
 * alone, with no project. The fixture's tests build a project in a temporary folder, open a
 * session on it and compare the hits with fixed lists, or with a slow reference that decodes every
 * document and counts matches paragraph by paragraph. Tests that need odd bytes or links write
 * them through the backend or the file system, past the Markdown codec, after a binder node has
 * named the file.
 */
#include "tavro/data/project_search.hpp"

#include "data_test_support.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/markdown_codec.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <tavro_format/markdown_codec.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::data {
namespace {

namespace fs = std::filesystem;
using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::Run;
using platform::toUtf16;
using testing::await;
using testing::bold;
using testing::italic;
using testing::plain;
using testing::TempFolder;

TEST(ProjectSearchPatternTest, MatchesLiterallyAndWholeWordsOnlyWhenAsked) {
  struct Case {
    std::string query;
    bool wholeWords;
    std::u16string text;
    std::size_t count;
  };
  // A whole word may end at an apostrophe or a full stop but not at a digit or an accented letter:
  // "cat's tail" counts 1, "cat2" and "écat" 0. Characters with a meaning in regular expressions
  // stand for themselves: "a.b" counts 1 in "axb a.b", where a live dot would count 2.
  const Case cases[] = {
      {"cat", true, u"the cat.", 1},     {"cat", true, u"cat's tail", 1}, {"cat", true, u"cats", 0},
      {"cat", true, u"concat", 0},       {"cat", true, u"cat2", 0},       {"cat", true, u"\u00e9cat", 0},
      {"cat", false, u"concat cats", 2}, {"CAT", false, u"Cat cAt", 2},   {"a.b", false, u"axb a.b", 1},
      {"[x](", false, u"[x]( x", 1},     {"ö", false, u"Ö ö", 2},
  };
  for (const Case& c : cases) {
    // The options are filled by position, caseSensitive first and wholeWords second, so swapping
    // the two fields would change these tests without an error from the compiler.
    SearchOptions options{false, c.wholeWords};
    EXPECT_EQ(ProjectSearch::pattern(c.query, options).countMatches(c.text), c.count)
        << c.query << " in " << platform::toUtf8(c.text);
  }
  // With case respected, only the second word counts; default options would give 2.
  EXPECT_EQ(ProjectSearch::pattern("Cat", {true, false}).countMatches(u"cat Cat"), 1u);
}

TEST(ProjectSearchReplaceTest, ReplacementsFollowTheCaseOfTheirMatchButNeverLowerIt) {
  struct Case {
    std::u16string text;
    std::u16string replacement;
    std::u16string expected;
  };
  // Only the first letter is raised, so CAT gives Dog and not DOG. A capital already in the
  // replacement stays after a lower-case match, and É raises é, so the rule reaches past ASCII. In
  // "1cat" the match starts after the digit, at a lower-case letter.
  const Case cases[] = {
      {u"Cat cat CAT", u"dog", u"Dog dog Dog"},
      {u"cat", u"Dog", u"Dog"},
      {u"\u00c9cole", u"\u00e9t\u00e9", u"\u00c9t\u00e9"},
      {u"1cat", u"dog", u"1dog"},
  };
  for (const Case& c : cases) {
    // The École row needs a query of its own, as "cat" is not in it. The query is lower-case, so
    // the row also needs É and é to match each other.
    const auto regex = ProjectSearch::pattern(c.text == u"\u00c9cole" ? "\u00e9cole" : "cat", {});
    auto runs = ProjectSearch::replaceInRuns({plain(c.text)}, regex, c.replacement);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, c.expected);
  }
  // With an empty match or an empty replacement there is no first letter to look at or to raise,
  // and the replacement comes back as given.
  EXPECT_EQ(ProjectSearch::matchCase(u"", u"x"), u"x");
  EXPECT_EQ(ProjectSearch::matchCase(u"A", u""), u"");
}

TEST(ProjectSearchReplaceTest, ReplacementsTakeTheFormattingWhereTheMatchStarts) {
  const auto regex = ProjectSearch::pattern("cat", {});
  // The match starts in the italic "a ca" and ends in the plain "t here". All of "dog" becomes
  // italic, and the plain run loses only its "t".
  EXPECT_EQ(ProjectSearch::replaceInRuns({italic(u"a ca"), plain(u"t here")}, regex, u"dog"),
            (std::vector<format::Run>{italic(u"a dog"), plain(u" here")}));
  EXPECT_EQ(ProjectSearch::replaceInRuns({plain(u"a "), bold(u"cat"), plain(u" b")}, regex, u""),
            (std::vector<format::Run>{plain(u"a  b")}))
      << "an empty replacement deletes, and the runs that now touch merge";
  EXPECT_EQ(ProjectSearch::replaceInRuns({plain(u"a "), italic(u"big"), plain(u" cat, "), bold(u"yes")}, regex, u"dog"),
            (std::vector<format::Run>{plain(u"a "), italic(u"big"), plain(u" dog, "), bold(u"yes")}))
      << "the text before and after a match keeps each of its runs";
  // Each emoji takes two UTF-16 units, so the match starts at offset 2. Counting characters
  // instead would give 1 and cut the first emoji in half.
  EXPECT_EQ(ProjectSearch::replaceInRuns({plain(u"\U0001F600cat\U0001F600")}, regex, u"x"),
            (std::vector<format::Run>{plain(u"\U0001F600x\U0001F600")}));
}

// An open project with "cat" in seven documents: two in the draft, one each in the front matter,
// research and trash, a plan note and a codex entry. Five of them can be found by a search of
// everything, and tests rely on that number and on their order, so a document added here changes
// their expected lists.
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
    // Trashed only after its text is written and its node is in the draft, so the text does hold a
    // match and only the trash keeps it out of the results.
    await(session.mutateStructure([](const format::Structure& st) { return st.trashNode("bbbb0004"); },
                                  format::SnapshotReason::trash));
    // The note's title and path come from this index, while its text is a separate file; the hit
    // titled "Ideas" needs both.
    await(
        session.folder().writeNotesIndex({format::PlanNoteRef{"n0000001", "Ideas", "plan/notes/n0000001.md", false}}));
    await(session.folder().writeText("plan/notes/n0000001.md", doc(u"note cat")));
    format::CodexEntry entry;
    entry.id = "c0000001";
    entry.name = "Tom";
    entry.body = doc(u"a cat called Tom");
    await(session.folder().writeCodexEntry(entry));
  }

  // Every document made here has the same paragraph id, so paragraph ids alone do not tell hits
  // from different documents apart.
  static DocumentText doc(std::u16string text) { return DocumentText({Paragraph("a00001", {plain(std::move(text))})}); }
  Task<void> writeDoc(const std::string& id, std::u16string text) {
    return session.folder().writeText(*session.current()->structure.find(id)->file, doc(std::move(text)));
  }
  // The text is on disk before the binder names it. The id also serves as the node's title and as
  // its file name under "text/".
  void addNode(std::string id, std::string parent, std::u16string text) {
    BinderNode node = BinderNode::make(id, NodeKind::text, id);
    node.file = "text/" + id + ".md";
    await(session.folder().writeText(*node.file, doc(std::move(text))));
    await(session.mutateStructure([node, parent](const format::Structure& s) { return s.insert(node, parent); },
                                  format::SnapshotReason::structure));
  }
  // Gives one id per hit, in the order of the hits. As a hit is one paragraph, a document with two
  // matching paragraphs would be listed twice.
  std::vector<std::string> hitIds(SearchScope scope, std::optional<std::string> current) {
    std::vector<std::string> ids;
    for (const SearchHit& hit : await(search.find("cat", scope, current, {}))) ids.push_back(hit.docId);
    return ids;
  }

  // The order of these members matters: each is built from ones above it and destroyed before
  // them, so the search goes before the session, and the folder goes last.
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
  // The scene scope needs a current document in the binder: with none, or with a plan note as the
  // current one, it finds nothing and does not fall back to a wider scope.
  EXPECT_TRUE(hitIds(SearchScope::scene, std::nullopt).empty());
  EXPECT_TRUE(hitIds(SearchScope::scene, std::string("note:n0000001")).empty());
  // From a scene, the chapter scope searches what lies under the scene's parent, which leaves out
  // bbbb0001, a direct child of the draft.
  EXPECT_THAT(hitIds(SearchScope::chapter, scene), ElementsAre(scene));
  EXPECT_THAT(hitIds(SearchScope::chapter, chapter), ElementsAre(scene, "bbbb0001"))
      << "a node directly under the draft searches the whole draft";
  EXPECT_THAT(hitIds(SearchScope::draft, std::nullopt), ElementsAre(scene, "bbbb0001"));
  // The binder's documents come first, draft before research, then notes, then codex entries,
  // whose ids carry a prefix for their kind. bbbb0002 in the front matter and bbbb0004 in the
  // trash hold "cat" too and must not appear.
  EXPECT_THAT(hitIds(SearchScope::everything, std::nullopt),
              ElementsAre(scene, "bbbb0001", "bbbb0003", "note:n0000001", "codex:c0000001"));
}

TEST_F(ProjectSearchTest, HitsCountMatchesPerParagraphAndCarryTheirDocument) {
  auto hits = await(search.find("cat", SearchScope::everything, std::nullopt, {}));
  ASSERT_EQ(hits.size(), 5u);
  // Two matches in one paragraph make one hit with a count of 2.
  EXPECT_EQ(hits[0].count, 2u);
  EXPECT_EQ(hits[0].paragraph.plainText(), u"The cat sat. A cat again.");
  EXPECT_EQ(hits[4].kind, DocKind::codex);
  EXPECT_EQ(hits[4].title, "Tom");
  EXPECT_EQ(hits[4].path, "codex/c0000001.md");
  EXPECT_EQ(hits[3].title, "Ideas");
  // An empty pattern would match at every position, so an empty query is answered with no hits.
  EXPECT_TRUE(await(search.find("", SearchScope::everything, std::nullopt, {})).empty());
  session.close();
  // A search after closing throws, so that it cannot be mistaken for one that found nothing.
  EXPECT_THROW(await(search.find("cat", SearchScope::draft, std::nullopt, {})), NoProjectOpen);
}

// A copy of a hit, or one assigned, is the hit, whether its paragraph was
// made before or is made after, from a file's bytes or decoded (the codex
// entry's), and once the search's own hits are gone.
TEST_F(ProjectSearchTest, CopiesOfHitsAreTheHitsOnceTheSearchsOwnAreGone) {
  std::vector<SearchHit> copies;
  {
    // These hits die at the end of the inner block, before any copy is compared, so a copy that
    // still depended on them would show it below.
    const std::vector<SearchHit> hits = await(search.find("cat", SearchScope::everything, std::nullopt, {}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[1].paragraph.runs().size(), 1u);  // made before the copy
    // Only hits[1] has had its runs read by now; the other four are copied untouched.
    copies = hits;
    SearchHit assigned = hits[4];
    // Assignment goes both ways between the two sorts of hit: a file's over a codex entry's here,
    // and a codex entry's over a file's next. The results become copies[5] and copies[6].
    assigned = hits[0];
    copies.push_back(assigned);
    assigned = hits[4];
    copies.push_back(assigned);
  }
  const std::vector<SearchHit> fresh = await(search.find("cat", SearchScope::everything, std::nullopt, {}));
  ASSERT_EQ(copies.size(), 7u);
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(copies[i], fresh[i]) << i;
  EXPECT_EQ(copies[5], fresh[0]);
  EXPECT_EQ(copies[6], fresh[4]);
  EXPECT_EQ(copies[4].paragraph.id(), fresh[4].paragraph.id());
}

// The search's answer for any query must be what reading and matching
// every document in full gives, however the work is split up or filtered.
TEST_F(ProjectSearchTest, FindsExactlyWhatReadingEveryDocumentInFullFinds) {
  const std::string draft = session.current()->structure.draft().id;
  // The first text splits "lantern" over two runs, so its stored form has an italic mark inside
  // the word. The fourth holds characters that Markdown gives a meaning, and the fifth starts with
  // the Kelvin sign, which folds to k.
  const std::vector<std::vector<format::Run>> contents = {
      {plain(u"The lan"), italic(u"tern"), plain(u" and a Lantern.")},
      {plain(u"no match here")},
      {bold(u"\u00dcBER"), plain(u" \u00fcber the "), italic(u"cat"), plain(u"s")},
      {plain(u"a*b_c [lantern] \\escaped\u2028line")},
      {plain(u"\u212Aelvin lantern_light")},
  };
  // Twelve documents go round the five texts, so texts 0 and 1 are used three times and the others
  // twice. The second paragraph gives each document a match for "cat".
  for (std::size_t i = 0; i < 12; ++i) {
    const std::string id = "cccc00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    BinderNode node = BinderNode::make(id, NodeKind::text, id);
    node.file = "text/" + id + ".md";
    await(session.folder().writeText(*node.file, DocumentText({Paragraph("a00001", contents[i % contents.size()]),
                                                               Paragraph("a00002", {plain(u"cat")})})));
    await(session.mutateStructure([node, draft](const format::Structure& s) { return s.insert(node, draft); },
                                  format::SnapshotReason::structure));
  }
  // The reference reads one document after another, decodes it whole and counts in each paragraph.
  // It shares pattern and documents with the search, so this test compares reading and matching;
  // the scopes and the pattern syntax have tests of their own above.
  const auto expected = [&](const std::string& query, SearchOptions options) {
    const platform::Regex regex = ProjectSearch::pattern(query, options);
    std::vector<SearchHit> hits;
    for (const SearchDocument& document : await(search.documents(SearchScope::everything, std::nullopt))) {
      // A codex entry's file holds more than its text, so its raw bytes are decoded as an entry
      // and only the body is searched.
      const DocumentText text = document.kind == DocKind::codex
                                    ? format::CodexEntry::decode(*await(session.folder().readRaw(document.path)), document.path).body
                                    : await(session.folder().readText(document.path));
      for (const Paragraph& paragraph : text.paragraphs()) {
        const std::size_t count = regex.countMatches(paragraph.plainText());
        if (count > 0) hits.push_back({document.id, document.path, document.title, document.kind, paragraph, count});
      }
    }
    return hits;
  };
  // "n a" runs from the italic "tern" into the plain " and", "b_c [" crosses characters with a
  // Markdown meaning, and "zebra" is in no document.
  for (const std::string query :
       {"lantern", "LANTERN", "tern", "\u00fcber", "kelvin", "cat", "zebra", "b_c [", "\\escaped\u2028line", "n a"}) {
    for (const SearchOptions options : {SearchOptions{false, false}, SearchOptions{true, false},
                                        SearchOptions{false, true}, SearchOptions{true, true}}) {
      EXPECT_EQ(await(search.find(query, SearchScope::everything, std::nullopt, options)), expected(query, options))
          << query << (options.caseSensitive ? " case-sensitive" : "") << (options.wholeWords ? " whole words" : "");
    }
  }
  // Text 0 is in documents 0, 5 and 10, text 3 in 3 and 8, text 4 in 4 and 9: 3 + 2 + 2 = 7, with
  // one matching paragraph in each.
  EXPECT_EQ(await(search.find("lantern", SearchScope::draft, std::nullopt, {})).size(), 7u)
      << "seven documents hold it";
}

// Files of plain lines are matched in their bytes and their hits' paragraphs
// made later; the hits, their paragraphs' ids, runs and text, and so every
// offset into them, must be what decoding the files gives.
TEST_F(ProjectSearchTest, HitsMatchedInTheFilesBytesAreWhatDecodingGives) {
  const std::string draft = session.current()->structure.draft().id;
  // The last file gives its third line the very id that decoding would draw for the second of two
  // equal lines without ids, so a drawn id meets one already taken.
  const std::string files[] = {
      // plain lines: multi-byte characters before, in and after a match
      "Caf\u00e9 cat \u65e5\u672c\u8a9e cat\U0001F600cat <!-- p:aaaa -->\n\n\u00c9CAT \u00e9cat cat\u00e9 <!-- p:bbbb "
      "-->\n",
      "The \u212Aat cat\u2019s cat-flap, a\u00a0cat. <!-- p:aaaa -->\n\nno match here <!-- p:bbbb -->\n\ncat <!-- "
      "p:cccc -->",
      // what must be decoded: marks, line ends, breaks, headings, ids given again
      "The *cat* sat on a c_a_t. <!-- p:aaaa -->\n\nA cat\\_ <!-- p:bbbb -->\n",
      "A cat\r\nsat with a cat. <!-- p:aaaa -->\r\n\r\ncat <!-- p:bbbb -->\r\n",
      "# Cat heading <!-- p:aaaa -->\n\none cat<br>two cats <!-- p:bbbb -->\n\ncat <!-- p:bbbb -->\n\ncat\n",
      // lines without ids, as another editor writes them, alone, among ids,
      // and before the ids they would draw
      "Caf\u00e9 cat sat.\n\nThe cat\u2019s cat.\n\ncat\n\ncat\n",
      "One cat. <!-- p:aaaa01 -->\n\nAppended cat.\n\nTwo cats. <!-- p:aaaa02 -->\n",
      "A cat.\n\nA cat.\n\nThe cat stayed. <!-- p:" +
          format::markdown::decode("A cat.\n\nA cat.\n").paragraphs()[1].id() + " -->\n",
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    BinderNode node = BinderNode::make("ffff000" + std::to_string(i), NodeKind::text, "Raw");
    node.file = "text/" + node.id + ".md";
    await(session.mutateStructure([node, draft](const format::Structure& s) { return s.insert(node, draft); },
                                  format::SnapshotReason::structure));
    // Written as raw bytes, since going through a DocumentText would put the file into the codec's
    // own form and lose what these cases are about.
    await(session.folder().backend().write(*node.file, format::bytesOf(files[i])));
  }
  // Beside those inside lines: one that runs on into a line's id comment,
  // ones found only in the ids between lines, and a character folding to
  // one of another length.
  for (const std::string query : {"cat", "CAT", "\u00e9cat", "kat", "cat\u2019s", "t \u65e5", "cat-", "cat <!--",
                                  "p:aaaa", "-->\n\ncat", "\u212Aat"}) {
    for (const SearchOptions options : {SearchOptions{false, false}, SearchOptions{true, false},
                                        SearchOptions{false, true}, SearchOptions{true, true}}) {
      const platform::Regex regex = ProjectSearch::pattern(query, options);
      std::vector<SearchHit> expected;
      // The draft scope holds binder texts only, so readText can decode every document here and
      // codex entries need no separate way.
      for (const SearchDocument& document : await(search.documents(SearchScope::draft, std::nullopt))) {
        const DocumentText text = await(session.folder().readText(document.path));
        for (const Paragraph& paragraph : text.paragraphs()) {
          const std::size_t count = regex.countMatches(paragraph.plainText());
          if (count > 0)
            expected.push_back({document.id, document.path, document.title, document.kind, paragraph, count});
        }
      }
      const std::vector<SearchHit> found = await(search.find(query, SearchScope::draft, std::nullopt, options));
      SCOPED_TRACE(query + (options.caseSensitive ? " case-sensitive" : "") +
                   (options.wholeWords ? " whole words" : ""));
      // Stops the test when the counts differ, because the loop below indexes both lists by the
      // same number.
      ASSERT_EQ(found.size(), expected.size());
      for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].docId, expected[i].docId);
        EXPECT_EQ(found[i].count, expected[i].count);
        // A paragraph whose id is missing or taken draws the same one at each reading.
        EXPECT_EQ(found[i].paragraph.id(), expected[i].paragraph.id());
        EXPECT_EQ(found[i].paragraph.runs(), expected[i].paragraph.runs());
      }
    }
  }
}

// Looking at bytes first must not hide a file that cannot be decoded.
TEST_F(ProjectSearchTest, AFileThatIsNotUtf8FailsTheSearchEvenWithoutTheQueryInIt) {
  const std::string draft = session.current()->structure.draft().id;
  BinderNode node = BinderNode::make("dddd0001", NodeKind::text, "Broken");
  node.file = "text/dddd0001.md";
  await(session.mutateStructure([node, draft](const format::Structure& s) { return s.insert(node, draft); },
                                format::SnapshotReason::structure));
  // The byte 0xff can occur nowhere in valid UTF-8.
  await(session.folder().backend().write(*node.file, format::bytesOf("a stray \xff byte")));
  // Neither word is in the broken file. "cat" has hits in other documents of the draft and "zebra"
  // has none, and the search must fail in both cases.
  for (const char* query : {"zebra", "cat"}) {
    try {
      await(search.find(query, SearchScope::draft, std::nullopt, {}));
      ADD_FAILURE() << query << " searched a file that is not UTF-8";
    } catch (const UnsearchableDocument& error) {
      EXPECT_EQ(error.document().title, "Broken") << query;
      // The error carries the document and, apart from it, the original exception, which has to be
      // rethrown for its type to be seen.
      EXPECT_THROW(std::rethrow_exception(error.cause()), format::FormatException) << query;
    }
  }
}

// Documents are read many at a time; whichever of them fail, the search
// fails with the failure of the first one in document order.
TEST_F(ProjectSearchTest, FailsWithTheFirstDocumentThatCannotBeReadOrDecoded) {
  const std::string draft = session.current()->structure.draft().id;
  const fs::path root = *session.folder().backend().localRoot();
  std::vector<std::string> files;
  for (int i = 0; i < 30; ++i) {
    // Counting from 10 keeps every number at two digits, so the ids run from eeee0010 to eeee0039,
    // all of one length.
    BinderNode node = BinderNode::make("eeee00" + std::to_string(10 + i), NodeKind::text, "Part");
    node.file = "text/" + node.id + ".md";
    files.push_back(*node.file);
    await(session.mutateStructure([node, draft](const format::Structure& s) { return s.insert(node, draft); },
                                  format::SnapshotReason::structure));
  }
  const auto put = [&](const std::string& file, const std::string& bytes) {
    // The file may be a symbolic link left by an earlier round. Writing without removing it first
    // would follow the link and change files[0] instead.
    fs::remove(root / file);
    std::ofstream(root / file, std::ios::binary) << bytes;
  };
  // Resets all thirty files, makes one undecodable and another a symbolic link, then tells which
  // of the two the search reported and why. The link points to a good file, so it is the link
  // itself that is refused.
  const auto failureOf = [&](std::size_t broken, std::size_t linked) -> std::string {
    for (const std::string& file : files) put(file, "a cat\n");
    put(files[broken], "a stray \xff byte\n");
    fs::remove(root / files[linked]);
    fs::create_symlink(root / files[0], root / files[linked]);
    try {
      await(search.find("cat", SearchScope::draft, std::nullopt, {}));
      return "none";
    } catch (const UnsearchableDocument& error) {
      const std::string file = error.document().path;
      try {
        std::rethrow_exception(error.cause());
      } catch (const format::SymbolicLinkException&) {
        return "link at " + file;
      } catch (const format::FormatException&) {
        return "not UTF-8 at " + file;
      }
    }
  };
  // Each pair of neighbours is tried both ways round, so the earlier place must win and not one
  // kind of failure. 28 + 1 is the last index of the thirty, and the rounds start at 1 because
  // files[0] is the link's target.
  for (const std::size_t first : {1u, 12u, 28u}) {
    EXPECT_EQ(failureOf(first, first + 1), "not UTF-8 at " + files[first]) << first;
    EXPECT_EQ(failureOf(first + 1, first), "link at " + files[first]) << first;
  }
}

}  // namespace
}  // namespace tavro::data
