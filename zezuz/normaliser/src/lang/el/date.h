#pragma once
// Greek dates: day-first numeric and written dates, ranges of years,
// decades and years with an era; ISO dates as the three parts of a date
// token.

#include "lang/el/words_mode.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::el {

Words el_recognize_date(std::string_view span);

struct IsoDateWords {
    std::string year;
    std::string month;
    std::string day;
};
// "YYYY-MM-DD"; the parts' words are empty while proposing.
std::optional<IsoDateWords> el_recognize_iso_date(std::string_view span);

} // namespace tavro::normaliser::el
