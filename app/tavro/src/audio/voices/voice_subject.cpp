/*
 * Turns a voice subject into a text key, with one overload per kind, so a new kind fails to
 * compile until handled; an unsaved shelf voice becomes "shelf:new".
 */
#include "tavro/audio/voices/voice_subject.hpp"

namespace tavro::audio {

std::string subjectKey(const VoiceSubject& subject) {
  struct Key {
    std::string operator()(const ShelfVoice& shelf) const { return "shelf:" + shelf.id.value_or("new"); }
    std::string operator()(const TavroVoice&) const { return "tavro"; }
    std::string operator()(const NarratorVoice&) const { return "narrator"; }
    std::string operator()(const CharacterVoice& character) const { return "character:" + character.entryId; }
  };
  return std::visit(Key{}, subject);
}

}  // namespace tavro::audio
