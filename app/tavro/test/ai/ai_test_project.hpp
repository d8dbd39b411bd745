#pragma once

// A small novel for the AI tests, opened through the application's session:
// a premise, a part, a chapter and a scene with synopses, a chapter kept out
// of the AI, a style note and a plan note, a mind map, and a codex with one
// entry kept out. The AI service sends through a routing client whose relay
// is the fake relay and whose own-key model "custom:m" goes to a fake
// OpenAI-compatible server.

#include "../session_scene_project.hpp"
#include "fake_relay.hpp"

#include <tavro/ai/ai_service.hpp>
#include <tavro_ai/llm/openai_compatible_client.hpp>
#include <tavro_ai/llm/tesseline.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tavro::ai::testing {

using platform::testing::waitUntilDone;

inline std::shared_ptr<HttpTransport> aiTestTransport() {
  return std::make_shared<HttpPackageTransport>(std::chrono::seconds(20));
}

// The id of the paragraph at index i of a document made by paragraphsOf.
inline std::string paraIdAt(std::size_t index) {
  char id[16];
  std::snprintf(id, sizeof id, "%06zx", index + 0xa00);
  return id;
}

// Every file of a project folder with its bytes, leaving out the local
// state and the snapshots.
inline std::map<std::string, std::string> projectFiles(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    if (!entry.is_regular_file() || relative.starts_with(".tavro") || relative.starts_with("snapshots")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[relative] = bytes.str();
  }
  return files;
}

inline format::DocumentText paragraphsOf(const std::vector<std::string>& texts) {
  std::vector<format::Paragraph> paragraphs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    paragraphs.emplace_back(paraIdAt(i), std::vector<format::Run>{format::Run{platform::toUtf16(texts[i])}});
  }
  return format::DocumentText(std::move(paragraphs));
}

// The relay's price per million tokens: US$2 in, US$10 out.
inline std::vector<ModelInfo> testModels() {
  ModelInfo relay;
  relay.id = "sonnet-5.5";
  relay.name = "Claude Sonnet 5.5";
  relay.context = 1000000;
  relay.output = 128000;
  relay.inPrice = 2.0;
  relay.outPrice = 10.0;
  relay.priceKnown = true;
  ModelInfo own = relay;
  own.id = "custom:m";
  own.name = "Mine";
  own.output = 8000;
  own.inPrice = 1.0;
  own.outPrice = 2.0;
  own.provider = "custom";
  return {relay, own};
}

inline std::string chatReply(const std::string& content, const std::string& finish = "stop", int in = 1000,
                             int out = 2000) {
  nlohmann::json reply = {{"choices", {{{"message", {{"content", content}}}, {"finish_reason", finish}}}},
                          {"usage", {{"prompt_tokens", in}, {"completion_tokens", out}}}};
  return reply.dump();
}

class AiTestProject {
 public:
  static constexpr const char* kChatPath = "/api/tesseline/v1/chat/completions";

  AiTestProject() {
    settings.aiMode = services::AiMode::full;
    settings.aiModelId = "sonnet-5.5";
    settings.aiCapUsd = 1.0;
    settings.aiReplyLength = services::AiReplyLength::longReply;
    writeProject();
    auto account = waitUntilDone(
        TesselineAccount::restore(std::vector<std::uint8_t>(32, 7), std::nullopt, aiTestTransport(), relay.base()));
    auto relayClient = std::make_shared<TesselineClient>(account, aiTestTransport(), relay.base());
    OpenAiCompatibleClient::Settings ownSettings;
    ownSettings.baseUri = provider.url();
    auto own = std::make_shared<OpenAiCompatibleClient>(ownSettings, aiTestTransport());
    client = std::make_shared<RoutingLlmClient>(
        relayClient,
        [own](const std::string& id) -> std::shared_ptr<LlmClient> { return id == "custom:m" ? own : nullptr; });
    service = std::make_unique<AiService>(
        client, *project.session, [this] { return settings; }, [] { return testModels(); });
  }

  // The chat requests that reached the relay.
  std::vector<ai::testing::RecordedRequest> relayChats() const {
    std::vector<ai::testing::RecordedRequest> chats;
    for (auto& request : relay.server().requests()) {
      if (request.path == kChatPath) chats.push_back(request);
    }
    return chats;
  }

  format::DocumentText sceneText() { return waitUntilDone(project.session->folder().readText("text/scene.md")); }

  services::AppSettings settings;
  tavro::testing::SessionSceneProject project;
  mutable FakeRelay relay;
  FakeServer provider;
  std::shared_ptr<RoutingLlmClient> client;
  std::unique_ptr<AiService> service;

  std::string sceneId = "scene001";
  std::string hiddenId = "hidden01";
  std::string maraId = "c0mara00";
  std::string silasId = "c0silas0";
  std::vector<std::string> sceneParagraphs;

 private:
  void writeProject() {
    format::ProjectFolder& folder = project.session->folder();
    format::Structure structure = waitUntilDone(folder.readStructure());
    const std::string draft = structure.draft().id;
    structure = structure.updateNode(draft, [](const format::BinderNode& node) {
      format::BinderNode changed = node;
      changed.synopsis = "  A ferryman's daughter searches the river for her brother.  ";
      return changed;
    });
    format::BinderNode part = format::BinderNode::make("part0001", format::NodeKind::folder, "Part One");
    part.synopsis = "The search begins.";
    format::BinderNode chapter = format::BinderNode::make("chap0001", format::NodeKind::folder, "Chapter 1");
    chapter.synopsis = "Mara reaches the ferry.";
    format::BinderNode scene = format::BinderNode::make(sceneId, format::NodeKind::text, "The Ferry");
    scene.synopsis = "Mara meets the ferryman at dawn.";
    scene.file = "text/scene.md";
    scene.status = "todo";
    chapter.children.push_back(scene);
    part.children.push_back(chapter);
    format::BinderNode secret = format::BinderNode::make("chap0002", format::NodeKind::folder, "Secret Chapter");
    secret.keepOutOfAi = true;
    secret.synopsis = "SECRET-CHAPTER-SYNOPSIS";
    format::BinderNode hidden = format::BinderNode::make(hiddenId, format::NodeKind::text, "Hidden");
    hidden.file = "text/hidden.md";
    hidden.synopsis = "SECRET-SCENE-SYNOPSIS";
    secret.children.push_back(hidden);
    part.children.push_back(secret);
    structure = structure.insert(part, draft);
    waitUntilDone(folder.writeStructure(structure));

    for (int i = 0; i < 8; ++i) sceneParagraphs.push_back("Recent paragraph " + std::to_string(i) + " on the water.");
    sceneParagraphs.push_back("Mara asked Silas about the ferry.");
    waitUntilDone(folder.writeText("text/scene.md", paragraphsOf(sceneParagraphs)));
    waitUntilDone(folder.writeText("text/hidden.md", paragraphsOf({"SECRET-HIDDEN-TEXT"})));

    format::CodexEntry mara;
    mara.id = maraId;
    mara.name = "Mara";
    mara.body = paragraphsOf({"A ferryman's daughter with a scar."});
    waitUntilDone(folder.writeCodexEntry(mara));
    format::CodexEntry silas;
    silas.id = silasId;
    silas.name = "Silas";
    silas.keepOutOfAi = true;
    silas.body = paragraphsOf({"SECRET-SILAS-ENTRY"});
    waitUntilDone(folder.writeCodexEntry(silas));

    waitUntilDone(folder.writeText("plan/notes/style001.md", paragraphsOf({"Write in the past tense."})));
    waitUntilDone(folder.writeText("plan/notes/idea0001.md", paragraphsOf({"The river remembers everyone."})));
    waitUntilDone(folder.writeNotesIndex({{"style001", " Style ", "plan/notes/style001.md", false},
                                          {"idea0001", "Ideas", "plan/notes/idea0001.md", false}}));
    format::MindMapNode root{"m0000001", "The river", {}, {}};
    root.children.push_back({"m0000002", "Floods", {}, {}});
    root.children.push_back({"m0000003", "The ferry", {}, {}});
    waitUntilDone(folder.writeMindMap(root));
    waitUntilDone(project.session->reload());
  }
};

}  // namespace tavro::ai::testing
