/*
 * Reads a span as a date and proposes a token for each way it fits. bn_propose_date sets up a
 * DateSpan, whose readers each test the whole span on their own and emit a weight together with
 * year, month, day or era fields. The readers and the public tests on prefixes and endings share
 * one index made from the word tables. A year is checked for its shape before it is spelled out,
 * and a field left empty drops out of the token.
 */
#include "lang/bn/date.h"

#include "built_once.h"
#include "lang/bn/chars.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/spaces.h"
#include "text/split.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t date_base = 1100000;
// This comes to 1000000 and is used flat: no spelling weight of a year is added for a decade.
constexpr std::int64_t decade_weight = date_base - 100000;
constexpr std::int64_t year_range_bonus = -5000;
constexpr std::int64_t era_bonus = -50000;
// A full date therefore weighs 600000 plus the spelling weight of its year, against 1100000 plus
// that weight for a month and year alone.
constexpr std::int64_t full_date_bonus = -500000;
constexpr std::int64_t day_and_month_malus = 10000;

// Every suffix that fits is tried, so a short one may cut too little: "1990's" without "s" leaves
// "1990'", five characters that four_digit_decade turns down, while "'s" leaves "1990".
constexpr std::array<std::string_view, 5> decade_suffixes{"s", "'s", "-এর দশক", " এর দশক", "এর দশক"};
constexpr std::array<std::string_view, 2> year_range_dashes{"-", "–"};
constexpr std::array<std::string_view, 3> day_first_separators{"/", "-", "."};
constexpr std::array<std::string_view, 2> year_first_separators{"-", "/"};

// Month names and abbreviations (longer first) by their first character;
// every written day (numbers and day ordinals) by its first character; the
// characters a date may end with.
struct DateIndex {
    // The index holds views and pointers into the word tables, not copies, so the tables must
    // outlive it and their entries must stay in place.
    std::unordered_map<char32_t, std::vector<std::string_view>> names;
    std::unordered_map<char32_t, std::vector<const BnPair*>> abbreviations;
    std::unordered_map<char32_t, std::vector<std::pair<std::string_view, std::string_view>>> days;
    std::vector<char32_t> end_chars; // sorted
};

DateIndex build_date_index()
{
    DateIndex index;
    for (const std::string& name : bn_month_names()) {
        // front() needs at least one character, so no name or written form in these tables may be
        // empty.
        index.names[code_point_string(name).front()].push_back(name);
        index.end_chars.push_back(last_code_point(name));
    }
    for (const BnPair& row : bn_month_abbreviations()) {
        index.abbreviations[code_point_string(row.written).front()].push_back(&row);
        index.end_chars.push_back(last_code_point(row.written));
    }
    // bn_month_prefix stops at the first row that fits, so a short abbreviation placed before a
    // longer one that begins with it would leave part of the month unread.
    for (auto& [first, rows] : index.abbreviations)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const BnPair* a, const BnPair* b) { return a->written.size() > b->written.size(); });
    for (const BnPair& row : bn_era_words())
        index.end_chars.push_back(last_code_point(row.written));
    // These close forms that the tables do not cover: "s" ends 1990s, "ক" ends the word দশক, and
    // "." may follow an abbreviated month.
    for (char32_t c : {U's', U'ক', U'.'})
        index.end_chars.push_back(c);
    // Sorting has to come first: unique only drops equal neighbours, and bn_is_date_end_char
    // searches by halves.
    std::sort(index.end_chars.begin(), index.end_chars.end());
    index.end_chars.erase(std::unique(index.end_chars.begin(), index.end_chars.end()), index.end_chars.end());
    // Numbers and day ordinals share one list per first character; their order there does not
    // matter, as day_and_month tries each row and wants a space right after it.
    for (const auto* table : {&bn_day_words(), &bn_day_ordinal_words()})
        for (const auto& [written, spoken] : *table)
            index.days[code_point_string(written).front()].emplace_back(written, spoken);
    return index;
}

const DateIndex& date_index()
{
    return built_once<DateIndex, build_date_index>();
}

bool is_zero(char32_t c)
{
    return c == U'0' || c == U'০';
}

// The weight of a year's spelling: four digits, or one to four where
// any_length; no leading zero.
std::optional<std::int64_t> year_weight(std::string_view text, bool any_length)
{
    // Length is counted in characters because a Bengali digit takes three bytes. "1990" passes,
    // "0990" fails on its zero, and "990" passes only with any_length.
    const std::u32string chars = code_point_string(text);
    if (chars.empty() || chars.size() > 4 || (!any_length && chars.size() != 4) || is_zero(chars[0]) ||
        !std::all_of(chars.begin(), chars.end(), bn_is_digit))
        return std::nullopt;
    return bn_spelling_weight(text);
}

std::string year_words(std::string_view text)
{
    // A number that cannot be spelled gives an empty string, and date_token then leaves the field
    // out.
    return bn_spell_number(text).value_or(std::string());
}

std::optional<std::string_view> look_up_word(const BnWordMap& table, std::string_view key)
{
    const auto found = table.find(std::string(key));
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

// The era form that ends the text, if any (no form ends another).
const BnPair* era_at_end(std::string_view text)
{
    for (const BnPair& era : bn_era_words())
        if (text.ends_with(era.written))
            return &era;
    return nullptr;
}

std::string date_token(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string text;
    // Fields keep the order given. Skipping empty values lets callers pass an era whether or not
    // one was found.
    for (const auto& [key, value] : fields)
        if (!value.empty())
            bn_add_field(text, key, value);
    return bn_token("date", text);
}

// The readers do not exclude each other and none of them stops the rest, so one span may yield
// several readings, or none at all.
class DateSpan : public BnSpanReading<BnKind::date> {
public:
    using BnSpanReading::BnSpanReading;

    void read()
    {
        decades();
        year_ranges();
        year_with_era();
        numeric(day_first_separators, 0, 1, 2);
        numeric(year_first_separators, 2, 1, 0);
        day_and_month();
        month_and_year();
    }

private:
    void era_only(std::string text)
    {
        emit(decade_weight, [&] { return date_token({{"era", text}}); });
    }

    void decades()
    {
        for (std::string_view suffix : decade_suffixes) {
            if (!span_.ends_with(suffix))
                continue;
            const std::string_view decade = span_.substr(0, span_.size() - suffix.size());
            // The apostrophe is dropped only for the lookup of short decades, so '90s is looked up
            // as "90"; four_digit_decade gets the uncut text and refuses an apostrophe.
            std::string_view two = decade;
            if (two.starts_with('\''))
                two.remove_prefix(1);
            if (const auto phrase = look_up_word(bn_decade_words(), two))
                era_only(std::string(*phrase));
            four_digit_decade(decade);
        }
    }

    void four_digit_decade(std::string_view decade)
    {
        // Only thousands 1 and 2 are read. For 1990s the thousand is এক হাজার, the second digit 9
        // gives the hundreds word with শো, and "90" picks the ending. For 2010s the second digit
        // is 0, so the ending of "10" joins the thousand directly.
        const std::u32string chars = code_point_string(decade);
        if (chars.size() != 4)
            return;
        std::string_view thousand;
        if (chars[0] == U'1' || chars[0] == U'১')
            thousand = "এক হাজার";
        else if (chars[0] == U'2' || chars[0] == U'২')
            thousand = "দুই হাজার";
        else
            return;
        std::string last_two;
        append_utf8(last_two, chars[2]);
        append_utf8(last_two, chars[3]);
        // The two zeros must be of one script to count as a whole hundred.
        const bool hundreds = last_two == "00" || last_two == "০০";
        const auto ending = look_up_word(bn_decade_endings(), last_two);
        const auto second = bn_digit(chars[1]);
        // An empty optional is not equal to 0, so a second character that is no digit falls
        // through both branches and nothing is emitted.
        if (second == 0u) {
            // A round thousand such as 2000s has two spoken forms, and both are emitted with the
            // same weight.
            if (hundreds) {
                era_only(std::string(thousand) + "য়ের দশক");
                era_only(std::string(thousand) + " শোয়ের দশক");
            } else if (ending) {
                era_only(std::string(thousand) + std::string(*ending));
            }
        } else if (second && ending) {
            // A whole hundred such as 1900s is spoken without the table's ending, yet the lookup
            // of its last two digits must still have succeeded to get here.
            const std::string hundred = std::string(thousand) + " " + bn_number_words()[*second];
            era_only(hundreds ? hundred + "শোয়ের দশক" : hundred + "শো" + std::string(*ending));
        }
    }

    void year_ranges()
    {
        for (std::string_view dash : year_range_dashes) {
            // Only the first dash splits the span. With a second one, as in 1990-1995-2000, the
            // right side is no longer four digits and the range is refused.
            const std::size_t at = span_.find(dash);
            if (at == std::string_view::npos)
                continue;
            const std::string_view left = trim_whitespace(span_.substr(0, at));
            const std::string_view right = trim_whitespace(span_.substr(at + dash.size()));
            const auto left_weight = year_weight(left, false);
            const auto right_weight = year_weight(right, false);
            if (!left_weight || !right_weight)
                continue;
            emit(date_base + *left_weight + *right_weight + year_range_bonus, [&] {
                return date_token({{"era", year_words(left) + " থেকে " + year_words(right)}});
            });
        }
    }

    void year_with_era()
    {
        const BnPair* era = era_at_end(span_);
        if (era == nullptr)
            return;
        // This is the one reader that takes years of one to four digits, since the era beside the
        // number marks it as a year; the others ask for exactly four.
        const std::string_view year = trim_trailing_spaces(span_.substr(0, span_.size() - era->written.size()));
        if (const auto weight = year_weight(year, true))
            emit(date_base + *weight + era_bonus,
                 [&] { return date_token({{"year", year_words(year)}, {"era", era->spoken}}); });
    }

    // Three numbers apart by one separator: day, month and year at the
    // places given.
    void numeric(std::span<const std::string_view> separators, std::size_t day_at, std::size_t month_at,
                 std::size_t year_at)
    {
        for (std::string_view separator : separators) {
            // The separator must be the same in both places: "12/05-1990" splits into two parts on
            // either sign and is refused. "12/05/1990" gives day 12, month 05 and year 1990.
            const auto parts = split_all(span_, separator);
            if (parts.size() != 3)
                continue;
            const auto day = look_up_word(bn_day_words(), parts[day_at]);
            const auto month = look_up_word(bn_month_numbers(), parts[month_at]);
            // The year is weighed only when day and month are both known words, so the single test
            // below covers all three parts.
            const auto weight = day && month ? year_weight(parts[year_at], false) : std::nullopt;
            if (!weight)
                continue;
            emit(date_base + *weight + full_date_bonus, [&] {
                const std::string year = year_words(parts[year_at]);
                // The fields follow the written order, so a year-first date is also spoken year
                // first.
                if (year_at == 0)
                    return date_token({{"year", year}, {"month", *month}, {"day", *day}});
                return date_token({{"day", *day}, {"month", *month}, {"year", year}});
            });
        }
    }

    // What follows a month name: commas, then spaces, a year and an
    // optional era.
    struct YearAfterMonth {
        std::string_view year;
        std::string_view era;
    };
    static YearAfterMonth year_after_month(std::string_view after)
    {
        // Commas go before spaces, and neither is required: ", 1990" becomes "1990", while "
        // ,1990" keeps its comma and later fails as a year.
        while (after.starts_with(','))
            after.remove_prefix(1);
        while (after.starts_with(' '))
            after.remove_prefix(1);
        YearAfterMonth found{after, {}};
        if (const BnPair* era = era_at_end(after)) {
            found.year = trim_trailing_spaces(after.substr(0, after.size() - era->written.size()));
            found.era = era->spoken;
        }
        return found;
    }

    void day_and_month()
    {
        if (span_.empty())
            return;
        std::size_t length = 0;
        const auto& days = date_index().days;
        // The first character picks the rows to try, so a span that starts like no written day
        // ends here without a scan of the tables.
        const auto found = days.find(decode_at(span_, 0, length));
        if (found == days.end())
            return;
        for (const auto& row : found->second) {
            const std::string_view written = row.first;
            const std::string_view day = row.second;
            // The space after the day keeps "1" from matching the start of "12 ...". The size test
            // must come before the index.
            if (!span_.starts_with(written) || span_.size() <= written.size() || span_[written.size()] != ' ')
                continue;
            const std::string_view rest = span_.substr(written.size() + 1);
            const auto month = bn_month_prefix(rest);
            if (!month)
                continue;
            const std::string_view after = rest.substr(month->length);
            // With nothing after the month this is a day and month alone, at 1110000. Anything
            // else must be a four-digit year, with or without an era, or the row gives no reading.
            if (after.empty()) {
                emit(date_base + day_and_month_malus,
                     [&] { return date_token({{"day", day}, {"month", month->month}}); });
                continue;
            }
            const YearAfterMonth tail = year_after_month(after);
            if (const auto weight = year_weight(tail.year, false))
                emit(date_base + *weight + full_date_bonus, [&] {
                    return date_token(
                        {{"day", day}, {"month", month->month}, {"year", year_words(tail.year)}, {"era", tail.era}});
                });
        }
    }

    void month_and_year()
    {
        const auto month = bn_month_prefix(span_);
        // A month name by itself is not proposed as a date.
        if (!month || month->length == span_.size())
            return;
        const YearAfterMonth tail = year_after_month(span_.substr(month->length));
        if (const auto weight = year_weight(tail.year, false))
            emit(date_base + *weight, [&] {
                return date_token({{"month", month->month}, {"year", year_words(tail.year)}, {"era", tail.era}});
            });
    }
};

} // namespace

void bn_propose_date(std::string_view span, std::size_t end, ReadingSink& sink)
{
    DateSpan(span, end, sink).read();
}

std::optional<BnMonthPrefix> bn_month_prefix(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t length = 0;
    const char32_t first = decode_at(text, 0, length);
    const DateIndex& index = date_index();
    // Full names are tried before abbreviations, so a name is not cut short at an abbreviation
    // that begins it. Among names the first in table order wins.
    if (const auto names = index.names.find(first); names != index.names.end())
        for (std::string_view name : names->second)
            if (text.starts_with(name))
                return BnMonthPrefix{name, name.size()};
    if (const auto rows = index.abbreviations.find(first); rows != index.abbreviations.end())
        for (const BnPair* row : rows->second)
            if (text.starts_with(row->written)) {
                const std::size_t taken = row->written.size();
                // The full stop counts towards the length, so the caller goes on after it and does
                // not take it for part of the year.
                return BnMonthPrefix{row->spoken, taken + (text.size() > taken && text[taken] == '.' ? 1 : 0)};
            }
    return std::nullopt;
}

bool bn_is_date_end_char(char32_t c)
{
    const auto& chars = date_index().end_chars;
    return std::binary_search(chars.begin(), chars.end(), c);
}

bool bn_ends_with_era(std::string_view text)
{
    return era_at_end(text) != nullptr;
}

} // namespace tavro::normaliser::bn
