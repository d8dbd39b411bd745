#pragma once

#include <tavro_platform/async/stream.hpp>

#include <optional>
#include <string>

// The dictation state holder and the application's voice target as the
// write screen, the AI host and the settings use them.
namespace tavro::bloc {

enum class DictationStatus { idle, starting, listening, paused, error, unavailable, permissionDenied };
enum class ChipKind { executed, info, destructive, nearMiss, offer, notCommand };
// Where dictated text goes: the document in the editor, or the synopsis or
// the notes of the open binder document.
enum class DictationTarget { text, synopsis, notes };

struct CommandChip {
  ChipKind kind = ChipKind::info;
  std::string text;
  std::string utterance;
  std::optional<std::string> suggested;  // the command a near miss may have meant
  std::optional<std::string> offeredName;
  bool offerTypeIt = false;
  bool offerCommands = false;
  int id = 0;  // 1, 2, 3 ... per holder; a dismissal names the chip it means

  bool operator==(const CommandChip&) const = default;
};

struct DictationState {
  DictationStatus status = DictationStatus::idle;
  std::string engineLabel;
  std::string partial;
  bool voiceMode = false;
  std::optional<std::string> notice;
  bool quoteOpen = false;
  std::optional<CommandChip> chip;
  bool engineOnDevice = false;  // the engine recognises on this computer
  DictationTarget target = DictationTarget::text;

  bool operator==(const DictationState&) const = default;
};

// Each operation is one event of the holder.
class DictationHolder {
 public:
  virtual ~DictationHolder() = default;
  virtual const DictationState& dictationState() const = 0;
  virtual platform::Stream<DictationState> dictationStates() const = 0;

  virtual void setMode(bool voiceMode) = 0;  // DictationModeSet
  virtual void start() = 0;                  // DictationStartRequested
  virtual void stop() = 0;                   // DictationStopRequested
  virtual void toggle() = 0;                 // DictationToggled
  virtual void injectUtterance(std::string text) = 0;
  virtual void chipAccept() = 0;
  virtual void chipDoIt() = 0;
  virtual void chipTypeIt() = 0;
  virtual void chipUndo() = 0;
};

class VoiceTarget {
 public:
  virtual ~VoiceTarget() = default;
  // Speaks a text that is not blank at the read-aloud rate.
  virtual void readAloud(const std::string& text) = 0;
  // The next text first typed into that document names it.
  virtual void awaitTitleFor(std::string docId) = 0;
};

}  // namespace tavro::bloc
