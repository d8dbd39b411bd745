// Dates with the words already spoken: decades ("1980s", "80-talet"),
// years with an era ("500 f.Kr."), a month and a year ("maj 2024"), a day
// and a month ("1:a maj", "15 maj 2024", "första maj"), and numeric dates
// year first ("2024-05-06") or day first ("6.5.2024").

#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"
#include "text/ascii_chars.h"

#include <array>
#include <stdexcept>

namespace tavro::normaliser::sv {
namespace {

// Indexed by the tens digit of a decade. Entry 0 is "hundra", so that "1900s" comes out as
// "nittonhundratalet".
constexpr std::array<std::string_view, 10> decade_words{
    "hundra", "tio", "tjugo", "trettio", "fyrtio", "femtio", "sextio", "sjuttio", "åttio", "nittio",
};

// The digits at i, counted up to `most` (no reading needs more).
std::size_t digits_at(SvText text, std::size_t i, std::size_t most = 5)
{
    std::size_t n = 0;
    // The loop makes no bounds check of its own and relies on sv_char_at for positions past the
    // end. The default limit of 5 is enough to tell four digits from more than four.
    while (n < most && is_ascii_digit(sv_char_at(text, i + n)))
        ++n;
    return n;
}

std::string digits_of(SvText text, std::size_t pos, std::size_t n)
{
    return sv_ascii_digits(text.subspan(pos, n));
}

std::string cardinal(std::string_view digits)
{
    std::string words;
    sv_spell_digits(words, digits, false, false);
    return words;
}

// The spoken form and length of the longest key of the table at pos; only
// a strictly longer later match replaces an earlier one.
struct Match {
    std::string_view spoken;
    std::size_t length = 0;
};

// `best` is carried over from one table to the next, so on equal length the table searched first
// wins. `length` lets the caller count characters beyond the key itself.
template <class Length>
void longer_keys(const WordTable& table, SvText text, std::size_t pos, std::optional<Match>& best, Length&& length)
{
    if (pos >= text.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(table, text, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t n = length(match->consumed);
        if (!best || n > best->length)
            best = Match{match->entry->spoken, n};
    }
}

std::optional<Match> match_era(SvText text, std::size_t pos)
{
    std::optional<Match> best;
    longer_keys(sv_era_names(), text, pos, best, [](std::size_t n) { return n; });
    if (pos >= text.size())
        return best;
    PrefixWalk walk = word_table_prefix_walk(sv_era_variants(), text, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        // A variant leads to a second key, which is looked up for its spoken form. A variant
        // without such a row is passed over and leaves the best match as it was.
        WordLookup spoken = word_table_get(sv_era_spoken(), match->entry->spoken);
        const WordTableEntry* row = spoken.next();
        if (row != nullptr && (!best || match->consumed > best->length))
            best = Match{row->spoken, match->consumed};
    }
    return best;
}

std::optional<Match> match_month(SvText text, std::size_t pos)
{
    std::optional<Match> best;
    longer_keys(sv_month_names(), text, pos, best, [](std::size_t n) { return n; });
    // The full stop after an abbreviation is counted as part of it, so it does not stand in the
    // way of the year that follows. If "jan" is a key, "jan." has length 4.
    longer_keys(sv_month_abbreviations(), text, pos, best,
                [&](std::size_t n) { return sv_char_at(text, pos + n) == U'.' ? n + 1 : n; });
    return best;
}

// A day: digits with an ordinal letter ("1:a"), a day number of one or two
// digits ("15", "15."), or none; the words and the length read.
std::optional<std::pair<std::string, std::size_t>> match_day(SvText text, std::size_t pos)
{
    // Counting one past the limit makes an overlong run visible as i > sv_most_digits, which rules
    // out the ordinal form below.
    const std::size_t i = digits_at(text, pos, sv_most_digits + 1);
    const std::string digits = digits_of(text, pos, i);
    if (i <= sv_most_digits && sv_char_at(text, pos + i) == U':' && pos + i + 1 < text.size() &&
        sv_ordinal_suffix_ok(digits, text[pos + i + 1])) {
        // Once the suffix has matched, a failed group check ends the attempt; the digits are not
        // tried again as a plain day. For "1:a" the length is 3: one digit, the colon and the
        // letter. This form has no upper limit of 31.
        if (!sv_ordinal_groups_ok(digits))
            return std::nullopt;
        return std::pair{*sv_ordinal_words(digits), i + 2};
    }
    if (i == 0)
        return std::nullopt;
    // At most two digits are taken, even from a longer run. "05" has value 5 and is spoken from
    // "5", without its zero, but still has length 2.
    const std::size_t used = i >= 2 ? 2 : 1;
    const unsigned value = static_cast<unsigned>(std::stoul(digits.substr(0, used)));
    if (value < 1 || value > 31)
        return std::nullopt;
    const auto words = sv_ordinal_words(std::to_string(value));
    if (!words)
        throw std::logic_error("validated day");
    // A full stop after the number belongs to the day, so "15." has length 3.
    return std::pair{*words, used + (sv_char_at(text, pos + used) == U'.' ? 1 : 0)};
}

// The row found is used without a null check, so the value must be a key of the table. Callers
// limit it to 1 to 12 first.
std::string month_of_number(unsigned value)
{
    // The lookup keeps a view of its key, which must outlive it.
    const std::string key = std::to_string(value);
    WordLookup lookup = word_table_get(sv_month_numbers(), key);
    return lookup.next()->spoken;
}

// Collects the date readings that start at one position. The methods that read a form each add
// what they find to readings_, so several readings, even with the same end, can come from one
// start.
class DateScan {
public:
    explicit DateScan(SvText text) : text_(text) {}

    std::vector<SvDateReading> run(std::size_t start)
    {
        start_ = start;
        // "80-talet" is tried only when the "1980s" form has not matched. The other forms are
        // tried regardless of what was found before them, and this order is the order of the
        // result.
        if (!decade_english())
            decade_tal();
        year_era();
        month_year();
        day_month();
        year_first();
        day_first();
        day_month_after_den();
        // The readings are moved out, so a scan object serves for one run.
        return std::move(readings_);
    }

private:
    void add(std::size_t end, std::string text) { readings_.push_back({end, std::move(text)}); }

    bool decade_english()
    {
        const std::size_t p = start_;
        // The shortest form, "1980s", has five characters. This check covers the direct reads up
        // to p + 4; the character after an apostrophe goes through sv_char_at.
        if (p + 5 > text_.size())
            return false;
        const std::u32string_view head(text_.data() + p, 2);
        if ((head != U"18" && head != U"19" && head != U"20") || !is_ascii_digit(text_[p + 2]) || text_[p + 3] != U'0')
            return false;
        std::size_t end = 0;
        if (text_[p + 4] == U's')
            end = p + 5;
        else if (text_[p + 4] == U'\'' && sv_char_at(text_, p + 5) == U's')
            end = p + 6;
        else
            return false;
        // "1980s" is put together from the words of "19", the decade word at index 8 and "talet":
        // "nittonåttiotalet".
        add(end, "date { year: \"" + cardinal(digits_of(text_, p, 2)) +
                     std::string(decade_words[static_cast<std::size_t>(text_[p + 2] - U'0')]) + "talet\" }");
        return true;
    }

    void decade_tal()
    {
        const std::size_t p = start_;
        const std::size_t n = digits_at(text_, p);
        if (n < 2 || n > 4 || text_[p + n - 1] != U'0' || sv_char_at(text_, p + n) != U'-')
            return;
        const std::string digits = digits_of(text_, p, n);
        // sv_year_words refuses a leading zero, so such digits are dropped here, except "00",
        // which is spoken as "hundra" further down.
        if (digits.front() == '0' && digits != "00")
            return;
        const std::size_t s = p + n + 1;
        std::size_t end = 0;
        // The longer endings are tested before "tal", which is the beginning of both; testing it
        // first would cut them short.
        if (sv_text_at(text_, s, U"talet")) {
            // The genitive too: "1990-talets".
            end = sv_char_at(text_, s + 5) == U's' ? s + 6 : s + 5;
        } else if (sv_text_at(text_, s, U"tals")) {
            // Letters after "tals" are taken along to the end of the word, so a compound such as
            // "1800-talshus" is read whole.
            end = s + 4;
            while (end < text_.size() && sv_is_swedish_letter(text_[end]))
                ++end;
        } else if (sv_text_at(text_, s, U"tal")) {
            end = s + 3;
        } else {
            return;
        }
        const auto year = digits == "00" ? std::optional<std::string>("hundra") : sv_year_words(digits);
        if (!year)
            return;
        // The ending is copied from the text starting after the hyphen, so the hyphen is dropped:
        // "80-talet" becomes "åttiotalet".
        add(end, "date { year: \"" + *year + to_utf8(text_.subspan(s, end - s)) + "\" }");
    }

    void year_era()
    {
        const std::size_t p = start_;
        const std::size_t n = digits_at(text_, p);
        // One to four digits without a leading zero are what sv_year_words accepts, which is why
        // its result can be dereferenced below without a check.
        if (n < 1 || n > 4 || text_[p] == U'0')
            return;
        const std::size_t e = sv_skip_blanks(text_, p + n);
        if (const auto era = match_era(text_, e))
            add(e + era->length, "date { year: \"" + *sv_year_words(digits_of(text_, p, n)) + "\" era: \"" +
                                     std::string(era->spoken) + "\" preserve_order: true }");
    }

    // Years of one to four digits at pos, each with and without an era.
    template <class Write>
    void years(std::size_t pos, Write&& write)
    {
        // Each length is written separately: "2024" gives years from "2", "20", "202" and "2024".
        // Digits with a leading zero give no year at any length.
        for (std::size_t length = 1; length <= 4 && is_ascii_digit(sv_char_at(text_, pos + length - 1)); ++length) {
            const auto year = sv_year_words(digits_of(text_, pos, length));
            if (!year)
                continue;
            write(*year, std::string_view(), pos + length);
            const std::size_t e = sv_skip_blanks(text_, pos + length);
            if (const auto era = match_era(text_, e))
                write(*year, era->spoken, e + era->length);
        }
    }

    void month_year()
    {
        const auto month = match_month(text_, start_);
        if (!month)
            return;
        std::size_t q = start_ + month->length;
        // One comma between the month and the year is skipped, as are blanks after it.
        if (sv_char_at(text_, q) == U',')
            ++q;
        // The month alone gives no reading here; `years` must find at least one digit that makes a
        // year.
        years(sv_skip_blanks(text_, q), [&](const std::string& year, std::string_view era, std::size_t end) {
            add(end, "date { month: \"" + std::string(month->spoken) + "\" year: \"" + year + "\"" +
                         (era.empty() ? "" : " era: \"" + std::string(era) + "\"") + " preserve_order: true }");
        });
    }

    void day_month()
    {
        auto day = match_day(text_, start_);
        // Day words such as "första" are looked up only when no numeric day was found.
        if (!day) {
            std::optional<Match> word;
            longer_keys(sv_day_ordinals(), text_, start_, word, [](std::size_t n) { return n; });
            if (!word)
                return;
            day = std::pair{std::string(word->spoken), word->length};
        }
        const std::size_t m = sv_skip_blanks(text_, start_ + day->second);
        const auto month = match_month(text_, m);
        if (!month)
            return;
        const std::string day_month = "day: \"" + day->first + "\" month: \"" + std::string(month->spoken) + "\"";
        std::size_t q = m + month->length;
        add(q, "date { " + day_month + " }");
        // With a comma, the same date is offered twice, ending before the comma and after it. q
        // then stands past the comma, so a year is looked for from there.
        if (sv_char_at(text_, q) == U',') {
            ++q;
            add(q, "date { " + day_month + " }");
        }
        years(sv_skip_blanks(text_, q), [&](const std::string& year, std::string_view era, std::size_t end) {
            add(end, "date { " + day_month + " year: \"" + year + "\"" +
                         (era.empty() ? "" : " era: \"" + std::string(era) + "\"") + " preserve_order: true }");
        });
    }

    void year_first()
    {
        const std::size_t p = start_;
        // Six characters is the shortest form, as in "2024-5". A run of five or more digits passes
        // this test but fails the next one, where a separator must stand at p + 4.
        if (p + 6 > text_.size() || digits_at(text_, p) < 4 || text_[p] == U'0')
            return;
        const char32_t s = text_[p + 4];
        if (s != U'-' && s != U'.' && s != U'/')
            return;
        const std::string year = *sv_year_words(digits_of(text_, p, 4));
        // Both month lengths are tried, so "2024-12" offers month 1 as well as month 12. For "05"
        // the single digit is 0 and is skipped, and two digits give 5.
        for (std::size_t month_digits = 1; month_digits <= 2; ++month_digits) {
            if (!is_ascii_digit(sv_char_at(text_, p + 4 + month_digits)))
                break;
            const unsigned value = static_cast<unsigned>(std::stoul(digits_of(text_, p + 5, month_digits)));
            if (value < 1 || value > 12)
                continue;
            const std::string year_month = "year: \"" + year + "\" month: \"" + month_of_number(value) + "\"";
            const std::size_t e = p + 5 + month_digits;
            add(e, "date { " + year_month + " }");
            // A day is read only after the same separator as before the month, so "2024-05.06"
            // stops at the month.
            if (sv_char_at(text_, e) != s)
                continue;
            for (std::size_t day_digits = 1; day_digits <= 2; ++day_digits) {
                if (digits_at(text_, e + 1) < day_digits)
                    break;
                const unsigned day = static_cast<unsigned>(std::stoul(digits_of(text_, e + 1, day_digits)));
                // In "2024-05-06" the one-digit day is 0 and is skipped; the two-digit day is 6
                // and the reading ends ten characters after the start.
                if (day < 1 || day > (day_digits == 1 ? 9u : 31u))
                    continue;
                const std::string reading = "date { " + year_month + " day: \"" + *sv_ordinal_words(std::to_string(day)) + "\" }";
                const std::size_t end = e + 1 + day_digits;
                add(end, reading);
                // For dates with hyphens, a full stop right after the day gives a second reading
                // that includes it. The reading without it remains.
                if (s == U'-' && sv_char_at(text_, end) == U'.')
                    add(end + 1, reading);
            }
        }
    }

    void day_first()
    {
        const std::size_t p = start_;
        // Both separators must be the same character, so each one is tried in turn. In "6.5.2024"
        // the day is at p, the month at p + 2 and the year at p + 4, and the reading ends at p +
        // 8.
        for (char32_t s : {U'.', U'/', U'-'}) {
            for (std::size_t day_digits = 1; day_digits <= 2; ++day_digits) {
                if (digits_at(text_, p) < day_digits || sv_char_at(text_, p + day_digits) != s)
                    continue;
                const unsigned day = static_cast<unsigned>(std::stoul(digits_of(text_, p, day_digits)));
                if (day < 1 || day > 31)
                    continue;
                const std::size_t m = p + day_digits + 1;
                for (std::size_t month_digits = 1; month_digits <= 2; ++month_digits) {
                    if (digits_at(text_, m) < month_digits || sv_char_at(text_, m + month_digits) != s)
                        continue;
                    const unsigned month = static_cast<unsigned>(std::stoul(digits_of(text_, m, month_digits)));
                    const std::size_t y = m + month_digits + 1;
                    // At least four digits are required, and exactly four are read. Shorter years
                    // are not taken in this form.
                    if (month < 1 || month > 12 || digits_at(text_, y) < 4)
                        continue;
                    // A year with a leading zero has no words, so the date is skipped.
                    const auto year = sv_year_words(digits_of(text_, y, 4));
                    if (!year)
                        continue;
                    const std::string fields = "day: \"" + *sv_ordinal_words(std::to_string(day)) + "\" month: \"" +
                                               month_of_number(month) + "\" year: \"" + *year + "\"";
                    add(y + 4, "date { " + fields + " }");
                    // The era is an addition: the date without it has already been offered, and
                    // this reading reaches further.
                    const std::size_t e = sv_skip_blanks(text_, y + 4);
                    if (const auto era = match_era(text_, e))
                        add(e + era->length, "date { " + fields + " era: \"" + std::string(era->spoken) + "\" }");
                }
            }
        }
    }

    // "den 24/12", "den 24.12.": a day and month without a year after "den"
    // are a date, not a fraction or a decimal.
    void day_month_after_den()
    {
        const std::size_t p = start_;
        const auto before_is = [&](std::u32string_view word) {
            // The size check comes first so that the index of the word's start cannot wrap below
            // zero. The word must itself begin the text or follow a space: for "den 24/12" p is 4,
            // which equals word.size() + 1, so it begins the text.
            return p >= word.size() + 1 && text_[p - 1] == U' ' &&
                   std::u32string_view(text_.data() + p - 1 - word.size(), word.size()) == word &&
                   (p == word.size() + 1 || text_[p - word.size() - 2] == U' ');
        };
        if (!before_is(U"den") && !before_is(U"Den"))
            return;
        for (char32_t s : {U'/', U'.'}) {
            for (std::size_t day_digits = 1; day_digits <= 2; ++day_digits) {
                // The digit count must match exactly here, so a run of three or more digits is not
                // cut down to a day.
                if (digits_at(text_, p) != day_digits || sv_char_at(text_, p + day_digits) != s)
                    continue;
                const unsigned day = static_cast<unsigned>(std::stoul(digits_of(text_, p, day_digits)));
                const std::size_t m = p + day_digits + 1;
                const std::size_t month_digits = digits_at(text_, m);
                if (day < 1 || day > 31 || month_digits < 1 || month_digits > 2)
                    continue;
                const unsigned month = static_cast<unsigned>(std::stoul(digits_of(text_, m, month_digits)));
                std::size_t end = m + month_digits;
                // "24/12" ends with its month; "24.12." with the full stop after it.
                if (month < 1 || month > 12 || (s == U'.' && sv_char_at(text_, end) != U'.') ||
                    (s == U'/' && sv_char_at(text_, end) == U'/'))
                    continue;
                // The full stop after the month was required above and is now counted into the
                // reading: "24.12." ends after its sixth character.
                if (s == U'.')
                    ++end;
                add(end, "date { day: \"" + *sv_ordinal_words(std::to_string(day)) + "\" month: \"" +
                             month_of_number(month) + "\" }");
            }
        }
    }

    SvText text_;
    std::size_t start_ = 0;
    std::vector<SvDateReading> readings_;
};

} // namespace

// Accepts one to four ASCII digits without a leading zero and returns nothing otherwise. Callers
// in this file that dereference the result directly depend on exactly these conditions.
std::optional<std::string> sv_year_words(std::string_view digits)
{
    if (digits.empty() || digits.size() > 4 || digits.front() == '0')
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    if (digits.size() <= 2)
        return cardinal(digits);
    // From three digits on, the last two are spoken apart from the rest: "1985" is "nitton" and
    // "åttiofem", with no "hundra" between them.
    const std::string head = cardinal(digits.substr(0, digits.size() - 2));
    const std::string_view tail = digits.substr(digits.size() - 2);
    if (tail == "00")
        return head + "hundra";
    // "1905" needs "hundra" before its last digit, giving "nittonhundrafem"; the zero itself is
    // not spoken. "1900" has already returned as "nittonhundra".
    if (tail.front() == '0')
        return head + "hundra" + cardinal(tail.substr(1));
    return head + cardinal(tail);
}

std::vector<SvDateReading> sv_tag_date(SvText text, std::size_t pos)
{
    // A new scan is made for each call, so no readings carry over from one position to another.
    return DateScan(text).run(pos);
}

} // namespace tavro::normaliser::sv
