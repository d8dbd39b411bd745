#pragma once

#include "tavro/ai/project_context.hpp"

#include <tavro/data/project_session.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro/services/app_settings.hpp>
#include <tavro_ai/ai_mode.hpp>
#include <tavro_ai/context.hpp>
#include <tavro_ai/cost.hpp>
#include <tavro_ai/humaniser.hpp>
#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_ai/llm/model_info.hpp>
#include <tavro_ai/llm/routing_llm_client.hpp>
#include <tavro_ai/paragraph_request.hpp>
#include <tavro_ai/tool_loop.hpp>
#include <tavro_platform/async/clock.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application's one entry point to the AI: turns the author's settings
// into what each request needs, gathers the project's context, sends
// requests through the routing client and makes their replies usable.
namespace tavro::ai {

struct ParagraphOutcome {
  ParagraphReply reply;
  std::optional<std::int64_t> cutOffLimit;
  long long credits = 0;
};

// The result of scene writing and of project requests.
struct ProjectOutcome {
  LoopResult result;
  std::optional<editor::Changeset> changeset;
  std::vector<std::string> skipped;
  long long credits = 0;
};

struct VoiceDescription {
  long long credits = 0;
  std::string description;
  std::string line;
};

// Started US cents of a cost: relay credits, and the cost labels' rounding.
// A small margin keeps 0.05 at 5, which binary fractions would round to 6.
long long startedCents(double usd);

// The ideas of a reply listing new mind-map ideas, one a line: numbering,
// bullets and quotes taken off, blank lines and ideas already there (in
// any letter case) left out, at most eight.
std::vector<std::string> branchIdeasOf(const std::string& reply, const std::vector<std::string>& existing);

class AiService {
 public:
  using SettingsReader = std::function<services::AppSettings()>;
  using ModelsReader = std::function<std::vector<ModelInfo>()>;
  // The editor's current text of the document, when the editor holds it.
  using EditorText = std::function<platform::Task<std::optional<format::DocumentText>>(const std::string& docId)>;

  static constexpr const char* kKeptOut = "This is kept out of AI, so none of it can be sent.";

  AiService(std::shared_ptr<RoutingLlmClient> client, data::ProjectSession& session, SettingsReader settings,
            ModelsReader models, EditorText editorText = {}, platform::Clock& clock = platform::systemClock());

  // The writing rules published by the writing rules repository.
  void setRules(std::optional<Humaniser> rules);
  std::shared_ptr<const Humaniser> currentRules() const { return rules_; }

  // Values derived from the settings, read anew on every call.
  ModelInfo model() const;
  AiModePolicy mode() const;
  std::int64_t replyTokens() const;
  std::optional<ModelInfo> fuzzerModel() const;
  bool canFuzz() const;
  std::optional<Fuzzer> fuzzer() const;
  CostGuard newGuard() const;
  // True while the chosen model goes through the relay: only then may a
  // request tell the relay anything (its balance included).
  bool usesRelay() const;

  // The paragraph road.
  platform::Task<std::vector<ContextBlock>> paragraphContext(std::string docId, std::string paraId,
                                                             int recentParagraphs = 6);
  ChatRequest paragraphRequest(const std::vector<ContextBlock>& blocks, const std::string& instruction) const;
  std::string describeRequest(const std::vector<ContextBlock>& blocks, const std::string& instruction) const;
  CostEstimate estimateParagraph(const std::vector<ContextBlock>& blocks, const std::string& instruction) const;
  // docId, when given, is the document the blocks come from: one kept out
  // of the AI is refused before anything is sent.
  platform::Task<ParagraphOutcome> runParagraph(std::vector<ContextBlock> blocks, std::string instruction,
                                                std::optional<CancelToken> cancel = std::nullopt,
                                                std::optional<std::string> docId = std::nullopt);
  platform::Task<std::string> fuzzRequest(std::string instruction, ScopeKind scopeKind,
                                          std::optional<std::string> docId, std::optional<std::string> paraId);

  // Documents.
  platform::Task<format::DocumentText> textOf(std::string docId);
  platform::Task<format::DocumentText> readSaved(std::string docId);

  // Scene writing.
  platform::Task<ProjectOutcome> runSceneWrite(std::string instruction, std::string docId,
                                               std::optional<CancelToken> cancel = std::nullopt,
                                               std::optional<long long> creditsEstimated = std::nullopt,
                                               bool includePlan = true);
  std::optional<std::string> sceneOutline(const std::string& docId) const;

  // New ideas under one idea of the mind map, in one request: a change set
  // of ideas to add under it (Full AI only, as the command says).
  platform::Task<ProjectOutcome> runBranchIdeas(std::string instruction, std::string ideaId,
                                                std::optional<CancelToken> cancel = std::nullopt,
                                                std::optional<long long> creditsEstimated = std::nullopt);
  std::string titleOf(const std::string& docId) const;

  // Requests about a scene, a chapter or the book.
  Scope scopeFor(ScopeKind kind, const std::optional<std::string>& docId, bool includePlan = true) const;
  platform::Task<std::optional<std::string>> projectBrief(Scope scope);
  CostEstimate estimateProject(const std::string& instruction, Scope scope, std::int64_t briefTokens) const;
  platform::Task<ProjectOutcome> runProjectRequest(std::string instruction, Scope scope, CancelToken cancel,
                                                   std::function<void(const LoopProgress&)> onProgress = {});
  std::optional<std::string> projectRequestsUnavailable() const;
  bool supportsProjectRequests() const;

  // A voice for a character, in one call fitted to the cost cap.
  platform::Task<VoiceDescription> voiceForCharacter(std::string name, std::string description,
                                                     std::optional<CancelToken> cancel = std::nullopt);

  // Shared by every request: the cost cap, the estimate within it and the
  // relay credits of a cost.
  ChatRequest fitToCap(const ChatRequest& request) const;
  CostEstimate withinCap(const CostEstimate& estimate) const;
  long long credits(double usd) const;

 private:
  const Humaniser* rulesIfHumanising() const;
  // Throws LlmException kKeptOut for a document or codex entry kept out.
  platform::Task<void> refuseKeptOut(std::string docId);
  platform::Task<std::vector<CodexEntryProposal>> fromSceneNotes(std::vector<SceneNote> notes, std::string docId);
  std::optional<editor::ChangesetItem> draftedStatus(const std::string& docId,
                                                     const std::vector<editor::ChangesetItem>& items) const;
  std::string newChangesetId() const;
  // What a change set records of credits: none with a model not billed in
  // them, since the author's own server or key spends none.
  std::optional<long long> recordedCredits(std::optional<long long> credits) const;

  std::shared_ptr<RoutingLlmClient> client_;
  data::ProjectSession& session_;
  SettingsReader settings_;
  ModelsReader models_;
  EditorText editorText_;
  platform::Clock& clock_;
  std::shared_ptr<const Humaniser> rules_;
};

}  // namespace tavro::ai
