/*
 * Turns digit strings and letters into Danish words. Cardinals run through da_cardinal_words,
 * which checks the text, converts it to a number and builds each three-digit group with
 * da_words_below_1000; da_cardinal_from_digits strips the grouping first. Ordinals reuse the same
 * unit tables but have their own recursion. The word tables are indexed directly by arithmetic on
 * the value, so the range checks in the public functions are what keep the helpers inside them.
 * Refused input comes back as an empty optional or false, not as an exception.
 */
#include "lang/da/graph_utils.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::da {
namespace {

// Indexed by the digit itself, 0 to 9; the common form "en" is not here but comes from unit_word.
constexpr std::array<std::string_view, 10> neuter_units{"nul", "et",   "to",  "tre",  "fire",
                                                         "fem", "seks", "syv", "otte", "ni"};
constexpr std::array<std::string_view, 10> teens{"ti",     "elleve", "tolv",   "tretten", "fjorten",
                                                 "femten", "seksten", "sytten", "atten",   "nitten"};
// Index is the tens digit minus two, so 20 is at 0 and 90 at 7. tens_ordinals shares this layout
// and the two must stay aligned.
constexpr std::array<std::string_view, 8> tens{"tyve", "tredive",    "fyrre", "halvtreds",
                                               "tres", "halvfjerds", "firs",  "halvfems"};
// Index is the value minus one, as there is no ordinal for zero.
constexpr std::array<std::string_view, 19> ordinals_below_twenty{
    "første",   "anden",    "tredje",    "fjerde",    "femte",    "sjette",    "syvende",
    "ottende",  "niende",   "tiende",    "ellevte",   "tolvte",   "trettende", "fjortende",
    "femtende", "sekstende", "syttende", "attende",   "nittende"};
constexpr std::array<std::string_view, 8> tens_ordinals{
    "tyvende",          "tredivte",          "fyrrende",        "halvtredsindstyvende",
    "tresindstyvende", "halvfjerdsindstyvende", "firsindstyvende", "halvfemsindstyvende"};

struct Scale {
    std::string_view singular;
    std::string_view plural;
    std::uint64_t value;
};
// Largest first, because da_cardinal_words writes the groups in this order. The top scale is
// 10^12, which with three digits in front of it gives the limit of 15 digits.
constexpr std::array<Scale, 3> scales{{{"billion", "billioner", 1'000'000'000'000ULL},
                                       {"milliard", "milliarder", 1'000'000'000ULL},
                                       {"million", "millioner", 1'000'000ULL}}};

// One is the only digit whose word depends on gender. n must be 0 to 9.
std::string_view unit_word(unsigned n, Gender gender)
{
    return n == 1 && gender == Gender::common ? std::string_view("en") : neuter_units[n];
}

// Checks nothing: callers pass ASCII digits, at most 15 of them, so the sum stays far below the
// 64-bit limit.
std::uint64_t value_of(std::string_view digits)
{
    std::uint64_t v = 0;
    for (const char c : digits)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// A subscript digit U+2080..U+2089 or an ASCII digit at byte i: its value
// and length.
std::optional<unsigned> any_digit_at(std::string_view text, std::size_t i, std::size_t& length)
{
    const char32_t c = decode_at(text, i, length);
    if (c >= U'0' && c <= U'9')
        return static_cast<unsigned>(c - U'0');
    if (c >= 0x2080 && c <= 0x2089)
        return static_cast<unsigned>(c - 0x2080);
    return std::nullopt;
}

} // namespace

bool is_da_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return is_alphabetic(c);
}

bool has_letter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        if (is_da_letter(decode_at(text, i, length)))
            return true;
        i += length;
    }
    return false;
}

// Gives 1 where the decoder reports a length of 0, so loops that step by this result advance on
// malformed bytes too.
std::size_t char_length(std::string_view text, std::size_t i)
{
    std::size_t length = 1;
    decode_at(text, i, length);
    return length == 0 ? 1 : length;
}

// 345 gives "trehundrede og femogfyrre": the hundreds word, then " og ", then the unit before the
// ten. A hundred of one is plain "hundrede" with no number in front. The gender reaches only a
// final part below ten; n must be under 1000.
void da_words_below_1000(std::string& buffer, unsigned n, Gender gender)
{
    if (n >= 100) {
        if (n >= 200)
            buffer += neuter_units[n / 100];
        buffer += "hundrede";
        n %= 100;
        // Leaves before the code below would add "nul": 200 is just "tohundrede", while a plain 0
        // skips this block and does read "nul".
        if (n == 0)
            return;
        buffer += " og ";
    }
    if (n < 10) {
        buffer += unit_word(n, gender);
    } else if (n < 20) {
        buffer += teens[n - 10];
    } else {
        if (n % 10 != 0) {
            // Inside a compound the unit is "en" whatever the gender asked for: 21 is "enogtyve".
            buffer += unit_word(n % 10, Gender::common);
            buffer += "og";
        }
        buffer += tens[n / 10 - 2];
    }
}

bool da_cardinal_words(std::string& buffer, std::string_view digits, Gender gender)
{
    // All refusals happen here, before the first append, which is how the buffer stays untouched
    // on false. The length limit also guards value_of, and a leading zero is refused so that
    // callers can choose a digit reading for "007".
    if (digits.empty() || digits.size() > 15 || !all_ascii_digits(digits) || (digits[0] == '0' && digits.size() > 1))
        return false;
    const std::uint64_t v = value_of(digits);
    // The buffer may already hold a caller's text. Comparing with this mark shows whether this
    // call has written a group yet and so needs a space.
    const std::size_t start = buffer.size();
    buffer.reserve(buffer.size() + 10 * digits.size());
    if (v < 1000) {
        // The caller's gender counts only for the number one itself; 101 reads "hundrede og et"
        // even when common is asked for.
        da_words_below_1000(buffer, static_cast<unsigned>(v), v == 1 ? gender : Gender::neuter);
        return true;
    }
    for (const Scale& scale : scales) {
        const auto g = static_cast<unsigned>((v / scale.value) % 1000);
        if (g == 0)
            continue;
        if (buffer.size() > start)
            buffer += ' ';
        if (g == 1) {
            buffer += "en ";
            buffer += scale.singular;
        } else {
            // The scale words are of common gender, so their count is too: "en million", and 101
            // million starts with "hundrede og en".
            da_words_below_1000(buffer, g, Gender::common);
            buffer += ' ';
            buffer += scale.plural;
        }
    }
    const auto t = static_cast<unsigned>((v / 1000) % 1000);
    const auto r = static_cast<unsigned>(v % 1000);
    if (t != 0) {
        if (buffer.size() > start)
            buffer += ' ';
        // One thousand is plain "tusind"; larger counts get their number, as in "to tusind".
        if (t != 1) {
            da_words_below_1000(buffer, t, Gender::neuter);
            buffer += ' ';
        }
        buffer += "tusind";
        if (r == 0)
            return true;
        // A remainder below 100 is tied on with "og": 1005 is "tusind og fem", but 1200 is "tusind
        // tohundrede".
        buffer += r < 100 ? " og " : " ";
        da_words_below_1000(buffer, r, Gender::neuter);
        return true;
    }
    // Reached with no thousands, so 1000000 ends after "en million" instead of gaining a "nul".
    if (r == 0)
        return true;
    if (buffer.size() > start)
        buffer += ' ';
    da_words_below_1000(buffer, r, Gender::neuter);
    return true;
}

std::optional<std::string> da_cardinal(std::string_view digits, Gender gender)
{
    std::string words;
    if (!da_cardinal_words(words, digits, gender))
        return std::nullopt;
    return words;
}

// One character that is not a digit refuses the whole text. Units are neuter, so "10" reads "et
// nul".
std::optional<std::string> da_spell_digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto d = any_digit_at(text, i, length);
        if (!d)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += neuter_units[*d];
        i += length;
    }
    return out;
}

std::optional<std::string> da_spell_letters(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t c = decode_at(text, i, length);
        if (c >= U'A' && c <= U'Z')
            c += U'a' - U'A';
        else if (c == U'Æ' || c == U'Ø' || c == U'Å')
            c += 0x20;
        else if (!((c >= U'a' && c <= U'z') || c == U'æ' || c == U'ø' || c == U'å'))
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        append_utf8(out, c);
        i += length;
    }
    return out;
}

std::optional<std::string> da_cardinal_from_digits(std::string_view text, Gender gender)
{
    // One separator is chosen for the whole text and a full stop wins. In "1.234 567" the space
    // then sits inside a piece, which fails the digit check.
    const char separator = text.find('.') != std::string_view::npos   ? '.'
                           : text.find(' ') != std::string_view::npos ? ' '
                                                                       : '\0';
    if (separator == '\0')
        return da_cardinal(text, gender);
    std::string digits;
    std::size_t piece = 0;
    for (std::size_t from = 0;; ++piece) {
        const std::size_t at = text.find(separator, from);
        const std::string_view part = text.substr(from, at == std::string_view::npos ? text.npos : at - from);
        // The first piece has one to three digits and the others exactly three: "12.345" passes,
        // "12.34" and "1." do not. Joined pieces still face da_cardinal, so "0.123" is refused for
        // its leading zero.
        const bool fits = piece == 0 ? !part.empty() && part.size() <= 3 : part.size() == 3;
        if (!fits || !all_ascii_digits(part))
            return std::nullopt;
        digits += part;
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    return da_cardinal(digits, gender);
}

std::optional<std::string> da_digit_words(std::string_view text)
{
    if (!all_ascii_digits(text))
        return std::nullopt;
    // da_spell_digits gives none for an empty text, so that case is answered here.
    return text.empty() ? std::string() : da_spell_digits(text);
}

std::optional<std::string> da_digit_pair_words(std::string_view text)
{
    if (text.size() != 2 || !all_ascii_digits(text))
        return std::nullopt;
    // da_cardinal refuses a leading zero, so these pairs are built by hand; "00" is "nul nul".
    if (text[0] == '0')
        return "nul " + std::string(neuter_units[static_cast<unsigned>(text[1] - '0')]);
    return da_cardinal(text, Gender::neuter);
}

std::optional<std::string> da_digit_group_words(std::string_view text)
{
    if (!all_ascii_digits(text))
        return std::nullopt;
    // Length picks the style: "45" is one pair, "123" is read digit by digit, and "4505" is two
    // pairs, "femogfyrre nul fem".
    switch (text.size()) {
    case 2:
        return da_digit_pair_words(text);
    case 3:
        return da_digit_words(text);
    case 4: {
        const auto first = da_digit_pair_words(text.substr(0, 2));
        const auto second = da_digit_pair_words(text.substr(2));
        if (!first || !second)
            return std::nullopt;
        return *first + " " + *second;
    }
    default:
        return std::nullopt;
    }
}

namespace {

// Only the last part takes the ordinal form; what precedes it stays cardinal. 2021 gives "to
// tusind" + " og " + "enogtyvende". v must be 1 to 999999, since 0 would index before the first
// table entry.
std::string ordinal_words(unsigned v)
{
    if (v < 20)
        return std::string(ordinals_below_twenty[v - 1]);
    if (v < 100) {
        if (v % 10 == 0)
            return std::string(tens_ordinals[v / 10 - 2]);
        return std::string(unit_word(v % 10, Gender::common)) + "og" + std::string(tens_ordinals[v / 10 - 2]);
    }
    if (v < 1000) {
        std::string hundreds = v < 200 ? "hundrede" : std::string(neuter_units[v / 100]) + "hundrede";
        if (v % 100 == 0)
            return hundreds + "de";
        return hundreds + " og " + ordinal_words(v % 100);
    }
    std::string thousands;
    if (v < 2000) {
        thousands = "tusind";
    } else {
        da_cardinal_words(thousands, std::to_string(v / 1000), Gender::neuter);
        thousands += " tusind";
    }
    const unsigned r = v % 1000;
    if (r == 0)
        return thousands + "e";
    return thousands + (r < 100 ? " og " : " ") + ordinal_words(r);
}

} // namespace

std::optional<std::string> da_ordinal_from_digits(std::string_view text)
{
    // Keeps the value within 1 to 999999, the range ordinal_words relies on.
    if (text.empty() || text.size() > 6 || !all_ascii_digits(text) || text[0] == '0')
        return std::nullopt;
    return ordinal_words(static_cast<unsigned>(value_of(text)));
}

// da_words_below_1000 and da_cardinal_words leave out the "et" before a leading hundred or
// thousand; this puts it back. "1.000" has three digits after the 1 and gives "et tusind". Other
// characters before the 1 pass the count but make da_cardinal_from_digits refuse the text.
std::optional<std::string> da_cardinal_with_et(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && !is_ascii_digit(text[first]))
        ++first;
    if (first + 1 >= text.size() || text[first] != '1')
        return std::nullopt;
    std::size_t following = 0;
    for (std::size_t i = first + 1; i < text.size(); ++i)
        following += is_ascii_digit(text[i]) ? 1 : 0;
    if (following != 2 && following != 3)
        return std::nullopt;
    const auto words = da_cardinal_from_digits(text, Gender::neuter);
    if (!words)
        return std::nullopt;
    return "et " + *words;
}

} // namespace tavro::normaliser::da
