#pragma once
// Vietnamese number words: the digits, the two-digit pairs, the group
// reading with its scale words and the split at "tỷ" for long numbers, each
// reading with its validity and path weight. The weight functions give the
// same validity and weight as the readings without writing any text, so
// readers weigh every prefix of a digit run and write words only for the
// chosen one.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// Indexed by a digit's value.
inline constexpr std::array<std::string_view, 10> vi_digit_words = {
    "không", "một", "hai", "ba", "bốn", "năm", "sáu", "bảy", "tám", "chín"};
// A tens digit 1 followed by the units digit of the index.
inline constexpr std::array<std::string_view, 10> vi_teen_words = {
    "mười",     "mười một", "mười hai",  "mười ba",  "mười bốn",
    "mười lăm", "mười sáu", "mười bảy", "mười tám", "mười chín"};
// A tens digit of the index, 2 to 9; 0 and 1 have no word here.
inline constexpr std::array<std::string_view, 10> vi_tens_words = {
    "", "", "hai mươi", "ba mươi", "bốn mươi", "năm mươi", "sáu mươi", "bảy mươi", "tám mươi", "chín mươi"};
// Indexed by the number of three-digit groups after the leading one.
inline constexpr std::array<std::string_view, 7> vi_scale_words = {
    "", "nghìn", "triệu", "tỷ", "nghìn tỷ", "triệu tỷ", "tỷ tỷ"};

// Relative path weights of the readings: lower is better.
inline constexpr std::int64_t vi_linh_tail_weight = -100'000;    // "linh" and one digit
inline constexpr std::int64_t vi_grouped_bonus = -300'000;       // thousands separators, 4 to 12 digits
inline constexpr std::int64_t vi_split_bonus = -500'000;         // split at "tỷ", plain digits
inline constexpr std::int64_t vi_grouped_split_bonus = -1'000'000; // split at "tỷ", thousands separators

// Whether a digit string has a reading, and its weight (meaningless when
// it has none).
struct ViReading {
    bool valid = false;
    std::int64_t weight = 0;
    friend bool operator==(const ViReading&, const ViReading&) = default;
};

// The digits of one number, with whether they were written with thousands
// separators (which selects the grouped reading).
struct SpelledNumber {
    std::string_view digits; // 1 to 21 ASCII digits
    bool grouped = false;
};

// A tens digit 1 to 9 and a units digit: "mười lăm", "hai mươi mốt".
void vi_push_two_digits(int tens, int units, std::string& out);

// One to three digits; false, writing nothing, when they have no reading
// ("000", a two-digit string led by 0, a lone 0 unless allowed).
bool vi_read_small(std::string_view digits, std::string& out, bool allow_zero);

// Each digit's word, apart by spaces; every element must be an ASCII digit.
void vi_push_digit_by_digit(std::span<const char32_t> digits, std::string& out);

// The readings write their words to out only when valid.
// The group reading with its scale words, 4 to 21 digits.
ViReading vi_read_groups(std::string_view digits, std::string& out);
// The split before the last nine digits, 13 to 21 digits.
ViReading vi_read_billions(std::string_view digits, std::string& out);
// The cardinal reading, 1 to 21 ASCII digits.
ViReading vi_read_cardinal(std::string_view digits, std::string& out);
// The grouped reading: the group reading below 13 digits, else the split.
ViReading vi_read_grouped(std::string_view digits, std::string& out);

// The same validity and weight without the words.
ViReading vi_group_weight(std::string_view digits);
ViReading vi_cardinal_weight(std::string_view digits);
// Weight of the grouped reading, its bonus included; digits only, 4 to 21.
ViReading vi_large_cardinal_weight(std::string_view digits);

// The words of a number as a token shows them; the caller has accepted it
// with its weight function first.
void vi_push_number_words(const SpelledNumber& number, std::string& out);
std::string vi_number_words(const SpelledNumber& number);

} // namespace tavro::normaliser::vi
