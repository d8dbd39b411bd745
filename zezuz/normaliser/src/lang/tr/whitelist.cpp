// Abbreviations, symbols and formulas, numbered items, percentages,
// powers, short arithmetic, dotted numbers, numbers with a unit letter and
// letter-number-letter codes.

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/tr/classes.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// Spaces are part of a prefix and case counts, so "No:5" matches only through "No:", and "#" takes
// its number with no space between.
constexpr std::array<std::string_view, 8> number_prefixes{"No. ", "No ", "No: ", "No:", "no. ", "no ", "no: ", "#"};
// The word is spoken before the number wherever the symbol is written: "%5" and "5%" both begin
// with "yüzde".
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> ratio_symbols{{{"%", "yüzde"}, {"‰", "binde"}}};
// math_readings tries these in this order at each position. A new written form must also pass the
// test before the depth loop in tr_whitelist_readings, or no text will reach it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> operators{
    {{"*", "çarpı"}, {"+", "artı"}, {"=", "eşittir"}, {"x", "çarpı"}, {"×", "çarpı"}, {"eşittir", "eşittir"}}};
constexpr std::string_view unit_letters = "GgKkDd";

// False for an empty text, which is what refuses a code with a blank part, such as "-4-b", or a
// power with no base.
bool all_ascii_letters(std::string_view text)
{
    for (const char c : text)
        if (!is_ascii_letter(c))
            return false;
    return !text.empty();
}

// Spells the letters apart in small letters, "TBMM" as "t b m m". It works byte by byte and lowers
// A to Z only, so callers check all_ascii_letters first.
std::string lower_letters(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (!out.empty())
            out += ' ';
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

void cardinal(std::string_view text, Readings& out)
{
    // The test guards the dereference in the reading below; the same pairing of tr_is_cardinal and
    // *tr_cardinal_words recurs in the other rules.
    if (tr_is_cardinal(text))
        out.add([&] { return *tr_cardinal_words(text); });
    // "%64'e": the case suffix on the number.
    if (const auto suffixed = tr_split_case_suffix(text))
        if (tr_is_cardinal(suffixed->number))
            out.add([&] { return tr_cardinal_with_suffix(suffixed->number, suffixed->suffix); });
}

// The decimal readings of the text, then its cardinal words.
void decimal_then_cardinal(std::string_view text, Readings& out)
{
    tr_decimal_readings(text, out);
    cardinal(text, out);
}

// Reads text as exactly depth operators between numbers. The left side must be a plain number and
// the right side is read with one operator fewer, so "2+3=5" at depth 2 splits at "+" into "2" and
// "3=5", and the latter splits at "=" at depth 1.
void math_readings(std::string_view text, unsigned depth, Readings& out)
{
    if (depth == 0) {
        tr_number_readings(text, out);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const auto& [written, spoken] : operators) {
            if (text.substr(i, written.size()) != written)
                continue;
            // One space on each side of the operator is dropped, so "2 + 3" gives the same
            // operands as "2+3".
            const std::string_view left = drop_one_trailing_space(text.substr(0, i));
            const std::string_view right = drop_one_leading_space(text.substr(i + written.size()));
            Readings lefts = out.part();
            tr_number_readings(left, lefts);
            // A reading needs both sides, so without a left one the recursion into the right side
            // is skipped.
            if (lefts.empty())
                continue;
            Readings rights = out.part();
            math_readings(right, depth - 1, rights);
            const std::string word(spoken);
            out.cross(lefts, rights, [&](const std::string& l, const std::string& r) { return l + " " + word + " " + r; });
        }
    }
}

// Reads exactly three numbers parted by points, "10.15.7" as "on nokta on beş nokta yedi".
std::optional<std::string> dotted_triple_words(std::string_view text)
{
    const std::size_t first = text.find('.');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string_view::npos || text.find('.', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view a = text.substr(0, first), b = text.substr(first + 1, second - first - 1),
                           c = text.substr(second + 1);
    // The last part has at most two characters, so a number grouped in thousands such as
    // "1.234.567" is not read as a dotted one.
    if (a.size() > 3 || b.size() > 3 || c.size() > 2 || !tr_is_cardinal(a) || !tr_is_cardinal(b) || !tr_is_cardinal(c))
        return std::nullopt;
    return *tr_cardinal_words(a) + " nokta " + *tr_cardinal_words(b) + " nokta " + *tr_cardinal_words(c);
}

// The first bytes of the whitelist's and the symbol table's written forms.
const std::array<bool, 256>& word_first_bytes()
{
    // Calling front() requires every written form in both tables to be non-empty.
    static const BuiltOnce<std::array<bool, 256>> firsts([] {
        std::array<bool, 256> out{};
        for (const WordRows* rows : {&tr_whitelist_rows(), &tr_symbol_rows()})
            for (const WordRow& row : *rows)
                out[static_cast<unsigned char>(row.written.front())] = true;
        return out;
    });
    return firsts.get();
}

} // namespace

bool tr_is_whitelist_key(std::string_view text)
{
    // The first-byte table also covers the symbols, so a hit there only means that the whitelist
    // rows are worth searching; the row lookup decides.
    return !text.empty() && word_first_bytes()[static_cast<unsigned char>(text[0])] &&
           tr_has_row(tr_whitelist_rows(), text);
}

void tr_number_readings(std::string_view text, Readings& out)
{
    // Sums, ratios and ranges read their operands through here, so a case suffix is accepted there
    // too: "%64'e" passes "64'e" on.
    decimal_then_cardinal(text, out);
}

// The rules don't exclude one another: each one that fits adds its readings to out, in the order
// below, and a text may get several.
void tr_whitelist_readings(std::string_view text, Readings& out)
{
    // The rules below look at text[0], which an empty text doesn't have.
    if (text.empty())
        return;
    if (word_first_bytes()[static_cast<unsigned char>(text[0])]) {
        // A written form may have several rows, and each adds a reading; the symbol lookup after
        // it adds one at most.
        for (const WordRow& row : tr_whitelist_rows())
            if (row.written == text)
                out.add([&] { return row.spoken; });
        if (const auto symbol = tr_lookup(tr_symbol_rows(), text))
            out.add([&] { return std::string(*symbol); });
    }
    for (const std::string_view prefix : number_prefixes) {
        if (text[0] != prefix[0])
            continue;
        // The min keeps substr from throwing when the text is shorter than the prefix; starts_with
        // then refuses such a text.
        const std::string_view rest = text.substr(std::min(prefix.size(), text.size()));
        if (text.starts_with(prefix) && tr_is_cardinal(rest))
            out.add([&] { return "numara " + *tr_cardinal_words(rest); });
    }
    for (const auto& [symbol, word] : ratio_symbols) {
        std::string_view number;
        // The symbol's own size is cut off because "‰" takes three bytes in UTF-8 and "%" one.
        if (text.starts_with(symbol))
            number = text.substr(symbol.size());
        else if (text.ends_with(symbol))
            number = text.substr(0, text.size() - symbol.size());
        else
            continue;
        Readings numbers = out.part();
        tr_number_readings(number, numbers);
        const std::string prefix = std::string(word) + " ";
        out.each(numbers, [&](const std::string& r) { return prefix + r; });
    }
    // Ratio ranges hold a "%".
    if (text.find('%') != std::string_view::npos)
        for_each_dash(text, [&](std::string_view left, std::string_view right) {
            // With the sign on the first number "yüzde" is said twice, whether or not the second
            // has a sign: "%5-10" and "%5-%10" read alike.
            if (left.starts_with("%")) {
                Readings lefts = out.part(), rights = out.part();
                tr_number_readings(left.substr(1), lefts);
                decimal_then_cardinal(right.starts_with("%") ? right.substr(1) : right, rights);
                out.cross(lefts, rights,
                          [](const std::string& l, const std::string& r) { return "yüzde " + l + " ila yüzde " + r; });
            }
            // With the sign after the second number "yüzde" is said once, for both: "5-10%" is
            // "yüzde beş ila on".
            if (right.ends_with("%")) {
                Readings lefts = out.part(), rights = out.part();
                tr_number_readings(left, lefts);
                decimal_then_cardinal(right.substr(0, right.size() - 1), rights);
                out.cross(lefts, rights, [](const std::string& l, const std::string& r) { return "yüzde " + l + " ila " + r; });
            }
        });
    if (const std::size_t caret = text.find('^'); caret != std::string_view::npos) {
        const std::string_view base = text.substr(0, caret), exponent = text.substr(caret + 1);
        Readings bases = out.part(), exponents = out.part();
        // A base of up to three letters is kept as written, capitals included; otherwise it must
        // be a cardinal, as decimals are not tried here.
        if (base.size() <= 3 && all_ascii_letters(base))
            bases.add([&] { return std::string(base); });
        cardinal(base, bases);
        if (exponent == "2")
            exponents.add([] { return std::string("kare"); });
        if (exponent == "3")
            exponents.add([] { return std::string("küp"); });
        // This also takes 2 and 3, so "x^2" reads as "x kare" and then as "x üzeri iki".
        if (tr_is_cardinal(exponent))
            exponents.add([&] { return "üzeri " + *tr_cardinal_words(exponent); });
        if (exponent.size() <= 2 && all_ascii_letters(exponent))
            exponents.add([&] { return "üzeri " + std::string(exponent); });
        out.cross(bases, exponents, [](const std::string& b, const std::string& x) { return b + " " + x; });
    }
    // Spares texts without an operator the three passes below, which read chains of one, two and
    // three operators, that is up to four numbers.
    if (text.find_first_of("=x*+") != std::string_view::npos || text.find("×") != std::string_view::npos ||
        text.find("eşittir") != std::string_view::npos)
        for (unsigned depth = 1; depth <= 3; ++depth)
            math_readings(text, depth, out);
    if (dotted_triple_words(text))
        out.add([&] { return *dotted_triple_words(text); });
    // Letters before a dotted number are spelt out: "SQL 1.2.3" is "s q l bir nokta iki nokta üç".
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        const std::string_view letters = text.substr(0, space), dotted = text.substr(space + 1);
        if (all_ascii_letters(letters) && dotted_triple_words(dotted))
            out.add([&] { return lower_letters(letters) + " " + *dotted_triple_words(dotted); });
    }
    for (const char letter : unit_letters) {
        const std::string_view number = text.substr(0, text.empty() ? 0 : text.size() - 1);
        // Setting bit 0x20 makes an ASCII capital small, so "5G" and "5g" both read as "beş g".
        if (!text.empty() && text.back() == letter && tr_is_cardinal(number))
            out.add([&] { return *tr_cardinal_words(number) + " " + static_cast<char>(letter | 0x20); });
    }
    const std::size_t first = text.find('-');
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    // Exactly two hyphens are wanted; a third refuses the text.
    if (second != std::string_view::npos && text.find('-', second + 1) == std::string_view::npos) {
        const std::string_view a = text.substr(0, first), b = text.substr(first + 1, second - first - 1),
                               c = text.substr(second + 1);
        // "F-16-C" reads as "f on altı c".
        if (all_ascii_letters(a) && tr_is_cardinal(b) && all_ascii_letters(c))
            out.add([&] { return lower_letters(a) + " " + *tr_cardinal_words(b) + " " + lower_letters(c); });
    }
}

} // namespace tavro::normaliser::tr
