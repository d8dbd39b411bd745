/*
 * Produces the weighted readings of numeric tokens, the readings of powers, and those of telephone
 * numbers. da_numeric_readings runs a fixed row of readers over the token, each appending to the
 * same list whatever the others found, so an ambiguous token such as "10-12" ends up with several
 * entries told apart by weight. Telephone numbers go through four separate parsers, and the order
 * of their results is set in da_telephone_readings. Plain numbers on all these paths are parsed by
 * da_cardinal_from_digits, which accepts grouping but no leading zeros.
 */
#include "lang/da/numeric.h"

#include "lang/common/one_space.h"
#include "lang/da/graph_utils.h"
#include "lang/da/quantities.h"
#include "text/utf8.h"

#include <array>
#include <utility>

namespace tavro::normaliser::da {
namespace {

struct Operator {
    std::string_view written, spoken;
};
// The order matters: equation_readings uses only the leading entries, so an operator placed among
// them becomes valid in equations and shifts the count. An empty spoken form means the sign has no
// reading of its own and serves only for ranges.
constexpr std::array<Operator, 12> operators{{
    {"+", "plus"},
    {"*", "gange"},
    {"x", "gange"},
    {"×", "gange"},
    {"-", "minus"},
    {"\u2212", "minus"},
    {"/", "divideret med"},
    {"÷", "divideret med"},
    {":", "til"},
    {"=", "er lig med"},
    {"\u2013", ""},
    {"\u2014", ""},
}};
// The operators an equation's left side may hold: the first eight.
constexpr std::size_t equation_operators = 8;

// Looks at the first count entries and returns a pointer into the static table, or null. i must be
// inside the text. A new operator with a different first byte must also be added to the byte list
// below.
const Operator* operator_at(std::string_view text, std::size_t i, std::size_t count)
{
    // Every operator starts with one of these bytes (× ÷ with 0xC3, − – —
    // with 0xE2): most characters are ruled out by one look.
    if (std::string_view("+*x-/:=\xC3\xE2").find(text[i]) == std::string_view::npos)
        return nullptr;
    for (std::size_t k = 0; k < count; ++k)
        if (text.substr(i).starts_with(operators[k].written))
            return &operators[k];
    return nullptr;
}

// "/" counts as an operator only with a space on each side.
bool spaced_if_slash(const Operator& op, std::string_view text, std::size_t i)
{
    return op.written != "/" || (i > 0 && text[i - 1] == ' ' && i + 1 < text.size() && text[i + 1] == ' ');
}

std::optional<std::string> neuter_words(std::string_view text) { return da_cardinal_from_digits(text, Gender::neuter); }

// "12" gives "tolv" with weight 0 and "et to" with 1.5. A signed number gets the cardinal reading
// only.
void whole_and_digit_readings(std::string_view token, WeightedList& out)
{
    const auto sign = da_sign_prefix(token);
    const std::string_view rest = sign ? token.substr(sign->length) : token;
    if (const auto words = neuter_words(rest))
        out.push_back({std::string(sign ? sign->words : "") + *words, 0});
    if (sign || rest.size() < 2 || !all_ascii_digits(rest))
        return;
    // Dereferencing is fine here: the check above leaves at least two characters, all digits.
    out.push_back({*da_digit_words(rest), 1.5});
    if (rest[0] != '0')
        return;
    // "0123" is no cardinal because of its leading zero, so the zeros are spoken singly and the
    // rest as a number: "nul hundrede og treogtyve". A text of zeros alone stops here, already
    // covered by the digit reading.
    const std::size_t zeros = rest.find_first_not_of('0');
    if (zeros == std::string_view::npos)
        return;
    if (const auto words = neuter_words(rest.substr(zeros))) {
        std::string spoken;
        for (std::size_t k = 0; k < zeros; ++k)
            spoken += "nul ";
        out.push_back({spoken + *words, 1.5});
    }
}

// "2^3", "x^2": an exponent of 2 to 10 read as an ordinal. A letter base
// is one of a, b, n, x, y, z as written, or with letters_lower_case any
// one letter in lower case.
std::optional<std::string> power_words(std::string_view token, bool letters_lower_case)
{
    const std::size_t caret = token.find('^');
    if (caret == std::string_view::npos)
        return std::nullopt;
    const std::string_view exponent = token.substr(caret + 1);
    const auto ordinal = da_ordinal_from_digits(exponent);
    // The order of these tests protects std::stoi: a valid ordinal means plain digits without a
    // leading zero, and the length test keeps them to two. "2^3" gives "to i tredje"; "2^11" is
    // refused.
    if (!ordinal || exponent.size() > 2 || std::stoi(std::string(exponent)) < 2 || std::stoi(std::string(exponent)) > 10)
        return std::nullopt;
    const std::string_view base_text = token.substr(0, caret);
    std::optional<std::string> base = neuter_words(base_text);
    // Comparing the first character's byte length with the whole base accepts one letter of any
    // width, so "Ø^2" works although "Ø" is two bytes.
    if (!base && letters_lower_case && !base_text.empty() && char_length(base_text, 0) == base_text.size())
        base = da_spell_letters(base_text);
    else if (!base && base_text.size() == 1 && std::string_view("abnxyz").find(base_text[0]) != std::string_view::npos)
        base = std::string(base_text);
    if (!base)
        return std::nullopt;
    return *base + " i " + *ordinal;
}

// Reads one operation and its result: "2 + 3 = 5" gives "to plus tre er lig med fem". With two
// operators, as in "1+2+3=6", no split leaves a plain number on both sides, so nothing is added.
void equation_readings(std::string_view token, WeightedList& out)
{
    const std::size_t equals = token.find('=');
    if (equals == std::string_view::npos)
        return;
    // The right side is parsed first; if it is not a number, the left is not searched at all.
    const auto result = neuter_words(drop_one_leading_space(token.substr(equals + 1)));
    if (!result)
        return;
    const std::string_view left = drop_one_trailing_space(token.substr(0, equals));
    for (std::size_t i = 0; i < left.size(); i += char_length(left, i)) {
        const Operator* op = operator_at(left, i, equation_operators);
        if (op == nullptr || !spaced_if_slash(*op, left, i))
            continue;
        const auto l = neuter_words(drop_one_trailing_space(left.substr(0, i)));
        const auto r = neuter_words(drop_one_leading_space(left.substr(i + op->written.size())));
        if (l && r)
            out.push_back({*l + " " + std::string(op->spoken) + " " + *r + " er lig med " + *result, 0.05});
    }
}

void operator_readings(std::string_view token, WeightedList& out)
{
    // Both sides are numbers in digits: only the operators between the
    // first digit and the last are tried.
    const std::size_t first = token.find_first_of("0123456789");
    const std::size_t last = token.find_last_of("0123456789");
    if (first == std::string_view::npos)
        return;
    // Starting after the first digit leaves a leading sign out of the search: in "-5" there is
    // nothing to split.
    for (std::size_t i = first + 1; i < last; i += char_length(token, i)) {
        const Operator* op = operator_at(token, i, operators.size());
        if (op == nullptr || !spaced_if_slash(*op, token, i))
            continue;
        const std::string_view left_text = trim_trailing_spaces(token.substr(0, i));
        const std::string_view right_text = trim_leading_spaces(token.substr(i + op->written.size()));
        // A ratio is read in common gender, so "1:1" is "en til en", while "1+1" is "et plus et".
        const Gender gender = op->written == ":" ? Gender::common : Gender::neuter;
        const auto l = da_cardinal_from_digits(left_text, gender);
        const auto r = da_cardinal_from_digits(right_text, gender);
        if (!l || !r)
            continue;
        const bool hyphen = op->written == "-" || op->written == "\u2013";
        const bool dash = hyphen || op->written == "\u2014";
        // "10-12" gets three readings: "ti tolv" at 0, "ti til tolv" at 0.1 and "ti minus tolv" at
        // 0.05. The bare pair needs sides of at most two characters, so "100-120" has only the
        // other two.
        if (hyphen && left_text.size() <= 2 && right_text.size() <= 2)
            out.push_back({*l + " " + *r, 0});
        if (dash)
            out.push_back({*l + " til " + *r, 0.1});
        // The en and em dash have an empty spoken form and stop here; U+2212 is the opposite case,
        // read as "minus" but not as a range.
        if (!op->spoken.empty())
            out.push_back({*l + " " + std::string(op->spoken) + " " + *r, 0.05});
    }
}

// "1.2.3" gives "et punktum to punktum tre". A grouped number such as "1.234.567" also has three
// pieces, so it gets this reading beside its cardinal one, both with weight 0.
void dotted_reading(std::string_view token, WeightedList& out)
{
    const std::vector<std::string_view> pieces = split_at_any(token, ".");
    if (pieces.size() < 3)
        return;
    std::string words;
    for (const std::string_view piece : pieces) {
        const auto w = neuter_words(piece);
        if (!w)
            return;
        words += words.empty() ? *w : " punktum " + *w;
    }
    out.push_back({words, 0});
}

// The letter is spoken as written: "5G" is "fem G" and "5g" is "fem g". The number must touch the
// letter, since "5 " does not parse.
void unit_letter_readings(std::string_view token, WeightedList& out)
{
    for (const char letter : {'G', 'g', 'K', 'k', 'D', 'd'})
        if (!token.empty() && token.back() == letter)
            if (const auto words = neuter_words(token.substr(0, token.size() - 1)))
                out.push_back({*words + " " + letter, 0});
}

// Telephone readers.

std::optional<std::string> international_digits(std::string_view text)
{
    if (text.size() <= 1 || text[0] != '+')
        return std::nullopt;
    std::string digits;
    for (const char c : text.substr(1)) {
        if (is_ascii_digit(c))
            digits += c;
        else if (std::string_view(" ()-.").find(c) == std::string_view::npos)
            return std::nullopt;
    }
    // The length is counted on digits alone, without the plus or the punctuation.
    if (digits.size() < 7 || digits.size() > 15)
        return std::nullopt;
    return "plus " + *da_digit_words(digits);
}

// Expects a country code of one or two digits and exactly three groups of two to four: "+1 555 123
// 4567" gives "plus et fem fem fem et to tre femogfyrre syvogtres".
std::optional<std::string> international_groups(std::string_view text)
{
    if (text.empty() || text[0] != '+')
        return std::nullopt;
    const std::vector<std::string_view> pieces = split_at_any(text.substr(1), " ");
    if (pieces.size() != 4 || pieces[0].empty() || pieces[0].size() > 2)
        return std::nullopt;
    std::string words = "plus ";
    // da_digit_pair_words demands two digits, so a one-digit code is read as a cardinal.
    const auto first = pieces[0].size() == 1 ? neuter_words(pieces[0]) : da_digit_pair_words(pieces[0]);
    if (!first)
        return std::nullopt;
    words += *first;
    for (std::size_t k = 1; k < 4; ++k) {
        const auto group = da_digit_group_words(pieces[k]);
        if (!group)
            return std::nullopt;
        words += " " + *group;
    }
    return words;
}

// Reads eight digits as four pairs: "12 34 56 78" gives "tolv fireogtredive seksoghalvtreds
// otteoghalvfjerds". The prefix words carry their own trailing space, so the first pair adds none.
std::optional<std::string> national_pairs(std::string_view text)
{
    std::string prefix;
    std::string_view rest = text;
    if (text.starts_with("+45")) {
        prefix = "plus femogfyrre ";
        rest = drop_one_leading_space(text.substr(3));
    } else if (text.size() > 3 && text.starts_with("0045")) {
        prefix = "nul nul femogfyrre ";
        rest = drop_one_leading_space(text.substr(4));
    }
    std::string digits;
    std::size_t groups = 0;
    std::size_t group_digits = 0;
    // Runs one step past the end so that the last group is closed like the others; the end test
    // must come first, before rest[i] is read.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ' ' || rest[i] == '-') {
            // Groups must have an even number of digits so that no pair straddles a separator. A
            // doubled or trailing separator leaves an empty group and refuses the text.
            if (group_digits == 0 || group_digits % 2 != 0)
                return std::nullopt;
            ++groups;
            group_digits = 0;
        } else if (is_ascii_digit(rest[i])) {
            digits += rest[i];
            ++group_digits;
        } else {
            return std::nullopt;
        }
    }
    // Without a country prefix at least two groups are needed, so "12345678" is left to the plain
    // number readers while "+4512345678" is accepted.
    if (digits.size() != 8 || (prefix.empty() && groups < 2))
        return std::nullopt;
    std::string words = prefix;
    for (std::size_t k = 0; k < 8; k += 2)
        words += (k == 0 ? "" : " ") + *da_digit_pair_words(std::string_view(digits).substr(k, 2));
    return words;
}

// "(555) 123-4567" reads the bracketed code digit by digit and the parts on either side of the
// first hyphen as groups. The brackets must stand at positions 0 and 4, so the code has exactly
// three digits.
std::optional<std::string> area_code_number(std::string_view text)
{
    if (text.size() < 5 || text[0] != '(' || text[4] != ')' || !all_ascii_digits(text.substr(1, 3)))
        return std::nullopt;
    const std::string_view rest = drop_one_leading_space(text.substr(5));
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto first = da_digit_group_words(rest.substr(0, dash));
    const auto second = da_digit_group_words(rest.substr(dash + 1));
    if (!first || !second)
        return std::nullopt;
    return *da_digit_words(text.substr(1, 3)) + " " + *first + " " + *second;
}

} // namespace

WeightedList da_numeric_readings(std::string_view token)
{
    WeightedList out;
    whole_and_digit_readings(token, out);
    // Letter bases stay strict here, so "X^2" gets no power reading; da_power_words accepts it and
    // lowers the letter.
    if (auto power = power_words(token, false))
        out.push_back({std::move(*power), 0.05});
    equation_readings(token, out);
    operator_readings(token, out);
    dotted_reading(token, out);
    unit_letter_readings(token, out);
    if (token == "CO2" || token == "co2")
        out.push_back({std::string(token.substr(0, 2)) + " to", 0});
    return out;
}

std::optional<std::string> da_power_words(std::string_view text) { return power_words(text, true); }

std::vector<std::string> da_telephone_readings(std::string_view text)
{
    std::vector<std::string> out;
    // The elements of an initializer list are const, so the loop copies each one and moves from
    // the copy.
    for (auto reading : {international_digits(text), international_groups(text)})
        if (reading)
            out.push_back(std::move(*reading));
    // Put in front of the international readings: "+45 12 34 56 78" lists the pairs first and the
    // digit-by-digit reading after them.
    if (auto pairs = national_pairs(text))
        out.insert(out.begin(), std::move(*pairs));
    if (auto area = area_code_number(text))
        out.push_back(std::move(*area));
    return out;
}

} // namespace tavro::normaliser::da
