/*
 * Turns number texts into Tamil words and decides which texts count as numbers at all.
 * ta_classify_number judges the form, ta_digits_value reads the value, and ta_append_cardinal
 * spells it by splitting off a unit and calling itself on the count and the remainder, down to the
 * parts below 100,000. Texts of several digits with a leading zero are read digit by digit through
 * ta_append_digits instead. The appending functions add to a string the caller owns, and refused
 * texts come back as nullopt or false. The word arrays are indexed without bounds checks, so the
 * range tests before them must stay.
 */
#include "lang/ta/number.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/text.h"
#include "text/word_table.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ta {
namespace {

constexpr std::array<std::string_view, 10> digit_words = {
    "பூஜ்யம்", "ஒன்று", "இரண்டு", "மூன்று", "நான்கு", "ஐந்து", "ஆறு", "ஏழு", "எட்டு", "ஒன்பது"};
// The form of a count of thousands to which "ாயிர" is joined (index 1-19).
constexpr std::array<std::string_view, 20> thousand_stems = {
    "",          "ஒன்ற",      "இரண்ட",    "மூன்ற",    "நான்க",  "ஐந்த",    "ஆற",
    "ஏழ",        "எட்ட",      "ஒன்பத",    "பத்த",     "பதினொன்ற", "பன்னிரண்ட", "பதின்மூன்ற",
    "பதினான்க", "பதினைந்த", "பதினாற", "பதினேழ", "பதினெட்ட", "பத்தொன்பத"};
// Index 0 and 1 stay empty because counts below 20 come from thousand_stems. The entry for 90 can
// take "ாயிர" directly, while the others need a "த" in between.
constexpr std::array<std::string_view, 10> tens_stems = {"",      "",      "இருப", "முப்ப", "நாற்ப",
                                                         "ஐம்ப", "அறுப", "எழுப", "எண்ப", "தொண்ணூற"};
constexpr std::array<std::string_view, 10> hundreds = {
    "", "நூறு", "இருநூறு", "முந்நூறு", "நானூறு", "ஐநூறு", "அறுநூறு", "எழுநூறு", "எண்நூறு", "தொள்ளாயிரம்"};
constexpr std::array<std::string_view, 10> hundreds_combining = {
    "",          "நூற்று",    "இருநூற்று", "முந்நூற்று", "நானூற்று",
    "ஐநூற்று", "அறுநூற்று", "எழுநூற்று", "எண்நூற்று", "தொள்ளாயிரத்து"};

// exact closes a number, as in 200,000; combining stands before a remainder, as in 250,000.
struct Unit {
    std::uint64_t value;
    std::string_view exact;
    std::string_view combining;
};
// Must stay in ascending order, since ta_append_cardinal takes the first unit that fits. The last
// entry also takes all larger values.
constexpr std::array<Unit, 4> units = {{
    {100'000, "லட்சம்", "லட்சத்து"},
    {10'000'000, "கோடி", "கோடியே"},
    {1'000'000'000, "அரபம்", "அரபம்த்து"},
    {100'000'000'000, "கரபம்", "கரபம்"},
}};

// The cardinal words of 10-99, indexed by number minus 10.
std::vector<std::string> build_tens()
{
    // A row without a second column still adds an empty string, so the words after it keep their
    // place. The table has to supply 90 rows, because append_below_thousand reads up to index 89
    // without a check.
    std::vector<std::string> out;
    for (const TsvRow& row : read_tsv_rows(tables::tens_tsv(), {.comments = TsvOptions::Comments::none}))
        if (out.size() < 90)
            out.push_back(row.size() > 1 ? row[1] : std::string());
    return out;
}

const std::vector<std::string>& tens_table()
{
    return built_once<std::vector<std::string>, build_tens>();
}

// Needs n below 1000, since n / 100 indexes ten entries. 905 gives h = 9 and r = 5, so
// "தொள்ளாயிரத்து ஐந்து"; 900 takes the closing form "தொள்ளாயிரம்" and stops there.
void append_below_thousand(std::string& out, std::uint64_t n)
{
    if (n >= 100) {
        const std::uint64_t h = n / 100, r = n % 100;
        if (r == 0) {
            out += hundreds[h];
            return;
        }
        out += hundreds_combining[h];
        out += ' ';
        n = r;
    }
    if (n <= 9)
        out += digit_words[n];
    else
        out += tens_table()[n - 10];
}

// Needs n below 100,000, so that the count of thousands c has at most two digits. The branches
// build the word up to its stem, and the ending comes last: "ம்" when nothing follows, "த்து "
// before a remainder.
void append_below_lakh(std::string& out, std::uint64_t n)
{
    if (n < 1000) {
        append_below_thousand(out, n);
        return;
    }
    const std::uint64_t c = n / 1000, r = n % 1000;
    if (c == 1) {
        out += "ஆயிர";
    } else if (c <= 19) {
        out += thousand_stems[c];
        out += "ாயிர";
    } else {
        // 25,000 gives t = 2 and u = 5: "இருப", "த்து ", "ஐந்த" and "ாயிர" join to "இருபத்து
        // ஐந்தாயிரம்" once the final "ம்" is added.
        const std::uint64_t t = c / 10, u = c % 10;
        if (u == 0) {
            out += tens_stems[t];
            if (t != 9)
                out += "த";
        } else {
            if (t == 9) {
                out += "தொண்ணூற்று ";
            } else {
                out += tens_stems[t];
                out += "த்து ";
            }
            out += thousand_stems[u];
        }
        out += "ாயிர";
    }
    if (r == 0) {
        out += "ம்";
        return;
    }
    out += "த்து ";
    append_below_thousand(out, r);
}

// The empty test makes a doubled or trailing comma fail, as in "1,,000" or "1,000,".
bool is_comma_free_digits(std::string_view text)
{
    return !text.empty() && all_digits(text);
}

} // namespace

// h must be 0 to 9; zero gives an empty string.
std::string_view ta_hundreds_combining(unsigned h)
{
    return hundreds_combining[h];
}

// The modulo keeps the index in range, so 12 gives the word for 2.
std::string_view ta_digit_word(unsigned digit)
{
    return digit_words[digit % 10];
}

// An empty text gives an empty string, not nullopt, so a caller that needs at least one digit must
// test for it.
std::optional<std::string> ta_spell_digits(std::string_view text)
{
    std::string out;
    if (!ta_append_digits(out, text))
        return std::nullopt;
    return out;
}

// Recurses on the count q and on the remainder r, both smaller than n, so it ends below 100,000.
// 250,000 gives q = 2 and r = 50,000: "இரண்டு லட்சத்து ஐம்பதாயிரம்".
void ta_append_cardinal(std::string& out, std::uint64_t n)
{
    if (n < 100'000) {
        append_below_lakh(out, n);
        return;
    }
    // Picks the first unit whose count stays below 100: 9,999,999 is still counted in "லட்சம்",
    // 10,000,000 moves on to "கோடி". The count of the largest unit may pass 99, and the recursion
    // then spells it with units of its own.
    const Unit* unit = &units[3];
    for (const Unit& u : units)
        if (n < u.value * 100 || &u == &units[3]) {
            unit = &u;
            break;
        }
    const std::uint64_t q = n / unit->value, r = n % unit->value;
    if (q == 1)
        out += "ஒரு";
    else
        ta_append_cardinal(out, q);
    out += ' ';
    out += r == 0 ? unit->exact : unit->combining;
    if (r == 0)
        return;
    out += ' ';
    ta_append_cardinal(out, r);
}

std::string ta_cardinal(std::uint64_t value)
{
    std::string out;
    out.reserve(64);
    ta_append_cardinal(out, value);
    return out;
}

// There is no overflow check; 18 digits fit in 64 bits with room to spare. Skipping other
// characters lets "1,25,000" come out as 125,000 without removing the commas first.
std::uint64_t ta_digits_value(std::string_view text)
{
    std::uint64_t value = 0;
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);)
        if (is_digit(c))
            value = value * 10 + digit_of(c);
    return value;
}

std::optional<SpelledNumber> ta_spell_number(std::string_view text)
{
    if (text.empty() || !all_digits(text))
        return std::nullopt;
    const std::size_t n = code_point_count(text);
    const unsigned first = digit_of(first_char(text));
    // Tested before the length limit, so a zero-led text of any length is read digit by digit. A
    // lone "0" does not match and is spelled as a cardinal.
    if (n >= 2 && first == 0)
        return SpelledNumber{*ta_spell_digits(text), true};
    if (n >= 19)
        return std::nullopt;
    SpelledNumber out;
    out.words.reserve(64);
    ta_append_cardinal(out.words, ta_digits_value(text));
    return out;
}

NumberClass ta_classify_number(std::string_view text)
{
    if (text.empty())
        return NumberClass::not_number;
    if (text.find(',') == std::string_view::npos) {
        if (!all_digits(text))
            return NumberClass::not_number;
        const std::size_t n = code_point_count(text);
        if (n == 1)
            return NumberClass::whole_number;
        if (digit_of(first_char(text)) == 0)
            return NumberClass::digit_string;
        return n >= 19 ? NumberClass::not_number : NumberClass::whole_number;
    }
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(',', start)) != std::string_view::npos; start = at + 1)
        groups.push_back(text.substr(start, at - start));
    groups.push_back(text.substr(start));
    const std::string_view head = groups.front();
    const std::size_t head_chars = code_point_count(head);
    // A head that starts with zero is refused, so a text with commas never becomes a digit_string.
    if (head_chars < 1 || head_chars > 3 || !all_digits(head) || digit_of(first_char(head)) == 0)
        return NumberClass::not_number;
    std::size_t total = head_chars;
    // Western grouping wants three digits in every group after the head. Indian grouping wants
    // three in the last group, two in those between, and a head of one or two. "12,34,567" is
    // Indian, "123,456" is Western, "123,45,678" is neither.
    bool western = true, indian = head_chars <= 2;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        if (!is_comma_free_digits(groups[i]))
            return NumberClass::not_number;
        const std::size_t k = code_point_count(groups[i]);
        total += k;
        western = western && k == 3;
        indian = indian && (i + 1 == groups.size() ? k == 3 : k == 2);
    }
    return (western || indian) && total <= 18 ? NumberClass::whole_number : NumberClass::not_number;
}

// out stays untouched for a refused text, because the class is settled before any word is
// appended.
bool ta_append_number(std::string& out, std::string_view text)
{
    switch (ta_classify_number(text)) {
    case NumberClass::not_number:
        return false;
    case NumberClass::digit_string:
        return ta_append_digits(out, text);
    case NumberClass::whole_number:
        ta_append_cardinal(out, ta_digits_value(text));
        return true;
    }
    return false;
}

// On a character that is not a digit it returns false but leaves the words appended so far in out,
// so the caller must discard them or check the text first.
bool ta_append_digits(std::string& out, std::string_view text)
{
    Chars chars(text);
    bool first = true;
    for (char32_t c = 0; chars.next(c);) {
        if (!is_digit(c))
            return false;
        if (!first)
            out += ' ';
        out += digit_words[digit_of(c)];
        first = false;
    }
    return true;
}

// Eleven needs its own case: it is written with a vowel sign, so it does not end in the letters of
// "ஒன்று". 101 goes from "நூற்று ஒன்று" to "நூற்று ஒரு"; words with other endings pass unchanged.
std::string ta_adjectival_form(std::string words)
{
    constexpr std::string_view eleven = "பதினொன்று";
    constexpr std::string_view one = "ஒன்று";
    if (words.ends_with(eleven))
        return words.substr(0, words.size() - eleven.size()) + "பதினொரு";
    if (words.ends_with(one))
        return words.substr(0, words.size() - one.size()) + "ஒரு";
    return words;
}

std::optional<SpelledNumber> ta_spell_grouped_number(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return ta_spell_number(text);
    // The grouping has to be checked while the commas are still there; without them "1,2,3" would
    // look like 123.
    if (ta_classify_number(text) == NumberClass::not_number)
        return std::nullopt;
    std::string bare;
    for (char c : text)
        if (c != ',')
            bare += c;
    return ta_spell_number(bare);
}

// Takes one to five digits, optionally followed by a point and one to three more. The fraction is
// read digit by digit, so "2.50" becomes "இரண்டு புள்ளி ஐந்து பூஜ்யம்". adjectival has no effect
// on a text with a point.
std::optional<std::string> ta_spell_decimal(std::string_view text, bool adjectival)
{
    if (auto split = split_first(text, ".")) {
        const std::size_t k = code_point_count(split->before), f = code_point_count(split->after);
        if (k == 0 || k > 5 || !all_digits(split->before) || f == 0 || f > 3)
            return std::nullopt;
        auto whole = ta_spell_grouped_number(split->before);
        auto fraction = ta_spell_digits(split->after);
        if (!whole || !fraction)
            return std::nullopt;
        return whole->words + " புள்ளி " + *fraction;
    }
    const std::size_t k = code_point_count(text);
    if (k == 0 || k > 5 || !all_digits(text))
        return std::nullopt;
    auto whole = ta_spell_grouped_number(text);
    if (!whole)
        return std::nullopt;
    return adjectival ? ta_adjectival_form(std::move(whole->words)) : whole->words;
}

// Adds 0.5 for each number with a leading zero, on both sides of a range: the ends "05" and "07"
// give 1.0. "0.5" costs nothing, because its whole part is a lone "0".
double ta_leading_zero_penalty(std::string_view text)
{
    text = strip_prefix(text, "-");
    if (auto range = split_range(text))
        return ta_leading_zero_penalty(range->before) + ta_leading_zero_penalty(range->after);
    const std::string_view whole = text.substr(0, text.find('.'));
    return ta_classify_number(whole) == NumberClass::digit_string ? 0.5 : 0.0;
}

// A half counts only after a single non-zero digit or "10", and the space between is optional.
// "5½" and "10 1/2" pass; "12½" does not, nor does a bare "1/2", which leaves rest empty.
HalfKind ta_half_kind(std::string_view text)
{
    if (text == "½" || text == "¼" || text == "¾")
        return HalfKind::bare_fraction;
    if (text.size() <= 2)
        return HalfKind::not_half;
    std::string_view rest;
    if (text.ends_with("1/2"))
        rest = text.substr(0, text.size() - 3);
    else if (text.ends_with("௧/௨"))
        rest = text.substr(0, text.size() - std::string_view("௧/௨").size());
    else if (text.ends_with("½"))
        rest = text.substr(0, text.size() - std::string_view("½").size());
    else
        return HalfKind::not_half;
    rest = strip_suffix(rest, " ");
    if (rest == "10")
        return HalfKind::number_and_half;
    if (code_point_count(rest) != 1)
        return HalfKind::not_half;
    const char32_t c = first_char(rest);
    return is_digit(c) && digit_of(c) != 0 ? HalfKind::number_and_half : HalfKind::not_half;
}

// Keeps the length limits of ta_spell_decimal: "12345.678" passes, "123456" and "5." do not.
bool ta_is_short_number(std::string_view text)
{
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::size_t k = code_point_count(whole);
    if (k < 1 || k > 5 || !all_digits(whole) || ta_classify_number(whole) == NumberClass::not_number)
        return false;
    if (dot == std::string_view::npos)
        return true;
    const std::string_view fraction = text.substr(dot + 1);
    const std::size_t f = code_point_count(fraction);
    return f >= 1 && f <= 3 && all_digits(fraction);
}

bool ta_is_numeric(std::string_view text)
{
    const std::string_view body = strip_prefix(text, "-");
    if (auto split = split_first(body, ".")) {
        if (ta_classify_number(split->before) != NumberClass::not_number && !split->after.empty() &&
            all_digits(split->after))
            return true;
    } else if (ta_classify_number(body) != NumberClass::not_number) {
        return true;
    }
    // Ranges with decimal ends get here too: what follows their first point is not all digits, so
    // the branch above does not return.
    if (auto range = split_range(text))
        return ta_is_short_number(range->before) && ta_is_short_number(range->after);
    return ta_half_kind(text) != HalfKind::not_half;
}

} // namespace tavro::normaliser::ta
