// The author's text across a crash, with a real keyboard and mouse: text
// typed before a kill is offered at the next start, text typed while the
// offer shows is saved, and recovering keeps both; nothing is offered again.
// Recovered after a replace was applied meanwhile, the words land on the
// replaced text.
// A pipe in the scene's place while the author types is named in the
// save-failed banner, no snapshot is taken of it, and Retry saves the
// typing once it is gone.
#include <gtest/gtest.h>

#include "saved_scene.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The text of the journal's unsaved entries, read as another program reads
// the database while the application writes it.
std::string unsavedJournal(const std::string& database) {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT content FROM journal_entries WHERE flushed = 0", -1, &statement, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        if (const unsigned char* content = sqlite3_column_text(statement, 0))
          text += reinterpret_cast<const char*>(content);
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return text;
}

std::string manuscript(const LibraryProject& library) {
  std::string all;
  for (const std::string& path : filesBelow(library.projectFolder + "/text", ".md")) all += readFile(path).value_or("");
  return all;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// Both texts, the one recovered first.
bool holdsBoth(const std::string& text, const std::string& first, const std::string& second) {
  const std::size_t at = text.find(first);
  return at != std::string::npos && text.find(second, at + first.size()) != std::string::npos;
}

// Types into the program's open scene words only the journal holds, then
// kills the program. The autosave comes 0.9 s after the journal, less than
// a busy machine can keep a driver waiting, so the project's text folder is
// put aside while the keys are typed: every save fails, as on a full or
// failing disk, and the journal alone holds the text until the kill. The
// folder is back before the next start.
void typeAndKill(Program& program, const LibraryProject& library, const std::string& typed) {
  const std::filesystem::path text = library.projectFolder + "/text";
  const std::filesystem::path aside = library.projectFolder + "/text.aside";
  std::filesystem::rename(text, aside);
  std::ofstream(text.string()).flush();
  input::type(typed);
  program.waitUntil([&] { return holds(unsavedJournal(library.supportFolder + "/tavro.sqlite"), typed); },
                    "the journal to hold the typed text");
  program.kill();
  std::filesystem::remove(text);
  std::filesystem::rename(aside, text);
}

// A library whose scene has text only the journal holds: typed, then the
// program killed after the journal took it.
class RecoveryJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    Program first(home);
    first.activate();
    focusedEditor(first);
    typeAndKill(first, library, before);
    ASSERT_FALSE(holds(manuscript(library), before)) << "saved before the kill: nothing was left to recover";
  }

  // Starts again: the offer shows, and the author types on and it is saved.
  std::unique_ptr<Program> restartAndTypeWhileOffered() {
    auto program = std::make_unique<Program>(home);
    program->activate();
    program->waitFor(Query::byId("write.recovery"));
    program->waitFor(Query::byName("Recover 4 unsaved words from the last session?"));
    Element editor = focusedEditor(*program);
    EXPECT_EQ(editor.text(), "");
    input::type(after);
    program->waitForText(editor, after);
    program->waitUntil([&] { return holds(manuscript(library), after); }, "the autosave of the text typed meanwhile");
    return program;
  }

  static void waitForBoth(Program& program, const std::string& what) {
    program.waitUntil(
        [&] {
          const std::optional<Element> shown = program.application().find(Query::byIdPrefix("doc-"));
          return shown && holdsBoth(shown->text(), before, after);
        },
        what);
  }

  ScratchHome home;
  LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::string database = library.supportFolder + "/tavro.sqlite";
  static inline const std::string before = "Typed before the crash.";
  static inline const std::string after = "Typed after the restart.";
};

TEST_F(RecoveryJourney, RecoveringKeepsWhatWasTypedBeforeAndAfterTheKill) {
  {
    std::unique_ptr<Program> second = restartAndTypeWhileOffered();
    second->click(Query::byId("write.recovery.recover"));
    second->waitUntilGone(Query::byId("write.recovery"));
    waitForBoth(*second, "the recovered text above the text typed meanwhile");
    // The click left the keyboard in the text.
    input::type(" More.");
    second->waitUntil([&] { return holds(manuscript(library), after + " More."); }, "the words typed after Recover");
    EXPECT_EQ(second->close(), 0);
  }
  const std::string written = manuscript(library);
  EXPECT_TRUE(holdsBoth(written, before, after)) << written;
  EXPECT_FALSE(holds(unsavedJournal(database), before));

  // The next start offers nothing: neither text comes back as a recovery
  // that would drop the other.
  Program third(home);
  third.activate();
  waitForBoth(third, "both texts in the scene");
  EXPECT_FALSE(third.application().find(Query::byId("write.recovery")));
  EXPECT_EQ(third.close(), 0);
}

// Killed the moment Recover is pressed, wherever the recovery then is: the
// next start shows both texts, or offers the recovery again, and recovering
// then shows both.
TEST_F(RecoveryJourney, AKillWhileRecoveringLosesNeitherText) {
  {
    std::unique_ptr<Program> second = restartAndTypeWhileOffered();
    second->click(Query::byId("write.recovery.recover"));
    second->kill();
  }
  Program third(home);
  third.activate();
  third.waitFor(Query::byIdPrefix("doc-"));
  if (third.application().find(Query::byId("write.recovery"))) {
    third.click(Query::byId("write.recovery.recover"));
    third.waitUntilGone(Query::byId("write.recovery"));
  }
  waitForBoth(third, "both texts in the scene after the kill");
  EXPECT_EQ(third.close(), 0);
  EXPECT_TRUE(holdsBoth(manuscript(library), before, after)) << manuscript(library);
}

// Words typed on a scene before a kill, then, at the next start, the offer
// left as it is while a replace through the scene is applied: recovering
// carries the words onto the replaced text, where it once wrote the text
// from before the replace back over it.
TEST(RecoveryJourneyAfterApply, RecoveringKeepsTheReplacementsAndTheWordsTypedBeforeTheKillOnce) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  {
    Program first(home);
    first.activate();
    focusedEditor(first);
    input::type("Call me words.\nSecond words here.");
    first.waitUntil([&] { return holds(manuscript(library), "Second words here."); }, "the scene saved");
    typeAndKill(first, library, " j1 j2 j3");
  }
  Program second(home);
  second.activate();
  second.waitFor(Query::byName("Recover 3 unsaved words from the last session?"));
  input::press("alt+3");
  input::click(second.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  second.waitForFocus(Query::byId("find.query"));
  input::type("words");
  input::press("Tab");
  second.waitForFocus(Query::byId("find.replacement"));
  input::type("WORDS\n");
  second.waitUntil(
      [&] {
        const std::optional<Element> line = second.application().find(Query::byId("find.count"));
        return line && line->name() == "2 matches in 1 document";
      },
      "the search to find both");
  input::click(second.waitUntilClickable(Query::byId("find.review"), "the Review button").centre());
  input::click(second.waitUntilClickable(Query::byId("changeset.apply"), "the Apply button").centre());
  second.waitUntil([&] { return holds(manuscript(library), "Second WORDS here."); }, "the replace applied");
  // The review leaves by itself once applied: an Escape before that would
  // close the review, not Find.
  second.waitUntilGone(Query::byId("changeset.screen"));
  input::press("Escape");
  second.waitUntilGone(Query::byId("find.screen"));
  input::press("alt+4");
  input::click(second.waitUntilClickable(Query::byId("write.recovery.recover"), "Recover").centre());
  second.waitUntilGone(Query::byId("write.recovery"));
  second.waitUntil([&] { return holds(manuscript(library), "j3"); }, "the recovered words saved");
  const std::string written = manuscript(library);
  EXPECT_TRUE(holds(written, "Call me WORDS.")) << written;
  EXPECT_TRUE(holds(written, "Second WORDS here. j1 j2 j3")) << written;
  EXPECT_FALSE(holds(written, "words")) << written;
  EXPECT_EQ(written.find("j1"), written.rfind("j1")) << "the words typed before the kill come back once";
  EXPECT_EQ(second.close(), 0);
}

// Words typed into a scene's last paragraph before a kill, then, at the next
// start, the offer left as it is and the scene split before its second
// paragraph: the words are offered in the part that holds that paragraph,
// and recovering them puts them there alone. Recovering in the first part
// once put the moved paragraph back in it, the same paragraph in both.
TEST(RecoveryJourneyAfterSplit, TheWordsTypedBeforeTheKillGoWithTheirParagraphIntoItsPart) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string database = library.supportFolder + "/tavro.sqlite";
  {
    Program first(home);
    first.activate();
    focusedEditor(first);
    input::type("Pa one.\nPb two.\nPc three.\nPd four.");
    first.waitUntil([&] { return holds(manuscript(library), "Pd four.") && unsavedJournal(database).empty(); },
                    "the scene saved");
    typeAndKill(first, library, " j1 j2");
  }
  Program second(home);
  second.activate();
  second.waitFor(Query::byName("Recover 2 unsaved words from the last session?"));
  const Element editor = second.waitFor(Query::byIdPrefix("doc-"));
  const int atSecond = static_cast<int>(editor.text().find("Pb two."));
  ASSERT_GT(atSecond, 0) << editor.text();
  input::clickAtCharacter(editor, atSecond);
  second.waitUntil([&] { return editor.caret() == atSecond; }, "the caret before the second paragraph");
  second.click(Query::byId("write.overflow"));
  second.click(Query::byId("write.menu.split"));
  second.waitUntil(
      [&] {
        const std::optional<Element> shown = second.application().find(Query::byIdPrefix("doc-"));
        return shown && shown->id() != editor.id() && holds(shown->text(), "Pd four.");
      },
      "the second part shown");
  second.waitFor(Query::byName("Recover 2 unsaved words from the last session?"));
  second.click(Query::byId("write.recovery.recover"));
  second.waitUntilGone(Query::byId("write.recovery"));
  second.waitUntil([&] { return holds(manuscript(library), "Pd four. j1 j2"); }, "the recovered words saved");
  EXPECT_EQ(second.close(), 0);

  std::vector<std::string> parts;
  for (const std::string& path : filesBelow(library.projectFolder + "/text", ".md")) {
    parts.push_back(readFile(path).value_or(""));
  }
  ASSERT_EQ(parts.size(), 2u);
  const std::string written = parts[0] + parts[1];
  for (const std::string paragraph : {"Pa one.", "Pb two.", "Pc three.", "Pd four.", "j1"}) {
    EXPECT_EQ(written.find(paragraph), written.rfind(paragraph)) << paragraph << " in both parts: " << written;
  }
  const std::string& holdingFirst = holds(parts[0], "Pa one.") ? parts[0] : parts[1];
  const std::string& holdingRest = holds(parts[0], "Pa one.") ? parts[1] : parts[0];
  EXPECT_FALSE(holds(holdingFirst, "Pb two.")) << holdingFirst;
  EXPECT_TRUE(holdsBoth(holdingRest, "Pc three.", "Pd four. j1 j2")) << holdingRest;
  EXPECT_FALSE(holds(unsavedJournal(database), "j1")) << "no part offers the words again";
}

// Every retry of the failed save once took a snapshot of the project, "…
// changed on another device", each 2 s with nobody typing, and the banner
// gave no reason.
TEST(RecoveryJourneyInTheWay, APipeInTheScenesPlaceIsNamedAndRetrySavesOnceItIsGone) {
  SavedScene saved;
  Program& program = saved.program;
  std::filesystem::remove(saved.file);
  ASSERT_EQ(::mkfifo(saved.file.c_str(), 0600), 0);
  input::type("Wind. ");
  const Element banner = program.waitFor(Query::byId("write.saveFailed.text"));
  program.waitUntil(
      [&] {
        return banner.name() == "Couldn't save. \u201CScene 1.1\u201D (text/" + saved.scene +
                                    ".md) is a pipe, a device or a socket rather than a file, so Tavro writes nothing "
                                    "over it. Your text is safe in the recovery journal.";
      },
      "the banner to name the pipe");
  program.waitUntil(
      [&] {
        return unsavedJournal(saved.library.supportFolder + "/tavro.sqlite").find("Rain. Wind. ") != std::string::npos;
      },
      "the typing in the journal");
  for (const std::string& kept : filesBelow(saved.library.projectFolder + "/.tavro/snapshots", "")) {
    EXPECT_EQ(readFile(kept).value_or("").find("changed on another device"), std::string::npos) << kept;
  }

  std::filesystem::remove(saved.file);
  input::click(program.waitUntilClickable(Query::byId("write.saveFailed.retry"), "Retry").centre());
  program.waitUntil([&] { return readFile(saved.file).value_or("").find("Rain. Wind. ") != std::string::npos; },
                    "the typing saved once the pipe is gone");
  program.waitUntilGone(Query::byId("write.saveFailed"));
  // The click left the keyboard in the text: what is typed next is kept.
  input::type("Sun. ");
  program.waitUntil(
      [&] { return readFile(saved.file).value_or("").find("Rain. Wind. Sun. ") != std::string::npos; },
      "the words typed after Retry saved");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
