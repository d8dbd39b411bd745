// A codex entry whose file another tool or a hand copy named otherwise
// ("codex/mara.md" holding id c1) opens from Plan under its own name, and
// what the author types into it is kept in that file; one whose file
// another program deletes while it is open keeps what is typed into it,
// and one left untouched is said gone under no other document's title. A
// link put in its file's place is named in the save-failed banner while
// the words are journalled, and Retry saves them once it is gone. One whose
// file another program writes over, or makes a hard link to a file outside,
// saves what is typed and keeps the outside text in a snapshot.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;

// A library whose novel holds the character Mara Vale (id c1) in the file
// of this name; gives the project's codex folder.
std::string libraryWithMara(const ScratchHome& home, const std::string& file) {
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string codex = library.projectFolder + "/codex";
  fs::create_directories(codex);
  std::ofstream(codex + "/" + file) << "---\nid: c1\nkind: character\nname: Mara Vale\n---\n\nTall.\n";
  return codex;
}

// From the scene Write opens at, Mara Vale's page opened from Plan; gives
// Write's title.
Element openMaraFromPlan(Program& program) {
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const Element title = program.waitFor(Query::byId("write.title"));
  program.waitUntil([&] { return title.name() == "Scene 1"; }, "the scene's title in Write");
  input::press("alt+2");
  program.click(Query::byId("codex.c1"));
  program.waitUntil([&] { return title.name() == "Mara Vale"; }, "Mara Vale's page in Write");
  return title;
}

TEST(CodexEntryJourney, AnEntryInAFileNamedOtherwiseOpensFromPlanAndKeepsWhatIsTyped) {
  ScratchHome home;
  const std::string codex = libraryWithMara(home, "mara.md");
  Program program(home);
  program.activate();
  const Element scene = program.waitFor(Query::byIdPrefix("doc-"));

  input::press("alt+2");
  program.click(Query::byId("codex.c1"));
  const Element title = program.waitFor(Query::byId("write.title"));
  program.waitUntil([&] { return title.name() == "Mara Vale"; }, "Mara Vale's page in Write");
  EXPECT_FALSE(program.application().find(Query::byId("write.missing"))) << "the page said the entry is gone";
  const Element page = program.waitFor(Query::byIdPrefix("doc-"));
  ASSERT_NE(page, scene);
  program.waitForText(page, "Tall.");

  input::clickAtCharacter(page, 4);
  input::press("End");
  input::type(" Kind.");
  program.waitForText(page, "Tall. Kind.");
  program.waitUntil([&] { return readFile(codex + "/mara.md").value_or("").find("Tall. Kind.") != std::string::npos; },
                    "what was typed saved in codex/mara.md");
  EXPECT_FALSE(fs::exists(codex + "/c1.md")) << "a second file made for the entry";
  EXPECT_EQ(program.close(), 0);
}

// Back from the scene to the entry whose file went meanwhile, Write says
// the entry is gone; the header names nothing, where it kept the scene's
// title over the sentence.
TEST(CodexEntryJourney, AnEntryDeletedWhileOpenIsSaidGoneUnderNoOtherTitle) {
  ScratchHome home;
  const std::string codex = libraryWithMara(home, "c1.md");
  Program program(home);
  const Element title = openMaraFromPlan(program);
  fs::remove(codex + "/c1.md");
  program.click(Query::byId("write.prevDoc"));
  program.waitUntil([&] { return title.name() == "Scene 1"; }, "the scene again, by the chip");
  program.click(Query::byId("write.prevDoc"));

  const Element gone = program.waitFor(Query::byId("write.missing"));
  EXPECT_EQ(gone.name(), "This document isn't here any more.");
  EXPECT_EQ(title.name(), "") << "the header names a document that is not the one gone";
  EXPECT_FALSE(program.application().find(Query::byIdPrefix("doc-"))) << "a text view still shown";
  EXPECT_EQ(program.close(), 0);
}

// Another program removes the file of the entry open in Write, and the
// author types on: the words are written back into the entry's file (once
// they were in no file, journal or snapshot, and every journal write failed
// unhandled), the banner tells of no failure, and leaving the entry and
// coming back shows them.
TEST(CodexEntryJourney, WordsTypedIntoAnEntryWhoseFileWasRemovedAreWrittenBack) {
  ScratchHome home;
  const std::string codex = libraryWithMara(home, "c1.md");
  Program program(home);
  const Element title = openMaraFromPlan(program);
  const Element page = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitForText(page, "Tall.");
  fs::remove(codex + "/c1.md");

  input::clickAtCharacter(page, 4);
  input::press("End");
  input::type(" Kind.");
  program.waitForText(page, "Tall. Kind.");
  program.waitUntil([&] { return readFile(codex + "/c1.md").value_or("").find("Tall. Kind.") != std::string::npos; },
                    "what was typed written back into codex/c1.md");
  const std::string written = readFile(codex + "/c1.md").value_or("");
  EXPECT_NE(written.find("name: \"Mara Vale\""), std::string::npos) << written;
  EXPECT_NE(written.find("kind: character"), std::string::npos) << written;
  EXPECT_FALSE(program.application().find(Query::byId("write.saveFailed"))) << "a save failure told";

  program.click(Query::byId("write.prevDoc"));
  program.waitUntil([&] { return title.name() == "Scene 1"; }, "the scene again, by the chip");
  program.click(Query::byId("write.prevDoc"));
  program.waitUntil([&] { return title.name() == "Mara Vale"; }, "Mara Vale's page again");
  program.waitForText(program.waitFor(Query::byIdPrefix("doc-")), "Tall. Kind.");
  EXPECT_EQ(program.close(), 0);
}

// A link to a file outside put in the place of the entry open in Write: the
// journal once failed on it, so the banner said the words were only in the
// window though the disk was fine. The banner names the link and keeps the
// words in the journal, nothing is written through it, and once it is gone
// Retry saves them.
TEST(CodexEntryJourney, WordsTypedIntoAnEntryWhoseFileIsALinkAreJournalledAndRetrySavesThemOnceItIsGone) {
  ScratchHome home;
  const std::string codex = libraryWithMara(home, "c1.md");
  const std::string outside = home.path() + "/outside.md";
  std::ofstream(outside) << "Outside.\n";
  Program program(home);
  openMaraFromPlan(program);
  const Element page = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitForText(page, "Tall.");
  fs::remove(codex + "/c1.md");
  fs::create_symlink(outside, codex + "/c1.md");

  input::clickAtCharacter(page, 4);
  input::press("End");
  input::type(" Kind.");
  program.waitForText(page, "Tall. Kind.");
  const Element banner = program.waitFor(Query::byId("write.saveFailed.text"));
  program.waitUntil(
      [&] {
        return banner.name() ==
               "Couldn't save. \u201CMara Vale\u201D (codex/c1.md) runs through a symbolic link, and Tavro follows no "
               "link inside a project folder, so it writes nothing there. Your text is safe in the recovery journal.";
      },
      "the banner to name the link");
  EXPECT_EQ(readFile(outside), "Outside.\n") << "written through the link";

  fs::remove(codex + "/c1.md");
  input::click(program.waitUntilClickable(Query::byId("write.saveFailed.retry"), "Retry").centre());
  program.waitUntil([&] { return readFile(codex + "/c1.md").value_or("").find("Tall. Kind.") != std::string::npos; },
                    "the words saved once the link is gone");
  program.waitUntilGone(Query::byId("write.saveFailed"));
  EXPECT_EQ(readFile(outside), "Outside.\n");
  EXPECT_EQ(program.close(), 0);
}

// The file of the entry open in Write rewritten by another program, or put
// back as a hard link to a file outside the project, and the author types
// on: the save once failed with no reason and Retry changed nothing, where a
// scene kept both texts. The words are saved into the entry's file, the
// banner tells of no failure, the outside text is kept in a snapshot, and a
// file outside is left as it was.
TEST(CodexEntryJourney, WordsTypedIntoAnEntryWhoseFileChangedOutsideAreSavedAndTheOutsideTextKept) {
  struct Change {
    const char* name;
    std::function<void(const std::string& file, const std::string& outside)> make;
  };
  const Change changes[] = {
      {"rewritten",
       [](const std::string& file, const std::string&) { std::ofstream(file, std::ios::trunc) << "Outside.\n"; }},
      {"hard-linked",
       [](const std::string& file, const std::string& outside) {
         std::ofstream(outside) << "Outside.\n";
         fs::remove(file);
         fs::create_hard_link(outside, file);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScratchHome home;
    const std::string codex = libraryWithMara(home, "c1.md");
    const std::string outside = home.path() + "/outside.md";
    Program program(home);
    openMaraFromPlan(program);
    const Element page = program.waitFor(Query::byIdPrefix("doc-"));
    program.waitForText(page, "Tall.");
    change.make(codex + "/c1.md", outside);
    const std::optional<std::string> outsideBefore = readFile(outside);

    input::clickAtCharacter(page, 4);
    input::press("End");
    input::type(" Kind.");
    program.waitForText(page, "Tall. Kind.");
    program.waitUntil([&] { return readFile(codex + "/c1.md").value_or("").find("Tall. Kind.") != std::string::npos; },
                      "what was typed saved in codex/c1.md");
    EXPECT_FALSE(program.application().find(Query::byId("write.saveFailed"))) << "a save failure told";
    EXPECT_EQ(readFile(outside), outsideBefore) << "written into the file outside";
    bool kept = false;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(codex).parent_path() / ".tavro")) {
      kept = kept || (entry.is_regular_file() &&
                      readFile(entry.path().string()).value_or("").find("Outside.") != std::string::npos);
    }
    EXPECT_TRUE(kept) << "the outside text kept in a snapshot";
    EXPECT_EQ(program.close(), 0);
  }
}

}  // namespace
