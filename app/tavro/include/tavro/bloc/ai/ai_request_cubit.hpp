#pragma once

#include "tavro/bloc/ai/ai_request_state.hpp"
#include "tavro/bloc/ai/credits_cubit.hpp"
#include "tavro/bloc/shared/ai_request_holder.hpp"

#include <tavro/ai/ai_service.hpp>
#include <tavro/ai/editor_ai_port.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro/services/ai_run_log.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one AI request of the application: started from any screen, composed
// in the request sheet or by voice, estimated as it changes, sent through
// the AI service, and ended by a suggestion, a change set or a failure.
// Stale work (an older refresh, a replaced request, a closed holder) is
// recognised after every wait and dropped.
namespace tavro::bloc {

class AiRequestCubit final : public platform::Cubit<AiRequestState>, public AiRequestHolder {
 public:
  using SettingsReader = std::function<services::AppSettings()>;

  static constexpr platform::Duration kProgressTick = std::chrono::seconds(1);

  AiRequestCubit(ai::AiService& service, CreditsCubit& credits, ai::EditorAiPort& editor, data::AiHistory& history,
                 services::AiRunLog& log, SettingsReader settings, platform::Clock& clock = platform::systemClock());

  // Starting and composing.
  platform::Task<void> begin(AiStart request);
  void start(AiStart request) override;
  void setText(const std::string& text);
  // None: the target paragraph.
  void setTarget(std::optional<ai::ScopeKind> scope);
  void setIncludePlan(bool include);
  void toggleChip(int index);
  void runningInBackground();
  void noticeShown();
  std::string fullRequest() const;
  // Trimmed, without a leading "edit" and the blanks after it.
  static std::string clean(const std::string& text);

  // Sending and running.
  platform::Task<void> send();
  void cancel() override;
  void dismiss() override;

  // Suggestions and change sets.
  platform::Task<void> acceptProposal(bool force = false) override;
  platform::Task<void> acceptAnyway() override;
  platform::Task<void> insertAtCursor() override;
  void rejectProposal() override;
  platform::Task<void> retry();
  void tryAgain() override;
  void selectAttempt(std::size_t index) override;
  void selectChangeset(int index);
  // A review began applying the request's change set of that id (true), or
  // ended without applying it (false); once it is applied the request is
  // done. A change set is applied once, so none is offered again meanwhile.
  void changesetApplying(const std::string& id, bool applying);
  void changesetApplied(const std::string& id);
  void fixDashes() override;

  // The project now open; none while one closes. A request over the whole
  // project that is still running ends as its project closes, for its tools
  // read whichever project is open; any other request waits unseen until
  // its own project is open again.
  void projectChanged(std::optional<std::string> projectId);

  // Voice.
  void listenByVoice();
  bool appendVoiceText(const std::string& text);
  bool takesVoice() const;
  std::optional<std::string> voiceCommand(AiVoiceCommand command);

  const AiRequestState& requestState() const override { return state(); }
  platform::Stream<AiRequestState> requestStates() const override { return stream(); }
  platform::Task<> close() override;

  // The running request's progress line: "Step n", the status with the ids
  // it reads named, the whole seconds and the credits spent of the estimate.
  static std::string progressLine(int step, const std::string& status, platform::Duration elapsed, double spentUsd,
                                  std::optional<long long> creditsEstimated,
                                  const std::function<std::string(const std::string&)>& titleOf);

 private:
  struct ContextRead {
    std::string key;
    std::vector<platform::Completer<void>> waiting;
  };
  struct Progress {
    platform::TimePoint started;
    int step = 0;
    std::string status;
    double spent = 0;
    std::optional<long long> creditsEstimated;
  };

  ai::RequestKind kindFor(const std::string& text) const;
  platform::Task<void> refresh();
  platform::Task<void> paragraphContext();
  platform::Task<void> readContext(std::string docId, std::string paraId, std::string key);
  void estimate();
  bool hasProposal() const;
  bool holdsChangeset(const std::string& id) const;

  platform::Task<void> runParagraph();
  platform::Task<void> runProject(bool fuzz, bool sceneWrite);
  std::string line() const;
  void tick();
  void failed(const ai::LlmException& error, const ai::CancelToken& token);
  void cancelled();
  void logDropped(const std::string& why);
  void log(const std::string& event, nlohmann::ordered_json fields);
  void update(const std::function<void(AiRequestState&)>& change);

  ai::AiService& service_;
  CreditsCubit& credits_;
  ai::EditorAiPort& editor_;
  data::AiHistory& history_;
  services::AiRunLog& log_;
  SettingsReader settings_;
  platform::Clock& clock_;

  std::optional<std::string> openProject_;
  // The latest run reads the project through its tools.
  bool projectRunning_ = false;
  std::optional<ai::CancelToken> token_;
  long long refreshes_ = 0;
  std::shared_ptr<ContextRead> contextRead_;
  // Why the paragraph's context could not be read, for the paragraph read last.
  std::optional<std::string> contextFailure_;
  std::int64_t briefTokens_ = 0;
  std::optional<std::string> briefKey_;
  // The cost cap's refusal of the request as last estimated, if any.
  std::optional<std::string> capRefusal_;
  Progress progress_;
  std::unique_ptr<platform::Timer> ticker_;
};

}  // namespace tavro::bloc
