// What the built program offers an author where the AI and the voices
// cannot serve: only offers that run here, and where something is missing
// a sentence that says what and how to get it.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

// Full AI on, no voice, with nothing reachable on the network.
class OffersJourney : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<ScratchHome>();
    const LibraryProject library = makeLibraryWithProject(home_->path(), "Harbour Lights");
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home_->path() << R"(/Tavro", "aiMode": "full"})";
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
  }
  static void TearDownTestSuite() {
    if (program_) {
      EXPECT_EQ(program_->close(), 0);
    }
    program_.reset();
    home_.reset();
  }

  static Program& program() { return *program_; }

  static inline std::unique_ptr<ScratchHome> home_;
  static inline std::unique_ptr<Program> program_;
};

// Replaces what the assistant's request field holds.
void askFor(Program& program, const std::string& request) {
  const Element field = program.waitForFocus(Query::byId("ai.request"));
  input::press("ctrl+a");
  input::type(request);
  program.waitForText(field, request);
}

TEST_F(OffersJourney, TheAssistantOffersTheSceneOnlyForRequestsThatRunOverIt) {
  Element editor = program().waitFor(Query::byIdPrefix("doc-"));
  input::click(editor);
  program().waitForFocus(Query::byIdPrefix("doc-"));
  input::type("The ferry left at dawn.");
  program().waitForText(editor, "The ferry left at dawn.");
  input::click(program().waitFor(Query::byId("write.suggest")));

  // A change to the paragraph: over a scene it would need the project
  // tools, which do not run, so the scene is not offered.
  askFor(program(), "make it shorter");
  program().waitFor(Query::byId("ai.scope.paragraph"));
  program().waitUntilGone(Query::byId("ai.scope.scene"));

  // Writing on is one call that runs with every model: the scene is offered.
  askFor(program(), "continue this scene");
  Element scene = program().waitFor(Query::byId("ai.scope.scene"));
  input::click(scene);
  program().waitUntil([&] { return scene.checked(); }, "the scene chosen");

  // Back to a change that cannot run over the scene: the paragraph again.
  input::click(program().waitFor(Query::byId("ai.request")));
  askFor(program(), "make it shorter");
  program().waitUntilGone(Query::byId("ai.scope.scene"));
  Element paragraph = program().waitFor(Query::byId("ai.scope.paragraph"));
  program().waitUntil([&] { return paragraph.checked(); }, "the paragraph chosen again");
  input::press("Escape");
  program().waitUntilGone(Query::byId("ai.sheet"));
}

}  // namespace
