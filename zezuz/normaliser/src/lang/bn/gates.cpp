/*
 * Quick tests that tell whether a character or a stretch of text can belong to a date, measure,
 * telephone number or Roman numeral, without building a reading. Most look at one character; the
 * unit search looks around a position, and the date test weighs a whole text using the same word
 * tables and month prefixes as the date readers.
 */
#include "lang/bn/gates.h"

#include "lang/bn/date.h"
#include "lang/bn/measure.h"
#include "lang/bn/tables.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "text/ascii_chars.h"
#include "text/whitespace.h"

namespace tavro::normaliser::bn {
namespace {

// The end of the longest unit key at at, in characters; none where no key
// starts there.
std::optional<std::size_t> unit_end(std::span<const char32_t> chars, std::size_t at)
{
    // The key lookup works on UTF-8 bytes while callers count characters, so the window is encoded
    // first and the result counted back: a match on "km²" is 4 bytes but moves the end by 3.
    std::string window;
    for (std::size_t i = at; i < chars.size() && i < at + longest_unit_chars; ++i)
        append_utf8(window, chars[i]);
    const auto bytes = bn_unit_key_end(window, 0);
    if (!bytes)
        return std::nullopt;
    return at + code_point_count(window.substr(0, *bytes));
}

} // namespace

bool is_date_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" ',-./s–";
    return bn_is_digit(c) || bn_is_bengali_char(c) || marks.find(c) != std::u32string_view::npos;
}

bool is_date_separator(char32_t c)
{
    // These are the marks of is_date_char without the comma. The "s" counts because a decade such
    // as 1990s has no other mark.
    static constexpr std::u32string_view separators = U" '-./s–";
    return separators.find(c) != std::u32string_view::npos;
}

bool is_measure_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" *,-.Xx~±–—−";
    return bn_is_digit(c) || is_ascii_letter(c) || bn_is_bengali_char(c) ||
           marks.find(c) != std::u32string_view::npos;
}

bool is_unit_char(char32_t c)
{
    // The micro sign and the Greek mu look alike but are different code points, so both are
    // listed.
    static constexpr std::u32string_view units = U"%/¢°²³µΩμ‰₹℃℉Ω";
    return units.find(c) != std::u32string_view::npos;
}

bool is_telephone_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" ()+-.";
    return bn_is_digit(c) || marks.find(c) != std::u32string_view::npos;
}

bool is_roman_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" -CDILMVX";
    return bn_is_bengali_char(c) || marks.find(c) != std::u32string_view::npos;
}

std::optional<std::size_t> unit_around(std::span<const char32_t> chars, std::size_t pos, std::size_t at)
{
    std::size_t from = at;
    // The walk back stays at or after pos and crosses letters only, so a digit stops it. In "5km"
    // with at on "m", from ends on "k".
    while (from > pos && at - from < longest_unit_chars && (is_ascii_letter(chars[from - 1]) || bn_is_bengali_letter(chars[from - 1])))
        --from;
    std::optional<std::size_t> longest;
    for (std::size_t start = from; start <= at; ++start)
        if (const auto end = unit_end(chars, start); end && *end > at)
            longest = std::max(longest.value_or(0), *end);
    return longest;
}

bool may_be_date(std::string_view text, char32_t first, bool separator_seen)
{
    const char32_t last = last_code_point(text);
    const std::string_view trimmed = text.substr(0, text.size() - trailing_whitespace(text).size());
    // A space may close the text only right after a digit, as in "1990 ".
    const bool date_end = bn_is_digit(last) || bn_is_date_end_char(last) ||
                          (last == U' ' && !trimmed.empty() && bn_is_digit(last_code_point(trimmed)));
    if (!date_end)
        return false;
    const auto contains_era = [&] {
        return std::any_of(bn_era_words().begin(), bn_era_words().end(),
                           [&](const BnPair& era) { return text.find(era.written) != std::string_view::npos; });
    };
    if (bn_is_digit(first)) {
        if (!separator_seen)
            return false;
        const std::u32string chars = code_point_string(text);
        // After a leading digit, Bengali letters are accepted in three shapes: an era at the end,
        // a decade ending, or a known day, a space and a month.
        if (std::any_of(chars.begin(), chars.end(), bn_is_bengali_letter)) {
            if (bn_ends_with_era(text) || text.ends_with("এর দশক"))
                return true;
            const std::size_t space = text.find(' ');
            if (space == std::string_view::npos)
                return false;
            const std::string day(text.substr(0, space));
            return (bn_day_words().contains(day) || bn_day_ordinal_words().contains(day)) &&
                   bn_month_prefix(text.substr(space + 1)).has_value();
        }
    }
    // The en dash is searched for as a whole string because find_first_of compares single bytes
    // and could match one byte of another character. The scan over all era forms comes last, only
    // when the cheaper tests fail.
    return text.find_first_of("/-. ") != std::string_view::npos || text.find("–") != std::string_view::npos ||
           text.ends_with('s') || contains_era();
}

} // namespace tavro::normaliser::bn
