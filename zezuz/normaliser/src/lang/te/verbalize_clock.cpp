// Verbalisers of dates, clock times and telephone numbers.

#include "lang/te/verbalize.h"

namespace tavro::normaliser::te {
namespace {

// Joins the spoken fields of dates, clock times and telephone numbers into phrases. Each
// verbaliser walks its fields with a cursor in one fixed order and gives none when a required
// field is missing or something is left over. Hours and minutes compare their word with this one
// to pick the singular phrase, so the comparison depends on the exact spelling.
constexpr std::string_view one = "ఒకటి";

// More says that minutes follow, which changes "గంటలు" to "గంటల"; the phrase for one o'clock is
// the same either way.
std::string hours_part(std::string_view hours, bool more)
{
    if (hours == one)
        return "ఒంటి గంట";
    return std::string(hours) + (more ? " గంటల" : " గంటలు");
}

} // namespace

std::string te_hours_and_minutes(std::string_view hours, std::string_view minutes)
{
    std::string out = hours_part(hours, true) + " ";
    out += minutes == one ? std::string("ఒక నిమిషం") : std::string(minutes) + " నిమిషాలు";
    return out;
}

std::optional<std::string> te_verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    constexpr std::array<std::string_view, 4> keys = {"day", "month", "year", "era"};
    const auto values = te_optional_fields_to_end(cursor, keys);
    if (!values)
        return std::nullopt;
    const auto& [day, month, year, era] = *values;
    // Accepts day and month, day month year, month and year, or a year alone. An era needs a year
    // beside it, and a day with a year but no month is refused.
    const bool accepted = (day && month && !era) || (day && month && year) || (!day && month && year) ||
                          (!day && !month && year);
    if (!accepted)
        return std::nullopt;
    std::string out;
    for (const std::optional<std::string_view>& value : *values) {
        if (!value)
            continue;
        if (!out.empty())
            out += ' ';
        out += *value;
    }
    return out;
}

std::optional<std::string> te_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalText period = next_optional_text(cursor, "day_period");
    const std::optional<std::string_view> hours = period.failed ? std::nullopt : next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    const OptionalText minutes = next_optional_text(cursor, "minutes");
    // A failed read is passed down the chain as a failed value, so the single test of zone.failed
    // covers minutes and seconds too.
    const OptionalText seconds = minutes.failed ? OptionalText{true, {}} : next_optional_text(cursor, "seconds");
    const OptionalText zone = seconds.failed ? OptionalText{true, {}} : next_optional_text(cursor, "zone");
    if (zone.failed || !at_end(cursor) || (seconds.value && !minutes.value))
        return std::nullopt;
    std::string out;
    if (period.value)
        out += std::string(*period.value) + " ";
    if (!minutes.value) {
        out += hours_part(*hours, false);
    } else if (!seconds.value) {
        out += te_hours_and_minutes(*hours, *minutes.value);
    } else {
        // Before seconds the minutes take "నిమిషాల" instead of "నిమిషాలు", so te_hours_and_minutes
        // cannot serve here: "పది", "ముప్పై", "ఒకటి" give "పది గంటల ముప్పై నిమిషాల ఒక సెకను".
        out += hours_part(*hours, true) + " ";
        out += *minutes.value == one ? std::string("ఒక నిమిషం") : std::string(*minutes.value) + " నిమిషాల";
        out += " ";
        out += *seconds.value == one ? std::string("ఒక సెకను") : std::string(*seconds.value) + " సెకన్లు";
    }
    if (zone.value)
        out += " " + std::string(*zone.value);
    return out;
}

std::optional<std::string> te_verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalText country = next_optional_text(cursor, "country_code");
    const std::optional<std::string_view> number =
        country.failed ? std::nullopt : next_string_field(cursor, "number_part");
    if (!number)
        return std::nullopt;
    const OptionalText extension = next_optional_text(cursor, "extension");
    if (extension.failed || !at_end(cursor))
        return std::nullopt;
    std::string out;
    if (country.value)
        out += std::string(*country.value) + " ";
    std::string_view part = *number;
    // One trailing space is dropped, since an extension brings its own separator and would
    // otherwise follow two spaces.
    if (part.size() > 1 && part.back() == ' ')
        part.remove_suffix(1);
    out += part;
    if (extension.value)
        out += " " + std::string(*extension.value);
    return out;
}

} // namespace tavro::normaliser::te
