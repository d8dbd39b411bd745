/*
 * Turns one written span into weighted candidate readings spoken as words, where a lower weight is
 * the better one. The public functions take the whole span and push every reading that fits, so a
 * span may leave with none, one or several, and the caller chooses among them. Each helper checks
 * the complete form first and returns without pushing when any piece fails, so no half-read span
 * gets out. Word readings all pass through one shared push function, while Roman numerals build a
 * structured "roman" text of their own. Apart from the readings list and the constant tables
 * nothing is shared, so the helpers do not depend on one another's results.
 */
#include "lang/ml/chars.h"
#include "lang/common/code_points.h"
#include "lang/ml/lexical.h"

#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

// These are base weights; table weights or the cost of the numbers read are added on top. An
// abbreviation at 1,010,000 therefore starts ahead of a spoken form at 1,110,000 for the same
// span.
constexpr std::uint64_t abbreviation_weight = 1'010'000;
constexpr std::uint64_t spoken_form_weight = 1'110'000;
constexpr std::uint64_t roman_weight = 1'100'000;
// The limits count code points, not bytes, because a Malayalam digit takes three bytes in UTF-8.
constexpr std::size_t most_exponent_chars = 3;
constexpr std::size_t most_base_chars = 4;
constexpr std::size_t most_covid_chars = 3;

// Indexed by letter, a = 0 to z = 25, so the order must stay alphabetical.
constexpr std::array<std::string_view, 26> letter_names{
    "എ", "ബി", "സി", "ഡി", "ഇ",  "എഫ്", "ജി", "എച്ച്", "ഐ", "ജെ",  "കെ",  "എൽ",   "എം",
    "എൻ", "ഒ", "പി", "ക്യു", "ആർ", "എസ്", "ടി", "യു",   "വി", "ഡബ്ല്യു", "എക്സ്", "വൈ", "സെഡ്"};
// Entries are matched whole, and one of them holds a space. The matcher lets a word run on over a
// space when it is one of these nouns, and lets "ലോക" through by a check of its own so that the
// two-word entry can be reached. Another noun of several words needs its first word allowed there
// too.
constexpr std::array<std::string_view, 15> numbered_nouns{
    "ഭാഗം",   "രംഗം",   "ഖണ്ഡം",   "ഘട്ടം",    "തലമുറ",      "ക്ലാസ്",      "വാല്യം",        "അധ്യായം",
    "പതിപ്പ്", "സ്റ്റേജ്", "ഗ്രൂപ്പ്", "ചന്ദ്രയാൻ", "മഹായുദ്ധം", "നൂറ്റാണ്ട്", "ലോക മഹായുദ്ധം"};

struct RomanValue {
    std::string_view numeral;
    int value;
};
// Only these numerals can form an ordinal. One that is in the Roman word table but not here, such
// as XIII would be, can still be read beside a noun.
constexpr std::array<RomanValue, 14> roman_ordinal_values{{{"I", 1},
                                                           {"II", 2},
                                                           {"III", 3},
                                                           {"IV", 4},
                                                           {"V", 5},
                                                           {"VI", 6},
                                                           {"VII", 7},
                                                           {"VIII", 8},
                                                           {"IX", 9},
                                                           {"X", 10},
                                                           {"XI", 11},
                                                           {"XII", 12},
                                                           {"XX", 20},
                                                           {"XXI", 21}}};

bool is_malayalam_letter_or_sign(char32_t c)
{
    // The gap from 0x0D66 to 0x0D6F leaves out the Malayalam digits, which are read as numbers.
    // The zero-width non-joiner and joiner count as part of a word, since they occur inside
    // Malayalam spelling.
    return (c >= 0x0D00 && c <= 0x0D65) || (c >= 0x0D70 && c <= 0x0D7F) || c == 0x200C || c == 0x200D;
}

// Joins single capitals into one word: "U.S.A" split at "." gives three parts and "USA". Two parts
// are too few, so "U.S" gives nothing here. Any part that is not exactly one capital ends the
// attempt, which is also why "U. S. A" fails with "." (its second part is " S") and needs the
// separator ". ".
void initialism(std::string_view text, std::string_view separator, MalayalamReadings& out)
{
    const auto parts = split_all(text, separator);
    if (parts.size() <= 2)
        return;
    std::string letters;
    for (std::string_view part : parts) {
        if (part.size() != 1 || part[0] < 'A' || part[0] > 'Z')
            return;
        letters += part;
    }
    ml_push_word_reading(letters, abbreviation_weight, kind::abbreviation, out);
}

// Reads "10^6" as the words of 10, the word for power, then the words of 6. The base may also be a
// single ASCII letter, as in "x^2", which is kept as written. Only the cost of the exponent is
// added to the weight.
void power(std::string_view text, MalayalamReadings& out)
{
    const std::size_t caret = text.find('^');
    if (caret == std::string_view::npos)
        return;
    const std::string_view left = text.substr(0, caret);
    const std::string_view right = text.substr(caret + 1);
    if (code_point_count(right) > most_exponent_chars || code_point_count(left) > most_base_chars)
        return;
    const auto exponent = ml_read_integer(right);
    if (!exponent)
        return;
    std::string base;
    if (const auto number = ml_read_integer(left))
        base = number->words;
    else if (left.size() == 1 && is_ascii_letter(static_cast<unsigned char>(left[0])))
        base = left;
    else
        return;
    ml_push_word_reading(base + " ഘാതം " + exponent->words, spoken_form_weight + exponent->cost, kind::spoken_form,
                         out);
}

void covid(std::string_view text, MalayalamReadings& out)
{
    // The prefixes differ from their first characters on or in letter case, so at most one
    // matches. Whichever it is, the reading begins with the Malayalam spelling.
    for (std::string_view prefix : {"കോവിഡ്-", "COVID-", "Covid-", "covid-"}) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = text.substr(prefix.size());
        if (code_point_count(rest) > most_covid_chars)
            continue;
        if (const auto number = ml_read_integer(rest))
            ml_push_word_reading("കോവിഡ്-" + number->words, spoken_form_weight + number->cost, kind::spoken_form, out);
    }
}

// "KL-07", "MH12AB": letters spelt, numbers read, dashes kept.
void code_reading(std::string_view text, MalayalamReadings& out)
{
    // The two vectors run in parallel: digit_segment[k] tells whether segments[k] is made of
    // digits, so they must grow together.
    std::vector<std::string> segments;
    std::vector<bool> digit_segment;
    bool last_dash = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        const bool digit = ml_is_digit(c);
        const bool dash = c == '-';
        // A dash always stands as a piece of its own, and otherwise a piece ends where digits and
        // non-digits meet. "KL-07" becomes "KL", "-", "07" and "MH12AB" becomes "MH", "12", "AB".
        // The test for an empty list must come before back() is called.
        if (dash || segments.empty() || last_dash || digit != digit_segment.back()) {
            segments.emplace_back();
            digit_segment.push_back(digit);
        }
        segments.back() += text.substr(i, length);
        last_dash = dash;
        i += length;
    }
    const bool has_digits = std::find(digit_segment.begin(), digit_segment.end(), true) != digit_segment.end();
    bool has_other = false;
    for (std::size_t k = 0; k < segments.size(); ++k)
        has_other = has_other || (!digit_segment[k] && segments[k] != "-");
    // A plain number, a plain word or digits joined only by dashes is no code and is left to other
    // readings.
    if (segments.size() < 2 || !has_digits || !has_other)
        return;
    std::string words;
    std::uint64_t cost = 0;
    bool after_dash = true; // nothing stands before the first piece
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const std::string& segment = segments[k];
        if (segment == "-") {
            // A leading dash and two dashes in a row are refused, since after_dash is still true
            // in both cases.
            if (k == 0 || after_dash)
                return;
            words += '-';
            after_dash = true;
            continue;
        }
        std::string piece;
        if (digit_segment[k]) {
            const auto number = ml_read_integer(segment);
            if (!number)
                return;
            piece = number->words;
            cost += number->cost;
        } else {
            const CodePoints chars = to_code_points(segment);
            if (std::all_of(chars.begin(), chars.end(), is_ascii_letter)) {
                for (char32_t c : chars) {
                    if (!piece.empty())
                        piece += ' ';
                    // Setting bit 0x20 folds capitals to small letters: 'K' (0x4B) becomes 'k'
                    // (0x6B), giving index 10. The index stays within the table only because the
                    // whole piece was checked to be ASCII letters.
                    piece += letter_names[static_cast<std::size_t>((c | 0x20) - 'a')];
                }
            } else if (std::all_of(chars.begin(), chars.end(), is_malayalam_letter_or_sign)) {
                piece = segment;
            } else {
                // A piece that mixes scripts or holds another sign rejects the whole span, not
                // just that piece.
                return;
            }
        }
        // Pieces that met without a dash get a space between them; after a dash the next piece
        // follows directly.
        if (!after_dash)
            words += ' ';
        words += piece;
        after_dash = false;
    }
    ml_push_word_reading(words, spoken_form_weight + cost, kind::spoken_form, out);
}

// "1.2.3", "v2.0", "version 1.2".
void dotted_reading(std::string_view text, MalayalamReadings& out)
{
    std::string prefix;
    std::string_view rest = text;
    const std::size_t space = text.find(' ');
    const std::string_view before_space = text.substr(0, space);
    // This branch must come before the one for a bare "v": "version 1.2" also begins with "v" and
    // would leave "ersion 1.2" as the number. With no space in the text, before_space is the whole
    // text, hence the test of space itself.
    if (space != std::string_view::npos && !before_space.empty() &&
        std::all_of(before_space.begin(), before_space.end(),
                    [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); })) {
        prefix = std::string(before_space) + " ";
        rest = text.substr(space + 1);
    } else if (text.starts_with('v') || text.starts_with('V')) {
        prefix = std::string(1, text[0]) + " ";
        rest = text.substr(1);
    }
    const auto parts = split_all(rest, ".");
    // At least one dot is required, so "v2" gets no reading here.
    if (parts.size() < 2)
        return;
    // The prefix is kept in its written letters: "v2.0" gives "v", the words of 2, the word for
    // dot and the words of 0. The costs of all the parts add up.
    std::string words = prefix;
    std::uint64_t cost = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto number = ml_read_integer(parts[k]);
        if (!number)
            return;
        if (k > 0)
            words += " ഡോട്ട് ";
        words += number->words;
        cost += number->cost;
    }
    ml_push_word_reading(words, spoken_form_weight + cost, kind::spoken_form, out);
}

// The fields come out in the order they are passed, and preserve_order asks for that order to be
// kept, so callers pass them as they stand in the span.
std::string roman_text(std::string_view first_key, std::string_view first, std::string_view second_key,
                       std::string_view second)
{
    std::string out = "roman { preserve_order: true ";
    out += std::string(first_key) + ": \"" + std::string(first) + "\" " + std::string(second_key) + ": \"" +
           std::string(second) + "\" }";
    return out;
}

// Tries the numeral at either end of the span, joined by a dash or a space: "ഭാഗം IV" gives
// key_cardinal then integer, "IV ഭാഗം" the reverse. The joiner test also keeps a shorter numeral
// from matching the tail of a longer one: for "I" in "ഭാഗം VI" the character before it is "V".
void noun_and_numeral(std::string_view text, const WordTableEntry& row, MalayalamReadings& out)
{
    const std::string_view numeral = row.written;
    const std::uint64_t weight = static_cast<std::uint64_t>(row.weight) + roman_weight;
    for (const char joiner : {'-', ' '}) {
        // The size test guarantees a noun of at least one byte and keeps the joiner's index inside
        // the text.
        if (text.size() > numeral.size() + 1 && text.ends_with(numeral) &&
            text[text.size() - numeral.size() - 1] == joiner) {
            const std::string_view noun = text.substr(0, text.size() - numeral.size() - 1);
            if (ml_is_numbered_noun(noun))
                out.push(weight, kind::roman,
                         [&] { return roman_text("key_cardinal", no_break_spaces(noun), "integer", numeral); });
        }
        if (text.size() > numeral.size() + 1 && text.starts_with(numeral) && text[numeral.size()] == joiner) {
            const std::string_view noun = text.substr(numeral.size() + 1);
            if (ml_is_numbered_noun(noun))
                out.push(weight, kind::roman,
                         [&] { return roman_text("integer", numeral, "key_cardinal", no_break_spaces(noun)); });
        }
    }
}

void roman_ordinal(std::string_view text, std::string_view numeral, MalayalamReadings& out)
{
    const auto known = std::find_if(roman_ordinal_values.begin(), roman_ordinal_values.end(),
                                    [&](const RomanValue& v) { return v.numeral == numeral; });
    if (known == roman_ordinal_values.end())
        return;
    // No suffix here is the beginning of another, so a span matches at most one of them. The
    // suffix must follow the numeral at once, so the row "I" does not match "II-ാം".
    const std::array<std::pair<std::string_view, const WordTable*>, 4> suffixes{
        {{"-ാമത്തെ", &ml_ordinal_adjective_table()},
         {"ാമത്തെ", &ml_ordinal_adjective_table()},
         {"-ാം", &ml_ordinal_table()},
         {"ാം", &ml_ordinal_table()}}};
    for (const auto& ending : suffixes) {
        const std::string_view suffix = ending.first;
        const WordTable* table = ending.second;
        if (!text.starts_with(numeral) || !text.substr(numeral.size()).starts_with(suffix))
            continue;
        // The ordinal tables are keyed by decimal digits: "II-ാം" looks up "2".
        const auto ordinal = ml_table_find(*table, std::to_string(known->value));
        if (!ordinal)
            continue;
        const std::string_view after = text.substr(numeral.size() + suffix.size());
        if (after.empty()) {
            // An ordinal weighs roman_weight alone; the weight of the table row is not added,
            // unlike beside a plain noun.
            out.push(roman_weight, kind::roman, [&] {
                return "roman { preserve_order: true default_ordinal: \"" + std::string(*ordinal) + "\" }";
            });
        } else if (after.starts_with(' ') && ml_is_numbered_noun(after.substr(1))) {
            out.push(roman_weight, kind::roman,
                     [&] { return roman_text("default_ordinal", *ordinal, "key_cardinal", no_break_spaces(after.substr(1))); });
        }
    }
}

} // namespace

void ml_push_word_reading(std::string_view words, std::uint64_t weight, std::int32_t kind, MalayalamReadings& out)
{
    // The lambda holds its captures by reference, so it is valid only while push runs.
    out.push(weight, kind, [&] { return ml_name_text(words); });
}

bool ml_is_numbered_noun(std::string_view text)
{
    return std::any_of(numbered_nouns.begin(), numbered_nouns.end(), [&](std::string_view noun) {
        return noun.size() == text.size() && noun == text;
    });
}

void ml_abbreviation_readings(std::string_view text, MalayalamReadings& out)
{
    // One spelling may have several entries, and each becomes a reading with its own weight.
    WordLookup lookup = word_table_get(ml_abbreviation_words(), text);
    while (const WordTableEntry* entry = lookup.next())
        ml_push_word_reading(entry->spoken, abbreviation_weight + static_cast<std::uint64_t>(entry->weight),
                             kind::abbreviation, out);
    if (text.empty() || text[0] < 'A' || text[0] > 'Z' || text.find('.') == std::string_view::npos)
        return;
    std::string_view letters = text;
    // The final full stop would otherwise add an empty last part and make the initialism fail.
    if (letters.ends_with('.'))
        letters.remove_suffix(1);
    initialism(letters, ". ", out);
    initialism(letters, ".", out);
}

void ml_spoken_form_readings(std::string_view text, MalayalamReadings& out)
{
    // The forms do not exclude one another: "COVID-19" is read by covid and also, letter by
    // letter, by code_reading.
    power(text, out);
    covid(text, out);
    if (text == "H2O" || text == "h2o")
        ml_push_word_reading("എച്ച് രണ്ട് ഒ", spoken_form_weight, kind::spoken_form, out);
    code_reading(text, out);
    dotted_reading(text, out);
}

// "10:30-ന്", "9:15ന്": a clock time with a case ending, read as the time
// is ("പത്തേ മുപ്പത്") with the ending kept as numbers keep theirs.
void ml_clock_with_ending_readings(std::string_view text, MalayalamReadings& out)
{
    const std::size_t colon = text.find(':');
    // The hour has one or two bytes and two more must follow the colon, which makes the substr
    // calls below stay in range.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || colon + 3 > text.size())
        return;
    const std::string_view hours = text.substr(0, colon);
    const std::string_view minutes = text.substr(colon + 1, 2);
    if (!ml_ascii_digits(hours) || !ml_ascii_digits(minutes))
        return;
    std::string_view ending = text.substr(colon + 3);
    const bool dash = ending.starts_with('-');
    if (dash)
        ending.remove_prefix(1);
    const CodePoints letters = to_code_points(ending);
    // An ending begins with a letter, not a vowel sign ("ന്", "ക്ക്").
    if (letters.empty() || !std::all_of(letters.begin(), letters.end(), is_malayalam_letter_or_sign) ||
        letters.front() < 0x0D05 || letters.front() > 0x0D3A)
        return;
    const unsigned h = static_cast<unsigned>(std::stoi(std::string(hours)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(minutes)));
    // The day runs from 0:00 to 23:59, so "24:00" is refused.
    if (h >= 24 || m >= 60)
        return;
    auto hour = ml_read_integer(hours);
    const auto minute = ml_read_integer(minutes);
    if (!hour || !minute)
        return;
    // Before spoken minutes an hour ending in the virama takes the linking vowel instead: "പത്ത്"
    // becomes "പത്തേ" in 10:30. At 10:00 no minutes are spoken and the hour keeps its form. The
    // matcher links the two numbers of a ratio in the same way.
    if (m != 0 && hour->words.ends_with("്"))
        hour->words.replace(hour->words.size() - std::string_view("്").size(), std::string_view("്").size(), "േ");
    std::string words = hour->words;
    if (m != 0)
        words += " " + minute->words;
    // The ending stays after its dash, or apart as a glued one is from a
    // number ("2020ൽ" is "രണ്ടായിരത്തി ഇരുപത് ൽ").
    words += dash ? "-" : " ";
    words += ending;
    ml_push_word_reading(words, spoken_form_weight + hour->cost + minute->cost, kind::spoken_form, out);
}

void ml_roman_readings(std::string_view text, MalayalamReadings& out)
{
    // Every row is tried, since the numeral may stand at either end of the span and cannot be
    // looked up directly.
    for (const WordTableEntry& row : ml_roman_words().entries) {
        noun_and_numeral(text, row, out);
        roman_ordinal(text, row.written, out);
    }
}

} // namespace tavro::normaliser::ml
