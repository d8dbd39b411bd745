/*
 * Spells ASCII digit runs in kanji, either as one number built from four-digit groups marked 億 and
 * 万, or digit by digit with no place words.
 */
#include "lang/ja/number_words.h"
#include "text/ascii_chars.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace tavro::normaliser::ja {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr std::string_view zero_word = "零";

// The digit before a unit word, left out for 1.
void append_unit(std::string& out, std::uint32_t digit, std::string_view unit)
{
    if (digit == 0)
        return;
    if (digit != 1)
        out += digit_words[digit];
    out += unit;
}

} // namespace

void ja_kanji_group(std::string& out, std::uint32_t n, bool spell_one_thousand)
{
    if (n >= 10000)
        throw std::logic_error("a kanji group holds at most four digits");
    if (n >= 1000) {
        if (n >= 2000 || spell_one_thousand)
            out += digit_words[n / 1000];
        out += "千";
    }
    append_unit(out, (n / 100) % 10, "百");
    append_unit(out, (n / 10) % 10, "十");
    // Entry 0 is empty, so a zero in the ones place adds nothing: 2020 is 二千二十.
    out += digit_words[n % 10];
}

void ja_kanji_number(Chars digits, std::string& out)
{
    if (digits.empty() || digits.size() > ja_most_digits)
        return;
    // Twelve digits can overflow 32 bits. The length limit also keeps the 億 group at 9999 or less,
    // which ja_kanji_group requires.
    std::uint64_t v = 0;
    for (char32_t c : digits) {
        if (!is_ascii_digit(c))
            return;
        v = v * 10 + (c - U'0');
    }
    if (digits[0] == U'0') {
        if (digits.size() == 1)
            out += zero_word;
        return;
    }
    if (v > 99999999) {
        ja_kanji_group(out, static_cast<std::uint32_t>(v / 100000000), true);
        out += "億";
    }
    const auto myriads = static_cast<std::uint32_t>((v / 10000) % 10000);
    // A zero group drops its 万 too: 100000005 is 一億五.
    if (myriads != 0) {
        ja_kanji_group(out, myriads, true);
        out += "万";
    }
    ja_kanji_group(out, static_cast<std::uint32_t>(v % 10000), false);
}

void ja_spoken_digits(Chars digits, std::string& out)
{
    // The caller must pass ASCII digits only, because each character indexes digit_words
    // unchecked.
    for (char32_t c : digits)
        out += c == U'0' ? zero_word : digit_words[c - U'0'];
}

} // namespace tavro::normaliser::ja
