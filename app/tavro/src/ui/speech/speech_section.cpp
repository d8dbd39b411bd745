/*
 * Turns a section of the Speech page into its name in the route and back; both directions rest on
 * speechSectionName(), so they cannot disagree, and an unknown name gives none.
 */
#include "tavro/ui/speech/speech_section.hpp"

namespace tavro::ui::speech {

std::string_view speechSectionName(SpeechSection section) {
  return section == SpeechSection::dictation ? "dictation" : "readAloud";
}

std::optional<SpeechSection> speechSectionNamed(std::string_view name) {
  for (SpeechSection section : {SpeechSection::dictation, SpeechSection::readAloud}) {
    if (speechSectionName(section) == name) return section;
  }
  return std::nullopt;
}

std::string speechSectionRoute(SpeechSection section) {
  return "/settings/speech?at=" + std::string(speechSectionName(section));
}

}  // namespace tavro::ui::speech
