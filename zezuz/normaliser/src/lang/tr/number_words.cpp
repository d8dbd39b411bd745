/*
 * Turns written numbers into Turkish words. The spelling rests on one parser, which accepts up to
 * 15 digits with grouping marks and refuses leading zeros and misplaced marks; the speller then
 * walks the parsed digits from the left in groups of three. The cardinal check accepts exactly
 * what the parser accepts, so a caller that has tested a text may dereference its words. An
 * ordinal is the spelled cardinal with its last word exchanged through a table. The functions
 * share nothing but constant word tables, so they can be called in any order.
 */
#include "lang/tr/number_words.h"

#include "lang/common/spoken_digits.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::tr {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"sıfır", "bir", "iki", "üç", "dört",
                                                         "beş", "altı", "yedi", "sekiz", "dokuz"};
constexpr std::array<std::string_view, 10> tens_words{"", "on", "yirmi", "otuz", "kırk",
                                                        "elli", "altmış", "yetmiş", "seksen", "doksan"};
// Indexed by the number of complete groups still to come. Fifteen digits leave at most 12 after
// the first group, which is index 4, so a higher digit limit in the parser needs more entries
// here.
constexpr std::array<std::string_view, 5> scale_words{"", "bin", "milyon", "milyar", "trilyon"};
constexpr std::string_view narrow_no_break_space = "\u202F";

// Puts the separator before each word except the first one it writes itself, whatever the string
// already holds. It keeps a reference to that string and a view of the separator, so both must
// outlive it.
class WordWriter {
public:
    WordWriter(std::string& out, std::string_view separator) : out_(out), separator_(separator) {}
    void word(std::string_view w)
    {
        if (!first_)
            out_ += separator_;
        out_ += w;
        first_ = false;
    }

private:
    std::string& out_;
    std::string_view separator_;
    bool first_ = true;
};

} // namespace

std::optional<GroupedDigits> tr_parse_grouped_digits(std::string_view text)
{
    GroupedDigits out;
    std::uint16_t separators = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Beyond 15 digits there is no scale word, and the bit for a mark's place, at most 1
            // << 15, would no longer fit in 16 bits.
            if (out.count == 15)
                return std::nullopt;
            out.digits[out.count++] = static_cast<std::uint8_t>(c - '0');
            ++i;
            continue;
        }
        std::size_t length = 1;
        if (text.substr(i, narrow_no_break_space.size()) == narrow_no_break_space)
            length = narrow_no_break_space.size();
        else if (c != ' ' && c != '.')
            return std::nullopt;
        // Bit k says that a mark stands after k digits. Finding it already set means two marks in
        // a row, as in "1..000".
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << out.count);
        if (separators & bit)
            return std::nullopt;
        separators |= bit;
        i += length;
    }
    // "0" alone is a number, while "007" is refused, so texts with leading zeros must be spelled
    // in another way by the caller.
    if (out.count == 0 || (out.count > 1 && out.digits[0] == 0))
        return std::nullopt;
    if (separators != 0) {
        std::uint16_t allowed = 0;
        // Marks may stand where a multiple of three digits follows: with 7 digits the bits are 4
        // and 1, as in "1.234.567". Leading and trailing marks are never among them. Not every
        // place has to be used, so "1234.567" passes.
        for (std::size_t at = out.count; at > 3; at -= 3)
            allowed |= static_cast<std::uint16_t>(1u << (at - 3));
        if ((separators & ~allowed) != 0)
            return std::nullopt;
    }
    return out;
}

bool tr_is_cardinal(std::string_view text)
{
    // A shortcut for plain digits that gives the same answer as the parser. A text starting with
    // "0" goes on to the parser, which accepts the single zero.
    if (!text.empty() && text.size() <= 15 && text[0] != '0' && is_ascii_digits(text))
        return true;
    return tr_parse_grouped_digits(text).has_value();
}

// Appends to out and leaves it untouched when the text is no cardinal.
bool tr_spell_cardinal(std::string_view text, std::string_view separator, std::string& out)
{
    const std::optional<GroupedDigits> parsed = tr_parse_grouped_digits(text);
    if (!parsed)
        return false;
    WordWriter words(out, separator);
    const std::size_t n = parsed->count;
    // Zero needs its own case because the loop below skips groups of value zero and would write
    // nothing.
    if (n == 1 && parsed->digits[0] == 0) {
        words.word(digit_words[0]);
        return true;
    }
    std::size_t at = 0;
    // The first group takes the one to three digits that leave full groups of three behind it:
    // 1234567 starts with "1", then "234" and "567".
    std::size_t first_group = n % 3 == 0 ? 3 : n % 3;
    for (std::size_t group = first_group; at < n; group = 3) {
        unsigned h = 0, t = 0, u = 0;
        const auto digit = [&](std::size_t k) { return parsed->digits[at + k]; };
        if (group == 3) {
            h = digit(0);
            t = digit(1);
            u = digit(2);
        } else if (group == 2) {
            t = digit(0);
            u = digit(1);
        } else {
            u = digit(0);
        }
        at += group;
        const std::size_t following = n - at;
        const unsigned value = h * 100 + t * 10 + u;
        // An empty group drops its scale word too: 1000005 is "bir milyon beş".
        if (value == 0)
            continue;
        // One thousand is "bin" without "bir". This holds for a thousands group of exactly 1;
        // 21000 is still "yirmi bir bin", and a million keeps its "bir".
        if (value == 1 && following == 3) {
            words.word(scale_words[1]);
            continue;
        }
        // The digit is spoken from two hundred on: 200 is "iki yüz" but 100 just "yüz".
        if (h >= 2)
            words.word(digit_words[h]);
        if (h >= 1)
            words.word("yüz");
        if (t >= 1)
            words.word(tens_words[t]);
        if (u >= 1)
            words.word(digit_words[u]);
        if (following >= 3)
            words.word(scale_words[following / 3]);
    }
    return true;
}

std::optional<std::string> tr_cardinal_words(std::string_view text)
{
    std::string out;
    if (!tr_spell_cardinal(text, " ", out))
        return std::nullopt;
    return out;
}

// A value of more than 15 digits gives an empty string, not an error.
std::string tr_cardinal_words_of(std::uint64_t value)
{
    return tr_cardinal_words(std::to_string(value)).value_or(std::string());
}

std::optional<std::string> tr_spell_digits(std::string_view text)
{
    return spoken_digits(text, digit_words);
}

std::optional<std::string> tr_spell_ordinal(std::string_view text)
{
    std::optional<std::string> words = tr_cardinal_words(text);
    if (!words)
        return std::nullopt;
    for (const WordRow& row : tr_ordinal_word_rows()) {
        if (!words->ends_with(row.written))
            continue;
        const std::size_t at = words->size() - row.written.size();
        // The row must match a whole word: "milyon" ends with the letters of "on" but is not that
        // word. Without a matching row the cardinal comes back unchanged.
        if (at != 0 && (*words)[at - 1] != ' ')
            continue;
        words->replace(at, row.written.size(), row.spoken);
        break;
    }
    return words;
}

// The digit is not checked and must be 0 to 9.
std::string_view tr_digit_word(unsigned digit)
{
    return digit_words[digit];
}

// Removes one minus at most, a hyphen or U+2212, and changes the view only when it returns true.
bool strip_minus(std::string_view& text)
{
    for (const std::string_view minus : {std::string_view("-"), std::string_view("\u2212")})
        if (text.starts_with(minus)) {
            text.remove_prefix(minus.size());
            return true;
        }
    return false;
}

// Leading zeros are allowed here, so "007" is 7. The limit must keep the value within unsigned;
// nine digits fit in 32 bits.
std::optional<unsigned> small_number(std::string_view text, std::size_t max_digits)
{
    if (text.empty() || text.size() > max_digits || !is_ascii_digits(text))
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

} // namespace tavro::normaliser::tr
