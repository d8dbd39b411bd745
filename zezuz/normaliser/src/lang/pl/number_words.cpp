/*
 * Builds Polish cardinals and ordinals from a table of words, with the thousands and larger scales
 * spelled here. The functions for whole digit strings check the text, turn it into a value and
 * hand each part below a thousand to pl_cardinal_below_thousand or pl_ordinal_below_thousand.
 * Those two pick hundreds, then a teen or tens and units, through append_slot. An empty slot in
 * the table makes the whole number unreadable, so no partial text is returned.
 */
#include "lang/pl/number_words.h"

#include "lang/pl/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

struct ScaleWords {
    std::uint64_t scale;
    std::array<std::string_view, 3> forms; // one; two to four; five and more
};

// Largest first, because pl_cardinal_words joins the words in this order.
constexpr std::array<ScaleWords, 3> scales{{
    {1'000'000'000, {"miliard", "miliardy", "miliardów"}},
    {1'000'000, {"milion", "miliony", "milionów"}},
    {1'000, {"tysiąc", "tysiące", "tysięcy"}},
}};

// The index is the number itself, 40 for forty and 300 for three hundred. On false, earlier words
// may still be in out, so the caller must discard it.
bool append_slot(std::string& out, const NumberWordSlots& slots, unsigned index)
{
    const auto& word = slots[index];
    if (!word)
        return false;
    if (!out.empty())
        out += ' ';
    out += *word;
    return true;
}

void join(std::string& out, std::string_view piece)
{
    if (piece.empty())
        return;
    if (!out.empty())
        out += ' ';
    out += piece;
}

// Does no checking: callers have already made sure of ASCII digits and at most 12 of them, so the
// value cannot overflow.
std::uint64_t value_of(std::string_view digits)
{
    std::uint64_t v = 0;
    for (char c : digits)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// The one / two-to-four / five-and-more form of a count, as the scales use it.
std::size_t scale_form(std::uint64_t g)
{
    // Only one itself takes the first form. 21 goes on to the third: "dwadzieścia jeden tysięcy".
    if (g == 1)
        return 0;
    const auto last = g % 10;
    const auto tens = g % 100;
    // 22 gives "tysiące", while 12 and 112 give "tysięcy". The result counts from 0 to index
    // forms, unlike pl_plural_form, which counts from 1.
    return (last >= 2 && last <= 4 && !(tens >= 12 && tens <= 14)) ? 1 : 2;
}

std::optional<std::string> ordinal_thousand(std::string_view stem, bool feminine, bool genitive)
{
    // Indexed by gender, then case: feminine genitive adds "ej", giving "tysięcznej".
    static constexpr std::string_view endings[2][2] = {{"y", "ego"}, {"a", "ej"}};
    return std::string(stem) + std::string(endings[feminine][genitive]);
}

} // namespace

std::optional<std::string> pl_cardinal_below_thousand(unsigned value, bool feminine, bool genitive)
{
    if (value > 999)
        return std::nullopt;
    const PlNumberWords& w = pl_number_words();
    // The genitive is tested first, so feminine makes no difference there. In the nominative only
    // the units have a feminine set.
    const NumberWordSlots& units = genitive ? w.genitive.units : feminine ? w.units_feminine : w.units_masculine;
    const NumberWordSlots& teens = genitive ? w.genitive.teens : w.teens;
    const NumberWordSlots& tens = genitive ? w.genitive.tens : w.tens;
    const NumberWordSlots& hundreds = genitive ? w.genitive.hundreds : w.hundreds;
    std::string out;
    unsigned r = value;
    if (value >= 100) {
        // The division and multiplication round down to the hundred: 345 looks up 300, leaves 45,
        // and then looks up 40 and 5.
        if (!append_slot(out, hundreds, value / 100 * 100))
            return std::nullopt;
        r = value % 100;
    }
    if (r >= 10 && r <= 19) {
        if (!append_slot(out, teens, r))
            return std::nullopt;
    } else if (r >= 20) {
        if (!append_slot(out, tens, r - r % 10) || (r % 10 != 0 && !append_slot(out, units, r % 10)))
            return std::nullopt;
    } else if (r >= 1 && !append_slot(out, units, r)) {
        // A remainder of 0 adds nothing, so 300 is the hundreds word alone and 0 the empty text.
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> pl_cardinal_words(std::string_view digits, bool feminine, bool genitive)
{
    if (digits.size() > 12 || !is_ascii_digits(digits) || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    const std::uint64_t v = value_of(digits);
    // Handled first because pl_cardinal_below_thousand would give an empty text for 0.
    if (v == 0)
        return std::string(genitive ? "zera" : "zero");
    if (genitive) {
        if (v < 1000)
            return pl_cardinal_below_thousand(static_cast<unsigned>(v), feminine, true);
        if (v == 1000)
            return std::string("tysiąca");
        // From 1001 to 1999 "tysiąc" stays as it is and only the rest is in the genitive, as in
        // "tysiąc pięciuset" for 1500.
        if (v < 2000) {
            auto rest = pl_cardinal_below_thousand(static_cast<unsigned>(v - 1000), feminine, true);
            return rest ? std::optional<std::string>("tysiąc " + *rest) : std::nullopt;
        }
        // Thousands below a million: the count in the genitive and "tysięcy"
        // ("dwóch tysięcy", "pięciu tysięcy pięciuset").
        if (v < 1'000'000) {
            // The count is 2 to 999 here. For 21 the trailing "jednego", seven one-byte letters,
            // becomes "jeden". The test on the word matters as well as the one on the digit: 11
            // also ends in 1, but its word is a teen with no "jednego" to replace.
            auto out = pl_cardinal_below_thousand(static_cast<unsigned>(v / 1000), false, true);
            if (!out)
                return std::nullopt;
            // A count ending in one keeps "jeden" ("dwudziestu jeden tysięcy").
            if (v / 1000 > 1 && v / 1000 % 10 == 1 && out->ends_with("jednego"))
                out->replace(out->size() - 7, 7, "jeden");
            *out += " tysięcy";
            if (v % 1000 != 0) {
                const auto rest = pl_cardinal_below_thousand(static_cast<unsigned>(v % 1000), feminine, true);
                if (!rest)
                    return std::nullopt;
                *out += " " + *rest;
            }
            return out;
        }
        return std::nullopt;
    }
    if (v < 1000)
        return pl_cardinal_below_thousand(static_cast<unsigned>(v), feminine, false);
    std::string out;
    for (const ScaleWords& s : scales) {
        // Cuts out the three digits that count this scale. 1 234 567 gives 0 milliards, 1 million
        // and 234 thousands, and leaves 567 for after the loop.
        const std::uint64_t g = v / s.scale % 1000;
        if (g == 0)
            continue;
        // A count of one is not spoken: 1000 is "tysiąc", not "jeden tysiąc".
        if (g != 1) {
            // The count agrees with the scale word, which is masculine, so feminine is not passed
            // on. It affects only the rest: feminine 2002 is "dwa tysiące dwie".
            const auto words = pl_cardinal_below_thousand(static_cast<unsigned>(g), false, false);
            if (!words)
                return std::nullopt;
            join(out, *words);
        }
        join(out, s.forms[scale_form(g)]);
    }
    if (const auto rest = v % 1000; rest != 0) {
        const auto words = pl_cardinal_below_thousand(static_cast<unsigned>(rest), feminine, false);
        if (!words)
            return std::nullopt;
        join(out, *words);
    }
    return out;
}

std::optional<std::string> pl_ordinal_below_thousand(unsigned value, bool feminine, bool genitive)
{
    if (value < 1 || value > 999)
        return std::nullopt;
    const PlNumberWords& w = pl_number_words();
    const NumberWordSet& set = w.ordinal[feminine][genitive];
    std::string out;
    unsigned r = value;
    if (value >= 100) {
        r = value % 100;
        // The hundred is an ordinal only when nothing follows it. 100 takes the ordinal slot,
        // while 125 has a cardinal hundred followed by ordinal twenty and ordinal five.
        if (!append_slot(out, r != 0 ? w.hundreds : set.hundreds, value / 100 * 100))
            return std::nullopt;
    }
    if (r >= 10 && r <= 19) {
        if (!append_slot(out, set.teens, r))
            return std::nullopt;
    } else if (r >= 20) {
        if (!append_slot(out, set.tens, r - r % 10) || (r % 10 != 0 && !append_slot(out, set.units, r % 10)))
            return std::nullopt;
    } else if (r >= 1 && !append_slot(out, set.units, r)) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> pl_ordinal_words(std::string_view digits, bool feminine, bool genitive)
{
    if (digits.size() > 4 || !is_ascii_digits(digits))
        return std::nullopt;
    const auto v = static_cast<unsigned>(value_of(digits));
    if (v == 0) {
        // Only a single "0" has an ordinal, taken from slot 0 of the units; "00" has none.
        if (digits.size() != 1)
            return std::nullopt;
        return pl_number_words().ordinal[feminine][genitive].units[0];
    }
    // Leading zeros pass in up to three digits, so "007" is read as 7 and "0007" is refused.
    if (v < 1000)
        return digits.size() <= 3 ? pl_ordinal_below_thousand(v, feminine, genitive) : std::nullopt;
    if (v == 1000)
        return ordinal_thousand("tysięczn", feminine, genitive);
    if (v == 2000)
        return ordinal_thousand("dwutysięczn", feminine, genitive);
    if (v >= 3000)
        return std::nullopt;
    // Exactly 1000 and 2000 have returned above, so the remainder is 1 to 999, as the callee
    // requires. Only this part is ordinal: 1995 is "tysiąc " and the ordinal of 995.
    const auto rest = pl_ordinal_below_thousand(v % 1000, feminine, genitive);
    if (!rest)
        return std::nullopt;
    return std::string(v < 2000 ? "tysiąc " : "dwa tysiące ") + *rest;
}

} // namespace tavro::normaliser::pl
