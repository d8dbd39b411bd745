/*
 * Turns the fields of date and time tokens into spoken German. Both verbalizers move one cursor
 * through the fields in a fixed order, so a field in another place is not picked up. They return
 * nullopt as soon as a required field is missing or a checked value cannot be spoken, and again at
 * the end if de_only_flags_left refuses what remains. Zones are checked against a list built from
 * the table the time tagger also uses.
 */
#include "built_once.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/verbalizers/verbalizers.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::de {
namespace {

std::vector<std::string> build_zone_forms()
{
    std::vector<std::string> out;
    for (const WordTableEntry& row : de_time_zone_table().entries)
        out.push_back(no_break_spaces(row.spoken));
    return out;
}

const std::vector<std::string>& de_zone_forms()
{
    return built_once<std::vector<std::string>, build_zone_forms>();
}

// Used for the month field, despite the name: a month name is returned unchanged, and other words
// must have an ordinal stem, which then gets "ter".
std::optional<std::string> de_day_ordinal(std::string_view words)
{
    WordLookup lookup = word_table_get(de_month_name_table(), words);
    if (lookup.next() != nullptr)
        return std::string(words);
    const auto stem = de_ordinal_stem(words);
    if (!stem)
        return std::nullopt;
    return *stem + "ter";
}

std::optional<std::string> de_time_number_words(std::string_view value)
{
    if (value == "0")
        return de_number_word_set().zero;
    // Leading zeros are refused, so "05" fails where "5" passes. There is no upper limit besides
    // two digits; keeping minutes and seconds below 60 is left to the tagger.
    if (value.empty() || value.size() > 2 || value[0] == '0' ||
        !std::all_of(value.begin(), value.end(), is_ascii_digit))
        return std::nullopt;
    return de_small_number_words(value);
}

} // namespace

std::optional<DeSpoken> de_verbalize_date(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::string text;
    if (const auto day = next_string_field(cursor, "day")) {
        const auto month_value = next_string_field(cursor, "month");
        if (!month_value)
            return std::nullopt;
        const auto month = de_day_ordinal(*month_value);
        if (!month)
            return std::nullopt;
        // A day without an ordinal stem is not an error, unlike a month: its own text is used
        // before "ter".
        text = de_ordinal_stem(*day).value_or(std::string(*day)) + "ter " + *month;
        if (const auto year = next_string_field(cursor, "year"))
            text += " " + std::string(*year);
    } else if (const auto month_value = next_string_field(cursor, "month")) {
        const auto month = de_day_ordinal(*month_value);
        const auto year = next_string_field(cursor, "year");
        // Without a day, a month needs a year; a month alone is not spoken.
        if (!month || !year)
            return std::nullopt;
        text = *month + " " + std::string(*year);
    } else if (const auto year = next_string_field(cursor, "year")) {
        text = *year;
    } else {
        return std::nullopt;
    }
    if (!de_only_flags_left(cursor))
        return std::nullopt;
    return DeSpoken{text, 0};
}

std::optional<DeSpoken> de_verbalize_time(const FieldList& children)
{
    FieldCursor cursor{&children};
    const auto hours_value = next_string_field(cursor, "hours");
    if (!hours_value)
        return std::nullopt;
    const auto hours = de_time_number_words(*hours_value);
    if (!hours)
        return std::nullopt;
    // One is shortened before the noun, giving "ein uhr" and, when seconds follow, "eine minute"
    // and "eine sekunde". Minutes without seconds have no noun and keep the full word, as in "ein
    // uhr eins".
    std::string text = *hours == "eins" ? "ein uhr" : *hours + " uhr";
    if (const auto minutes_value = next_string_field(cursor, "minutes")) {
        const auto minutes = de_time_number_words(*minutes_value);
        if (!minutes)
            return std::nullopt;
        if (const auto seconds_value = next_string_field(cursor, "seconds")) {
            const auto seconds = de_time_number_words(*seconds_value);
            if (!seconds)
                return std::nullopt;
            text += " " + (*minutes == "eins" ? std::string("eine minute") : *minutes + " minuten");
            text += " " + (*seconds == "eins" ? std::string("eine sekunde") : *seconds + " sekunden");
        } else {
            text += " " + *minutes;
        }
    }
    // Up to two zone fields are spoken; a further one stays unread for the check at the end.
    for (int zones = 0; zones < 2; ++zones) {
        const auto zone = next_optional_string_field(cursor, "zone");
        if (zone.outcome == OptionalField::absent)
            break;
        const auto& forms = de_zone_forms();
        // The value is compared while it still has its no-break spaces, as the list has them too.
        // Ordinary spaces are put back only for the spoken text.
        if (zone.outcome == OptionalField::error || std::find(forms.begin(), forms.end(), zone.value) == forms.end())
            return std::nullopt;
        text += " " + nbsp_to_space(zone.value);
    }
    if (!de_only_flags_left(cursor))
        return std::nullopt;
    return DeSpoken{text, 0};
}

} // namespace tavro::normaliser::de
