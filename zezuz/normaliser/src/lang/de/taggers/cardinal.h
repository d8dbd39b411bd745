#pragma once
// German number words, the cost of a digit string as a cardinal, and the
// cardinal tagger. German taggers write numbers already spoken: the token
// for 12 is cardinal { integer: "zwölf" }.

#include "lang/de/tagger_set.h"
#include "text/ascii_chars.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace tavro::normaliser::de {

struct DeNumberWords {
    std::string zero;
    std::array<std::string, 10> digits; // 2-9
    std::array<std::string, 10> teens;  // by last digit
    std::array<std::string, 10> tens;   // 2-9
    std::string one;
    std::int64_t one_weight = 0;
};

const DeNumberWords& de_number_word_set();

// The longest digit string the number words speak.
inline constexpr std::size_t de_max_digits = 24;

// The end of the run of ASCII digits from start, looking at no more than
// most digits: readers that refuse longer runs stop there, so that long
// runs of digits are read in linear time.
std::size_t digit_run_end(Text text, std::size_t start, std::size_t most = std::numeric_limits<std::size_t>::max());

bool de_two_digit_words(unsigned tens, unsigned ones, std::string& out);
bool de_three_digit_words(unsigned hundreds, unsigned tens, unsigned ones, std::string& out);
// The cardinal of up to 24 ASCII digits without a leading zero; nothing is
// appended when the digits are refused.
bool de_number_words(Text digits, std::string& out);
std::optional<std::string> de_number_words(std::string_view ascii_digits);
// One to three digits without a leading zero.
bool de_small_number_words(Text digits, std::string& out);
std::optional<std::string> de_small_number_words(std::string_view ascii_digits);
// Each digit on its own, separated by spaces.
std::string de_digit_words(Text digits);
// Accepted digits and their cost: −100 for every scale group and for every
// group ending in 01.
std::optional<std::int64_t> de_cardinal_cost(Text digits);
// negative and integer fields of the number text[start, end).
void de_cardinal_fields(Text text, std::size_t start, std::size_t end, std::string& out);

} // namespace tavro::normaliser::de
