#pragma once
// Hours, minutes and seconds with their counted nouns, shared by the
// tagger's own clock candidates and the analyser's time class.

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::uk {

enum class TimeNoun { hours, minutes, seconds };

// A value below 100 in feminine words and the noun that agrees with it.
std::string uk_counted_time(unsigned value, TimeNoun noun);

// "H:MM" or "H:MM:SS" (minutes and seconds other than 00) as hours,
// minutes and seconds; a whole hour without minutes.
std::optional<std::string> uk_clock_words(std::string_view text);

} // namespace tavro::normaliser::uk
