#pragma once

#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro/services/app_settings.hpp>
#include <tavro_voice_grammar/cheat_sheet.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the dictation controls, the command chip, the cheat sheet, the
// speaker sheet and the performances dialog show and do, apart from their
// widgets.
namespace tavro::ui::write {

// The line under the microphone for each dictation status.
std::string voiceHint(bloc::DictationStatus status, const std::string& prefix);

// Listening or starting: the microphone then stops dictation.
bool dictationActive(bloc::DictationStatus status);

// The status line's dictation label: the holder's notice while it lasts,
// that the microphone is blocked, or the engine that listens.
std::string engineLine(const bloc::DictationState& state);

// The command prefix as the strip and the cheat sheet show it: trimmed and
// in lower case.
std::string shownPrefix(const voice::GrammarConfig& config);

// A chip of the spoken-shortcut strip: what it shows and what it injects as
// if it had been spoken.
struct StripChip {
  std::string key;
  std::string label;
  std::string utterance;
  bool operator==(const StripChip&) const = default;
};
// The strip's chips after its help chip, in order.
std::vector<StripChip> stripChips(const voice::GrammarConfig& config, bool quoteOpen);

// A button of the command chip: its key (after "chip.") and label.
struct ChipButton {
  std::string key;
  std::string label;
  bool operator==(const ChipButton&) const = default;
};
std::vector<ChipButton> chipButtons(const bloc::CommandChip& chip);

// The cards of the cheat sheet for these settings; the AI card begins with
// examples spoken after the prefix.
std::vector<voice::CheatSheetEntry> cheatSheetCards(const services::AppSettings& settings, bool script);

// The text a speaker tag would cover, as the speaker sheet shows it: without
// white space at either end, and its first 80 characters and "…" when longer.
std::string speakerTargetShown(const std::u16string& target);

// A key of the performances dialog and what it does: the take to play, or
// nothing to do; unhandled keys go on.
enum class TakeKey { up, down, space };
struct TakeKeyResult {
  bool handled = false;
  std::optional<std::size_t> play;
  bool operator==(const TakeKeyResult&) const = default;
};
TakeKeyResult takeForKey(const bloc::PerformancesState& state, TakeKey key);

}  // namespace tavro::ui::write
