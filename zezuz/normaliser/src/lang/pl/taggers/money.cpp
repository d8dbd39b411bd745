// Amounts of money with a currency symbol or code before or after them
// ("5 zł", "$5", "12,50 zł", "5 tys. zł", "5-10 zł", "20 zł/h", "50¢"). A
// plain amount is proposed without its words, which render writes; every
// other amount is read at once.

#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/pl/money_units.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/tables.h"
#include "lang/pl/taggers/taggers.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

constexpr std::array<std::string_view, 9> multiplier_words{"k", "tys.", "tys", "M", "mln.", "mln", "B", "mld.", "mld"};
constexpr std::array<std::string_view, 13> per_unit_words{"h",       "godz.", "godz", "kg",  "m",      "s",    "dzień",
                                                          "miesiąc", "rok",   "os.",  "osobę", "szt.", "sztukę"};
// Takes two bytes in UTF-8, so the code cuts it off by its size and not by one character.
constexpr std::string_view cent_sign = "¢";
constexpr std::array<std::string_view, 3> cent_words{"cent", "centy", "centów"};

// Lets the scan go on both while a symbol is incomplete ("z" on the way to "zł") and after it is
// complete ("zł/h").
bool prefix_either_way(std::string_view a, std::string_view b)
{
    return a.starts_with(b) || b.starts_with(a);
}

// Tells whether the scan may go on, not whether the amount is complete. In "$5/h" the first letter
// follows the slash, so the run "h" must begin a per-unit word. In "20 zł/h" the run starts at
// "zł" and passes by its currency symbol, whatever comes after that symbol.
bool run_passes(std::string_view text, std::size_t run_start)
{
    const std::string_view run = text.substr(run_start);
    if (run_start > 0 && text[run_start - 1] == '/')
        return std::any_of(per_unit_words.begin(), per_unit_words.end(),
                           [&](std::string_view w) { return w.starts_with(run); });
    const auto& table = pl_currency_table();
    for (std::size_t row : pl_currencies_by_first_char().rows(first_code_point(run)))
        if (prefix_either_way(table[row][0], run))
            return true;
    for (std::string_view word : multiplier_words) {
        if (word.starts_with(run))
            return true;
        if (!run.starts_with(word))
            continue;
        if (run.size() == word.size())
            return true;
        // The run is longer than the multiplier here, so there is a next character. "tys. zł"
        // passes by the space after "tys.".
        const char32_t next = first_code_point(run.substr(word.size()));
        if (next == ' ' || next == '/' || pl_is_currency_start(next))
            return true;
    }
    return false;
}

bool some_symbol_ends_with(char32_t c)
{
    return !pl_currencies_by_last_char().rows(c).empty();
}

// The caller must have checked that the amount starts with the symbol; substr throws if the symbol
// is longer than the amount.
std::string_view after_symbol(std::string_view amount, std::string_view symbol)
{
    std::string_view rest = amount.substr(symbol.size());
    rest = drop_one_leading_space(rest);
    return rest;
}

// The caller must have checked that the amount ends with the symbol, or the subtraction of sizes
// could wrap.
std::string_view before_symbol(std::string_view amount, std::string_view symbol)
{
    std::string_view rest = amount.substr(0, amount.size() - symbol.size());
    rest = drop_one_trailing_space(rest);
    return rest;
}

// Plural forms count from 1 and the array from 0: form 1 is "cent", form 3 is "centów".
std::string_view cent_word(std::string_view number)
{
    return cent_words[pl_plural_form(number) - 1];
}

// The number of a plain amount and its currency row (none for cents).
struct PlainAmount {
    // A view into the text given to plain_amount, which must outlive it.
    std::string_view number;
    std::optional<std::size_t> row;
};

// propose asks this whether to defer an amount, and render calls it again to get the parts back,
// so a change here affects both. The first row that fits wins, and within a row a symbol before
// the number is tried ahead of one after it.
std::optional<PlainAmount> plain_amount(std::string_view amount, std::string_view per_unit)
{
    // Cents are returned without a row, which is how render knows to take the unit from cent_word
    // and not from the currency table.
    if (amount.size() >= 2 && per_unit.empty() && amount.ends_with(cent_sign)) {
        const std::string_view number = amount.substr(0, amount.size() - cent_sign.size());
        if (pl_is_number_text(number))
            return PlainAmount{number, std::nullopt};
    }
    const auto& table = pl_currency_table();
    for (std::size_t row : pl_currency_rows_for_span(amount)) {
        const std::string& symbol = table[row][0];
        if (symbol.size() > amount.size())
            continue;
        if (amount.starts_with(symbol) && pl_is_number_text(after_symbol(amount, symbol)))
            return PlainAmount{after_symbol(amount, symbol), row};
        if (amount.ends_with(symbol) && pl_is_number_text(before_symbol(amount, symbol)))
            return PlainAmount{before_symbol(amount, symbol), row};
    }
    return std::nullopt;
}

struct DashSplit {
    std::string_view left, right;
};

// Handles three shapes: the symbol at the end of the right side ("5-10 zł"), the same symbol
// before both sides ("$5-$10"), and a symbol before each side where the two may differ. The shapes
// are not exclusive, so one split can add several readings. The right number is in the genitive
// after "do".
void add_range_readings(Readings& out, const DashSplit& split, const TsvRow& row)
{
    const std::string& s = row[0];
    const std::string& f = row[3];
    const auto& [l, r] = split;
    if (r.ends_with(s)) {
        const auto lw = pl_grouped_cardinal_words(l, false, false);
        const auto rw = pl_grouped_cardinal_words(before_symbol(r, s), false, true);
        if (lw && rw)
            out.push_back({*lw + " do " + *rw + " " + f, 0});
    }
    if (l.starts_with(s) && r.starts_with(s)) {
        const auto lw = pl_grouped_cardinal_words(after_symbol(l, s), false, false);
        const auto rw = pl_grouped_cardinal_words(after_symbol(r, s), false, true);
        if (lw && rw)
            out.push_back({*lw + " do " + *rw + " " + f, 0});
    }
    if (!l.starts_with(s))
        return;
    for (const TsvRow& other : pl_currency_table()) {
        const std::string& s2 = other[0];
        if (!r.starts_with(s2))
            continue;
        const auto rw = pl_grouped_cardinal_words(after_symbol(r, s2), false, true);
        if (!rw)
            continue;
        // The table loop also meets the row itself, so "$5-$10" can be read here a second time, at
        // 0.1 above the cost of its left amount. The left side may be anything pl_money_readings
        // can read, while the right needs cardinal words.
        for (const SpokenAlternative& a : pl_money_readings(after_symbol(l, s), row))
            out.push_back({a.text + " do " + *rw + " " + other[3], a.cost + 0.1});
    }
}

Readings money_readings(std::string_view amount, std::string_view sign, std::string_view per_unit)
{
    Readings out;
    if (amount.size() >= 2 && amount.ends_with(cent_sign)) {
        const std::string_view number = amount.substr(0, amount.size() - cent_sign.size());
        if (const auto words = pl_grouped_cardinal_words(number, false, false))
            out.push_back({std::string(sign) + *words + " " + std::string(cent_word(number)), 0});
    }
    std::vector<DashSplit> splits;
    // Ranges are tried only without a sign and a per-unit part. Each kind of dash gives at most
    // one split, at its first occurrence, and the dash belongs to neither side.
    if (sign.empty() && per_unit.empty())
        for (std::string_view dash : pl_dashes)
            if (const auto at = amount.find(dash); at != std::string_view::npos)
                splits.push_back({amount.substr(0, at), amount.substr(at + dash.size())});
    const auto& table = pl_currency_table();
    for (std::size_t index : pl_currency_rows_for_span(amount)) {
        const TsvRow& row = table[index];
        const std::string& s = row[0];
        if (s.size() > amount.size())
            continue;
        // This test and the one for the end are independent, so both can add readings. The sign
        // and the per-unit words are joined without a space, so they must bring their own.
        if (amount.starts_with(s))
            for (const SpokenAlternative& r : pl_money_readings(after_symbol(amount, s), row))
                out.push_back({std::string(sign) + r.text + std::string(per_unit), r.cost});
        if (amount.ends_with(s))
            for (const SpokenAlternative& r : pl_money_readings(before_symbol(amount, s), row))
                out.push_back({std::string(sign) + r.text + std::string(per_unit), r.cost});
        for (const DashSplit& split : splits)
            add_range_readings(out, split, row);
    }
    return out;
}

} // namespace

void PlMoneyTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(4, chars, pos))
        return;
    std::optional<std::size_t> run_start;
    const auto accept = [&](char32_t c, std::string_view text) {
        if (c == ':')
            return false;
        if (!run_start && pl_is_letter(c))
            run_start = text.size() - utf8_length(c);
        return !run_start || run_passes(text, *run_start);
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        const auto [rest, sign] = pl_split_sign(text);
        const char32_t last = chars[end - 1];
        // A cheap test before the table work. The slash is needed for amounts such as "20 zł/h",
        // whose last character belongs to the per-unit word and not to a currency symbol.
        const bool gate = text.ends_with(cent_sign) || pl_is_currency_start(first_code_point(rest)) ||
                          some_symbol_ends_with(last) || text.find('/') != std::string_view::npos;
        if (!gate)
            return;
        const auto [amount, per_unit] = pl_split_per_unit(rest);
        // Neither the sign nor the parts are stored with the deferred candidate; render works them
        // out again from the span.
        if (plain_amount(amount, per_unit)) {
            push_deferred(found, end, pl_money_weight);
            return;
        }
        push_readings(found, end, pl_money_weight, money_readings(amount, sign, per_unit));
    };
    // The frame gets pl_money_threshold, while the candidates are pushed with pl_money_weight; the
    // two are separate settings.
    run_frame(chars, pos, out, {pl_money_threshold, false, pl_longest_numeric_span}, accept, evaluate);
}

void PlMoneyTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = span_text(chars, start, candidate.end);
    // The sign must come off before the per-unit part, as in propose, so that plain_amount sees
    // the same text. The views point into span, which has to live until the words are written.
    const auto [rest, sign] = pl_split_sign(span);
    const auto [amount, per_unit] = pl_split_per_unit(rest);
    const auto plain = plain_amount(amount, per_unit);
    if (!plain)
        return;
    // "bez 2 zł" is "bez dwóch złotych": after a preposition of the
    // genitive the number and its currency are in the genitive plural
    // (one keeps its own form, which the table has not).
    const bool genitive =
        sign.empty() && plain->row && plain->number != "1" && pl_after_genitive_preposition(chars, start);
    auto words = pl_grouped_cardinal_words(plain->number, false, genitive);
    if (!words && genitive)
        words = pl_grouped_cardinal_words(plain->number, false, false);
    // Without words the candidate keeps its empty text.
    if (!words)
        return;
    // The genitive takes column 3 directly; otherwise the number picks among columns 1 to 3. Cents
    // never reach the genitive case, since that requires a row.
    const std::string unit = plain->row ? pl_currency_table()[*plain->row][genitive ? 3 : pl_plural_form(plain->number)]
                                        : std::string(cent_word(plain->number));
    write_spoken(candidate, std::string(sign) + *words + " " + unit + std::string(per_unit));
}

} // namespace tavro::normaliser::pl
