#include "tavro/bloc/plan/ai_starters.hpp"

#include "../shared/trimmed_text.hpp"

namespace tavro::bloc {

platform::Task<void> AiStarters::writeSceneFromSynopsis(std::string docId) {
  if (!requests) co_return;
  platform::Task<std::string> asking = steps.sceneRequest();
  std::string text = co_await asking;
  AiStart request;
  request.text = std::move(text);
  request.docId = std::move(docId);
  request.scope = ai::ScopeKind::scene;
  request.projectWide = true;
  request.send = true;
  request.command = ai::aiCommand("writeScene");
  requests->start(std::move(request));
}

std::optional<std::string> AiStarters::writeFromSynopsisLabel(const std::optional<std::string>& docId,
                                                              std::optional<bool> hasText) const {
  if (!docId || docId->find(':') != std::string::npos) return std::nullopt;
  if (settings.state().aiMode != services::AiMode::full || !session.current()) return std::nullopt;
  const format::BinderNode* node = session.current()->structure.find(*docId);
  if (!node || !node->file || trimmedText(node->synopsis).empty()) return std::nullopt;
  if (!hasText) return "\u2728 Write from its synopsis";
  return *hasText ? "\u2728 Continue this scene from its synopsis" : "\u2728 Write this scene from its synopsis";
}

}  // namespace tavro::bloc
