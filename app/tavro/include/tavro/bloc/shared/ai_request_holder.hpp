#pragma once

#include <tavro/ai/ai_command.hpp>
#include <tavro/bloc/ai/ai_request_state.hpp>
#include <tavro_ai/scope.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The AI request state holder as the screens use it: it shows, runs and
// reviews every AI request they start. Screens code against this interface
// and are given none until the AI host is there to answer them.
namespace tavro::bloc {

// The named inputs of start, with their defaults.
struct AiStart {
  std::string text;
  std::optional<std::string> docId;  // none: the document open in the editor
  ai::ScopeKind scope = ai::ScopeKind::chapter;
  bool projectWide = false;
  std::optional<std::string> inlineTag;
  bool send = false;
  std::optional<ai::AiCommand> command;
  bool includePlan = true;
  bool voice = false;
};

class AiRequestHolder {
 public:
  virtual ~AiRequestHolder() = default;
  virtual const AiRequestState& requestState() const = 0;
  // Every later state, for views that redraw from it.
  virtual platform::Stream<AiRequestState> requestStates() const = 0;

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
