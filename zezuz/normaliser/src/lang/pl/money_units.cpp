/*
 * Reads amounts of money as Polish words and answers the look-ups for units and currency rows.
 * pl_money_readings gathers its alternatives in a fixed order: the whole number, the number before
 * a multiplier, then major and minor units split at a comma or a full stop. Each number goes
 * through nominative_words, and pl_plural_form picks the currency word that agrees with it. In a
 * row, columns 1 to 3 hold the forms of the major unit and columns 4 to 6 those of the minor one.
 */
#include "lang/pl/money_units.h"

#include "lang/common/last_code_point.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "lang/pl/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// No amount can end with two of these, so at most one entry applies. The leading space is part of
// the ending: "5 tys." leaves "5", with no space to trim.
constexpr std::array<Pair, 9> multipliers{{
    {"k", "tysięcy"},
    {" tys.", "tysięcy"},
    {" tys", "tysięcy"},
    {"M", "miliona"},
    {" mln.", "miliona"},
    {" mln", "miliona"},
    {"B", "miliarda"},
    {" mld.", "miliarda"},
    {" mld", "miliarda"},
}};

// Each spoken text starts with a space so that it can be appended as it is. No ending is the tail
// of another, so the order does not affect the match.
constexpr std::array<Pair, 13> per_unit_endings{{
    {"/h", " za godzinę"},
    {"/godz.", " za godzinę"},
    {"/godz", " za godzinę"},
    {"/kg", " za kilogram"},
    {"/m", " za metr"},
    {"/s", " za sekundę"},
    {"/dzień", " za dzień"},
    {"/miesiąc", " za miesiąc"},
    {"/rok", " za rok"},
    {"/os.", " za osobę"},
    {"/osobę", " za osobę"},
    {"/szt.", " za sztukę"},
    {"/sztukę", " za sztukę"},
}};

// Matched exactly, case and full stop included, which is why "min" and "min." both stand here.
constexpr std::array<std::string_view, 20> feminine_units{
    "h",   "s",   "t",   "mi",  "oz",  "ha",   "Ah",   "Wh",   "sek",  "min",
    "cal", "atm", "mAh", "kWh", "MWh", "sek.", "min.", "godz", "kcal", "godz.",
};

std::optional<std::string> nominative_words(std::string_view text)
{
    return pl_grouped_cardinal_words(text, false, false, true);
}

// Adds nothing unless the amount ends in the separator and exactly two digits. "12,50" splits into
// "12" and "50" and gives "dwanaście", row[3], "pięćdziesiąt", row[6].
void add_decimal_amount(Readings& out, std::string_view amount, char separator, const TsvRow& row)
{
    if (amount.size() < 3 || amount[amount.size() - 3] != separator)
        return;
    const std::string_view minor = amount.substr(amount.size() - 2);
    if (!is_ascii_digits(minor))
        return;
    const std::string_view major = amount.substr(0, amount.size() - 3);
    // The cardinal reader refuses a leading zero, so "05" is read as "5" and "00" as "0". The
    // plural form needs this too: "1" gives form 1, while "01" would give 3.
    const std::string_view minor_read = minor.front() == '0' ? minor.substr(1) : minor;
    const auto minor_words = nominative_words(minor_read);
    if (!minor_words)
        return;
    const std::string minor_text = *minor_words + " " + row[3 + pl_plural_form(minor_read)];
    // With no major units only the minor ones are spoken: "0,50" is just "pięćdziesiąt" and
    // row[6], at a cost below the ordinary 0.
    if (major == "0" || major == "00") {
        out.push_back({minor_text, -0.2});
        return;
    }
    if (major.size() >= 2 && major.front() == '0')
        return;
    const auto major_words = nominative_words(major);
    if (!major_words)
        return;
    const std::string major_text = *major_words + " " + row[pl_plural_form(major)];
    // "5,00" gets two readings, and the one without the zero minor units is the cheaper.
    if (minor == "00")
        out.push_back({major_text, -0.1});
    out.push_back({major_text + " " + minor_text, 0});
}

} // namespace

std::size_t pl_plural_form(std::string_view written)
{
    if (written.size() == 1)
        return written == "1" ? 1 : (written[0] >= '2' && written[0] <= '4') ? 2 : 3;
    if (written.size() < 2)
        return 3;
    const char last = written.back();
    const char before = written[written.size() - 2];
    // The character before the last one rules out 12 to 14: "113" gives 3 and "103" gives 2. "21"
    // also gives 3, since form 1 is for "1" alone.
    return (last >= '2' && last <= '4' && before != '1') ? 2 : 3;
}

Readings pl_money_readings(std::string_view amount, const TsvRow& row)
{
    Readings out;
    // The highest column read is 3 + 3 = 6, so a shorter row gives no readings.
    if (row.size() < 7)
        return out;
    if (const auto words = nominative_words(amount))
        out.push_back({*words + " " + row[pl_plural_form(amount)], 0});
    for (const auto& [ending, multiplier] : multipliers) {
        if (!amount.ends_with(ending))
            continue;
        const std::string_view number = amount.substr(0, amount.size() - ending.size());
        const std::string tail = " " + std::string(multiplier) + " " + row[3];
        if (const auto words = nominative_words(number))
            out.push_back({*words + tail, 0});
        // Decimals are tried before millions and milliards only, so "2,5 mln" can get a reading
        // here and "2,5 tys." gets none. The decimal reading's own cost is kept.
        if (multiplier != "tysięcy")
            for (const SpokenAlternative& a : pl_decimal_percent_readings(number))
                out.push_back({a.text + tail, a.cost});
    }
    // Both calls test the same position, third from the end, so at most one of them adds readings.
    // In "1.234,50" the comma splits and the full stop stays in the major part as a group
    // separator.
    add_decimal_amount(out, amount, ',', row);
    add_decimal_amount(out, amount, '.', row);
    return out;
}

// The rest is a view into the span, so the span's text must outlive the result.
PerUnitSplit pl_split_per_unit(std::string_view span)
{
    if (span.find('/') == std::string_view::npos)
        return {span, ""};
    for (const auto& [written, spoken] : per_unit_endings)
        if (span.ends_with(written))
            return {span.substr(0, span.size() - written.size()), spoken};
    return {span, ""};
}

bool pl_is_feminine_unit(std::string_view symbol)
{
    return std::find(feminine_units.begin(), feminine_units.end(), symbol) != feminine_units.end();
}

const std::vector<std::size_t>& pl_unit_rows_ending_with(char32_t c)
{
    return pl_units_by_last_char().rows(c);
}

std::vector<std::size_t> pl_currency_rows_for_span(std::string_view span)
{
    std::vector<std::size_t> out;
    if (span.empty())
        return out;
    const auto& first = pl_currencies_by_first_char().rows(first_code_point(span));
    const auto& last = pl_currencies_by_last_char().rows(last_code_point(span));
    // set_union needs both row lists ascending. It merges a row found in both lists, and the
    // unique step then drops a repeat within one list.
    std::set_union(first.begin(), first.end(), last.begin(), last.end(), std::back_inserter(out));
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool pl_is_currency_start(char32_t c)
{
    return !pl_currencies_by_first_char().rows(c).empty();
}

} // namespace tavro::normaliser::pl
