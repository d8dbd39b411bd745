#pragma once
// A long span of ASCII digits and the marks ". , / -" alone, followed as it
// grows one character at a time: which of the analyser's readings it has,
// found in constant time at each end, where the analyser walks the whole
// span at every end.

#include "lang/uk/analyser.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

// No reader but those the run follows reads a span of digits and these
// marks longer than this: a telephone number, a range, a date, a decimal
// or a grouped number is shorter.
inline constexpr std::size_t uk_longest_bounded_number_run = 64;

class LongNumberRun {
public:
    // Takes the span's next character, with the span's text after it;
    // false once the span holds another.
    bool add(char32_t c, std::string_view text);
    // The analyser's readings of the whole span (text is the span, as
    // taken), in its order, without their words; only where the span holds
    // a digit and is longer than uk_longest_bounded_number_run.
    std::vector<SpanReading> readings(std::string_view text);

private:
    void close_list_piece(std::string_view text);
    // Whether the run of digits that ends the text reads as a code's,
    // found once for each run.
    bool last_digit_run_read(std::string_view text);

    std::size_t length_ = 0;
    bool digit_ = false;
    char32_t last_ = 0;
    // A version: digits apart by single full stops.
    bool digits_and_points_ = true;
    std::size_t parts_ = 1;
    std::size_t part_length_ = 0;
    std::size_t first_part_length_ = 0;
    bool first_part_zero_led_ = false;
    bool later_parts_of_three_ = true;
    // The cardinal: a minus, then digits alone or zeros before a grouped
    // number.
    bool rest_digits_ = true;
    std::size_t rest_zeros_ = 0;
    bool rest_zeros_done_ = false;
    // A list: pieces apart by commas, each a number of up to three digits.
    std::size_t commas_ = 0;
    std::size_t piece_from_ = 0;
    bool pieces_read_ = true;
    // A code: runs of digits apart by single marks.
    bool code_shape_ = true;
    std::size_t digit_run_from_ = 0;
    bool digit_runs_read_ = true; // those apart by a mark after them
    std::size_t last_run_checked_at_ = 0;
    bool last_run_read_ = false;
};

} // namespace tavro::normaliser::uk
