// Readings of digit spans: cardinals, ranges, colon pairs, lists, codes
// with a number; digit and suffixed ordinals; Roman numerals after a name
// or before a century; telephone numbers.

#include "lang/sk/classes.h"
#include "lang/common/one_space.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/table_cells.h"
#include "text/utf8.h"

namespace tavro::normaliser::sk {
namespace {

constexpr double weight_cardinal = 1.1;
constexpr double weight_sign = 1.05;
constexpr double weight_range = 1.08;
constexpr double weight_colon = 0.0;
constexpr double weight_compound = 1.15;

// The sign must open the text and the rest must read as a cardinal, which may carry its own minus:
// "~-5" is "približne mínus " and the word for 5.
void signed_reading(Alternatives& list, std::string_view text, std::string_view sign, std::string_view spoken)
{
    if (!text.starts_with(sign))
        return;
    if (const auto words = sk_cardinal_words(text.substr(sign.size())))
        add_alternative(list, weight_sign, [&] { return std::string(spoken) + *words; });
}

// Tries each dash and colon as the one that parts two numbers, and both sides must read in full.
// In "5--3" the first dash gives 5 to minus 3, while the second leaves "5-" on its left and fails.
void ranges_and_colons(Alternatives& list, std::string_view text)
{
    if (text.empty())
        return;
    for (std::size_t i : sk_dash_positions(text, U"-\u2013\u2014:")) {
        // A mark at the start has no left side. In "-5-3" it is the minus of the left number, and
        // the split comes at the second dash.
        if (i == 0)
            continue;
        // An en dash takes three bytes in UTF-8, so the right side must start after the whole
        // character; a colon is one byte.
        const std::size_t length = sk_char_length(text, i);
        if (text[i] == ':') {
            // Colon pairs go through sk_number_words, which refuses minus signs, groups and
            // leading zeros: "3:2" is read here, "10:05" is not.
            const auto left = sk_number_words(text.substr(0, i));
            const auto right = sk_number_words(text.substr(i + 1));
            if (left && right)
                add_alternative(list, weight_colon, [&] { return *left + " dvojbodka " + *right; });
            continue;
        }
        const auto left = sk_cardinal_words(drop_one_trailing_space(text.substr(0, i)));
        const auto right = sk_cardinal_words(drop_one_leading_space(text.substr(i + length)));
        if (left && right)
            add_alternative(list, weight_range, [&] { return *left + " až " + *right; });
    }
}

// The text is a list only if every piece between commas is a cardinal: "1, 2,3" passes, "1, a"
// adds nothing. The words are collected first, so no reading is added before the last piece has
// passed.
void comma_list(Alternatives& list, std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return;
    std::vector<std::string> words;
    bool first = true;
    for (std::string_view piece : split_all(text, ',')) {
        const auto piece_words = sk_cardinal_words(first ? piece : drop_one_leading_space(piece));
        if (!piece_words)
            return;
        words.push_back(*piece_words);
        first = false;
    }
    add_alternative(list, sk_weight_list, [&] {
        std::string out;
        for (const std::string& w : words)
            out += (out.empty() ? "" : ", ") + w;
        return out;
    });
}

// Handles two shapes, word-number and number-word-number. The word is kept as written and the
// numbers are spoken.
void hyphen_compound(Alternatives& list, std::string_view text)
{
    if (text.find('-') == std::string_view::npos)
        return;
    const auto parts = split_all(text, '-', 3);
    if (parts.size() == 2 && sk_is_letter_word(parts[0])) {
        if (const auto words = sk_cardinal_words(parts[1]))
            add_alternative(list, weight_compound, [&] { return join_words(parts[0], *words); });
    } else if (parts.size() == 3 && sk_is_letter_word(parts[1])) {
        const auto first = sk_cardinal_words(parts[0]);
        const auto third = sk_cardinal_words(parts[2]);
        if (first && third)
            add_alternative(list, weight_compound, [&] { return join_words(join_words(*first, parts[1]), *third); });
    }
}

// Splits a number from the letters written onto it: in "15min" the run starts at byte 2, "15" is
// read and "min" is kept as it stands.
void letter_suffix(Alternatives& list, std::string_view text)
{
    // The longest run of letters that ends the text, found from its end.
    std::size_t run = text.size();
    while (run > 0) {
        std::size_t start = run - 1;
        // Steps back over UTF-8 continuation bytes so that decode_at starts on the first byte of a
        // character such as "č".
        while (start > 0 && is_continuation_byte(text[start]))
            --start;
        std::size_t length = 0;
        if (!sk_is_letter(decode_at(text, start, length)))
            break;
        run = start;
    }
    // Either no letters end the text or it is letters throughout, which leaves no number to read.
    if (run == text.size() || run == 0)
        return;
    if (const auto words = sk_cardinal_words(text.substr(0, run)))
        add_alternative(list, weight_compound, [&] { return join_words(*words, text.substr(run)); });
}

// The values index the six-entry tables in ordinal_word_in_case and the columns of counts in
// count_before_noun, so the order here and there must stay the same.
enum class NounCase : std::uint8_t { nominative, genitive, dative, accusative, locative, instrumental };

// A noun after an ordinal whose form shows its gender and case.
struct OrdinalNoun {
    std::string_view written;
    // False means neuter; the ending tables have no masculine set.
    bool feminine;
    NounCase noun_case;
};
// Neuter nouns need no accusative row, because their nominative and accusative endings are the
// same in the tables below. The feminine ones differ ("á", "ú"), so "triedu" has its own.
constexpr OrdinalNoun ordinal_nouns[] = {
    {"storočie", false, NounCase::nominative},  {"storočia", false, NounCase::genitive},
    {"storočiu", false, NounCase::dative},      {"storočí", false, NounCase::locative},
    {"storočím", false, NounCase::instrumental}, {"poschodie", false, NounCase::nominative},
    {"poschodia", false, NounCase::genitive},   {"poschodí", false, NounCase::locative},
    {"poschodím", false, NounCase::instrumental}, {"miesto", false, NounCase::nominative},
    {"miesta", false, NounCase::genitive},      {"mieste", false, NounCase::locative},
    {"miestom", false, NounCase::instrumental}, {"trieda", true, NounCase::nominative},
    {"triedy", true, NounCase::genitive},       {"triede", true, NounCase::locative},
    {"triedu", true, NounCase::accusative},     {"triedou", true, NounCase::instrumental},
    {"kolo", false, NounCase::nominative},      {"kola", false, NounCase::genitive},
    {"kole", false, NounCase::locative},
};

const OrdinalNoun* ordinal_noun(std::string_view written)
{
    for (const OrdinalNoun& noun : ordinal_nouns)
        if (noun.written == written)
            return &noun;
    return nullptr;
}

// One masculine nominative ordinal word in the noun's gender and case
// ("devätnásty" is "devätnástom" in the neuter locative, "druhý" "druhej"
// in the feminine locative, "tretí" "treťom").
std::string ordinal_word_in_case(std::string_view word, const OrdinalNoun& noun)
{
    const auto index = static_cast<std::size_t>(noun.noun_case);
    // "tretí" ends in neither "ý" nor "y", so its forms are listed whole.
    if (word == "tretí") {
        static constexpr std::string_view neuter[] = {"tretie", "tretieho", "tretiemu", "tretie", "treťom", "tretím"};
        static constexpr std::string_view feminine[] = {"tretia", "tretej", "tretej", "tretiu", "tretej", "treťou"};
        return std::string(noun.feminine ? feminine[index] : neuter[index]);
    }
    // The set of endings follows the last vowel: "druhý" takes the long set and "piaty" the short
    // one, which gives "druhého" and "piateho" in the neuter genitive.
    static constexpr std::string_view long_neuter[] = {"é", "ého", "ému", "é", "om", "ým"};
    static constexpr std::string_view long_feminine[] = {"á", "ej", "ej", "ú", "ej", "ou"};
    static constexpr std::string_view short_neuter[] = {"e", "eho", "emu", "e", "om", "ym"};
    static constexpr std::string_view short_feminine[] = {"a", "ej", "ej", "u", "ej", "ou"};
    constexpr std::string_view y_acute = "ý";
    // "ý" is two bytes in UTF-8, so it is cut by its own size. A word with neither ending comes
    // back unchanged at the end.
    if (word.ends_with(y_acute))
        return std::string(word.substr(0, word.size() - y_acute.size())) +
               std::string(noun.feminine ? long_feminine[index] : long_neuter[index]);
    if (word.ends_with('y'))
        return std::string(word.substr(0, word.size() - 1)) +
               std::string(noun.feminine ? short_feminine[index] : short_neuter[index]);
    return std::string(word);
}

// 1 to 99 as an ordinal before a noun that shows its gender and case
// ("v 19. storočí" is "v devätnástom storočí", "v 2. triede" "v druhej
// triede").
std::string ordinal_before_noun(unsigned n, const OrdinalNoun& noun)
{
    std::string out;
    // Both words of a compound are inflected: 21 looks up 20 and 1 and puts each in the noun's
    // case, while 19 and 30 are one lookup.
    if (n >= 20 && n % 10 != 0)
        out = ordinal_word_in_case(sk_ordinal_word(n / 10 * 10), noun) + " " +
              ordinal_word_in_case(sk_ordinal_word(n % 10), noun);
    else
        out = ordinal_word_in_case(sk_ordinal_word(n), noun);
    return out + " " + std::string(noun.written);
}

// "19. storočí", "2. triede": an ordinal of 1 to 99 and its noun.
std::optional<std::string> ordinal_and_noun(std::string_view text)
{
    const std::size_t space = text.find(". ");
    // The position of the full stop is also the count of characters before it, so "100. " is
    // refused and n stays at 99 or less.
    if (space == std::string_view::npos || space == 0 || space > 2)
        return std::nullopt;
    const std::string_view digits = text.substr(0, space);
    // Refusing a leading zero also keeps out 0 itself.
    if (!is_ascii_digits(digits) || digits[0] == '0')
        return std::nullopt;
    const OrdinalNoun* noun = ordinal_noun(text.substr(space + 2));
    if (noun == nullptr)
        return std::nullopt;
    // The digits and the noun are checked before this, so proposing accepts just the texts that
    // writing can word.
    if (sk_recognise_only())
        return std::string();
    unsigned n = 0;
    for (char c : digits)
        n = n * 10 + static_cast<unsigned>(c - '0');
    return ordinal_before_noun(n, *noun);
}

// A feminine or neuter plural noun after a count of two to four whose
// form shows its case.
struct CountedNoun {
    std::string_view written;
    NounCase noun_case;
};
// "triedy" and "miesta" are plural here but genitive singular in ordinal_nouns; the full stop
// decides, "2 triedy" against "2. triedy". Nominative rows also serve the accusative, whose counts
// are the same.
constexpr CountedNoun counted_nouns[] = {
    {"triedy", NounCase::nominative},      {"triedam", NounCase::dative},
    {"triedach", NounCase::locative},      {"triedami", NounCase::instrumental},
    {"storočia", NounCase::nominative},    {"storočiam", NounCase::dative},
    {"storočiach", NounCase::locative},    {"storočiami", NounCase::instrumental},
    {"poschodia", NounCase::nominative},   {"poschodiach", NounCase::locative},
    {"poschodiami", NounCase::instrumental}, {"miesta", NounCase::nominative},
    {"miestach", NounCase::locative},      {"miestami", NounCase::instrumental},
    {"kolá", NounCase::nominative},        {"kolách", NounCase::locative},
    {"kolami", NounCase::instrumental},
};

// "2 triedy" is "dve triedy", "v 2 triedach" "v dvoch triedach": two,
// three or four in the gender and case of the plural noun after it.
void count_before_noun(Alternatives& list, std::string_view text)
{
    // The size test comes first so that text[1] exists. Only a single digit passes: in "12 triedy"
    // the second character is no space.
    if (text.size() < 3 || text[1] != ' ' || text[0] < '2' || text[0] > '4')
        return;
    const std::string_view written = text.substr(2);
    for (const CountedNoun& noun : counted_nouns) {
        if (noun.written != written)
            continue;
        // Rows run from 2 to 4 and columns in NounCase order: "3 triedach" takes row 1, column 4,
        // which is "troch".
        static constexpr std::string_view counts[3][6] = {
            {"dve", "dvoch", "dvom", "dve", "dvoch", "dvoma"},
            {"tri", "troch", "trom", "tri", "troch", "tromi"},
            {"štyri", "štyroch", "štyrom", "štyri", "štyroch", "štyrmi"},
        };
        const auto index = static_cast<std::size_t>(noun.noun_case);
        const std::string_view count = counts[text[0] - '2'][index];
        add_alternative(list, weight_cardinal, [&] { return join_words(count, written); });
        return;
    }
}

std::optional<std::string> roman_name_reading(std::string_view text)
{
    // The last space is the split, so a name of several words stays whole.
    const std::size_t space = text.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(0, space);
    std::string_view numeral = text.substr(space + 1);
    if (numeral.ends_with('.'))
        numeral.remove_suffix(1);
    // Only a listed name is read. Its gender picks the cell below: "f" takes row[3], any other
    // value row[2].
    const auto gender = sk_lookup(sk_roman_name_rows(), name);
    if (!gender)
        return std::nullopt;
    for (const TsvRow& row : sk_roman_ordinal_rows())
        if (row.size() >= 5 && row[0] == numeral) {
            if (sk_recognise_only())
                return std::string();
            return join_words(name, *gender == "f" ? row[3] : row[2]);
        }
    return std::nullopt;
}

std::optional<std::string> roman_century_reading(std::string_view text)
{
    // Here the numeral comes first, so the split is at the first space.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    std::string_view numeral = text.substr(0, space);
    const std::string_view rest = text.substr(space + 1);
    if (numeral.ends_with('.'))
        numeral.remove_suffix(1);
    if (!sk_has_row(sk_century_word_rows(), rest))
        return std::nullopt;
    for (const TsvRow& row : sk_roman_ordinal_rows())
        if (row.size() >= 5 && row[0] == numeral) {
            if (sk_recognise_only())
                return std::string();
            // The written noun shows the case ("v XIX. storočí" is "v
            // devätnástom storočí"); an abbreviation keeps the nominative.
            if (const OrdinalNoun* noun = ordinal_noun(rest))
                if (const unsigned value = cell_number(row[1]); value >= 1 && value <= 99)
                    return ordinal_before_noun(value, *noun);
            // Reached when the word has no entry in ordinal_nouns, or when the value is outside
            // the 1 to 99 that ordinal_before_noun takes.
            return join_words(row[4], rest);
        }
    return std::nullopt;
}

} // namespace

Alternatives sk_numeric_readings(std::string_view text)
{
    Alternatives list;
    if (const auto words = sk_cardinal_words(text))
        add_alternative(list, weight_cardinal, [&] { return *words; });
    // The readers below need a sign, dash, colon, comma, letter or space, so digits alone could
    // gain nothing from them.
    if (text.empty() || is_ascii_digits(text))
        return list;
    signed_reading(list, text, "~", "približne ");
    signed_reading(list, text, "\u00B1", "plus-mínus ");
    ranges_and_colons(list, text);
    comma_list(list, text);
    hyphen_compound(list, text);
    letter_suffix(list, text);
    count_before_noun(list, text);
    return list;
}

// Tries three shapes in turn: a number with its noun, a text listed whole in the table, then
// digits with a closing full stop.
std::optional<std::string> sk_ordinal_words(std::string_view text)
{
    if (auto with_noun = ordinal_and_noun(text))
        return with_noun;
    if (const auto suffixed = sk_lookup(sk_suffixed_ordinal_rows(), text))
        return sk_recognise_only() ? std::string() : std::string(*suffixed);
    if (!text.ends_with('.'))
        return std::nullopt;
    const std::string_view digits = text.substr(0, text.size() - 1);
    // Four digits are enough for 1000, the largest number accepted below. A leading zero is
    // allowed only in "0." itself.
    if (!is_ascii_digits(digits) || digits.size() > 4 || (digits[0] == '0' && digits != "0"))
        return std::nullopt;
    unsigned n = 0;
    for (char c : digits)
        n = n * 10 + static_cast<unsigned>(c - '0');
    // Only numbers that one or two looked-up words can name pass: "100." and "1000." do, "150."
    // and "1999." do not.
    const bool whole = n < 100 || (n % 100 == 0 && n <= 900) || n == 1000;
    if (!whole)
        return std::nullopt;
    if (sk_recognise_only())
        return std::string();
    // "21." is the words for 20 and 1. No noun follows, so both stay in the form the lookup gives.
    if (n >= 20 && n < 100 && n % 10 != 0)
        return join_words(sk_ordinal_word(n / 10 * 10), sk_ordinal_word(n % 10));
    return std::string(sk_ordinal_word(n));
}

std::optional<std::string> sk_roman_words(std::string_view text)
{
    if (const auto letters = sk_lookup(sk_roman_letter_group_rows(), text))
        return sk_recognise_only() ? std::string() : std::string(*letters);
    if (auto name = roman_name_reading(text))
        return name;
    return roman_century_reading(text);
}

// With "+" the text needs 7 to 15 digits and may hold full stops and brackets; without it, exactly
// ten digits with one at each end and only spaces or hyphens between. Ten digits that also read as
// a grouped number are given up, but a leading zero makes that test fail, so such a text stays a
// telephone number.
std::optional<std::string> sk_telephone_words(std::string_view text)
{
    const bool international = text.starts_with('+');
    const std::string_view rest = international ? text.substr(1) : text;
    if (rest.empty())
        return std::nullopt;
    // The digits are counted in one pass before any words are built: most
    // spans the tagger asks about are refused here.
    std::size_t digit_count = 0;
    for (char c : rest) {
        if (c >= '0' && c <= '9')
            ++digit_count;
        else if (c != ' ' && c != '-' && !(international && (c == '.' || c == '(' || c == ')')))
            return std::nullopt;
    }
    if (international ? (digit_count < 7 || digit_count > 15)
                      : (digit_count != 10 || !is_ascii_digits(rest.substr(0, 1)) ||
                         !is_ascii_digits(rest.substr(rest.size() - 1))))
        return std::nullopt;
    std::string digits;
    for (char c : rest)
        if (c >= '0' && c <= '9')
            digits += c;
    // "2 000 000 000" is a number in digit groups, not a telephone number.
    if (!international && sk_grouped_number_words(text, sk_group_separators))
        return std::nullopt;
    // At least seven digits were counted and digits holds nothing else, so words has a value and
    // can be dereferenced below.
    const auto words = sk_digit_words(digits);
    // The "plus " would make the answer non-empty while only proposing.
    if (sk_recognise_only())
        return std::string();
    return international ? "plus " + *words : *words;
}

} // namespace tavro::normaliser::sk
