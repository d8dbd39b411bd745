// Dates, times and telephone numbers: the taggers wrote their words already;
// these arrange them with the few English joining words.

#include "lang/en/verbalize/verbalizers.h"

#include "lang/en/word_tables.h"
#include "text/replace.h"

namespace tavro::normaliser::en {
namespace {

// Looks at the next key without moving the cursor, and is false at the end, so it can be asked
// before any read.
bool next_key_is(const FieldCursor& c, std::string_view key)
{
    return !at_end(c) && (*c.fields)[c.index].key == key;
}

// Treats an empty value like an unreadable one. Callers give up on none instead of trying another
// key.
std::optional<std::string_view> non_empty(FieldCursor& c, std::string_view key)
{
    auto v = next_string_field(c, key);
    if (!v || v->empty())
        return std::nullopt;
    return v;
}

// Covers the one-byte blanks only; the no-break space takes two bytes and is handled in
// en_trim_end.
bool is_year_space(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Trailing preserve_order fields do not make a date fail, but any other field left over does.
bool en_date_finish(FieldCursor& c)
{
    skip_preserve_order(c);
    return at_end(c);
}

// Appends a space and the trimmed year when the next field is a year; false
// when that year is not usable.
bool append_year(FieldCursor& c, std::string& text)
{
    // A missing year is no failure: the text stays as it is and the date is said without one.
    if (!next_key_is(c, "year"))
        return true;
    const auto year = next_string_field(c, "year");
    const auto trimmed = year ? en_trim_end(*year) : std::nullopt;
    if (!trimmed)
        return false;
    text += ' ';
    text += *trimmed;
    return true;
}

// Reads the suffix before the zone and returns whether that used up every field, so a field of
// another kind or in another order makes the time fail. Callers pass suffix_allowed as false when
// the suffix was read already or is known not to be next.
bool en_time_suffix_zone(FieldCursor& c, std::string& text, bool suffix_allowed)
{
    if (suffix_allowed && next_key_is(c, "suffix")) {
        if (const auto suffix = next_string_field(c, "suffix")) {
            text += ' ';
            text += *suffix;
        }
    }
    if (next_key_is(c, "zone")) {
        if (const auto zone = next_string_field(c, "zone")) {
            text += ' ';
            text += *zone;
        }
    }
    return at_end(c);
}

std::string en_time_fix_o(std::string text)
{
    // The two singular repairs must run before the general one, which would remove the " o " they
    // look for. "three hours o five minutes and o one seconds" becomes "three hours five minutes
    // and one second".
    replace_all(text, " o one minutes", " one minute");
    replace_all(text, " o one seconds", " one second");
    replace_all(text, " o ", " ");
    return text;
}

// A whole hour of the afternoon or night on a 24-hour clock is said
// "seventeen hundred", never "seventeen o'clock"; 0:00 is midnight.
std::string en_whole_hour(std::string hours)
{
    if (hours == "zero")
        return "midnight";
    // Compared with the whole string, so these must be spelled exactly as the hours field is.
    // Hours not listed, such as "twelve", get "o'clock".
    static constexpr std::string_view late_hours[] = {
        "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
        "nineteen", "twenty", "twenty one", "twenty two", "twenty three", "twenty four"};
    for (const std::string_view late : late_hours) {
        if (hours == late)
            return hours + " hundred";
    }
    return hours + " o'clock";
}

} // namespace

std::optional<std::string> en_trim_end(std::string_view text)
{
    // Loops so that mixed endings of blanks and no-break spaces go too. The no-break space is
    // removed as a pair of bytes, since half of it would be broken UTF-8.
    for (;;) {
        if (!text.empty() && is_year_space(text.back())) {
            text.remove_suffix(1);
        } else if (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0") {
            text.remove_suffix(2);
        } else {
            break;
        }
    }
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

// The first field picks the shape: day first gives "the … of month", month first gives the month
// and then an optional day, and text or year can also lead. Each shape but the lone year may end
// with a year, and the fields must come in that order.
std::optional<std::string> en_verbalize_date(const FieldList& fields)
{
    FieldCursor c{&fields};
    std::string text;
    if (next_key_is(c, "day")) {
        const auto day = non_empty(c, "day");
        // The month is read only after a usable day, so the one test of month below covers both.
        const auto month = day ? non_empty(c, "month") : std::nullopt;
        if (!month)
            return std::nullopt;
        text = "the " + en_ordinal_word(*day) + " of " + std::string(*month);
        if (!append_year(c, text))
            return std::nullopt;
    } else if (next_key_is(c, "month")) {
        const auto month = non_empty(c, "month");
        if (!month)
            return std::nullopt;
        text = *month;
        if (next_key_is(c, "day")) {
            const auto day = non_empty(c, "day");
            if (!day)
                return std::nullopt;
            text += " " + en_ordinal_word(*day);
        }
        if (!append_year(c, text))
            return std::nullopt;
    } else if (next_key_is(c, "text")) {
        const auto words = non_empty(c, "text");
        if (!words)
            return std::nullopt;
        text = "the " + std::string(*words) + " of ";
        if (!append_year(c, text))
            return std::nullopt;
    } else if (next_key_is(c, "year")) {
        const auto year = non_empty(c, "year");
        const auto trimmed = year ? en_trim_end(*year) : std::nullopt;
        if (!trimmed)
            return std::nullopt;
        text = *trimmed;
    } else {
        return std::nullopt;
    }
    if (!en_date_finish(c))
        return std::nullopt;
    return text;
}

std::optional<std::string> en_verbalize_time(const FieldList& fields)
{
    FieldCursor c{&fields};
    const auto hours = non_empty(c, "hours");
    if (!hours)
        return std::nullopt;
    std::string text(*hours);
    // Only hours with no other field end here: "five" gives "five o'clock" and "seventeen" gives
    // "seventeen hundred".
    if (at_end(c))
        return en_whole_hour(std::move(text));
    bool fits = false;
    // A suffix straight after the hours replaces "o'clock": "five" with the suffix "p m" is "five
    // p m".
    if (next_key_is(c, "suffix")) {
        const auto suffix = non_empty(c, "suffix");
        if (!suffix)
            return std::nullopt;
        text += " " + std::string(*suffix);
        fits = en_time_suffix_zone(c, text, false);
    } else if (next_key_is(c, "minutes")) {
        const auto minutes = non_empty(c, "minutes");
        if (!minutes)
            return std::nullopt;
        if (next_key_is(c, "seconds")) {
            const auto seconds = non_empty(c, "seconds");
            if (!seconds)
                return std::nullopt;
            text += " hours " + std::string(*minutes) + " minutes and " + std::string(*seconds) + " seconds";
            // Only the hour "one" starts this way, so "twenty one hours" keeps its plural. With
            // minutes "o one" and seconds "five", "one hours o one minutes and five seconds" ends
            // as "one hour one minute and five seconds".
            if (text.starts_with("one hours"))
                text.replace(0, 9, "one hour");
            text = en_time_fix_o(std::move(text));
        } else {
            // Without seconds the "o" is kept, so "five" and "o five" give "five o five".
            text += " " + std::string(*minutes);
        }
        fits = en_time_suffix_zone(c, text, true);
    } else {
        // What follows the hours is neither suffix nor minutes. A zone is added after the whole
        // hour; anything else leaves the cursor short of the end and the time fails.
        text = en_whole_hour(std::move(text));
        fits = en_time_suffix_zone(c, text, false);
    }
    if (!fits)
        return std::nullopt;
    return text;
}

std::optional<std::string> en_verbalize_telephone(const FieldList& fields)
{
    FieldCursor c{&fields};
    std::string text;
    if (next_key_is(c, "country_code")) {
        const auto code = non_empty(c, "country_code");
        // A country code with nothing after it is not a telephone number.
        if (!code || at_end(c))
            return std::nullopt;
        text = std::string(*code) + " ";
    }
    const auto number = non_empty(c, "number_part");
    if (!number)
        return std::nullopt;
    std::string_view part = *number;
    // Drops one trailing space so that an extension is not set off by two.
    if (part.size() > 1 && part.back() == ' ')
        part.remove_suffix(1);
    text += part;
    if (next_key_is(c, "extension")) {
        const auto extension = non_empty(c, "extension");
        if (!extension)
            return std::nullopt;
        text += " " + std::string(*extension);
    }
    if (!at_end(c))
        return std::nullopt;
    return text;
}

} // namespace tavro::normaliser::en
