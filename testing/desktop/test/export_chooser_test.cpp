// The export sheet saves through the desktop's file chooser, typed into and
// clicked as an author does; the file it writes reads back in another
// program.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

// What pandoc reads as the text of a document.
std::string plainTextOf(const std::string& path) {
  const std::string command = "pandoc --to=plain --wrap=none '" + path + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string text;
  char chunk[4096];
  while (std::size_t read = fread(chunk, 1, sizeof chunk, pipe.get())) text.append(chunk, read);
  return text;
}

// The chooser, once it shows, has the keyboard in its name field with the
// suggested name in it.
Element waitForChooser(Program& program) {
  program.waitFor(Query::byRole("file chooser"));
  return program.waitForFocus(Query::byRole("text"));
}

// The sheet says what it saved once it is done saving.
void waitForMessage(Program& program, const std::string& message) {
  program.waitUntil([&] { return program.waitFor(Query::byId("export.message")).name() == message; },
                    "the sheet saying \"" + message + "\"");
}

void exportDocx(Program& program) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.export"), "manage.screen");
  program.click(Query::byId("export.format.docx"));
  program.waitUntil([&] { return program.waitFor(Query::byId("export.format.docx")).checked(); }, "DOCX chosen");
  program.click(Query::byId("export.save"));
}

TEST(ExportThroughTheChooser, ADocxAndABackupAreSavedWhereTheAuthorTypesAndTheChooserAnswersCancel) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  // The author's documents folder, as the desktop names it.
  const std::string documents = home.path() + "/Documents";
  std::filesystem::create_directories(documents);
  std::filesystem::create_directories(home.path() + "/.config");
  std::ofstream(home.path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  const std::string elsewhere = home.path() + "/Manuscripts";
  std::filesystem::create_directories(elsewhere);

  Program program(home);
  program.activate();
  Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Rain on the harbour glass");
  program.waitForText(editor, "Rain on the harbour glass");

  // Cancel answers a click and leaves the sheet as it was, nothing saved.
  exportDocx(program);
  waitForChooser(program);
  program.click(Query::byName("Cancel").withRole("push button"));
  program.waitUntilGone(Query::byRole("file chooser"));
  EXPECT_TRUE(program.waitFor(Query::byId("export.save")).sensitive());

  // A whole path typed into the name field saves there.
  program.click(Query::byId("export.save"));
  waitForChooser(program);
  input::press("ctrl+a");
  input::type(elsewhere + "/First draft.docx\n");
  const std::string first = elsewhere + "/First draft.docx";
  program.waitUntil([&] { return std::filesystem::exists(first); }, first + " written");
  program.waitUntilGone(Query::byRole("file chooser"));
  waitForMessage(program, "Saved First draft.docx");
  const std::string text = plainTextOf(first);
  EXPECT_NE(text.find("Rain on the harbour glass"), std::string::npos) << text;

  // The next chooser opens in the folder last used: a bare name goes there.
  program.click(Query::byId("export.save"));
  waitForChooser(program);
  input::press("ctrl+a");
  input::type("Second draft.docx\n");
  const std::string second = elsewhere + "/Second draft.docx";
  program.waitUntil([&] { return std::filesystem::exists(second); }, second + " written");
  program.waitUntilGone(Query::byRole("file chooser"));
  EXPECT_NE(plainTextOf(second).find("Rain on the harbour glass"), std::string::npos);
  // The sheet answers Escape once its chooser has gone and it has saved.
  waitForMessage(program, "Saved Second draft.docx");
  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));
  EXPECT_EQ(program.close(), 0);

  // A new start's first chooser opens in the author's documents folder, not
  // the folder the program was started in.
  Program again(home);
  again.activate();
  exportDocx(again);
  waitForChooser(again);
  input::press("ctrl+a");
  input::type("Third draft.docx\n");
  const std::string third = documents + "/Third draft.docx";
  again.waitUntil([&] { return std::filesystem::exists(third); }, third + " written");
  EXPECT_FALSE(std::filesystem::exists(home.path() + "/Third draft.docx"));
  waitForMessage(again, "Saved Third draft.docx");
  input::press("Escape");
  again.waitUntilGone(Query::byId("export.sheet"));

  // The backup saves through the same chooser, which opens where the
  // author saved last.
  again.clickInView(Query::byId("manage.backup"), "manage.screen");
  again.click(Query::byId("backup.project"));
  waitForChooser(again);
  input::press("ctrl+a");
  input::type("Harbour backup.zip\n");
  const std::string backup = documents + "/Harbour backup.zip";
  again.waitUntil([&] { return readFile(backup).value_or("").starts_with("PK"); }, backup + " written as a zip");
  again.waitUntilGone(Query::byRole("file chooser"));
  EXPECT_EQ(again.close(), 0);
}

}  // namespace
