#pragma once
// Character helpers of the Tamil readers: digits of both scripts, code-point
// walks over UTF-8 token texts, and the splits the readers share.

#include "lang/common/unicode_white_space.h"
#include "text/utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

constexpr char32_t tamil_zero = 0x0BE6;

inline bool is_digit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= tamil_zero && c <= tamil_zero + 9);
}
inline unsigned digit_of(char32_t c)
{
    return c <= U'9' ? static_cast<unsigned>(c - U'0') : static_cast<unsigned>(c - tamil_zero);
}
inline bool in_tamil_block(char32_t c)
{
    return c >= 0x0B80 && c <= 0x0BFF;
}

// Iterates the code points of a UTF-8 text.
class Chars {
public:
    explicit Chars(std::string_view text) : text_(text) {}
    bool next(char32_t& c)
    {
        if (pos_ >= text_.size())
            return false;
        std::size_t length = 0;
        c = decode_at(text_, pos_, length);
        pos_ += length;
        return true;
    }
    std::size_t offset() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

char32_t first_char(std::string_view text);  // 0 for an empty text
std::string_view drop_last_char(std::string_view text);
// Whether every character is a digit (true for an empty text).
bool all_digits(std::string_view text);
bool has_digit(std::string_view text);

struct Split {
    std::string_view before;
    std::string_view after;
};
// At the first occurrence of sep; none without one.
std::optional<Split> split_first(std::string_view text, std::string_view sep);
// The first of " - ", " – ", "-", "–" the text holds, split there.
std::optional<Split> split_range(std::string_view text);

std::string_view strip_prefix(std::string_view text, std::string_view prefix);
std::string_view strip_suffix(std::string_view text, std::string_view suffix);

} // namespace tavro::normaliser::ta
