#pragma once
// Tagalog dates: numeric ("12/25/2020"), written with a month ("25
// Disyembre 2020", "Dis. 2020"), decades ("1990s", "dekada 1990") and
// years with an era ("500 BC"), with their words spelt in the token text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

std::optional<std::string> tl_month_by_word(std::string_view text);

struct DateText {
    bool month_first; // the month-day-year reading of a numeric date
    std::string text;
};
std::vector<DateText> tl_date_texts(std::string_view text);

// Whether the date step reads the span at all (its shape gates);
// repeated_separator says the span holds two "/", two "-" or two ".".
bool tl_may_be_date(std::string_view span, bool number_start, bool letter_start, bool repeated_separator);

} // namespace tavro::normaliser::tl
