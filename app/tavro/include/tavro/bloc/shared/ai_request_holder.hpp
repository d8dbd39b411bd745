#pragma once

#include <tavro/ai/ai_command.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro_ai/ai_mode.hpp>
#include <tavro_ai/humaniser.hpp>
#include <tavro_ai/scope.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The AI request state holder as the screens here use it: it shows, runs
// and reviews every AI request they start. The holder itself comes with the
// AI features; these screens code against this interface.
namespace tavro::bloc {

enum class AiPhase { idle, composing, running, proposal, changeset, answer, failed };
enum class AcceptOutcome { changed, gone };

struct AiAttempt {
  std::string text;
  std::vector<ai::LintIssue> issues;
};

struct AiFollowUp {
  std::string label;
  std::string requestText;
  ai::AiCommand command;
};

struct AiRequestState {
  AiPhase phase = AiPhase::idle;
  ai::RequestKind kind = ai::RequestKind::paragraph;
  std::optional<std::string> docId;
  std::string requestText;
  std::optional<std::string> inlineTag;
  std::string paragraphText;
  std::vector<AiAttempt> attempts;
  std::size_t selectedAttempt = 0;
  std::string progress;
  std::optional<std::string> error;
  bool insufficientCredits = false;
  std::optional<AcceptOutcome> acceptBlocked;
  std::optional<editor::Changeset> changeset;
  std::set<std::string> rejectedItemIds;
};

// The named inputs of start, with their defaults.
struct AiStart {
  std::string text;
  std::optional<std::string> docId;  // none: the document open in the editor
  ai::ScopeKind scope = ai::ScopeKind::chapter;
  bool projectWide = false;
  std::optional<std::string> inlineTag;
  std::optional<AiFollowUp> followUp;
  bool send = false;
  std::optional<ai::AiCommand> command;
  bool includePlan = true;
  bool voice = false;
};

class AiRequestHolder {
 public:
  virtual ~AiRequestHolder() = default;
  virtual const AiRequestState& requestState() const = 0;

  virtual void start(AiStart request) = 0;
  virtual platform::Task<void> acceptProposal(bool force = false) = 0;
  virtual platform::Task<void> acceptAnyway() = 0;
  virtual platform::Task<void> insertAtCursor() = 0;
  virtual void rejectProposal() = 0;
  virtual void selectAttempt(std::size_t index) = 0;
  virtual void fixDashes() = 0;
  virtual void tryAgain() = 0;
  virtual void cancel() = 0;
  virtual void dismiss() = 0;
};

}  // namespace tavro::bloc
