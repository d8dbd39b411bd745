#pragma once

#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro/editor/spoken_marks.hpp>

#include <optional>
#include <string>
#include <vector>

// What the "Say it as" and "Pronounce as" dialogs change, apart from the
// dialogs themselves: which text they apply to, how a sound goes into the
// field, and what a closed dialog does to the spoken mark.
namespace tavro::bloc {

// One word of any script: letters with their combining marks, digits,
// apostrophes and hyphens.
bool isOneWord(const std::u16string& text);

// The spoken target when its text is one word.
std::optional<editor::SpokenTarget> pronounceTarget(const std::optional<editor::SpokenTarget>& target);

// A field's text with a sound's tag put in place of the selection (or at
// the end), spaced from its neighbours, and where the caret goes after it.
struct SoundInsertion {
  std::u16string text;
  std::size_t caret = 0;

  bool operator==(const SoundInsertion&) const = default;
};
SoundInsertion insertSound(const std::u16string& text, std::optional<std::pair<std::size_t, std::size_t>> selection,
                           const std::u16string& tag);

// What becomes of the spoken mark after a dialog.
struct SpokenChange {
  enum class Kind { none, remove, set } kind = Kind::none;
  std::u16string say;
  editor::SpeechStyle style;

  bool operator==(const SpokenChange&) const = default;
};

inline constexpr const char* kRemoveResult = "#remove";

// "Say it as" closed with result (none when cancelled) and the chosen style.
SpokenChange sayItAsChange(const editor::SpokenTarget& target, const std::optional<std::u16string>& result,
                           const editor::SpeechStyle& chosen);

// "Pronounce as", "Just here", with the typed spoken form.
SpokenChange pronounceHereChange(const editor::SpokenTarget& target, const std::u16string& typed);

// "Pronounce as", "Everywhere in this book": a plain mark there would hide
// the book's entry, so it goes.
SpokenChange pronounceEverywhereChange(const editor::SpokenTarget& target);

// The engines "Say it as" offers to read a stretch: those here (built in,
// installed or with a key) that read aloud and are of an engine kind, the
// first of each kind only, in the order given.
std::vector<audio::EngineInfo> sayAsEngines(const std::vector<audio::EngineInfo>& engines);

// The id a spoken mark stores for the engine: its kind's id ("qwen").
std::string sayAsEngineId(const audio::EngineInfo& engine);

}  // namespace tavro::bloc
