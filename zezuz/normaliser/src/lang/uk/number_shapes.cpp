// Number-shaped readings: the plain integer, long digit strings, ranges,
// scores, lists, scale abbreviations, powers, fixed codes, versions,
// dotted digits and codes that mix letters and digits.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::uk {
namespace {

// The three apostrophes at the end count as letters, so a code's letter run may contain them.
constexpr std::string_view ukrainian_alphabet =
    "абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ'ʼ’";

// The letters are sorted once, on the first call, because binary_search needs them in order and
// the alphabet above is not in code point order.
bool in_alphabet(char32_t c)
{
    static const CodePoints letters = [] {
        CodePoints out = to_code_points(ukrainian_alphabet);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return std::binary_search(letters.begin(), letters.end(), c);
}

// Names each digit where there are more than the 15 that uk_cardinal_words() can take. For 16
// digits with a leading zero, uk_cardinal_reading() may read the number past the zeros, and this
// adds the digit-by-digit reading beside it.
void long_digits(std::string_view text, WeightedTexts& out)
{
    const NumberLead lead = uk_number_lead(text);
    if (lead.rest.size() > 15 && is_ascii_digits(lead.rest))
        out.push_back({lead.words + uk_digit_names(lead.rest), lead.rank});
}

// These three shapes are tested independently, so one text may gain several readings.
void ranges_scores_lists(std::string_view text, WeightedTexts& out)
{
    for (std::string_view dash : uk_range_dashes) {
        const std::size_t at = text.find(dash);
        if (at == std::string_view::npos)
            continue;
        // Splits at the first dash of each kind. Both ends must be whole numbers, plain or
        // grouped, so "5-10" reads as "від п'яти до десяти".
        const auto a = uk_grouped_cardinal_words(text.substr(0, at), Gender::masculine, Case::genitive);
        const auto b = uk_grouped_cardinal_words(text.substr(at + dash.size()), Gender::masculine, Case::genitive);
        if (a && b)
            out.push_back({"від " + *a + " до " + *b, 20});
    }
    // With a second colon, as in "1:2:3", the right side is "2:3", which is no number, so nothing
    // is added.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view right = text.substr(colon + 1);
        const auto a = uk_grouped_cardinal_words(text.substr(0, colon));
        // "два до одного", "три до двох": the second number in the genitive.
        const auto b = uk_grouped_cardinal_words(right, Gender::masculine, Case::genitive);
        if (a && b)
            out.push_back({*a + " до " + *b, 20});
    }
    // A list needs three items.
    if (std::count(text.begin(), text.end(), ',') < 2)
        return;
    std::string words;
    // One piece that is too long or not a number drops the whole list. "1,234,567" does pass, as
    // three numbers, since each piece has at most three bytes.
    for (std::string_view piece : split_all(text, ',')) {
        const auto w = piece.size() <= 3 ? uk_grouped_cardinal_words(piece) : std::nullopt;
        if (!w)
            return;
        words += (words.empty() ? "" : ", ") + *w;
    }
    out.push_back({words, 15});
}

// A row holds the abbreviation, the noun's three forms and the gender. Each row that fits adds a
// reading, as the loop does not stop at the first.
void scale_abbreviations(std::string_view text, WeightedTexts& out)
{
    for (const TsvRow& row : uk_scale_abbreviation_rows()) {
        if (row.size() != 5 || !uk_ends_with(text, row[0]))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - row[0].size()));
        if (number.empty())
            continue;
        const auto words = uk_cardinal_words(number, row[4] == "f" ? Gender::feminine : Gender::masculine);
        // uk_count_form() gives 0 to 2 and the forms start at column 1: for "2" the form is 1, so
        // row[2] is used.
        if (words)
            out.push_back({*words + " " + row[1 + static_cast<std::size_t>(uk_count_form(number))], 5});
    }
}

// Reads one letter raised to a power, written with "^" or with the signs "²" and "³"; those two
// are turned into "2" and "3" so that both spellings share the code below.
void powers(std::string_view text, WeightedTexts& out)
{
    std::string_view base;
    std::string_view exponent;
    if (const std::size_t caret = text.find('^'); caret != std::string_view::npos) {
        base = text.substr(0, caret);
        exponent = text.substr(caret + 1);
    } else if (text.ends_with("²")) {
        base = text.substr(0, text.size() - std::string_view("²").size());
        exponent = "2";
    } else if (text.ends_with("³")) {
        base = text.substr(0, text.size() - std::string_view("³").size());
        exponent = "3";
    } else {
        return;
    }
    const CodePoints chars = to_code_points(base);
    // Counted in code points, not bytes, as a Cyrillic letter takes two bytes.
    if (chars.size() != 1)
        return;
    const char32_t x = chars[0];
    std::string base_word;
    std::optional<std::string_view> letter_name;
    if (is_ascii_letter(x)) {
        // Setting bit 0x20 puts an ASCII letter in lower case, so "X" and "x" meet the same table
        // row.
        const char lower = static_cast<char>(x | 0x20);
        letter_name = uk_letter_name(lower);
        const auto special = uk_lookup(uk_power_base_rows(), std::string_view(&lower, 1));
        // The table's word for the base takes the place of the letter's name; the name is kept for
        // a second reading at the end.
        base_word = special ? *special : *letter_name;
    } else if (in_alphabet(x)) {
        base_word = base;
    } else {
        return;
    }
    std::string exponent_text;
    if (exponent == "2") {
        exponent_text = "квадрат";
    } else if (exponent == "3") {
        exponent_text = "куб";
    } else {
        // uk_take_minus() shortens exponent. Plain "2" and "3" were dealt with above, so the
        // comparisons below apply to "-2" and "-3", which get no reading, while "x^-4" gets "в
        // степені мінус чотири".
        const std::string minus = uk_take_minus(exponent) ? "мінус " : "";
        if (exponent.empty() || exponent.size() > 4 || exponent == "2" || exponent == "3")
            return;
        const auto words = uk_cardinal_words(exponent);
        if (!words)
            return;
        exponent_text = "в степені " + minus + *words;
    }
    out.push_back({base_word + " " + exponent_text, 100});
    // Added just for a Latin letter whose name differs from the word used above, so the same text
    // is not given twice.
    if (letter_name && *letter_name != base_word)
        out.push_back({std::string(*letter_name) + " " + exponent_text, 100});
}

void versions_and_dotted(std::string_view text, WeightedTexts& out)
{
    if (const auto fixed = uk_lookup(uk_fixed_code_rows(), text))
        out.push_back({std::string(*fixed), 5});
    // Exactly four bytes, a letter, a digit, a full stop and a digit: "v1.2" gives "ві один крапка
    // два". Longer versions such as "v1.10" do not fit.
    if ((text.starts_with('v') || text.starts_with('V')) && text.size() == 4 && text[2] == '.') {
        const auto a = uk_cardinal_words(text.substr(1, 1));
        const auto b = uk_cardinal_words(text.substr(3, 1));
        if (a && b)
            out.push_back({"ві " + *a + " крапка " + *b, 5});
    }
    if (text.find('.') == std::string_view::npos)
        return;
    // From two to five single digits: "1.2.3" gives "один крапка два крапка три".
    if (const auto pieces = split_all(text, '.'); pieces.size() <= 5) {
        std::string words;
        for (std::string_view piece : pieces) {
            if (piece.size() != 1 || !is_ascii_digits(piece))
                return;
            // The result may be used unchecked, because the test above leaves one digit and
            // uk_cardinal_words() reads any single digit.
            words += (words.empty() ? "" : " крапка ") + *uk_cardinal_words(piece);
        }
        out.push_back({words, 5});
    }
}

// Reads Latin letters, an optional hyphen and a number of at most six digits. The number goes
// straight to uk_cardinal_words(), so grouping or a leading zero, as in "A007", ends it here;
// mixed_code() can still read that one.
void letter_code(std::string_view text, WeightedTexts& out)
{
    std::size_t letters = 0;
    while (letters < text.size() && is_ascii_letter(static_cast<unsigned char>(text[letters])))
        ++letters;
    if (letters == 0)
        return;
    std::string_view rest = text.substr(letters);
    if (rest.starts_with('-'))
        rest.remove_prefix(1);
    if (rest.empty() || rest.size() > 6)
        return;
    const auto words = uk_cardinal_words(rest);
    if (!words)
        return;
    std::string names;
    // The letters are passed in the case they were written, and the result is used unchecked, so
    // uk_letter_name() must have a name for both cases.
    for (char c : text.substr(0, letters))
        names += std::string(*uk_letter_name(c)) + " ";
    out.push_back({names + *words, 5});
}

enum class CharKind { digit, letter, separator, other };

CharKind kind_of(char32_t c)
{
    if (c >= '0' && c <= '9')
        return CharKind::digit;
    if (uk_code_letter(c))
        return CharKind::letter;
    if (c == '-' || c == '.' || c == '/' || c == '_')
        return CharKind::separator;
    return CharKind::other;
}

// Cuts the text into runs of digits and runs of letters, then words each run. The runs are parted
// either by single separators or by the bare change from letter to digit, not by both: "AB-12" and
// "AB12" are read, "AB12-3" is not.
void mixed_code(std::string_view text, WeightedTexts& out)
{
    struct Run {
        std::string text;
        bool digits = false;
        char32_t before = 0; // the separator before it; 0 for none or implicit
    };
    std::vector<Run> runs;
    bool separators = false;
    bool implicit = false;
    bool after_separator = true; // at the start, as after a separator
    char32_t pending = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        const CharKind kind = kind_of(c);
        if (kind == CharKind::other)
            return;
        if (kind == CharKind::separator) {
            // As the flag starts out true, this refuses a separator at the very start as well as
            // two in a row.
            if (after_separator)
                return;
            after_separator = true;
            pending = c;
            separators = true;
            continue;
        }
        const bool digit = kind == CharKind::digit;
        // The order of the two tests matters: runs is empty on the first character, and then
        // after_separator is true, so runs.back() is not reached.
        if (after_separator || runs.back().digits != digit) {
            if (!after_separator)
                implicit = true;
            runs.push_back({std::string(), digit, after_separator ? pending : 0});
        }
        append_utf8(runs.back().text, c);
        after_separator = false;
        pending = 0;
    }
    // Refuses a trailing separator, both ways of parting runs in one text, and a text that is one
    // single run.
    if (after_separator || (separators && implicit) || runs.size() < 2)
        return;
    std::string words;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // Only a full stop is spoken; the other separators become a space.
        if (k > 0)
            words += runs[k].before == '.' ? " крапка " : " ";
        if (runs[k].digits) {
            auto w = uk_grouped_cardinal_words(runs[k].text);
            std::string zeros;
            if (!w) {
                // "0000001" keeps its zeros: "нуль … нуль один".
                const std::size_t first = runs[k].text.find_first_not_of('0');
                // Nothing but zeros gives no reading for the whole code; a lone "0" does not get
                // this far, as it reads as a number above.
                if (first == std::string::npos)
                    return;
                for (std::size_t z = 0; z < first; ++z)
                    zeros += "нуль ";
                w = uk_grouped_cardinal_words(std::string_view(runs[k].text).substr(first));
            }
            if (!w)
                return;
            words += zeros + *w;
        } else {
            // Latin letters are replaced by their names with no space between them, and Ukrainian
            // ones are copied as written.
            for (char32_t c : to_code_points(runs[k].text)) {
                if (is_ascii_letter(c))
                    words += *uk_letter_name(static_cast<char>(c));
                else
                    append_utf8(words, c);
            }
        }
    }
    out.push_back({words, uk_code_rank});
}

} // namespace

bool uk_code_letter(char32_t c) { return is_ascii_letter(c) || in_alphabet(c); }

// Holds for the same runs of digits that mixed_code() can word: "007" is read through its "7",
// "000" is not. A change to the handling of zeros there has to be made here too.
bool uk_code_digits_read(std::string_view digits)
{
    if (uk_grouped_cardinal_words(digits))
        return true;
    const std::size_t first = digits.find_first_not_of('0');
    return first != std::string_view::npos && uk_grouped_cardinal_words(digits.substr(first)).has_value();
}

// Each reader appends on its own and nothing is merged here, so a text may appear more than once
// with different ranks: "A4" fits both letter_code() and mixed_code().
void uk_cardinal_readings(std::string_view text, WeightedTexts& out)
{
    if (auto reading = uk_cardinal_reading(text))
        out.push_back({std::move(reading->text), reading->rank});
    long_digits(text, out);
    ranges_scores_lists(text, out);
    scale_abbreviations(text, out);
    powers(text, out);
    versions_and_dotted(text, out);
    letter_code(text, out);
    // Without a digit, hyphenated letters such as "a-b" would pass as a code, as mixed_code()
    // itself asks only for two runs.
    if (text.find_first_of("0123456789") != std::string_view::npos)
        mixed_code(text, out);
}

} // namespace tavro::normaliser::uk
