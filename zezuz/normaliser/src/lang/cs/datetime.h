#pragma once
// Czech dates (genitive ordinal day, genitive month, cardinal year, eras,
// numeric forms) and clock times (with day halves, ranges and zones).

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::cs {

struct IsoDate {
    std::string year, month, day;
};

std::optional<std::string> cs_text_date(std::string_view text, bool year_required);
std::optional<std::string> cs_date_reading(std::string_view token);
std::optional<IsoDate> cs_iso_date_token(std::string_view token);

bool cs_is_clock_time(std::string_view text);
bool cs_is_clock_field(std::string_view text);
std::optional<std::string> cs_clock_field_words(std::string_view field, bool is_hour);
std::optional<std::string> cs_clock_words(std::string_view text);
std::optional<std::string> cs_clock_words_with_suffix(std::string_view text);
std::optional<std::string> cs_clock_reading(std::string_view text);

} // namespace tavro::normaliser::cs
