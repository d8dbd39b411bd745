/*
 * Tracks several shapes of one growing span side by side: version, cardinal, comma list and code.
 * Each shape has flags that, once false, stay false, so a character costs little however long the
 * span is. A piece is judged when a mark closes it, and the last, still open piece is judged when
 * the readings are asked for. Characters must be added in order, with text already ending in the
 * new one, because offsets into it are kept between calls.
 */
#include "lang/uk/long_number_run.h"

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"

namespace tavro::normaliser::uk {
namespace {

constexpr bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// The weights the readers give, as the analyser adds them.
constexpr std::int32_t version_weight = 103;
constexpr std::int32_t cardinal_rank = 10;
constexpr std::int32_t list_rank = 15;

} // namespace

bool LongNumberRun::add(char32_t c, std::string_view text)
{
    const bool digit = is_digit(c);
    const bool mark = c == '.' || c == ',' || c == '/' || c == '-';
    if (!digit && !mark)
        return false;
    const bool first = length_ == 0;
    ++length_;
    digit_ = digit_ || digit;
    // Must be worked out before last_ is overwritten.
    const bool after_mark = !first && !is_digit(last_);
    last_ = c;

    digits_and_points_ = digits_and_points_ && (digit || c == '.') && !(first && c == '.') && !(after_mark && c == '.');
    if (c == '.') {
        // A full stop closes a part; all but the first must have three digits for a grouped
        // number. The part still open is tested in readings().
        later_parts_of_three_ = later_parts_of_three_ && (parts_ == 1 || part_length_ == 3);
        ++parts_;
        part_length_ = 0;
    } else if (digit) {
        if (parts_ == 1 && part_length_ == 0)
            first_part_zero_led_ = c == '0';
        ++part_length_;
        if (parts_ == 1)
            first_part_length_ = part_length_;
    }

    // A leading minus is left out, so the zeros counted are those that start the number: two in
    // "-007".
    if (!(first && c == '-')) {
        rest_digits_ = rest_digits_ && digit;
        if (!rest_zeros_done_ && c == '0')
            ++rest_zeros_;
        else
            rest_zeros_done_ = true;
    }

    if (c == ',') {
        // The piece must be closed before piece_from_ moves past the comma; text already ends in
        // that comma, hence the size less one.
        close_list_piece(text);
        ++commas_;
        piece_from_ = text.size();
    }

    code_shape_ = code_shape_ && c != ',' && (digit || (!first && !after_mark));
    if (mark) {
        // The run before the mark is checked while digit_run_from_ still points at its start.
        if (code_shape_)
            digit_runs_read_ = digit_runs_read_ && last_digit_run_read(text.substr(0, text.size() - 1));
        digit_run_from_ = text.size();
    }
    return true;
}

void LongNumberRun::close_list_piece(std::string_view text)
{
    const std::string_view piece = text.substr(piece_from_, text.size() - 1 - piece_from_);
    pieces_read_ = pieces_read_ && piece.size() <= 3 && uk_grouped_cardinal_words(piece).has_value();
}

bool LongNumberRun::last_digit_run_read(std::string_view text)
{
    // The length of the text serves as the cache key, as the span only grows. An answer found in
    // readings() is reused when the next character is a mark.
    if (last_run_checked_at_ != text.size()) {
        last_run_read_ = uk_code_digits_read(text.substr(digit_run_from_));
        last_run_checked_at_ = text.size();
    }
    return last_run_read_;
}

std::vector<SpanReading> LongNumberRun::readings(std::string_view text)
{
    std::vector<SpanReading> out;
    const bool ends_in_digit = is_digit(last_);
    // "1.234.567" has the shape of a grouped number, so it is no version. Dates need no test,
    // being far shorter than the spans handled here.
    const bool version = digits_and_points_ && ends_in_digit && parts_ >= 3 &&
                         !(first_part_length_ <= 3 && !first_part_zero_led_ && later_parts_of_three_ && part_length_ == 3);
    if (version)
        out.push_back({std::string(), version_weight, analysed::electronic});
    // The cardinal: zeros before a grouped number, or digits alone.
    const std::size_t lead = text.front() == '-' ? 1 : 0;
    const std::size_t rest = length_ - lead;
    bool cardinal = rest_digits_;
    // Only the tail after the zeros is parsed, and only up to the bounded length, which keeps the
    // cost constant: seventy zeros and "1.234" leave a tail of five characters. Zeros alone keep
    // the answer of rest_digits_.
    if (rest_zeros_ > 0 && rest_zeros_ < rest) {
        const std::size_t tail = rest - rest_zeros_;
        cardinal = tail <= uk_longest_bounded_number_run &&
                   uk_grouped_cardinal_words(text.substr(text.size() - tail)).has_value();
    }
    if (cardinal)
        out.push_back({std::string(), uk_number_shape_weight + cardinal_rank, analysed::number});
    // Long digits, digit by digit.
    if (rest_digits_)
        out.push_back({std::string(), uk_number_shape_weight + cardinal_rank, analysed::number});
    if (commas_ >= 2 && pieces_read_) {
        const std::string_view piece = text.substr(piece_from_);
        if (piece.size() <= 3 && uk_grouped_cardinal_words(piece))
            out.push_back({std::string(), uk_number_shape_weight + list_rank, analysed::number});
    }
    // A start above zero means that at least one mark was seen; digits alone are not a code.
    if (code_shape_ && ends_in_digit && digit_runs_read_ && digit_run_from_ > 0 && last_digit_run_read(text))
        out.push_back({std::string(), uk_number_shape_weight + uk_code_rank, analysed::number});
    out.push_back({std::string(), uk_analysed_as_written_weight, analysed::as_written});
    return out;
}

} // namespace tavro::normaliser::uk
