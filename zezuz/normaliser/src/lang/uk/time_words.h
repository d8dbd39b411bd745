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

// The case a preposition before a clock time asks of its hour: the
// locative after "о" ("о дев'ятій"), the genitive after "з", "до", "від",
// "після" ("до дев'ятої").
enum class ClockCase { locative, genitive };
// The preposition's case, or none where the word before takes no clock
// time in a case of its own.
std::optional<ClockCase> uk_clock_case_after(std::u32string_view preposition);
// "H:MM" (or "H:MM:00") as the hour's feminine ordinal in the case and its
// minutes as a number after it ("о дванадцятій тридцять", "до двадцять
// другої"); none for midnight's hour, other seconds or another shape.
std::optional<std::string> uk_clock_words_in_case(std::string_view text, ClockCase clock_case);

} // namespace tavro::normaliser::uk
