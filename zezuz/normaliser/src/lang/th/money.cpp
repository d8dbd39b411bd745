/*
 * Reads amounts of money in Thai and gives each reading a cost. Bit masks looked up from the first
 * and last characters narrow the currency rows, then each symbol is compared in full and cut off
 * before the amount goes to the number readers. match_currency covers the plain spans that
 * say_money speaks, while money_candidates gathers the wider set from which negative amounts,
 * amounts per unit and ranges are built. Those candidates carry relative costs until
 * money_readings adds the offset of the form and of the step.
 */
#include "lang/th/money.h"

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "text/utf8.h"

#include <array>
#include <bit>

namespace tavro::normaliser::th {
namespace {

constexpr std::string_view dollar = "ดอลลาร์";
constexpr std::string_view us_dollar = "ดอลลาร์สหรัฐ";
constexpr std::string_view cent_sign = "¢";
constexpr std::string_view cent = "เซนต์";
// Must stay the index of the dollar in currencies(): match_currency picks the US dollar name by
// this row number, whereas amount_readings goes by the name in the row.
constexpr std::size_t dollar_row = 1;

struct Shorthand {
    std::string_view symbol;
    std::string_view major;
    bool millions;
};
// The flag opens the "m" form, so baht takes "k" alone.
constexpr std::array<Shorthand, 7> shorthands{{{"US$", dollar, true},
                                               {"USD", dollar, true},
                                               {"$", dollar, true},
                                               {"EUR", "ยูโร", true},
                                               {"€", "ยูโร", true},
                                               {"THB", "บาท", false},
                                               {"฿", "บาท", false}}};
// Negative, so a shorthand is the cheaper reading: a single amount comes to 2,030,000 instead of
// 2,130,000.
constexpr std::int64_t shorthand_adjustment = -100000;

struct PerUnit {
    std::string_view written;
    std::string_view spoken;
};
// Each entry starts with its only slash, so no entry is the ending of another and a span matches
// one at most: "/month" does not end with "/m".
constexpr std::array<PerUnit, 7> per_units{{{"/h", "ต่อชั่วโมง"},
                                            {"/hr", "ต่อชั่วโมง"},
                                            {"/kg", "ต่อกิโลกรัม"},
                                            {"/m", "ต่อเมตร"},
                                            {"/month", "ต่อเดือน"},
                                            {"/year", "ต่อปี"},
                                            {"/day", "ต่อวัน"}}};

// Rows with a prefix symbol led by the text's first character, and rows
// with a suffix symbol ending in its last.
struct Masks {
    // Bit r stands for row r of currencies(), so a mask can address 32 rows.
    std::uint32_t prefix = 0;
    std::uint32_t suffix = 0;
};

Masks masks_of(std::string_view text)
{
    if (text.empty())
        return {};
    return {prefix_rows(first_code_point(text)), suffix_rows(last_code_point(text))};
}

// 1 to 18 digits, the first not 0, nothing else.
bool is_money_amount(std::string_view text)
{
    // Counts characters rather than bytes, as a Thai digit takes three bytes.
    unsigned count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t length = 0;
        const auto digit = digit_at(text, i, length);
        if (!digit || (count == 0 && *digit == 0))
            return false;
        i += length;
    }
    return count >= 1 && count <= 18;
}

// Commas only between groups of three digits, the first group of one to three.
bool commas_group_thousands(std::string_view text)
{
    // Counts all characters since the last comma, not just digits. "1,234" passes with groups of 1
    // and 3, "12,50" ends on a group of 2 and fails, and "1,234.56" fails because its last group
    // counts 6.
    unsigned group = 0;
    bool after_comma = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ',') {
            if (group == 0 || group > 3 || (after_comma && group != 3))
                return false;
            after_comma = true;
            group = 0;
            ++i;
            continue;
        }
        std::size_t length = 0;
        decode_at(text, i, length);
        ++group;
        i += length;
    }
    return !after_comma || group == 3;
}

// amount borrows from the matched text, which has to outlive the Match.
struct Match {
    std::string_view amount;
    std::string_view name;
};

std::optional<Match> match_currency(std::string_view text)
{
    const Masks m = masks_of(text);
    const auto& rows = currencies();
    // Clearing the lowest set bit each round visits the rows in table order, and the first full
    // match wins.
    for (std::uint32_t set = m.prefix | m.suffix; set != 0; set &= set - 1) {
        const auto r = static_cast<std::size_t>(std::countr_zero(set));
        const Currency& c = rows[r];
        // A set bit only says that the first character fits; the whole prefix and the amount still
        // have to be checked.
        if (m.prefix >> r & 1)
            for (const std::string& p : c.prefixes)
                if (text.starts_with(p) && is_money_amount(text.substr(p.size())))
                    return Match{text.substr(p.size()), r == dollar_row && p != "$" ? us_dollar : c.major};
        if (m.suffix >> r & 1)
            for (const std::string& s : c.suffixes)
                if (text.ends_with(s) && is_money_amount(before_ending(text, s)))
                    return Match{before_ending(text, s), r == dollar_row ? us_dollar : c.major};
    }
    if (text.ends_with(cent_sign) && is_money_amount(before_ending(text, cent_sign)))
        return Match{before_ending(text, cent_sign), cent};
    return std::nullopt;
}

// "50" is read as a number. "05" would be refused by say_nonzero for its leading zero, so the zero
// is dropped and the 5 read alone. "00" gives an empty string when quiet_double_zero is set, which
// differs from no value; otherwise it is read as a zero minor amount.
std::optional<std::string> say_minor_amount(std::string_view digits, std::string_view minor, bool quiet_double_zero)
{
    if (digits == "00" && quiet_double_zero)
        return std::string();
    if (digits.starts_with('0') && char_count(digits) == 2) {
        auto word = read_digits(digits.substr(1));
        if (!word)
            return std::nullopt;
        return *word + std::string(minor);
    }
    auto words = say_nonzero(digits);
    if (!words)
        return std::nullopt;
    return *words + std::string(minor);
}

// The readings of one amount with one symbol of one currency.
void amount_readings(std::string_view amount, std::size_t row, bool prefix, std::string_view symbol,
                     std::vector<std::string>& out)
{
    const Currency& c = currencies()[row];
    // The grouping check keeps "12,50" from being read as 1250. Just a "$" in front keeps the
    // short dollar name here; the other dollar symbols get the US dollar name.
    if (commas_group_thousands(amount))
        if (auto words = say_nonzero(amount))
            out.push_back(*words + std::string(c.major == dollar && !(prefix && symbol == "$") ? us_dollar : c.major));
    if (!(prefix ? c.decimals_after_prefix : c.decimals_before_suffix) || !c.minor)
        return;
    // With the comma as a second separator, "12,50" in euros splits into 12 and 50 just as "12.50"
    // does.
    const std::string_view separators = c.major == "ยูโร" ? ".," : ".";
    for (const char separator : separators) {
        const std::size_t at = amount.find(separator);
        if (at == std::string_view::npos)
            continue;
        const std::string_view after = amount.substr(at + 1);
        // One digit after the point is tenths of the major unit: 12.5 is fifty satang.
        std::string minor_digits(after);
        if (char_count(after) == 1)
            minor_digits += '0';
        const auto major_words = say_nonzero(amount.substr(0, at));
        const auto minor_words = say_minor_amount(minor_digits, *c.minor, true);
        // For "12.00" the minor words are empty, which leaves the major unit alone.
        if (major_words && minor_words)
            out.push_back(*major_words + c.major + *minor_words);
        // say_nonzero has refused the major part of "0.25", so such amounts get their reading
        // here: baht speaks the minor part alone, the dollar puts zero dollars before it.
        if (at == 1 && amount.starts_with('0') && char_count(after) == 2 && (c.major == "บาท" || c.major == dollar))
            if (const auto alone = say_minor_amount(after, *c.minor, false))
                out.push_back(c.major == dollar ? "ศูนย์" + std::string(dollar) + *alone : *alone);
    }
}

// Unlike match_currency, this does not stop at the first match: each symbol that fits adds its
// readings. Costs are 0 or the shorthand adjustment, and the caller adds the rest.
Readings money_candidates(std::string_view text)
{
    Readings out;
    std::vector<std::string> spoken;
    const Masks m = masks_of(text);
    const auto& rows = currencies();
    for (std::uint32_t set = m.prefix | m.suffix; set != 0; set &= set - 1) {
        const auto r = static_cast<std::size_t>(std::countr_zero(set));
        if (m.prefix >> r & 1)
            for (const std::string& p : rows[r].prefixes)
                if (text.starts_with(p))
                    amount_readings(text.substr(p.size()), r, true, p, spoken);
        if (m.suffix >> r & 1)
            for (const std::string& s : rows[r].suffixes)
                if (text.ends_with(s))
                    amount_readings(before_ending(text, s), r, false, s, spoken);
    }
    for (std::string& s : spoken)
        out.push_back({std::move(s), 0});
    if (text.ends_with(cent_sign))
        if (auto words = say_nonzero(before_ending(text, cent_sign)))
            out.push_back({*words + std::string(cent), 0});
    for (const Shorthand& s : shorthands) {
        // The size check also keeps the length of middle below from wrapping around when nothing
        // follows the symbol.
        if (!text.starts_with(s.symbol) || text.size() <= s.symbol.size())
            continue;
        const char last = text.back();
        const std::string_view middle = text.substr(s.symbol.size(), text.size() - s.symbol.size() - 1);
        // read_digits serves as a test for bare digits, since say_nonzero would let commas
        // through. "$5k" is then read as "5000".
        if ((last == 'k' || last == 'K') && read_digits(middle))
            if (auto words = say_nonzero(std::string(middle) + "000"))
                out.push_back({*words + std::string(s.major), shorthand_adjustment});
        if (s.millions && (last == 'm' || last == 'M'))
            if (auto words = say_decimal(middle))
                out.push_back({*words + "ล้าน" + std::string(s.major), shorthand_adjustment});
    }
    return out;
}

void add_ranges(std::string_view text, Readings& out)
{
    for (const DashAt dash : dashes_after_first(text)) {
        const std::string_view left = left_of(text, dash);
        const std::string_view right = right_of(text, dash);
        // With the same symbol on both sides the currency is named once, after the second amount:
        // "$5-$10" becomes five to ten dollars.
        for (const auto& [symbol, name] : {std::pair{"$", dollar}, std::pair{"฿", std::string_view("บาท")}}) {
            const std::string_view sym(symbol);
            if (!left.starts_with(sym) || !right.starts_with(sym))
                continue;
            const auto l = say_nonzero(left.substr(sym.size()));
            const auto r = say_nonzero(right.substr(sym.size()));
            if (l && r)
                out.push_back({*l + "ถึง" + *r + std::string(name), 1050000});
        }
        if (right.ends_with("€")) {
            const auto l = say_nonzero(left);
            const auto r = say_nonzero(before_ending(right, "€"));
            if (l && r)
                out.push_back({*l + "ถึง" + *r + "ยูโร", 1050000});
        }
        // Pairs every reading of the left side with every one of the right, so each side names its
        // own currency. Shorthand adjustments on both sides add up.
        const Readings lefts = money_candidates(left);
        if (lefts.empty())
            continue;
        const Readings rights = money_candidates(right);
        for (const Reading& l : lefts)
            for (const Reading& r : rights)
                out.push_back({l.text + "ถึง" + r.text, l.cost + r.cost + 1050000});
    }
}

} // namespace

bool money_may_end_with(char32_t last)
{
    // Has to cover the last character of each entry in per_units and of the "k" and "m"
    // shorthands. An entry added there with a new last letter would otherwise never reach
    // money_readings through this gate.
    constexpr std::u32string_view enders = U",KMghkmnry¢";
    return is_th_digit(last) || enders.find(last) != std::u32string_view::npos || suffix_rows(last) != 0;
}

bool is_plain_money(std::string_view text)
{
    return match_currency(text).has_value();
}

std::optional<std::string> say_money(std::string_view text)
{
    // The match guarantees 1 to 18 digits with no leading zero, a shape that say_nonzero accepts.
    const auto match = match_currency(text);
    if (!match)
        return std::nullopt;
    auto words = say_nonzero(match->amount);
    if (!words)
        return std::nullopt;
    return *words + std::string(match->name);
}

Readings money_readings(std::string_view text)
{
    constexpr std::int64_t step_cost = 1050000;
    Readings out;
    // Without shorthands the totals are 2,130,000 for an amount, 2,120,000 for a negative one,
    // 2,110,000 for one per unit and 2,100,000 for a range, so the more specific form is cheaper.
    for (Reading& r : money_candidates(text))
        out.push_back({std::move(r.text), r.cost + 1080000 + step_cost});
    if (const auto rest = after_minus(text))
        for (Reading& r : money_candidates(*rest))
            out.push_back({"ลบ" + r.text, r.cost + 1070000 + step_cost});
    for (const PerUnit& unit : per_units)
        if (text.ends_with(unit.written))
            for (Reading& r : money_candidates(text.substr(0, text.size() - unit.written.size())))
                out.push_back({r.text + std::string(unit.spoken), r.cost + 1060000 + step_cost});
    Readings ranges;
    add_ranges(text, ranges);
    for (Reading& r : ranges)
        out.push_back({std::move(r.text), r.cost + step_cost});
    return out;
}

} // namespace tavro::normaliser::th
