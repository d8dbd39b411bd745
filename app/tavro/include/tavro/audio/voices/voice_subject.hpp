#pragma once

#include <optional>
#include <string>
#include <variant>

// The speakers that can have a voice of their own: a voice on the shelf,
// the application's own voice, the open project's narrator and each of its
// characters.
namespace tavro::audio {

struct ShelfVoice {
  std::optional<std::string> id;  // none: a voice not saved yet
  bool operator==(const ShelfVoice&) const = default;
};

struct TavroVoice {
  bool operator==(const TavroVoice&) const = default;
};

struct NarratorVoice {
  bool operator==(const NarratorVoice&) const = default;
};

struct CharacterVoice {
  std::string entryId;  // the character's codex entry
  bool operator==(const CharacterVoice&) const = default;
};

using VoiceSubject = std::variant<ShelfVoice, TavroVoice, NarratorVoice, CharacterVoice>;

// "shelf:<id>" ("shelf:new" unsaved), "tavro", "narrator" or "character:<entry id>".
std::string subjectKey(const VoiceSubject& subject);

}  // namespace tavro::audio
