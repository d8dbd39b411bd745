/*
 * Recognises Greek dates in a span and gives their spoken words, or nothing when no date shape
 * fits. el_recognize_date tries numeric dates, then a day, month name and year, then year ranges,
 * decades and eras. From the month name on, some shapes settle the answer once recognised, even if
 * their number cannot be read. Text is built inside accepted or after a test of el_words_mode,
 * apart from the checks that decide a match. ISO dates have their own method because their parts
 * are returned separately.
 */
#include "lang/el/date.h"

#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::el {
namespace {

// The spaced forms are needed beside the bare ones: cutting "1990 - 1995" at "-" alone leaves
// "1990 ", five bytes long, which year_words refuses.
constexpr std::array<std::string_view, 5> year_range_separators{" - ", " – ", "-", "–", "—"};
constexpr std::string_view decade_prefix = "δεκαετία του ";

// 1 to 12 in one or two digits; 0 when it is no month.
unsigned month_of(std::string_view text)
{
    // At most two digits reach stoul, so it can neither throw nor overflow. "00" and "13" both
    // give 0, which callers must rule out before they index the month table with month - 1.
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return 0;
    const unsigned month = static_cast<unsigned>(std::stoul(std::string(text)));
    return month >= 1 && month <= 12 ? month : 0;
}

// The length is in bytes. It keeps shorter numbers out of numeric dates and year ranges, while the
// era branch calls el_number_words directly and so is not held to four digits.
Words year_words(std::string_view text) { return text.size() == 4 ? el_number_words(text) : std::nullopt; }

// Day, separator, month, separator, year with exactly two of "-", "." and
// "/"; none when the span is not of that shape.
Words numeric_date(std::string_view span)
{
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < span.size(); ++i)
        if (span[i] == '-' || span[i] == '.' || span[i] == '/')
            marks.push_back(i);
    if (marks.size() != 2)
        return std::nullopt;
    // "5/3/2020" has its marks at 1 and 3: the day is "5", the month is the one byte from 2, and
    // the year is all that follows 3. The two separators may differ.
    const Words day = el_day_words(span.substr(0, marks[0]));
    const unsigned month = month_of(span.substr(marks[0] + 1, marks[1] - marks[0] - 1));
    const Words year = year_words(span.substr(marks[1] + 1));
    if (!day || month == 0 || !year)
        return std::nullopt;
    return accepted([&] { return joined(*day, el_month_genitive_table()[month - 1], *year); });
}

bool is_month_name(std::string_view word)
{
    for (const std::string& month : el_month_genitive_table())
        if (word == month)
            return true;
    return false;
}

} // namespace

Words el_recognize_date(std::string_view span)
{
    if (Words words = numeric_date(span))
        return words;
    // The month must be spelt exactly as in the genitive table. Once it is, an unreadable day or
    // year ends the search and no later shape is tried.
    if (const std::vector<std::string_view> words = split_all(span, ' '); words.size() == 3 && is_month_name(words[1])) {
        const Words day = el_day_words(words[0]);
        const Words year = year_words(words[2]);
        if (!day || !year)
            return std::nullopt;
        return accepted([&] { return joined(*day, words[1], *year); });
    }
    for (const std::string_view separator : year_range_separators)
        if (Words words = el_pair_words(span, separator, year_words, " έως "))
            return words;
    if (span.ends_with("'s") || span.ends_with("s") || span.ends_with("S")) {
        // "1990's" ends in a plain "s" too, so the longer suffix is tested again to cut two bytes
        // instead of one. "1990's" and "1990s" both leave "1990".
        const Words year = year_words(span.substr(0, span.size() - (span.ends_with("'s") ? 2 : 1)));
        if (!year)
            return std::nullopt;
        return accepted([&] { return std::string(decade_prefix) + *year; });
    }
    if (span.starts_with(decade_prefix)) {
        std::string_view number = span.substr(decade_prefix.size());
        // The apostrophe goes before the length test, so that "'90" counts as two digits.
        if (number.starts_with("'"))
            number.remove_prefix(1);
        if (number.size() != 2 && number.size() != 4)
            return std::nullopt;
        const Words words = el_number_words(number);
        if (!words)
            return std::nullopt;
        return accepted([&] { return std::string(decade_prefix) + *words; });
    }
    for (const ElEra& era : el_era_table()) {
        if (!span.ends_with(era.suffix))
            continue;
        // The first suffix that fits decides, so the order of the era table matters wherever one
        // suffix is the tail of another.
        const Words words = el_number_words(drop_one_trailing_space(span.substr(0, span.size() - era.suffix.size())));
        if (!words)
            return std::nullopt;
        return accepted([&] { return *words + " " + era.spoken; });
    }
    return std::nullopt;
}

std::optional<IsoDateWords> el_recognize_iso_date(std::string_view span)
{
    const std::vector<std::string_view> parts = split_all(span, '-');
    // These lengths keep the ISO form apart from numeric_date, which wants four bytes in its last
    // field: "2024-03-05" fits here and fails there.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return std::nullopt;
    const Words year = el_number_words(parts[0]);
    const unsigned month = month_of(parts[1]);
    const Words day = el_day_words(parts[2]);
    if (!year || month == 0 || !day)
        return std::nullopt;
    // While proposing, a match is a present result with empty parts; nullopt is what means no
    // match.
    if (!el_words_mode())
        return IsoDateWords{};
    return IsoDateWords{*year, el_month_genitive_table()[month - 1], *day};
}

} // namespace tavro::normaliser::el
