/*
 * Turns decimal digit text into Swedish words: cardinals, ordinals, digit-by-digit readings and
 * the decimals of a fraction. The cardinal and ordinal paths share a pipeline: the text is trimmed
 * and stripped of leading zeros, cut into groups of three from the right, and spelled from the
 * highest group down. The spelling helpers append to a caller's string, so larger phrases are
 * built up in one buffer. Bad or overlong text is reported by false or an empty optional, except
 * in the match function at the end, which throws. The only shared data are constant tables.
 */
#include "lang/sv/number_words.h"

#include "text/whitespace.h"
#include "text/utf8.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

constexpr std::array<std::string_view, 20> unit_words{
    "noll", "ett",  "två",    "tre",     "fyra",   "fem",     "sex",    "sju",     "åtta",  "nio",
    "tio",  "elva", "tolv",   "tretton", "fjorton", "femton", "sexton", "sjutton", "arton", "nitton",
};
constexpr std::array<std::string_view, 20> unit_ordinals{
    "nollte", "första", "andra",   "tredje",    "fjärde",   "femte",    "sjätte",   "sjunde",    "åttonde", "nionde",
    "tionde", "elfte",  "tolfte",  "trettonde", "fjortonde", "femtonde", "sextonde", "sjuttonde", "artonde", "nittonde",
};
// Indexed by the tens digit. Entries 0 and 1 stay empty because numbers below 20 are taken from
// unit_words or unit_ordinals.
constexpr std::array<std::string_view, 10> tens_words{
    "", "", "tjugo", "trettio", "fyrtio", "femtio", "sextio", "sjuttio", "åttio", "nittio",
};
// Group 2 and up: miljon, miljard, ...
constexpr std::array<std::string_view, 8> scale_names{
    "", "", "miljon", "miljard", "biljon", "biljard", "triljon", "triljard",
};

// The significant digits of a digit text trimmed of white space; none when
// it is empty or holds anything else.
std::optional<std::string> significant_digits(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    std::size_t first = 0;
    std::size_t last = chars.size();
    while (first < last && is_whitespace(chars[first]))
        ++first;
    while (last > first && is_whitespace(chars[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    // Leading zeros are dropped, so "007" gives "7" and "000" gives an empty string. That empty
    // string means zero and differs from nullopt, which means the text was rejected; callers test
    // for both.
    std::string digits;
    for (std::size_t i = first; i < last; ++i) {
        if (chars[i] < U'0' || chars[i] > U'9')
            return std::nullopt;
        if (!digits.empty() || chars[i] != U'0')
            digits += static_cast<char>(chars[i]);
    }
    return digits;
}

// Groups of three from the right; group 0 first.
std::vector<unsigned> groups_of_three(std::string_view digits)
{
    // "1234567" becomes {567, 234, 1}. The characters must already be known to be digits, as
    // nothing is checked here.
    std::vector<unsigned> groups;
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        unsigned value = 0;
        for (std::size_t i = begin; i < end; ++i)
            value = value * 10 + static_cast<unsigned>(digits[i] - '0');
        groups.push_back(value);
        end = begin;
    }
    return groups;
}

// The groups above `lowest`, from the highest down, as cardinal words;
// returns whether a group of thousands or more was written last.
bool spell_groups(std::string& out, const std::vector<unsigned>& groups, std::size_t lowest, bool en_units,
                  bool en_million)
{
    bool after_scale = false;
    // The body runs with g already decremented, so group `lowest` itself is included. An index
    // past the end of the list makes the loop do nothing.
    for (std::size_t g = groups.size(); g-- > lowest;) {
        const unsigned v = groups[g];
        if (v == 0)
            continue;
        if (after_scale)
            out += ' ';
        // From the millions up the scale is a separate word with a plural: 2 gives "två miljoner",
        // 1 gives "en miljon" or bare "miljon". Thousands are joined to their count, and a count
        // of 1 is left out: "tvåtusen", "tusen". The index g must stay below the size of
        // scale_names, so sv_most_digits may not exceed 24 unless that table grows.
        if (g >= 2) {
            if (v == 1) {
                if (en_million)
                    out += "en ";
                out += scale_names[g];
            } else {
                sv_spell_below_2000(out, v, false);
                out += ' ';
                out += scale_names[g];
                out += "er";
            }
        } else if (g == 1) {
            if (v != 1)
                sv_spell_below_2000(out, v, false);
            out += "tusen";
        } else {
            sv_spell_below_2000(out, v, en_units);
        }
        // Zero groups are skipped without touching this flag, so 1000005 still gets its space: "en
        // miljon fem".
        after_scale = g >= 1;
    }
    return after_scale;
}

} // namespace

std::string_view sv_digit_word(unsigned digit)
{
    // at() throws std::out_of_range past the table, which runs to 19 rather than 9.
    return unit_words.at(digit);
}

void sv_spell_below_100(std::string& out, unsigned n, bool en)
{
    // Only a final 1 changes with `en`: 21 is "tjugoen" or "tjugoett", while 11 stays "elva". n
    // must be below 100, and 0 gives "noll", so callers that want silence for zero must test
    // first.
    const auto unit = [&](unsigned u) { out += u == 1 && en ? std::string_view("en") : unit_words[u]; };
    if (n > 19) {
        out += tens_words[n / 10];
        if (n % 10 != 0)
            unit(n % 10);
    } else {
        unit(n);
    }
}

void sv_spell_below_2000(std::string& out, unsigned n, bool en)
{
    if (n == 0)
        return;
    // Counting in hundreds up to 19 lets 1999 come out as "nittonhundranittionio"; from 2000 on
    // the index would leave unit_words. For 100 to 199 no count is written, just "hundra".
    if (n >= 200)
        out += unit_words[n / 100];
    if (n >= 100)
        out += "hundra";
    if (n % 100 != 0)
        sv_spell_below_100(out, n % 100, en);
}

bool sv_spell_digits(std::string& out, std::string_view text, bool en_units, bool en_million)
{
    const auto digits = significant_digits(text);
    // The limit applies after leading zeros are gone. Both checks come before anything is
    // appended, so `out` is unchanged when false is returned.
    if (!digits || digits->size() > sv_most_digits)
        return false;
    // Zero has no groups, and spell_groups would write nothing for it.
    if (digits->empty()) {
        out += "noll";
        return true;
    }
    spell_groups(out, groups_of_three(*digits), 0, en_units, en_million);
    return true;
}

std::optional<std::string> sv_cardinal_words(std::string_view text)
{
    std::string out;
    if (!sv_spell_digits(out, text, false, true))
        return std::nullopt;
    return out;
}

bool sv_ordinal_groups_ok(std::string_view digits)
{
    // Refuses an ordinal when a group from the thousands up is 2 to 99: 21000 fails, while 1000,
    // 200000 and 1021 pass. The lowest group is not tested.
    const std::vector<unsigned> groups = groups_of_three(digits);
    for (std::size_t g = 1; g < groups.size(); ++g)
        if (groups[g] >= 2 && groups[g] <= 99)
            return false;
    return true;
}

std::optional<std::string> sv_ordinal_words(std::string_view text)
{
    const auto digits = significant_digits(text);
    if (!digits || digits->size() > sv_most_digits)
        return std::nullopt;
    if (digits->empty())
        return std::string(unit_ordinals[0]);
    if (!sv_ordinal_groups_ok(*digits))
        return std::nullopt;
    const std::vector<unsigned> groups = groups_of_three(*digits);
    // k is the lowest non-zero group, the one that takes the ordinal ending; those above it stay
    // cardinal. The loop must end because the first significant digit is not zero.
    std::size_t k = 0;
    while (groups[k] == 0)
        ++k;
    std::string out;
    if (spell_groups(out, groups, k + 1, false, false))
        out += ' ';
    const unsigned v = groups[k];
    if (k >= 2) {
        if (v != 1) {
            sv_spell_below_2000(out, v, false);
            out += ' ';
        }
        std::string_view name = scale_names[k];
        // A final d is dropped before "te": "miljard" gives "miljarte", "miljon" gives "miljonte".
        if (name.back() == 'd')
            name.remove_suffix(1);
        out += name;
        out += "te";
    } else if (k == 1) {
        if (v != 1)
            sv_spell_below_2000(out, v, false);
        out += "tusende";
    } else {
        const unsigned r = v % 100;
        if (v >= 200)
            out += unit_words[v / 100];
        // v is not zero here, so r == 0 means a whole number of hundreds, and the ending goes on
        // the hundred itself: 200 is "tvåhundrade". Otherwise only the last part is ordinal: 121
        // is "hundratjugoförsta", 30 is "trettionde".
        if (r == 0) {
            out += "hundrade";
        } else {
            if (v >= 100)
                out += "hundra";
            if (r < 20) {
                out += unit_ordinals[r];
            } else if (r % 10 == 0) {
                out += tens_words[r / 10];
                out += "nde";
            } else {
                out += tens_words[r / 10];
                out += unit_ordinals[r % 10];
            }
        }
    }
    return out;
}

std::string sv_read_digits(std::string_view text)
{
    // Zeros are kept, unlike in the cardinal path: "007" reads "noll noll sju".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0)
            out += ' ';
        if (text[i] >= '0' && text[i] <= '9')
            out += unit_words[static_cast<unsigned>(text[i] - '0')];
    }
    return out;
}

std::string sv_fraction_digit_words(std::string_view digits)
{
    std::string out;
    // The value may wrap for long input, but it is used only for one to three digits. `digits`
    // must not be empty, since front() is called on it, and must hold digits only.
    unsigned value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (digits.size() == 1)
        out += unit_words[value];
    else if (digits.size() > 3 || digits.front() == '0')
        out = sv_read_digits(digits);
    else if (digits.size() == 2)
        sv_spell_below_100(out, value, false);
    else
        sv_spell_below_2000(out, value, false);
    return out;
}

std::string sv_denominator_plural(std::string_view word)
{
    if (word == "halv")
        return "halva";
    if (word == "kvart")
        return "kvartar";
    // Covers regular denominators such as "tredjedel", which becomes "tredjedelar". Other words
    // come back unchanged.
    if (word.ends_with("del"))
        return std::string(word) + "ar";
    return std::string(word);
}

std::string sv_ascii_digits(std::span<const char32_t> chars)
{
    // Everything but ASCII digits is dropped, so grouping marks vanish: "12 000" gives "12000".
    std::string digits;
    for (char32_t c : chars)
        if (c >= U'0' && c <= U'9')
            digits += static_cast<char>(c);
    return digits;
}

std::int64_t sv_ones_weight(std::string_view digits)
{
    // Groups of three from the right, from the millions up; no list built,
    // as every number reader asks this at every digit.
    std::int64_t weight = 0;
    // Skipping the last six digits leaves the groups where spell_groups lets en_million decide
    // about "en". Each one equal to 1 takes off 1000: "1001000000" has two, giving -2000, and six
    // digits or fewer give 0.
    for (std::size_t end = digits.size() >= 6 ? digits.size() - 6 : 0; end > 0;) {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        unsigned value = 0;
        for (std::size_t i = begin; i < end; ++i)
            value = value * 10 + static_cast<unsigned>(digits[i] - '0');
        if (value == 1)
            weight -= 1000;
        end = begin;
    }
    return weight;
}

void sv_cardinal_match_words(std::span<const char32_t> chars, const SvCardinalMatch& match, std::string& out)
{
    // The match's start and end must lie within `chars`, in that order. Digits the speller refuses
    // count as a broken contract by the caller, hence an exception rather than a return value.
    const std::string digits = sv_ascii_digits(chars.subspan(match.start, match.end - match.start));
    if (digits.empty() || !sv_spell_digits(out, digits, match.en_units, match.en_million))
        throw std::logic_error("validated cardinal graph input");
}

} // namespace tavro::normaliser::sv
