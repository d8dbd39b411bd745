#pragma once

#include "tavro/bloc/dictation/voice_target.hpp"

#include <tavro/ai/ai_fallthrough.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro_dictation/dictation_engine.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/bloc.hpp>
#include <tavro_voice_grammar/config.hpp>
#include <tavro_voice_grammar/state.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Dictation for the write screen: starts and stops the chosen engine and
// falls back to the system recogniser, shows the partial text in the editor,
// parses every final utterance and carries it out (text into the editor, the
// synopsis or the notes; commands as flat edits or on the project; requests
// that are no command to the AI), shows a short-lived chip after each
// command and offers to add names the author keeps dictating.
namespace tavro::bloc {

struct DictationEvent {
  virtual ~DictationEvent() = default;
};
struct DictationToggled : DictationEvent {};
struct DictationStartRequested : DictationEvent {};
struct DictationStopRequested : DictationEvent {};
struct DictationModeSet : DictationEvent {
  explicit DictationModeSet(bool voiceMode) : voiceMode(voiceMode) {}
  bool voiceMode;
};
// The installed models or the choice of engine changed.
struct DictationEnginesChanged : DictationEvent {};
struct DictationSegmentArrived : DictationEvent {
  explicit DictationSegmentArrived(dictation::DictationSegment segment) : segment(std::move(segment)) {}
  dictation::DictationSegment segment;
};
struct DictationEngineStateChanged : DictationEvent {
  explicit DictationEngineStateChanged(dictation::EngineState state) : state(state) {}
  dictation::EngineState state;
};
// Handled as a final utterance: the phrases of the shortcut strip.
struct DictationUtteranceInjected : DictationEvent {
  explicit DictationUtteranceInjected(std::string text) : text(std::move(text)) {}
  std::string text;
};
struct DictationChipRequested : DictationEvent {
  DictationChipRequested(ChipKind kind, std::string text, std::optional<std::string> offerName = std::nullopt)
      : kind(kind), text(std::move(text)), offerName(std::move(offerName)) {}
  ChipKind kind;
  std::string text;
  std::optional<std::string> offerName;
};
struct DictationChipUndo : DictationEvent {};
struct DictationChipTypeIt : DictationEvent {};
struct DictationChipDoIt : DictationEvent {};
struct DictationChipAccept : DictationEvent {};
// Removes the chip only while it is still the chip with that id.
struct DictationChipDismissed : DictationEvent {
  explicit DictationChipDismissed(int id) : id(id) {}
  int id;
};
// "pause" and "stop" stop dictation, "newParagraph" starts one; others are
// ignored.
struct DictationNotificationAction : DictationEvent {
  explicit DictationNotificationAction(std::string action) : action(std::move(action)) {}
  std::string action;
};

struct DictationLinks {
  dictation::DictationEngineRegistry& registry;
  DictationVoiceTarget& target;
  // The settings in force, read at every final utterance.
  std::function<voice::GrammarConfig()> grammarConfig;
  // The application's AI mode is not off.
  std::function<bool()> aiEnabled;
  // The AI request being composed takes dictation.
  std::function<bool()> aiTakesVoice;
  // Hands dictated text to that request; true when it took it.
  std::function<bool(const std::string& text)> appendToAi;
  // Carries out an AI command on the open suggestion; its confirmation, or
  // none when no suggestion is open.
  std::function<std::optional<std::string>(const voice::Command& command)> aiCommand;
  const ai::FallthroughHandler& fallthrough;
  // The application is speaking.
  std::function<bool()> gateClosed;
  // The project's names.
  std::function<platform::Task<std::vector<std::string>>()> names;
  // Sound and spoken confirmation of a chip.
  std::function<void(const CommandChip& chip)> feedback;
  std::function<void()> openVoiceModels;
  platform::Clock& clock = platform::systemClock();
};

class DictationBloc final : public platform::Bloc<DictationEvent, DictationState>, public DictationHolder {
 public:
  static constexpr platform::Duration kShortChip = std::chrono::milliseconds(1800);
  static constexpr platform::Duration kLongChip = std::chrono::seconds(7);
  static constexpr const char* kDownloadNotice =
      "Download a dictation engine in Settings \u25b8 Speech \u25b8 Voice engines";
  static constexpr const char* kSwitchedNotice = "Switched to the system recogniser";

  explicit DictationBloc(DictationLinks links);
  ~DictationBloc() override;

  // Cancels the chip timer, lets go of the caret and the engine after
  // stopping it; answers that arrive later are dropped.
  platform::Task<> close() override;

  // Stops listening, if it does, and ends once the engine has stopped: the
  // project it was writing into closes.
  platform::Task<> stopNow();

  const DictationState& dictationState() const override { return state(); }
  platform::Stream<DictationState> dictationStates() const override { return stream(); }
  void setMode(bool voiceMode) override { add(DictationModeSet(voiceMode)); }
  void start() override { add(DictationStartRequested()); }
  void stop() override { add(DictationStopRequested()); }
  void toggle() override { add(DictationToggled()); }
  void injectUtterance(std::string text) override { add(DictationUtteranceInjected(std::move(text))); }
  void chipAccept() override { add(DictationChipAccept()); }
  void chipDoIt() override { add(DictationChipDoIt()); }
  void chipTypeIt() override { add(DictationChipTypeIt()); }
  void chipUndo() override { add(DictationChipUndo()); }

 private:
  struct ChipRequest {
    ChipKind kind = ChipKind::info;
    std::string text{};
    std::optional<std::string> utterance{};
    std::optional<voice::Command> suggestion{};
    std::optional<std::string> offerName{};
    bool offerTypeIt = false;
    bool offerCommands = false;
  };

  static DictationState initialState(const dictation::DictationEngineRegistry& registry);

  template <typename Change>
  void update(Change change) {
    DictationState next = state();
    change(next);
    emit(std::move(next));
  }

  platform::Task<> startWith(std::shared_ptr<dictation::DictationEngine> given);
  platform::Task<> stopListening();
  void attach(std::shared_ptr<dictation::DictationEngine> engine);
  platform::Task<> onEngineState(dictation::EngineState engineState);
  void onEnginesChanged();
  platform::Task<> onSegment(dictation::DictationSegment segment);
  platform::Task<> onFinal(std::string text);
  platform::Task<> apply(voice::VoiceAction action, std::string utterance);
  platform::Task<> run(voice::Command command, std::string utterance);
  void flatEdit(const voice::Command& command, const std::string& utterance);
  void element(const std::string& kind, const std::u16string& text, const voice::Command& command);
  void chip(ChipRequest request);
  void removeChip();
  void insertAtCaret(const std::u16string& text, int replaceCount);
  platform::Task<> speakerTag(std::string name);
  platform::Task<> noticeNames(std::string utterance);
  platform::Task<> onChipTypeIt();
  platform::Task<> onChipDoIt();
  platform::Task<> onChipAccept();
  void clearPartial();
  void syncPreceding();
  void watchCursor();
  void unwatchCursor();
  bool active() const;

  DictationLinks links_;
  voice::GrammarState grammar_;
  std::optional<std::u16string> lastInserted_;
  int chipCounter_ = 0;
  std::unique_ptr<platform::Timer> chipTimer_;
  std::optional<voice::Command> suggestion_;  // of the chip shown
  std::string recent_;
  std::set<std::string> offered_;
  std::shared_ptr<dictation::DictationEngine> engine_;
  int stops_ = 0;  // stops asked for so far; a start that sees one come stops again
  platform::Subscription segments_;
  platform::Subscription states_;
  std::shared_ptr<editor::EditorOps> watched_;
  editor::kit::ListenerId caretListener_ = 0;
  // Set once closing: answers of the target and the names arrive to nothing.
  std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

}  // namespace tavro::bloc
