// Find and replace on scenes as other editors leave them, with a real mouse
// and keyboard: a scene written as plain Markdown, without the paragraph ids
// the program writes, and one with a paragraph added by another editor, take
// the replace while open in Write, keeping the author's words; a replace that
// would make a paragraph longer than the program lays out is refused and
// leaves the file as it was; and unsaved text too long to open, left in the
// journal, is set aside with a notice while the scene opens as its file is,
// or, with a link in the set-aside folder's place, stays in the journal
// through the author's save.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The file's text with the program's paragraph ids taken out.
std::string withoutIds(const std::string& text) {
  static const std::regex id(" ?<!-- p:[0-9a-z]{4,12} -->");
  return std::regex_replace(text, id, "");
}

std::string repeated(const std::string& words, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += words;
  return text;
}

class ReplaceJourney : public ::testing::Test {
 protected:
  // The project's one scene holds `text` as another editor wrote it; the
  // program starts on it.
  void startWithScene(const std::string& text) {
    const std::vector<std::string> scenes = filesBelow(project.projectFolder + "/text", ".md");
    ASSERT_EQ(scenes.size(), 1u);
    scene = scenes.front();
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
    program = std::make_unique<Program>(home);
    program->activate();
    program->waitFor(Query::byIdPrefix("doc-"));
  }

  // Find `query`, replace it with `replacement` and review.
  void review(const std::string& query, const std::string& replacement, const std::string& count) {
    input::press("alt+3");
    input::click(program->waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
    program->waitForFocus(Query::byId("find.query"));
    input::type(query);
    input::press("Tab");
    program->waitForFocus(Query::byId("find.replacement"));
    input::type(replacement + "\n");
    program->waitUntil(
        [&] {
          const std::optional<Element> line = program->application().find(Query::byId("find.count"));
          return line && line->name() == count;
        },
        "the search to say \"" + count + "\"");
    input::click(program->waitUntilClickable(Query::byId("find.review"), "the Review button").centre());
    program->waitFor(Query::byId("changeset.screen"));
  }

  // Applies the change set reviewed, and leaves the review and Find the
  // moment the Apply starts.
  void applyAndLeaveAsItStarts() {
    input::click(program->waitUntilClickable(Query::byId("changeset.apply"), "the Apply button").centre());
    program->waitUntil(
        [&] {
          const std::optional<Element> apply = program->application().find(Query::byId("changeset.apply"));
          return !apply || apply->name().starts_with("Applying");
        },
        "the Apply to start");
    input::press("Escape");
    input::press("Escape");
  }

  // The same, applied.
  void replace(const std::string& query, const std::string& replacement, const std::string& count) {
    review(query, replacement, count);
    input::click(program->waitUntilClickable(Query::byId("changeset.apply"), "the Apply button").centre());
  }

  std::string sceneFile() const { return readFile(scene).value_or(""); }

  void waitForScene(const std::string& text) {
    program->waitUntil([&] { return withoutIds(sceneFile()) == text; }, "the scene's file to read \"" + text + "\"");
  }

  ScratchHome home;
  LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::unique_ptr<Program> program;
  std::string scene;
};

TEST_F(ReplaceJourney, APlainMarkdownSceneTakesTheReplaceWithItsWordsKept) {
  startWithScene("Tom was here.\n\nTom left.\n");
  replace("Tom", "Ann", "2 matches in 1 document");
  program->waitFor(Query::byName("Applied 2 changes"));
  waitForScene("Ann was here.\n\nAnn left.\n");
  EXPECT_EQ(program->close(), 0);
}

// A paragraph of two matches is one item of the review: its switch names
// the change once, as an assistive tool reads it.
TEST_F(ReplaceJourney, TheSwitchOfAParagraphOfTwoMatchesNamesItsChangeOnce) {
  startWithScene("Tom met Tom.\n");
  review("Tom", "Ann", "2 matches in 1 document");
  const Element toggle = program->waitFor(Query::byIdPrefix("changeset.toggle."));
  // Named by its title at first, it takes the change's name once the item
  // is compared, away from the window.
  program->waitUntil([&] { return toggle.name().ends_with(": Tom to Ann"); }, "the switch named with its change");
  EXPECT_TRUE(toggle.name().starts_with("Accept: ")) << toggle.name();
  input::click(program->waitUntilClickable(Query::byId("changeset.apply"), "the Apply button").centre());
  waitForScene("Ann met Ann.\n");
  EXPECT_EQ(program->close(), 0);
}

TEST_F(ReplaceJourney, AParagraphAnotherEditorAddedTakesTheReplaceWithTheRest) {
  startWithScene("Tom rowed out. <!-- p:aa0001 -->\n\nTom came back. <!-- p:aa0002 -->\n\nTom slept.\n");
  replace("Tom", "Ann", "3 matches in 1 document");
  program->waitFor(Query::byName("Applied 3 changes"));
  waitForScene("Ann rowed out.\n\nAnn came back.\n\nAnn slept.\n");
  // The scene, open in Write, shows what the file now holds.
  input::press("Escape");
  program->waitUntilGone(Query::byId("find.screen"));
  input::press("alt+4");
  program->waitUntil(
      [&] { return program->waitFor(Query::byIdPrefix("doc-")).text().find("Ann slept.") != std::string::npos; },
      "Write to show the replaced scene");
  EXPECT_EQ(program->close(), 0);
}

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

// The author goes back to Write as the Apply of a long replace starts and
// types at the scene's end: the keys land in the text Apply rewrites, and
// the scene's next save keeps every replacement and the keys.
TEST_F(ReplaceJourney, KeysTypedIntoTheSceneWhileApplyRewritesItStayOnTheReplacedText) {
  constexpr std::size_t kParagraphs = 20'000;
  std::string text;
  for (std::size_t i = 0; i < kParagraphs; ++i) text += "L" + std::to_string(i) + " words.\n\n";
  startWithScene(text);
  review("words", "WORDS", std::to_string(kParagraphs) + " matches in 1 document");
  applyAndLeaveAsItStarts();
  input::press("alt+4");
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+End");
  input::type(" Harbour");
  program->waitUntil([&] { return sceneFile().find(" Harbour") != std::string::npos; }, "the typed word saved");
  const std::string saved = sceneFile();
  EXPECT_EQ(occurrences(saved, "WORDS"), kParagraphs) << "every replacement stays";
  EXPECT_EQ(occurrences(saved, "words"), 0u);
  EXPECT_NE(saved.find("L19999 WORDS. Harbour"), std::string::npos) << "the keys land at the end of the new text";
  EXPECT_EQ(program->close(), 0);
}

// The author leaves an Apply over two scenes as it starts, opens the second
// from Contents and types into it: its file keeps the replace and the keys.
TEST_F(ReplaceJourney, ASceneOpenedFromContentsWhileApplyRewritesItKeepsTheReplaceAndTheKeys) {
  constexpr std::size_t kParagraphs = 150'000;
  const std::vector<std::string> scenes = fillDraft(project, 1, 2);
  resumeAt(project, scenes[0]);
  const std::string first = project.projectFolder + "/text/" + scenes[0] + ".md";
  const std::string second = project.projectFolder + "/text/" + scenes[1] + ".md";
  ASSERT_TRUE(readFile(first) && readFile(second));
  std::string text;
  for (std::size_t i = 0; i < kParagraphs; ++i) text += "L" + std::to_string(i) + " words.\n\n";
  std::ofstream(first, std::ios::binary | std::ios::trunc) << text;
  std::ofstream(second, std::ios::binary | std::ios::trunc) << "M words one.\n\nM words two.\n";
  program = std::make_unique<Program>(home);
  program->activate();
  program->waitFor(Query::byIdPrefix("doc-"));
  review("words", "WORDS", std::to_string(kParagraphs + 2) + " matches in 2 documents");
  applyAndLeaveAsItStarts();
  input::press("alt+3");
  input::click(program->waitUntilClickable(Query::byId("row.title." + scenes[1]), "the second scene's row").centre());
  input::press("alt+4");
  program->waitUntil(
      [&] { return program->waitFor(Query::byIdPrefix("doc-")).text().starts_with("M "); }, "Write to show it");
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+End");
  input::type(" Harbour");
  program->waitUntil([&] { return readFile(second).value_or("").find(" Harbour") != std::string::npos; },
                     "the typed word saved");
  EXPECT_EQ(withoutIds(readFile(second).value_or("")), "M WORDS one.\n\nM WORDS two. Harbour\n");
  EXPECT_EQ(occurrences(readFile(first).value_or(""), "WORDS"), kParagraphs);
  EXPECT_EQ(program->close(), 0);
}

// The author leaves an Apply over two chapters of five as it starts and
// goes from chapter to chapter, typing a word into some as they open, one
// of the two rewritten first: every chapter keeps every replacement, and
// each word lands once, in the chapter it was typed for.
TEST_F(ReplaceJourney, ChaptersOpenedOneAfterAnotherWhileApplyRewritesTwoKeepEveryReplacementAndEveryKey) {
  constexpr std::size_t kParagraphs = 40'000;
  const char* const numbers[] = {"one", "two", "three", "four", "five"};
  const std::vector<std::string> chapters = fillDraft(project, 1, 5);
  resumeAt(project, chapters[1]);
  std::vector<std::string> files;
  for (std::size_t k = 0; k < chapters.size(); ++k) {
    files.push_back(project.projectFolder + "/text/" + chapters[k] + ".md");
    std::string text;
    for (std::size_t i = 0; i < kParagraphs; ++i) text += "L" + std::to_string(i) + " words " + numbers[k] + ".\n\n";
    std::ofstream(files.back(), std::ios::binary | std::ios::trunc) << text;
  }
  program = std::make_unique<Program>(home);
  program->activate();
  program->waitFor(Query::byIdPrefix("doc-"));
  review("words t", "wards t", std::to_string(2 * kParagraphs) + " matches in 2 documents");
  applyAndLeaveAsItStarts();

  struct Step {
    std::size_t chapter;
    std::string keys;  // none: opened only
    bool toTheEnd = false;
  };
  const Step steps[] = {{2, " w3xA", true}, {0, "w1xB"}, {1, "w2xC"}, {3, ""}, {4, ""}, {2, "w3xD"}};
  for (const Step& step : steps) {
    input::press("alt+3");
    input::click(program->waitUntilClickable(Query::byId("row.title." + chapters[step.chapter]), "the chapter's row")
                     .centre());
    input::press("alt+4");
    program->waitForFocus(Query::byIdPrefix("doc-"));
    if (step.toTheEnd) input::press("ctrl+End");
    input::type(step.keys);
  }
  const auto keysIn = [&](std::size_t chapter, const std::string& keys) {
    return occurrences(readFile(files[chapter]).value_or(""), keys);
  };
  program->waitUntil(
      [&] { return keysIn(2, "w3xA") + keysIn(0, "w1xB") + keysIn(1, "w2xC") + keysIn(2, "w3xD") == 4; },
      "every word typed saved");
  EXPECT_EQ(program->close(), 0);

  for (std::size_t k = 0; k < chapters.size(); ++k) {
    SCOPED_TRACE(numbers[k]);
    const std::string saved = readFile(files[k]).value_or("");
    const bool rewritten = k == 1 || k == 2;
    EXPECT_EQ(occurrences(saved, rewritten ? "wards" : "words"), kParagraphs) << "every replacement stays";
    EXPECT_EQ(occurrences(saved, rewritten ? "words" : "wards"), 0u);
    for (const std::string keys : {"w3xA", "w1xB", "w2xC", "w3xD"}) {
      const std::size_t typedInto = keys[1] - '1';
      EXPECT_EQ(occurrences(saved, keys), typedInto == k ? 1u : 0u) << keys;
    }
  }
  EXPECT_NE(readFile(files[2]).value_or("").find("L39999 wards three. w3xA"), std::string::npos)
      << "the word typed after Ctrl+End lands at the chapter's end";
}

TEST_F(ReplaceJourney, AReplaceThatWouldPassTheLongestParagraphIsRefusedAndChangesNothing) {
  // 39,999 characters: "moonlit" in place of "moon" makes 40,002.
  startWithScene(repeated("tide ", 7999) + "moon\n\nThe shore. <!-- p:aa0002 -->\n");
  const std::string before = sceneFile();
  replace("moon", "moonlit", "1 match in 1 document");
  const Element error = program->waitFor(Query::byId("changeset.error"));
  program->waitUntil(
      [&] {
        return error.name().find(
                   "a paragraph would hold more than 40,000 characters, more than Tavro lays out as "
                   "one paragraph. Break the text into shorter paragraphs first.") != std::string::npos;
      },
      "the review to say the paragraph would be too long");
  EXPECT_EQ(sceneFile(), before);
  EXPECT_EQ(program->close(), 0);
}

// The journal's entries for the scene that hold unsaved text.
std::vector<std::string> unsavedInJournal(const LibraryProject& project, const std::string& scene) {
  const std::string relative = std::filesystem::relative(scene, project.projectFolder).string();
  sqlite3* db = nullptr;
  std::vector<std::string> texts;
  EXPECT_EQ(sqlite3_open_v2((project.supportFolder + "/tavro.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT content FROM journal_entries WHERE doc_path = ? AND flushed = 0", -1,
                               &statement, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_bind_text(statement, 1, relative.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return texts;
}

// Whether the texts hold that one text once, and otherwise only copies of
// the file as saved (a journal write that ends after the save that made it
// needless leaves one), said briefly where not.
::testing::AssertionResult holdsOnce(const std::vector<std::string>& texts, const std::string& text,
                                     const std::string& saved) {
  const auto held = std::count(texts.begin(), texts.end(), text);
  const auto copies = std::count(texts.begin(), texts.end(), saved);
  if (held == 1 && held + copies == static_cast<std::ptrdiff_t>(texts.size())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << texts.size() << " unsaved entries, " << held << " of them the one expected";
}

// The journal of unsaved text holds, for the scene, one paragraph of
// 200,000 characters, as a program that ended before saving left it.
void journalOverLongText(const LibraryProject& project, const std::string& scene) {
  const std::string relative = std::filesystem::relative(scene, project.projectFolder).string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((project.supportFolder + "/tavro.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO journal_entries (project_id, doc_path, content, created_at, flushed) "
                               "VALUES (?, ?, ?, 0, 0)",
                               -1, &statement, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  const std::string content = std::string(200'000, 'x') + " <!-- p:aa0001 -->\n";
  sqlite3_bind_text(statement, 1, project.id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, relative.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 3, content.c_str(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(ReplaceJourney, UnsavedTextTooLongToOpenIsSetAsideAndTheSceneOpensAsItsFileIs) {
  const std::vector<std::string> scenes = filesBelow(project.projectFolder + "/text", ".md");
  ASSERT_EQ(scenes.size(), 1u);
  std::ofstream(scenes.front(), std::ios::binary | std::ios::trunc) << "Tom was here. <!-- p:aa0001 -->\n";
  journalOverLongText(project, scenes.front());
  startWithScene("Tom was here. <!-- p:aa0001 -->\n");
  const Element notice = program->waitFor(Query::byId("write.notice"));
  std::string said;
  for (const Element& label : notice.findAll(Query::byRole("label"))) said += label.name();
  EXPECT_NE(said.find("was set aside: it holds a paragraph of more than 40,000 characters"), std::string::npos) << said;
  program->waitForText(program->waitFor(Query::byIdPrefix("doc-")), "Tom was here.");
  EXPECT_EQ(sceneFile(), "Tom was here. <!-- p:aa0001 -->\n");
  const std::vector<std::string> kept = filesBelow(project.projectFolder + "/.tavro/local/set-aside", ".md");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept.front()).value_or("").size(), 200'000u + std::string(" <!-- p:aa0001 -->\n").size());
  EXPECT_EQ(program->close(), 0);
}

// The project's set-aside folder is a link to a folder outside, so the
// text too long to open cannot be set aside: the notice once said it was
// left in the journal, and the author's first save then dropped it. It
// stays in the journal through the typing and the save, the notice says
// where, and nothing is written outside.
TEST_F(ReplaceJourney, UnsavedTextThatCannotBeSetAsideStaysInTheJournalThroughASave) {
  const std::vector<std::string> scenes = filesBelow(project.projectFolder + "/text", ".md");
  ASSERT_EQ(scenes.size(), 1u);
  std::ofstream(scenes.front(), std::ios::binary | std::ios::trunc) << "Tom was here. <!-- p:aa0001 -->\n";
  journalOverLongText(project, scenes.front());
  const std::string unsaved = std::string(200'000, 'x') + " <!-- p:aa0001 -->\n";
  const std::string outside = home.path() + "/outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(project.projectFolder + "/.tavro/local");
  std::filesystem::create_directory_symlink(outside, project.projectFolder + "/.tavro/local/set-aside");

  startWithScene("Tom was here. <!-- p:aa0001 -->\n");
  const Element notice = program->waitFor(Query::byId("write.notice"));
  std::string said;
  for (const Element& label : notice.findAll(Query::byRole("label"))) said += label.name();
  EXPECT_NE(said.find("Nor could it be set aside in the project's folder: the way to .tavro/local/set-aside/"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("It stays in Tavro's journal of unsaved text, " + project.supportFolder + "/tavro.sqlite"),
            std::string::npos)
      << said;

  const Element editor = program->waitFor(Query::byIdPrefix("doc-"));
  program->waitForText(editor, "Tom was here.");
  input::clickAtCharacter(editor, static_cast<int>(std::string("Tom was here.").size()));
  input::type(" Rain.");
  program->waitUntil([&] { return withoutIds(sceneFile()) == "Tom was here. Rain.\n"; }, "the typing saved");
  EXPECT_TRUE(holdsOnce(unsavedInJournal(project, scene), unsaved, sceneFile()));
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing is written outside";
  EXPECT_EQ(program->close(), 0);
  EXPECT_TRUE(holdsOnce(unsavedInJournal(project, scene), unsaved, sceneFile()));
}

}  // namespace
