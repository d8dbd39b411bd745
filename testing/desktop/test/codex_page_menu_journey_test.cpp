// Write's More menu on a codex entry's page, with a real mouse: a
// character's page offers the character's voice, which opens the voice
// screen; neither a character's nor a place's page offers Info or Split at
// cursor, which are for the scenes of the book.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;

struct CodexPage {
  const char* entry;
  const char* name;
  bool character;
};

TEST(CodexPageMenu, ACharactersPageOffersItsVoiceAndNoCodexPageOffersInfoOrSplit) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  // Each entry in the file its id names, as the program writes it.
  const std::string codex = library.projectFolder + "/codex";
  fs::create_directories(codex);
  std::ofstream(codex + "/c1.md") << "---\nid: c1\nkind: character\nname: Mara\n---\n\nTall.\n";
  std::ofstream(codex + "/p1.md") << "---\nid: p1\nkind: place\nname: The Mill\n---\n\nBy the river.\n";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  for (const CodexPage& page : {CodexPage{"c1", "Mara", true}, CodexPage{"p1", "The Mill", false}}) {
    SCOPED_TRACE(page.name);
    input::press("alt+2");
    program.click(Query::byId(std::string("codex.") + page.entry));
    const Element title = program.waitFor(Query::byId("write.title"));
    program.waitUntil([&] { return title.name() == page.name; }, std::string("the page of ") + page.name + " in Write");
    program.click(Query::byId("write.overflow"));
    program.waitFor(Query::byId("write.menu.target"));
    EXPECT_FALSE(program.application().find(Query::byId("write.menu.inspector"))) << "Info offered";
    EXPECT_FALSE(program.application().find(Query::byId("write.menu.split"))) << "Split at cursor offered";
    if (!page.character) {
      EXPECT_FALSE(program.application().find(Query::byId("write.menu.voice"))) << "a place has no voice";
      input::press("Escape");
      program.waitUntilGone(Query::byId("write.menu.target"));
      continue;
    }
    program.click(Query::byId("write.menu.voice"));
    program.waitFor(Query::byId("voice.screen"));
    input::press("Escape");
    program.waitUntilGone(Query::byId("voice.screen"));
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
