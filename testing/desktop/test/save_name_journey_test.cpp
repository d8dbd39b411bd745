// A name typed into a save chooser over the name it suggests is the file's
// name: kept as typed with its extension, given the extension without one,
// and asked about again when that makes it an existing file's name.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The names of the files in the folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string kEarlierDraft = "the earlier draft, not a DOCX";

class SaveNameJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    makeLibraryWithProject(home.path(), "Harbour Lights");
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(home.path() + "/.config");
    std::ofstream(home.path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    // An earlier draft the author keeps beside the exports.
    std::ofstream(documents + "/Draft.docx") << kEarlierDraft;
  }

  // The chooser shows with the keyboard in its name field, over the
  // suggested name as it offers it; the author types a name and Enter.
  // It has gone once none shows, or another in its place.
  void typeIntoTheChooser(Program& program, const std::string& typed) {
    const Element chooser = program.waitFor(Query::byRole("file chooser"));
    program.waitForFocus(Query::byRole("text"));
    input::type(typed + "\n");
    program.waitUntil(
        [&] {
          const std::optional<Element> shown = program.application().find(Query::byRole("file chooser"));
          return !shown || *shown != chooser;
        },
        "the chooser to take the name " + typed);
  }

  void chooseDocx(Program& program) {
    input::press("alt+1");
    program.clickInView(Query::byId("manage.export"), "manage.screen");
    program.click(Query::byId("export.format.docx"));
    program.waitUntil([&] { return program.waitFor(Query::byId("export.format.docx")).checked(); }, "DOCX chosen");
  }

  void waitForMessage(Program& program, const std::string& message) {
    program.waitUntil([&] { return program.waitFor(Query::byId("export.message")).name() == message; },
                      "the sheet saying \"" + message + "\"");
  }

  ScratchHome home;
  const std::string documents = home.path() + "/Documents";
};

TEST_F(SaveNameJourney, ATypedNameIsKeptAndANameWithoutTheExtensionGetsIt) {
  Program program(home);
  program.activate();
  chooseDocx(program);

  program.click(Query::byId("export.save"));
  typeIntoTheChooser(program, "novel.docx");
  waitForMessage(program, "Saved novel.docx");
  EXPECT_EQ(namesIn(documents), (std::vector<std::string>{"Draft.docx", "novel.docx"}));

  program.click(Query::byId("export.save"));
  typeIntoTheChooser(program, "novel draft");
  waitForMessage(program, "Saved novel draft.docx");
  EXPECT_EQ(namesIn(documents), (std::vector<std::string>{"Draft.docx", "novel draft.docx", "novel.docx"}));

  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));

  // The backup's chooser the same, for its zip.
  program.clickInView(Query::byId("manage.backup"), "manage.screen");
  program.click(Query::byId("backup.project"));
  typeIntoTheChooser(program, "harbour");
  const std::string backup = documents + "/harbour.zip";
  program.waitUntil([&] { return readFile(backup).value_or("").starts_with("PK"); }, backup + " written as a zip");
  EXPECT_EQ(namesIn(documents),
            (std::vector<std::string>{"Draft.docx", "harbour.zip", "novel draft.docx", "novel.docx"}));
  EXPECT_EQ(program.close(), 0);
}

// A typed name that takes the extension becomes an existing file's name,
// which the chooser did not ask about: it opens again over that name, and
// asks before replacing the file; the author who declines keeps it.
TEST_F(SaveNameJourney, ANameThatBecomesAnExistingFilesIsAskedAboutBeforeTheFileIsReplaced) {
  Program program(home);
  program.activate();
  chooseDocx(program);
  program.click(Query::byId("export.save"));
  const Element chooser = program.waitFor(Query::byRole("file chooser"));
  const Element typed = program.waitForFocus(Query::byRole("text"));
  input::type("Draft");
  // The chooser completes the name to the one file it begins, the caret
  // after what was typed; the author takes the completion away and saves
  // under "Draft".
  program.waitUntil([&] { return typed.text() == "Draft.docx" && typed.caret() == 5; },
                    "the chooser completing Draft to Draft.docx");
  input::press("shift+End");
  input::press("Delete");
  program.waitUntil([&] { return typed.text() == "Draft"; }, "the name Draft alone");
  input::press("Return");
  program.waitUntil(
      [&] {
        const std::optional<Element> shown = program.application().find(Query::byRole("file chooser"));
        return shown && *shown != chooser;
      },
      "the chooser again, over the name Draft takes");
  const Element name = program.waitForFocus(Query::byRole("text"));
  program.waitUntil([&] { return name.text() == "Draft.docx"; }, "the chooser again over Draft.docx");
  input::press("Return");
  const Element question = program.waitFor(Query::byRole("alert"));
  program.waitUntil(
      [&] {
        const std::string asked = question.dump();
        return asked.find("Draft.docx") != std::string::npos && asked.find("already exists") != std::string::npos;
      },
      "the chooser asking whether to replace Draft.docx");
  input::press("Escape");
  program.waitUntilGone(Query::byRole("alert"));
  program.waitFor(Query::byRole("file chooser"));
  input::press("Escape");
  program.waitUntilGone(Query::byRole("file chooser"));

  EXPECT_EQ(readFile(documents + "/Draft.docx"), kEarlierDraft);
  EXPECT_EQ(namesIn(documents), std::vector<std::string>{"Draft.docx"});
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
