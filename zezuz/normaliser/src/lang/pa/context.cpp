/*
 * Reads abbreviations, number signs, initialisms, Roman numerals and mixtures of digits with
 * letters or symbols, and gives a match its cost. The pa_read_ functions return no value when the
 * text does not fit, and write only on a match and only when out is not null, so they also serve
 * as tests. The two viable functions tell whether a text that is still growing could yet become a
 * match. Words come from the language tables and the number readers, and pa_read_context picks one
 * of its four forms by the marks in the text before it reads.
 */
#include "lang/pa/context.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/pa/commerce.h"
#include "lang/pa/date_time.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/numeric.h"
#include "lang/pa/tables.h"
#include "lang/pa/table_lines.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace tavro::normaliser::pa {
namespace {

struct NumberSign {
    std::string_view written;
    std::string_view word;
};
// The order matters, as pa_read_abbreviation stops at the first sign that starts the text. With
// "ਨੰ" before "ਨੰ." the point would stay in front of the number and be handed to pa_number_words.
constexpr std::array<NumberSign, 8> number_signs{{
    {"§", "ਧਾਰਾ"},
    {"©", "ਕਾਪੀਰਾਈਟ"},
    {"ਨੰ.", "ਨੰਬਰ"},
    {"ਨੰ", "ਨੰਬਰ"},
    {"No.", "ਨੰਬਰ"},
    {"Nº", "ਨੰਬਰ"},
    {"№", "ਨੰਬਰ"},
    {"#", "ਨੰਬਰ"},
}};

constexpr std::array<std::string_view, 19> roman_keywords{
    "ਅਧਿਆਇ", "ਭਾਗ",   "ਕਾਂਡ", "ਜਮਾਤ", "ਸ਼੍ਰੇਣੀ", "ਸਦੀ",     "ਅੰਕ",  "ਦ੍ਰਿਸ਼", "ਧਾਰਾ", "ਅਨੁਛੇਦ",
    "ਪਰਿਛੇਦ", "ਹੈਨਰੀ", "ਲੂਈ",  "ਐਡਵਰਡ", "ਜਾਰਜ", "ਚਾਰਲਸ", "ਐਲਿਜ਼ਾਬੈਥ", "ਪੋਪ",  "ਜਾਨ ਪਾਲ"};

bool is_capital(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}

// Holds every beginning of every listed abbreviation, so that a growing text is tested with one
// lookup. The set keeps views into the table's text, which must outlive it.
std::unordered_set<std::string_view> build_abbreviation_prefixes()
{
    std::unordered_set<std::string_view> prefixes;
    pa_for_each_line(table::abbreviations(), [&](const PaTableLine& line) {
        const std::string_view written = line.written;
        for (std::size_t at = 1; at <= written.size(); ++at)
            if (at == written.size() || !is_continuation_byte(written[at]))
                prefixes.insert(written.substr(0, at));
    });
    return prefixes;
}

const std::unordered_set<std::string_view>& abbreviation_prefixes()
{
    return built_once<std::unordered_set<std::string_view>, build_abbreviation_prefixes>();
}

void write_name(std::string* out, std::string_view words)
{
    if (out != nullptr)
        out->append(*name_field(words));
}

// Dotted capitals, three or more: U.S.A. gives "USA".
std::optional<std::string> initialism(std::string_view text)
{
    while (!text.empty() && text.back() == '.')
        text.remove_suffix(1);
    std::string letters;
    for (std::size_t at = 0;;) {
        const std::size_t point = text.find('.', at);
        std::string_view piece = text.substr(at, point == std::string_view::npos ? std::string_view::npos : point - at);
        // One space after a point is allowed: "U. S. A." gives the pieces "U", " S" and " A" and
        // so "USA".
        if (!piece.empty() && piece.front() == ' ')
            piece.remove_prefix(1);
        if (piece.size() != 1 || !is_capital(static_cast<unsigned char>(piece[0])))
            return std::nullopt;
        letters += piece;
        if (point == std::string_view::npos)
            break;
        at = point + 1;
    }
    if (letters.size() < 3)
        return std::nullopt;
    return letters;
}

// Tries the keyword at the front and then at the back, with the joint between; what is left must
// be a listed numeral. numeral and keyword_first are set only when true is returned, and numeral
// is a view into text.
bool keyword_with_numeral(std::string_view text, std::string_view keyword, char joint, std::string_view& numeral,
                          bool& keyword_first)
{
    if (text.size() > keyword.size() + 1 && text.starts_with(keyword) && text[keyword.size()] == joint) {
        const std::string_view rest = text.substr(keyword.size() + 1);
        if (pa_lookup_word(table::roman_numerals(), rest)) {
            numeral = rest;
            keyword_first = true;
            return true;
        }
    }
    if (text.size() > keyword.size() + 1 && text.ends_with(keyword) &&
        text[text.size() - keyword.size() - 1] == joint) {
        const std::string_view rest = text.substr(0, text.size() - keyword.size() - 1);
        if (pa_lookup_word(table::roman_numerals(), rest)) {
            numeral = rest;
            keyword_first = false;
            return true;
        }
    }
    return false;
}

std::string spaced(std::string_view words)
{
    std::string text;
    for (const char c : words)
        if (c == ' ')
            text += "\u00A0";
        else
            text += c;
    return text;
}

bool all_gurmukhi_listed(std::string_view words)
{
    for (char32_t c : PaChars(words)) {
        std::string one;
        append_utf8(one, c);
        if (!pa_lookup_word(table::gurmukhi_chars(), one))
            return false;
    }
    return true;
}

// The words after a Roman ordinal: Gurmukhi words apart by single spaces.
bool ordinal_words_fit(std::string_view words)
{
    for (std::size_t at = 0;;) {
        const std::size_t space = words.find(' ', at);
        const std::string_view piece = words.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // Two spaces in a row or a space at the end leave an empty piece and refuse the text.
        if (piece.empty() || !all_gurmukhi_listed(piece))
            return false;
        if (space == std::string_view::npos)
            return true;
        at = space + 1;
    }
}

// Splits the text at its first space into a numeral with its ending and optional words. Listed
// numerals that start the head are tried in turn, and what follows must make a listed ordinal with
// the numeral or be a listed suffix.
PaCost roman_ordinal(std::string_view text, std::string* out)
{
    constexpr std::int64_t table_cost = -100000;
    const std::size_t space = text.find(' ');
    const std::string_view head = text.substr(0, space);
    const std::string_view words = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (space != std::string_view::npos && !ordinal_words_fit(words))
        return std::nullopt;
    PaCost cost;
    pa_for_each_line(table::roman_numerals(), [&](const PaTableLine& line) {
        if (!line.has_tab)
            return false;
        const std::string_view numeral = line.written;
        if (head.size() <= numeral.size() || !head.starts_with(numeral))
            return true;
        std::string_view ending = head.substr(numeral.size());
        // A dash before the ending is dropped, so both spellings look up the same entry; "X-" has
        // nothing left and is passed over.
        if (ending.starts_with("-"))
            ending.remove_prefix(1);
        if (ending.empty())
            return true;
        std::string word;
        // A whole ordinal from the table goes before numeral plus suffix, and its cost of -100000
        // against 0 makes it the cheaper reading.
        if (const auto ordinal = pa_lookup_word(table::roman_ordinals(), std::string(numeral) + std::string(ending))) {
            word = *ordinal;
            cost = table_cost;
        } else if (const auto suffix = pa_lookup_word(table::ordinal_suffixes(), ending)) {
            word = std::string(line.spoken) + std::string(*suffix);
            cost = 0;
        } else {
            // The numeral may be just the start of a longer one: "X" in a head that begins with
            // "XII" leaves "II" in the ending, so the walk goes on.
            return true;
        }
        if (out != nullptr) {
            out->append("roman { preserve_order: true ");
            pa_write_field(out, "integer", numeral);
            out->append(" ");
            pa_write_field(out, "default_ordinal", word);
            if (!words.empty()) {
                out->append(" ");
                pa_write_field(out, "key_cardinal", spaced(words));
            }
            out->append(" }");
        }
        return false;
    });
    return cost;
}

constexpr std::int64_t known_power_cost = -1000000;
constexpr std::int64_t other_power_cost = 1000000;
constexpr std::string_view point_word = " ਡਾਟ ";

// A base or exponent: up to three characters as a number, longer ones
// digit by digit.
PaCost power_part(std::string_view text, std::string& words)
{
    return pa_short_number_words(text, &words);
}

// The text must hold a caret. The base is a number or a single character with a letter name, so
// "x^2" takes the name of "x" at cost 0. The exponent is looked up in the powers table together
// with its caret, and otherwise must be digits.
PaCost power(std::string_view text, std::string& reading)
{
    const std::size_t caret = text.find('^');
    const std::string_view base = text.substr(0, caret);
    const std::string_view exponent = text.substr(caret + 1);
    PaCost cost = power_part(base, reading);
    if (!cost) {
        reading.clear();
        const auto name = code_point_count(base) == 1 ? pa_letter_name(first_code_point(base)) : std::nullopt;
        if (!name)
            return std::nullopt;
        reading = *name;
        cost = 0;
    }
    if (const auto word = pa_lookup_word(table::powers(), text.substr(caret))) {
        reading += *word;
        return *cost + known_power_cost;
    }
    std::string exponent_words;
    const PaCost exponent_cost = power_part(exponent, exponent_words);
    if (!exponent_cost)
        return std::nullopt;
    reading += " ਦੀ ਘਾਤ " + exponent_words;
    return *cost + *exponent_cost + other_power_cost;
}

// Numbers apart by points, each read as a written number.
PaCost dotted(std::string_view text, std::string& reading)
{
    std::int64_t total = 0;
    for (std::size_t at = 0;;) {
        const std::size_t point = text.find('.', at);
        const std::string_view piece = text.substr(at, point == std::string_view::npos ? std::string_view::npos : point - at);
        // The point word goes before every piece but the first, so "1.2.3" has it twice.
        if (at > 0)
            reading += point_word;
        const PaCost cost = pa_number_words(piece, &reading);
        if (!cost)
            return std::nullopt;
        total += *cost;
        if (point == std::string_view::npos)
            return total;
        at = point + 1;
    }
}

// Refuses what is badly joined or what another reader takes. The text must not be empty, as its
// first and last bytes are read.
bool refused_as_mixed(std::string_view text)
{
    const char first = text.front();
    const char last = text.back();
    if (first == '-' || first == '/' || last == '-' || last == '/')
        return true;
    for (std::string_view pair : {"--", "//", "-/", "/-"})
        if (text.find(pair) != std::string_view::npos)
            return true;
    if (!pa_has_letter_dash_or_slash(text))
        return true;
    // A null out asks for the match alone. For the date and the measure a cost of 0 refuses too,
    // as the optional is tested and not its value.
    if (pa_is_digit(first_code_point(text)) && pa_read_date(text, nullptr))
        return true;
    return pa_ordinal_words(text, nullptr) || pa_read_measure(text, nullptr);
}

// Letters by name, digit runs as short numbers, Gurmukhi words as written,
// symbols between dashes or slashes.
PaCost mixed(std::string_view text, std::string& reading)
{
    if (refused_as_mixed(text))
        return std::nullopt;
    const std::u32string chars = code_point_string(text);
    std::int64_t total = 0;
    // Puts a space between parts, but none at the start or after a joint: in "A4-B" the letter and
    // the number are apart by a space, while the dash joins directly on both sides.
    const auto separate = [&] {
        if (!reading.empty() && reading.back() != '-' && reading.back() != '/')
            reading += ' ';
    };
    for (std::size_t i = 0; i < chars.size();) {
        const char32_t c = chars[i];
        if (c == U'-' || c == U'/') {
            append_utf8(reading, c);
            ++i;
            continue;
        }
        separate();
        std::size_t end = i + 1;
        // Digits are tested before Gurmukhi and also end a Gurmukhi run, so a digit that counts as
        // both is read as a number and not copied as a letter.
        if (pa_is_digit(c)) {
            while (end < chars.size() && pa_is_digit(chars[end]))
                ++end;
            std::string run;
            pa_append(run, std::u32string_view(chars).substr(i, end - i));
            const PaCost cost = pa_short_number_words(run, &reading);
            if (!cost)
                return std::nullopt;
            total += *cost;
        } else if (is_ascii_letter(c)) {
            const auto name = pa_letter_name(c);
            if (!name)
                return std::nullopt;
            reading += *name;
        } else if (pa_is_gurmukhi(c)) {
            while (end < chars.size() && pa_is_gurmukhi(chars[end]) && !pa_is_digit(chars[end]))
                ++end;
            // A single Gurmukhi character fails the whole text, not just this part.
            if (end - i < 2)
                return std::nullopt;
            pa_append(reading, std::u32string_view(chars).substr(i, end - i));
        } else if (c == U'%' || c == U'&' || c == U'@') {
            // A symbol needs a joint before it, and a joint or the end after it: "A-&-B" passes
            // this test, "5%" and "%-5" fail it.
            const bool after_joint = i > 0 && (chars[i - 1] == U'-' || chars[i - 1] == U'/');
            const bool before_joint = end == chars.size() || chars[end] == U'-' || chars[end] == U'/';
            std::string symbol;
            append_utf8(symbol, c);
            const auto word = after_joint && before_joint ? pa_lookup_word(table::symbols(), symbol) : std::nullopt;
            if (!word)
                return std::nullopt;
            reading += *word;
        } else {
            return std::nullopt;
        }
        i = end;
    }
    return total;
}

} // namespace

// Whitespace refuses the text, and so does the lack of a digit, "%", "&" or "@": "x^n" is turned
// away here, while "x^2" goes on to power.
PaCost pa_read_context(std::string_view text, std::string* out)
{
    bool gate = false;
    for (char32_t c : PaChars(text)) {
        if (is_whitespace(c))
            return std::nullopt;
        gate = gate || pa_is_digit(c) || c == U'%' || c == U'&' || c == U'@';
    }
    if (!gate)
        return std::nullopt;
    std::string reading;
    PaCost cost;
    // The first form that fits decides and there is no second try: "1.2.3" goes to dotted, and if
    // that fails mixed is not asked. An empty text has failed the gate already, so front() has a
    // character.
    if (text.find('^') != std::string_view::npos) {
        cost = power(text, reading);
    } else if ((text.front() == 'v' || text.front() == 'V') && text.find('.', 1) != std::string_view::npos) {
        reading = "ਵੀ ";
        cost = dotted(text.substr(1), reading);
    } else if (std::count(text.begin(), text.end(), '.') == 2) {
        cost = dotted(text, reading);
    } else {
        cost = mixed(text, reading);
    }
    // The reading is gathered apart from out, so a form that fails halfway leaves out as it was.
    if (cost)
        write_name(out, reading);
    return cost;
}

bool pa_abbreviation_viable(std::string_view text)
{
    if (abbreviation_prefixes().contains(text))
        return true;
    for (const NumberSign& sign : number_signs) {
        if (sign.written.starts_with(text))
            return true;
        if (!text.starts_with(sign.written))
            continue;
        std::string_view rest = text.substr(sign.written.size());
        if (rest.starts_with(" "))
            rest.remove_prefix(1);
        // Stays true when nothing follows the sign yet, so "№ " can grow into "№ 5"; commas are
        // let through for grouped numbers.
        bool digits = true;
        for (char32_t c : PaChars(rest))
            digits = digits && (pa_is_digit(c) || c == U',');
        if (digits)
            return true;
    }
    if (!is_capital(first_code_point(text)))
        return false;
    for (const char c : text)
        if (!(c >= 'A' && c <= 'Z') && c != ' ' && c != '.')
            return false;
    return true;
}

PaCost pa_read_abbreviation(std::string_view text, std::string* out)
{
    if (const auto spoken = pa_lookup_word(table::abbreviations(), text)) {
        write_name(out, *spoken);
        return 0;
    }
    for (const NumberSign& sign : number_signs) {
        if (!text.starts_with(sign.written))
            continue;
        std::string_view rest = text.substr(sign.written.size());
        if (rest.starts_with(" "))
            rest.remove_prefix(1);
        std::string words(sign.word);
        words += ' ';
        const PaCost cost = pa_number_words(rest, &words);
        if (cost)
            write_name(out, words);
        // A matching sign settles the result even when no number follows, so a text that starts
        // with "No." and is not in the table never reaches initialism.
        return cost;
    }
    if (text.empty() || !is_capital(first_code_point(text)))
        return std::nullopt;
    const auto letters = initialism(text);
    if (!letters)
        return std::nullopt;
    write_name(out, *letters);
    return 0;
}

// Covers the order keyword, joint, numeral; a text that starts with the numeral gives false. An
// empty text gives true, as it starts every keyword.
bool pa_roman_keyword_viable(std::string_view text)
{
    for (std::string_view keyword : roman_keywords) {
        if (keyword.starts_with(text))
            return true;
        if (text.size() <= keyword.size() || !text.starts_with(keyword))
            continue;
        const char joint = text[keyword.size()];
        if (joint != '-' && joint != ' ')
            continue;
        // With nothing after the joint this stays true. The order of the letters is not checked,
        // so "IIX" passes here and the table lookup in pa_read_roman decides.
        bool letters = true;
        for (const char c : text.substr(keyword.size() + 1))
            letters = letters && std::string_view("IVXLCDM").find(c) != std::string_view::npos;
        if (letters)
            return true;
    }
    return false;
}

PaCost pa_read_roman(std::string_view text, std::string* out)
{
    for (std::string_view keyword : roman_keywords)
        for (const char joint : {' ', '-'}) {
            std::string_view numeral;
            bool keyword_first = false;
            if (!keyword_with_numeral(text, keyword, joint, numeral, keyword_first))
                continue;
            if (out != nullptr) {
                out->append("roman { preserve_order: true ");
                // The fields follow the order of the text: "ਭਾਗ II" writes key_cardinal first, "II
                // ਭਾਗ" writes integer first.
                if (keyword_first) {
                    pa_write_field(out, "key_cardinal", spaced(keyword));
                    out->append(" ");
                    pa_write_field(out, "integer", numeral);
                } else {
                    pa_write_field(out, "integer", numeral);
                    out->append(" ");
                    pa_write_field(out, "key_cardinal", spaced(keyword));
                }
                out->append(" }");
            }
            return 0;
        }
    // Ordinals are tried only after no keyword fits with either joint on either side.
    return roman_ordinal(text, out);
}

std::optional<std::string_view> pa_letter_name(char32_t c)
{
    if (!is_ascii_letter(c))
        return std::nullopt;
    // Setting bit 0x20 turns an ASCII capital into its small letter, 0x41 "A" into 0x61 "a"; this
    // holds only after the letter test above.
    const std::string letter(1, static_cast<char>(c | 0x20));
    return pa_lookup_word(table::latin_letters(), letter);
}

PaCost pa_short_number_words(std::string_view text, std::string* out)
{
    if (text.empty() || !pa_all_digits(text))
        return std::nullopt;
    // Counts characters and not bytes, as a Gurmukhi digit takes three bytes in UTF-8. "123" is
    // read as one number, "2024" digit by digit at cost 0.
    if (code_point_count(text) <= 3)
        return pa_cardinal_words(text, out);
    pa_write(out, *pa_read_digits(text));
    return 0;
}

} // namespace tavro::normaliser::pa
