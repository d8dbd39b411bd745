#pragma once
// Character tests of the Punjabi readers: digits in both scripts, signs,
// word separators and token boundaries, and a few whole-text tests.

#include "lang/common/spaces.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::pa {

inline bool pa_is_gurmukhi_digit(char32_t c)
{
    return c >= U'\u0A66' && c <= U'\u0A6F';
}
inline bool pa_is_digit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || pa_is_gurmukhi_digit(c);
}
// The value of a digit of either script.
inline unsigned pa_digit(char32_t c)
{
    return c <= U'9' ? static_cast<unsigned>(c - U'0') : static_cast<unsigned>(c - U'\u0A66');
}
inline bool pa_is_zero_digit(char32_t c)
{
    return c == U'0' || c == U'\u0A66';
}
inline bool pa_is_gurmukhi(char32_t c)
{
    return c >= U'\u0A00' && c <= U'\u0A7F';
}
inline bool pa_is_sign(char32_t c)
{
    return c == U'-' || c == U'~' || c == U'±' || c == U'−';
}

// Whether a character separates words: whitespace, ASCII punctuation but
// "$", Gurmukhi punctuation and other Unicode punctuation.
bool pa_is_separator_char(char32_t c);
// A letter or digit of any script, the one kind of character a token never
// starts or ends next to.
bool pa_is_alphanumeric(char32_t c);
// A separator that is no letter or digit: a token may end before it and
// start after it.
inline bool pa_is_word_break(char32_t c)
{
    return pa_is_separator_char(c) && !pa_is_alphanumeric(c);
}

// Whether position i of a text of n characters is a token boundary, kept
// for one proposing pass by stamp.
class PaBoundaryMemo {
public:
    void start(std::size_t n);
    bool at(std::span<const char32_t> chars, std::size_t i);

private:
    struct Entry {
        std::uint64_t stamp = 0;
        bool flag = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t stamp_ = 0;
};

// Whether a number read so far may end here for the decimal reader: a
// point was read, or the text ends with a magnitude word.
bool pa_ends_with_magnitude(std::string_view text, char32_t last, bool has_digits, bool has_point);
bool pa_has_letter_dash_or_slash(std::string_view text);
bool pa_has_non_digit(std::string_view text);
// The digit values of a text of digits only; none at any other character.
std::optional<std::vector<unsigned>> pa_digit_values(std::string_view text);

// The code points of a UTF-8 text, read as the loop goes, without a copy.
class PaChars {
public:
    explicit PaChars(std::string_view text) : text_(text) {}
    class iterator {
    public:
        iterator(std::string_view text, std::size_t at) : text_(text), at_(at) { read(); }
        char32_t operator*() const { return c_; }
        iterator& operator++()
        {
            at_ += length_;
            read();
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        void read();
        std::string_view text_;
        std::size_t at_;
        std::size_t length_ = 0;
        char32_t c_ = 0;
    };
    iterator begin() const { return {text_, 0}; }
    iterator end() const { return {text_, text_.size()}; }

private:
    std::string_view text_;
};

void pa_append(std::string& out, std::span<const char32_t> chars);
char32_t pa_last_char(std::string_view text);
// The last code point's first byte.
std::size_t pa_last_char_start(std::string_view text);


} // namespace tavro::normaliser::pa
