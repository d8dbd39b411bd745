/*
 * Stands in for the AI request holder so a test can check which operations were asked for and feed
 * in states of its own. Operations do no work and leave the state alone; it changes only when a
 * test calls emit or sets the field.
 */
#pragma once

#include <tavro/bloc/shared/ai_request_holder.hpp>

#include <string>
#include <vector>

namespace tavro::bloc::testing {

// Records each request started and each operation asked for, by name.
class RecordingAiRequests final : public AiRequestHolder {
 public:
  const AiRequestState& requestState() const override { return state; }
  platform::Stream<AiRequestState> requestStates() const override { return states.stream(); }
  // Sets the state and tells the listeners, as the holder does.
  void emit(AiRequestState next) {
    // The state is replaced before the listeners are told, so one that calls requestState sees the
    // value it was sent.
    state = std::move(next);
    states.add(state);
  }
  void start(AiStart request) override { started.push_back(std::move(request)); }
  platform::Task<void> acceptProposal(bool force) override {
    calls.push_back(force ? "acceptProposal(force)" : "acceptProposal");
    co_return;
  }
  platform::Task<void> acceptAnyway() override {
    calls.push_back("acceptAnyway");
    co_return;
  }
  platform::Task<void> insertAtCursor() override {
    calls.push_back("insertAtCursor");
    co_return;
  }
  void rejectProposal() override { calls.push_back("rejectProposal"); }
  void selectAttempt(std::size_t index) override { calls.push_back("selectAttempt " + std::to_string(index)); }
  void fixDashes() override { calls.push_back("fixDashes"); }
  void tryAgain() override { calls.push_back("tryAgain"); }
  void cancel() override { calls.push_back("cancel"); }
  void dismiss() override { calls.push_back("dismiss"); }

  AiRequestState state;
  platform::StreamController<AiRequestState> states;
  // Requests are kept whole here and are not named in calls, so the order between a start and the
  // other operations is not recorded.
  std::vector<AiStart> started;
  std::vector<std::string> calls;
};

}  // namespace tavro::bloc::testing
