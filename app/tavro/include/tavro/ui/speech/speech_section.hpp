#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sections of the speech settings that other screens open the page at
// ("/settings/speech?at=readAloud").
namespace tavro::ui::speech {

enum class SpeechSection { dictation, readAloud };

// "dictation" or "readAloud".
std::string_view speechSectionName(SpeechSection section);
// The section of that name; none for any other text.
std::optional<SpeechSection> speechSectionNamed(std::string_view name);
// "/settings/speech?at=" and the section's name.
std::string speechSectionRoute(SpeechSection section);

}  // namespace tavro::ui::speech
