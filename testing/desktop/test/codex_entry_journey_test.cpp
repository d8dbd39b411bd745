// A codex entry whose file another tool or a hand copy named otherwise
// ("codex/mara.md" holding id c1) opens from Plan under its own name, and
// what the author types into it is kept in that file.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;

TEST(CodexEntryJourney, AnEntryInAFileNamedOtherwiseOpensFromPlanAndKeepsWhatIsTyped) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string codex = library.projectFolder + "/codex";
  fs::create_directories(codex);
  std::ofstream(codex + "/mara.md") << "---\nid: c1\nkind: character\nname: Mara Vale\n---\n\nTall.\n";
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

}  // namespace
