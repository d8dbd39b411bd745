// What the AI writes into a scene lands there once: a change set applied
// through its review is offered nowhere again, however its Apply was
// activated, and Draft all scenes asks once for each scene, the one open in
// Write too. The AI is the author's own server on 127.0.0.1, which counts
// the requests that reach it.
#include <gtest/gtest.h>

#include <fake_server.hpp>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;
using tavro::ai::testing::FakeServer;

constexpr const char* kModel = "harbour-7b";
// What the server writes for every scene: two paragraphs.
constexpr const char* kDrafted = "The ferry creaked.\n\nShe paid the ferryman.";

// The times a text occurs in another.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A chapter of scenes with a synopsis and no text yet, the first open in
// Write, with AI on and the author's own server, which needs no key, as its
// model: every chat request is answered with two paragraphs.
class DraftedScenes {
 public:
  explicit DraftedScenes(std::size_t scenes) {
    provider.reply("/v1/models", 200,
                   std::string(R"({"object":"list","data":[{"id":")") + kModel + R"(","object":"model"}]})");
    const nlohmann::json reply = {
        {"id", "c1"},
        {"object", "chat.completion"},
        {"model", kModel},
        {"choices",
         {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", kDrafted}}}, {"finish_reason", "stop"}}}}};
    provider.reply("/v1/chat/completions", 200, reply.dump());
    library = makeLibraryWithProject(home.path(), "Harbour Lights");
    ids = fillDraft(library, 1, scenes, "novel", 0, SceneRows::outlined);
    for (const std::string& id : ids) std::ofstream(scenePath(id)).close();
    resumeAt(library, ids.front());
    const std::string custom = R"({\"custom\":{\"base\":\")" + provider.url() + R"(\",\"models\":[{\"id\":\"custom:)" +
                               kModel + R"(\",\"provider\":\"custom\",\"priceKnown\":false}]}})";
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home.path()
        << R"(/Tavro", "aiMode": "full", "aiModelId": "custom:)" << kModel << R"(", "ai.providers": ")" << custom
        << R"("})";
  }

  std::string scenePath(const std::string& id) const { return library.projectFolder + "/text/" + id + ".md"; }
  std::string scene(const std::string& id) const { return readFile(scenePath(id)).value_or(""); }
  // The chat requests that reached the server for the scene of that title:
  // the outline sent with a scene's request points at the scene.
  std::size_t requestsFor(const std::string& title) const {
    std::size_t asked = 0;
    for (const auto& request : provider.requests()) {
      if (request.path != "/v1/chat/completions") continue;
      const nlohmann::json body = nlohmann::json::parse(request.body);
      std::string sent;
      for (const auto& message : body.at("messages")) {
        if (message.contains("content") && message["content"].is_string())
          sent += message["content"].get<std::string>();
      }
      asked += sent.find("\u2192 " + title) != std::string::npos ? 1 : 0;
    }
    return asked;
  }
  std::size_t chatRequests() const {
    std::size_t chats = 0;
    for (const auto& request : provider.requests()) chats += request.path == "/v1/chat/completions" ? 1 : 0;
    return chats;
  }
  // The program on this home, showing the open scene with the keyboard.
  std::unique_ptr<Program> start() {
    auto program = std::make_unique<Program>(home);
    program->activate();
    program->waitFor(Query::byIdPrefix("doc-"));
    return program;
  }

  FakeServer provider;
  ScratchHome home;
  LibraryProject library;
  std::vector<std::string> ids;
};

// Plan > AI workflows > Draft all scenes > Run, confirmed; returns once the
// workflow has ended, with what its card says.
std::string draftAllScenes(Program& program) {
  input::press("alt+2");
  program.clickInView(Query::byId("plan.workflows"), "plan.screen");
  program.click(Query::byId("workflows.draftScenes.run"));
  program.click(Query::byId("workflows.confirm.run"));
  program.waitFor(Query::byId("workflows.dismiss"));
  const Element card = program.waitFor(Query::byId("workflows.progress"));
  std::string said;
  for (const Element& line : card.findAll(Query::byRole("label"))) said += line.name() + "\n";
  return said;
}

// With the first of two scenes open in Write, Draft all scenes sends one
// request for each scene and writes each once, where it asked twice for the
// open one: once more after writing it, reading the editor's text from
// before the writing as the scene's.
TEST(AiChangesetJourney, DraftAllScenesAsksOnceForEachSceneTheOpenOneToo) {
  DraftedScenes drafted(2);
  const std::unique_ptr<Program> started = drafted.start();
  Program& program = *started;
  const std::string said = draftAllScenes(program);
  EXPECT_NE(said.find("Draft all scenes: done"), std::string::npos) << said;
  EXPECT_EQ(drafted.chatRequests(), 2u) << said;
  for (std::size_t scene = 0; scene < drafted.ids.size(); ++scene) {
    const std::string& id = drafted.ids[scene];
    const std::string title = "Scene 1." + std::to_string(scene + 1);
    SCOPED_TRACE(title);
    EXPECT_EQ(drafted.requestsFor(title), 1u);
    EXPECT_EQ(occurrences(drafted.scene(id), "The ferry creaked."), 1u) << drafted.scene(id);
    EXPECT_EQ(occurrences(drafted.scene(id), "She paid the ferryman."), 1u) << drafted.scene(id);
  }
  EXPECT_EQ(program.close(), 0);
}

// Write > More > Write this scene from its synopsis, which opens the review
// of what the server wrote once it is there to apply.
void reviewTheOpenScene(Program& program) {
  program.click(Query::byId("write.overflow"));
  program.click(Query::byId("write.menu.writeScene"));
  program.waitUntilClickable(Query::byId("changeset.apply"), "the review's Apply");
}

// Apply activated as a screen reader does, through its accessible action,
// or with the pointer, and the review left at once for Write while it
// applies: the paragraphs land once, and Write offers the change set no
// more, where its bar still read "Ready to review" and its Review and Apply
// wrote the paragraphs a second time.
TEST(AiChangesetJourney, AChangeSetLeftWhileItAppliesIsOfferedNoMoreHoweverItsApplyWasActivated) {
  const struct {
    const char* name;
    void (*activate)(Program&);
  } ways[] = {
      {"accessible action",
       [](Program& program) { program.waitFor(Query::byId("changeset.apply")).doAction("click"); }},
      {"pointer", [](Program& program) { program.click(Query::byId("changeset.apply")); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    DraftedScenes drafted(1);
    const std::unique_ptr<Program> started = drafted.start();
    Program& program = *started;
    reviewTheOpenScene(program);
    way.activate(program);
    input::press("Escape");
    input::press("Escape");
    input::press("alt+4");
    program.waitFor(Query::byId("write.screen"));
    const std::string& id = drafted.ids.front();
    program.waitUntil([&] { return occurrences(drafted.scene(id), "She paid the ferryman.") > 0; },
                      "the paragraphs written");
    program.waitUntilGone(Query::byId("ai.ready"));
    const std::string file = drafted.scene(id);
    EXPECT_EQ(occurrences(file, "The ferry creaked."), 1u) << file;
    EXPECT_EQ(occurrences(file, "She paid the ferryman."), 1u) << file;
    EXPECT_EQ(drafted.requestsFor("Scene 1.1"), 1u);
    EXPECT_EQ(program.close(), 0);
  }
}

}  // namespace
