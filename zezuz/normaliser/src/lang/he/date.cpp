// Dates: day, month and year with slashes or dots, a day and a month word
// (and a year), English month-first dates, year ranges, years with an era,
// decades and ISO dates. The readings are finished token text: the spoken
// ones as name tokens, the ISO ones as date tokens.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::he {
namespace {

// Each "first" weight is 50,000 above its partner; it goes to the reading that says "ראשון" for
// day one instead of the cardinal.
constexpr std::int64_t numeric_weight = 2'700'000;
constexpr std::int64_t numeric_first_weight = 2'750'000;
constexpr std::int64_t day_month_weight = 1'600'000;
constexpr std::int64_t words_weight = 2'730'000;
constexpr std::int64_t words_first_weight = 2'780'000;
constexpr std::int64_t words_year_weight = 2'680'000;
constexpr std::int64_t words_year_first_weight = 2'730'000;
constexpr std::int64_t date_range_weight = 1'820'000;
constexpr std::int64_t era_weight = 1'770'000;
constexpr std::int64_t decade_weight = 1'760'000;
constexpr std::int64_t iso_weight = 880'000;
constexpr std::int64_t iso_first_weight = 930'000;

constexpr std::string_view first_day = "ראשון";
constexpr std::string_view decade_head = "שנות ה-";

// True for empty text, so callers that need a digit check the length themselves. Bytes of a Hebrew
// letter are tested one by one.
bool all_of(std::string_view text, bool (*test)(char32_t))
{
    for (const char c : text)
        if (!test(c))
            return false;
    return true;
}

// The value of one or two ASCII digits, or none.
std::optional<unsigned> small_number(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_of(text, is_ascii_digit))
        return std::nullopt;
    return text.size() == 1 ? unsigned(text[0] - '0') : unsigned((text[0] - '0') * 10 + (text[1] - '0'));
}

// A numeric date writes its year with two or four digits; "1.2.3" is a
// version, not the first of February of the year three.
bool is_numeric_year(std::string_view year)
{
    // The length test also refuses an empty year, which all_of alone would let through.
    return (year.size() == 2 || year.size() == 4) && all_of(year, is_ascii_digit);
}

bool is_first_day(std::string_view day) { return day == "1" || day == "01"; }

void push(HeReadings& out, const std::string& words, std::int64_t weight)
{
    // A reading is dropped without notice when name_field returns nothing.
    if (auto token = name_field(words))
        out.push_back({std::move(*token), weight});
}

// The parts of the text between dashes of any kind.
std::vector<std::string_view> split_at_dashes(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t dash = he_dash_length(text, i)) {
            parts.push_back(text.substr(from, i - from));
            i += dash;
            from = i;
        } else {
            ++i;
        }
    }
    parts.push_back(text.substr(from));
    return parts;
}

void numeric_dates(std::string_view t, HeReadings& out)
{
    for (const char separator : {'/', '.'}) {
        const auto parts = split_all(t, separator);
        // The day comes first: "13/05/2024" is the thirteenth of May, while "05/13/2024" has no
        // month 13 and gives nothing. A two-digit year such as "05" is read digit by digit.
        if (parts.size() == 3 && is_numeric_year(parts[2])) {
            const auto day = he_day_words(parts[0]);
            const auto month = he_month_name(parts[1]);
            const auto year = he_cardinal_words(parts[2], false);
            if (day && month && year) {
                push(out, *day + " " + *month + " " + *year, numeric_weight);
                if (is_first_day(parts[0]))
                    push(out, std::string(first_day) + " " + *month + " " + *year, numeric_first_weight);
            }
        } else if (parts.size() == 2 && separator == '/') {
            // Only a day that cannot be a month is read before a month alone.
            const auto value = small_number(parts[0]);
            const auto day = he_day_words(parts[0]);
            const auto month = he_month_name(parts[1]);
            if (value && *value >= 13 && day && month)
                push(out, *day + " " + *month, day_month_weight);
        }
    }
}

void word_dates(std::string_view t, HeReadings& out)
{
    // A space at either end refuses the text, but doubled spaces inside are tolerated, since the
    // empty pieces they leave are skipped below.
    if (t.starts_with(" ") || t.ends_with(" "))
        return;
    std::vector<std::string_view> words;
    for (const std::string_view word : split_all(t, ' '))
        if (!word.empty())
            words.push_back(word);
    if (words.size() != 2 && words.size() != 3)
        return;
    // he_month_name also takes digits, so without this test "5 6" would be read as the fifth of
    // June.
    if (!all_of(words[1], is_ascii_digit)) {
        const auto day = he_day_words(words[0]);
        const auto month = he_month_name(words[1]);
        if (day && month && words.size() == 2) {
            push(out, *day + " " + *month, words_weight);
            if (is_first_day(words[0]))
                push(out, std::string(first_day) + " " + *month, words_first_weight);
        } else if (day && month) {
            if (const auto year = he_cardinal_words(words[2], false)) {
                push(out, *day + " " + *month + " " + *year, words_year_weight);
                if (is_first_day(words[0]))
                    push(out, std::string(first_day) + " " + *month + " " + *year, words_year_first_weight);
            }
        }
    }
    // An English month before its day ("May 5"), the year apart after a
    // comma or none.
    if (words.size() == 2 && all_of(words[0], is_ascii_letter)) {
        const auto month = he_month_name(words[0]);
        const auto day = he_day_words(words[1]);
        if (month && day) {
            push(out, *day + " " + *month, numeric_weight);
            if (is_first_day(words[1]))
                push(out, std::string(first_day) + " " + *month, numeric_first_weight);
        }
    }
    if (words.size() == 3 && all_of(words[0], is_ascii_letter)) {
        // The comma is optional: "May 5, 2024" and "May 5 2024" both give the day "5". Only a
        // comma joined to the day is dropped; one standing apart makes a fourth word and the text
        // was already refused.
        const std::string_view day_text = words[1].ends_with(",") ? words[1].substr(0, words[1].size() - 1) : words[1];
        const auto month = he_month_name(words[0]);
        const auto day = he_day_words(day_text);
        const auto year = he_cardinal_words(words[2], false);
        if (month && day && year) {
            push(out, *day + " " + *month + " " + *year, numeric_weight);
            if (is_first_day(day_text))
                push(out, std::string(first_day) + " " + *month + " " + *year, numeric_first_weight);
        }
    }
}

void year_ranges(std::string_view t, HeReadings& out)
{
    constexpr std::size_t year_bytes = 4;
    if (t.size() < year_bytes)
        return;
    const std::size_t dash = he_dash_length(t, year_bytes);
    // Nothing may follow the second year: the whole text is 9 bytes with a hyphen, 10 with a maqaf
    // and 11 with an en dash.
    if (dash == 0 || t.size() != 2 * year_bytes + dash)
        return;
    // The four bytes may hold anything, so it is he_cardinal_words that makes sure they are a
    // number.
    const auto from = he_cardinal_words(t.substr(0, year_bytes), false);
    const auto to = he_cardinal_words(t.substr(year_bytes + dash), false);
    if (from && to)
        push(out, *from + " עד " + *to, date_range_weight);
}

void eras(std::string_view t, HeReadings& out)
{
    // All rows are tried, even after a match. If a short ending also closes a longer one, the
    // letters left before it keep the rest from being a number, and that row gives nothing.
    for (const TsvRow& row : he_era_rows()) {
        if (!t.ends_with(row[0]))
            continue;
        const std::string_view year = drop_one_trailing_space(t.substr(0, t.size() - row[0].size()));
        if (const auto words = he_cardinal_words(year, false))
            push(out, *words + " " + row[1], era_weight);
    }
}

void decades(std::string_view t, HeReadings& out)
{
    std::string_view key;
    bool written_with_s = false;
    if (t.starts_with(decade_head)) {
        key = t.substr(decade_head.size());
        // After the Hebrew head the key is two or four bytes, as "90" or "1990"; any other length
        // ends the search.
        if (key.size() != 2 && key.size() != 4)
            return;
    } else if (t.ends_with("s")) {
        key = t.size() == 5 ? t.substr(0, 4) : t.substr(0, t.size() - 1);
        written_with_s = true;
    } else {
        return;
    }
    for (const TsvRow& row : he_decade_rows())
        if (row[0] == key && (written_with_s || row[2] != "s")) {
            push(out, row[1], decade_weight);
            return;
        }
}

void iso_dates(std::string_view t, HeReadings& out)
{
    const auto parts = split_at_dashes(t);
    // The widths are strict, so "2024-5-6" is refused. The dashes may be of any kind
    // he_dash_length knows, and need not match.
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return;
    const auto year = he_cardinal_words(parts[0], false);
    const auto month = he_month_name(parts[1]);
    const auto day = he_day_words(parts[2]);
    if (!year || !month || !day)
        return;
    const auto token = [&](std::string_view day_words) {
        return "date { year: \"" + *year + "\" month: \"" + *month + "\" day: \"" + std::string(day_words) + "\" }";
    };
    // This token is already a whole date with its own fields, so it goes to the list directly and
    // not through push, which would wrap it as a name.
    out.push_back({token(*day), iso_weight});
    // The width check above leaves "01" as the one way to write day one.
    if (parts[2] == "01")
        out.push_back({token(first_day), iso_first_weight});
}

} // namespace

std::optional<std::string> he_month_name(std::string_view text)
{
    // One or two characters starting with a digit are settled here: "05" gives month 5, "13" and
    // "5a" none. Longer texts go on to the table of written forms.
    if (!text.empty() && is_ascii_digit(text[0]) && text.size() <= 2) {
        const auto value = small_number(text);
        if (!value || *value < 1 || *value > 12)
            return std::nullopt;
        return he_month_names()[*value];
    }
    for (const TsvRow& row : he_month_form_rows())
        if (row[0] == text)
            return he_month_names()[static_cast<std::size_t>(std::stoul(row[1]))];
    return std::nullopt;
}

std::optional<std::string> he_day_words(std::string_view text)
{
    const auto value = small_number(text);
    if (!value || *value < 1 || *value > 31)
        return std::nullopt;
    // Two is set apart to get the short "שני", which he_cardinal_words would not choose by itself.
    if (*value == 2)
        return "שני";
    // Going back through the value drops a leading zero: "05" becomes "5". This is needed because
    // the masculine has no reading for leading zeros.
    return he_cardinal_words(std::to_string(*value), true);
}

// Looks up the list by the first code point of the text, not its first byte, as Hebrew letters
// take two. The result points into the index itself, so the caller must not free it; null means
// empty text or no entry.
const std::vector<std::string>* he_date_words_starting_with(std::string_view text)
{
    if (text.empty())
        return nullptr;
    std::size_t length = 1;
    const auto& index = he_date_word_index();
    const auto found = index.find(decode_at(text, 0, length));
    return found == index.end() ? nullptr : &found->second;
}

// The readers are independent: each checks the whole text and appends nothing if its form does not
// fit. Their order is the order of the readings in the list.
void he_date_readings(std::string_view t, HeReadings& out)
{
    numeric_dates(t, out);
    word_dates(t, out);
    year_ranges(t, out);
    eras(t, out);
    decades(t, out);
    iso_dates(t, out);
}

} // namespace tavro::normaliser::he
