#pragma once

#include <optional>
#include <string>

// The dictation state holder and the application's voice target as the
// write screen and the settings use them. They come with dictation and the
// voice commands; these screens code against this interface, and none is
// provided until then.
namespace tavro::bloc {

enum class DictationStatus { idle, starting, listening, paused, error, unavailable, permissionDenied };
enum class ChipKind { executed, info, destructive, nearMiss, offer, notCommand };

struct CommandChip {
  ChipKind kind = ChipKind::info;
  std::string text;
  std::string utterance;
  std::optional<std::string> suggested;  // the command a near miss may have meant
  std::optional<std::string> offeredName;
  bool offerTypeIt = false;
  bool offerCommands = false;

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

  bool operator==(const DictationState&) const = default;
};

// Each operation is one event of the holder.
class DictationHolder {
 public:
  virtual ~DictationHolder() = default;
  virtual const DictationState& dictationState() const = 0;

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
