#pragma once
// What the tagger's gates for dates, measures, telephone numbers, addresses,
// codes, Roman numerals and the whitelist test as a span grows character
// by character, and the checks they make where a span may end.

#include "lang/bn/chars.h"
#include "lang/bn/electronic.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavro::normaliser::bn {

// The most digits a telephone number has: a country code of three and a
// number of twelve.
constexpr std::size_t most_telephone_digits = 15;
// No date or measure has more parts apart by whitespace than a day, a
// month, a year and a spaced era ("১লা জানু, ২০২০ খ্রি. পূ.") or a signed
// spaced range with its unit ("± ৫ - ১০ কিমি").
constexpr std::size_t most_date_space_runs = 4;
// No date has more digits than a day, a month and a year (০১/০১/২০২০) or two
// years.
constexpr std::size_t most_date_digits = 8;
// No month name, Roman context word or web prefix is longer.
constexpr std::size_t longest_start_word = 16;
// No unit key is longer ("km/min").
constexpr std::size_t longest_unit_chars = 8;

// Characters a date keeps reading through.
bool is_date_char(char32_t c);
bool is_date_separator(char32_t c);
// Characters a quantity keeps reading through before and after its unit.
bool is_measure_char(char32_t c);
// Characters only a unit has ("%", "°", "²").
bool is_unit_char(char32_t c);
bool is_telephone_char(char32_t c);
bool is_roman_char(char32_t c);
// The end of the longest unit key that takes in the unit character at at:
// one starting there or at a letter of the run right before it (the "/" of
// "km/h", the "²" of "m²"); none where no key does.
std::optional<std::size_t> unit_around(std::span<const char32_t> chars, std::size_t pos, std::size_t at);
// Whether the date reader may read the span: it ends as a date may, a
// date led by digits has its separator, and Bengali words after digits
// are an era, a decade or a month after a day.
bool may_be_date(std::string_view text, char32_t first, bool separator_seen);

// What an electronic address needs that the span holds so far: an "@", a
// "/" or a backslash, a subscript digit, a web prefix, or else an ending
// after a dot that a domain or file name has, or only the digits and dots
// of an IPv4 address (three dots).
class AddressMarks {
public:
    explicit AddressMarks(std::string_view rest)
        : web_prefix_(rest.starts_with("https://") || rest.starts_with("http://") || rest.starts_with("www."))
    {
    }
    void take(char32_t ch)
    {
        letter_or_digit_ = letter_or_digit_ || is_ascii_letter(ch) || bn_is_digit(ch);
        marked_ = marked_ || ch == U'@' || ch == U'/' || ch == U'\\' || (ch >= U'₀' && ch <= U'₉');
        digits_and_dots_ = digits_and_dots_ && ((ch >= U'0' && ch <= U'9') || ch == U'.');
        dots_ += ch == U'.' ? 1 : 0;
    }
    // Inside a run of marks, a span of marks alone is no address: the run is
    // read from its start.
    bool may_read(std::string_view span, std::size_t length, bool inside_marks) const
    {
        if (inside_marks && !letter_or_digit_)
            return false;
        return marked_ || web_prefix_ || (digits_and_dots_ && dots_ == 3 && length <= longest_ipv4) ||
               bn_ends_with_address_ending(span);
    }

private:
    static constexpr std::size_t longest_ipv4 = 15;
    bool web_prefix_;
    bool letter_or_digit_ = false;
    std::size_t dots_ = 0;
    bool marked_ = false;
    bool digits_and_dots_ = true;
};

// The gates of the readers that read codes and addresses: what the span
// holds so far.
struct SerialMarks {
    bool digit = false;
    bool letter = false;
    bool caret = false;
    std::size_t dots = 0;
    bool transition = false;

    void take(char32_t ch, char32_t previous)
    {
        const bool is_digit = bn_is_digit(ch);
        const bool is_letter = is_ascii_letter(ch) || bn_is_bengali_letter(ch);
        const bool previous_digit = previous != 0 && bn_is_digit(previous);
        const bool previous_letter = previous != 0 && (is_ascii_letter(previous) || bn_is_bengali_letter(previous));
        // A sign the code names ("A#1") parts its letters and digits too.
        transition = transition || ch == U'-' || ch == U'.' || ch == U'/' || ch == U'^' ||
                     (is_letter && previous_digit) || (is_digit && previous_letter) ||
                     (!is_digit && !is_letter && bn_serial_symbols().contains(ch));
        digit = digit || is_digit;
        letter = letter || is_letter;
        caret = caret || ch == U'^';
        dots += ch == U'.' ? 1 : 0;
    }
    // Without a letter or a "^", only a dotted triple reads.
    bool may_be_code() const { return transition && digit && (letter || caret || dots == 2); }
};

// What the whitelist may read beyond its table words, followed character
// by character: an acronym of single capitals apart by "." or ". ", or a
// sign ("§", "নং", "#") and the number after it.
class WhitelistShape {
public:
    WhitelistShape(std::span<const char32_t> chars, std::size_t pos)
    {
        acronym_ = chars[pos] >= U'A' && chars[pos] <= U'Z';
        static constexpr std::array<std::u32string_view, 8> signs{U"নং.", U"নং", U"No.", U"Nº", U"№", U"#", U"§", U"©"};
        for (std::u32string_view sign : signs)
            if (chars.size() - pos >= sign.size() && std::equal(sign.begin(), sign.end(), chars.begin() + pos)) {
                sign_left_ = sign.size();
                numbered_ = true;
                break;
            }
    }

    bool open() const { return acronym_ || numbered_; }

    // The next character of the span; past the longest span read, none.
    void take(char32_t ch, bool within)
    {
        acronym_ = acronym_ && within;
        numbered_ = numbered_ && within;
        if (acronym_) {
            const bool capital = ch >= U'A' && ch <= U'Z';
            acronym_ = (expect_ == Expect::capital && capital) || (expect_ == Expect::dot && ch == U'.') ||
                       (expect_ == Expect::space_or_capital && (ch == U' ' || capital));
            expect_ = capital ? Expect::dot : ch == U'.' ? Expect::space_or_capital : Expect::capital;
        }
        if (!numbered_)
            return;
        if (sign_left_ > 0) {
            --sign_left_;
            return;
        }
        if (ch == U' ' && digits_ == 0)
            return;
        digits_ += bn_is_digit(ch) ? 1 : 0;
        numbered_ = (bn_is_digit(ch) || (ch == U',' && digits_ > 0)) && digits_ <= most_number_digits;
    }

private:
    // No number read aloud has more digits.
    static constexpr std::size_t most_number_digits = 14;
    enum class Expect : std::uint8_t { capital, dot, space_or_capital };
    bool acronym_ = false;
    Expect expect_ = Expect::capital;
    bool numbered_ = false;
    std::size_t sign_left_ = 0;
    std::size_t digits_ = 0;
};

} // namespace tavro::normaliser::bn
