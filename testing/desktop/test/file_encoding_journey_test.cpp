// Files other programs wrote, met as an author meets them: a scene whose
// file holds a NUL opens with the NUL shown as "�" and a sentence saying
// where, and words typed at its end are saved after its last paragraph with
// every other word kept; a UTF-16 text file, as Notepad saves one, imported
// through Manage shows its words.
#include <gtest/gtest.h>

#include "import_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(FileEncodingJourney, ASceneHoldingANulOpensShownAndTheTypingLandsAtItsEnd) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(library, 1, 1).front();
  const std::string file = library.projectFolder + "/text/" + scene + ".md";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << "Call me Ishmael.\n\nSecond paragraph. j1\0 j2 j3\n\nThird one.\n"s;
  resumeAt(library, scene);

  Program program(home);
  program.activate();
  program.waitUntil(
      [&] {
        const std::optional<Element> notice = program.application().find(Query::byId("write.notice.text"));
        return notice &&
               notice->name().find("holds a NUL character (U+0000), the first on line 3") != std::string::npos;
      },
      "the NUL named where it stands");
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitUntil([&] { return editor.text().find("Second paragraph. j1\uFFFD j2 j3") != std::string::npos; },
                    "the paragraph shown whole, the NUL as \uFFFD");
  EXPECT_EQ(editor.text().find("Call me Ishmael."), 0u) << editor.text();

  // The click puts the keyboard in the editor, so that ctrl+End moves the caret there and the
  // typing follows "Third one."
  input::clickAtCharacter(editor, 0);
  input::press("ctrl+End");
  input::type(" zz1 zz2 zz3");
  // A file that cannot be read at one poll counts as empty, so the wait goes on instead of
  // failing.
  program.waitUntil([&] { return readFile(file).value_or("").find("Third one. zz1 zz2 zz3") != std::string::npos; },
                    "the typing saved at the scene's end");
  const std::string saved = readFile(file).value_or("");
  // The character '\0' is searched for, not the literal "\0", which would be an empty string and
  // match at 0.
  EXPECT_EQ(saved.find('\0'), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Call me Ishmael."), 0u) << saved;
  EXPECT_NE(saved.find("Second paragraph. j1\uFFFD j2 j3"), std::string::npos) << saved;
  EXPECT_EQ(program.close(), 0);
}

TEST(FileEncodingJourney, AUtf16TextFileImportedThroughManageShowsItsText) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  // Little-endian with its byte-order mark, as Notepad saves "Unicode".
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character becomes its own byte and then a zero, low byte first: 'D' is 44 00.
  // Looping over a std::string leaves out the literal's closing NUL, which a char array would add.
  for (const char c : "Dear Nell,\r\n\r\nThe harbour is quiet tonight.\r\n"s) utf16 += std::string{c, '\0'};
  const std::string letter = home.path() + "/Letter.txt";
  std::ofstream(letter, std::ios::binary) << utf16;

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  startImport(program, letter);
  program.waitUntil(
      [&] {
        // The document is looked up afresh at each poll, as the import may show another one than
        // the one open before.
        return program.waitFor(Query::byIdPrefix("doc-")).text().find("The harbour is quiet tonight.") !=
               std::string::npos;
      },
      "the imported letter showing its words");
  const std::string shown = program.waitFor(Query::byIdPrefix("doc-")).text();
  EXPECT_NE(shown.find("Dear Nell,"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\0'), std::string::npos) << shown;
  bool written = false;
  // The test does not assume which project takes the letter, so it looks through every folder
  // beside the first project's.
  for (const auto& project : fs::directory_iterator(fs::path(library.projectFolder).parent_path())) {
    // Iterating a folder that is not there would throw, so entries without text/ are passed over.
    if (!fs::exists(project.path() / "text")) continue;
    for (const auto& entry : fs::directory_iterator(project.path() / "text")) {
      const std::string text = readFile(entry.path().string()).value_or("");
      // One file must meet both conditions, and a hit stays once found.
      written = written || (text.find("The harbour is quiet tonight.") != std::string::npos &&
                            text.find('\0') == std::string::npos);
    }
  }
  EXPECT_TRUE(written) << "the imported scene's file holds the letter's words as UTF-8";
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
