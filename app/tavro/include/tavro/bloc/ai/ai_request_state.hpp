#pragma once

#include <tavro/ai/ai_command.hpp>
#include <tavro/ai/editor_ai_port.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro/services/app_settings.hpp>
#include <tavro_ai/ai_mode.hpp>
#include <tavro_ai/context.hpp>
#include <tavro_ai/cost.hpp>
#include <tavro_ai/humaniser.hpp>
#include <tavro_ai/scope.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The one AI request the author is working on: what was asked, about what,
// with which context, at what cost, how far it has run and what came back.
namespace tavro::bloc {

using ai::AcceptOutcome;

enum class AiPhase { idle, composing, running, proposal, changeset, answer, failed };

// The spoken commands a request answers to.
enum class AiVoiceCommand { accept, reject, tryAgain, send, cancel };

struct ParagraphAttempt {
  std::string text;
  std::vector<ai::LintIssue> issues;
  long long credits = 0;
  // Set when the reply stopped at its length limit: what the author is told.
  std::optional<std::string> cutShort;
  bool operator==(const ParagraphAttempt&) const = default;
};

struct AiRequestState {
  AiPhase phase = AiPhase::idle;
  services::AiMode mode = services::AiMode::off;
  std::string text;
  ai::RequestKind kind = ai::RequestKind::paragraph;
  bool kindPinned = false;
  // The project the request was asked in; docId and paraId are of it.
  std::optional<std::string> projectId;
  // Another project is open: the request waits unseen, and nothing of it
  // is shown or written, until its own project opens again.
  bool away = false;
  std::optional<std::string> docId;
  std::optional<std::string> paraId;
  std::string paraText;
  std::vector<ai::ContextBlock> blocks;
  std::set<int> removed;
  bool loadingContext = false;
  ai::ScopeKind scopeKind = ai::ScopeKind::chapter;
  bool includePlan = true;
  std::optional<ai::CostEstimate> estimate;
  std::optional<std::string> billedBy;
  bool priceKnown = true;
  bool warn = false;
  // The request alone would pass the cost cap: sending it sends nothing.
  bool overCap = false;
  std::optional<std::string> progress;
  std::vector<ParagraphAttempt> attempts;
  int selected = 0;
  std::vector<editor::Changeset> changesets;
  int selectedChangeset = 0;
  // The change set a review is applying: nothing offers it meanwhile.
  std::optional<std::string> applyingChangeset;
  std::optional<std::string> incompleteMessage;
  std::optional<std::string> answer;
  std::map<std::string, std::string> references;
  std::vector<std::string> skipped;
  std::optional<std::string> error;
  bool insufficientCredits = false;
  std::optional<AcceptOutcome> acceptBlocked;
  std::optional<std::string> notice;
  bool voice = false;
  std::optional<ai::AiCommand> command;
  // Where the result shows in place: "mindmap:" and an idea's id.
  std::optional<std::string> inlineTag;
  std::set<int> rejected;
  long long seq = 0;

  // The initial state with the mode kept, seq one higher and the notice.
  AiRequestState freshIdle(std::optional<std::string> withNotice = std::nullopt) const;

  // The blocks that are sent: those not left out, and the target always.
  std::vector<ai::ContextBlock> keptBlocks() const;
  // The change set and attempt on show, the index clamped to the list.
  const editor::Changeset* changeset() const;
  const ParagraphAttempt* attempt() const;
  // Whether the request, put to the open scene, runs here: writing the
  // scene is one call without tools and runs with every model; other
  // requests over a scene need the project tools, which do not run.
  bool sceneRuns() const;
  // What the request will cost, for the author; none without an estimate.
  std::optional<std::string> estimateLabel() const;

  // The blocks count by number only, the estimate by its two costs and the
  // command by its id.
  bool operator==(const AiRequestState& other) const;
};

}  // namespace tavro::bloc
