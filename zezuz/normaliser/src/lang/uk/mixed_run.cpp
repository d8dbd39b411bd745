/*
 * Follows a span as it grows and records whether its runs of digits and letters still form a code.
 * Finished digit runs are checked as they end, the open one only when readings are asked for.
 * Every character must be added in order, with text already ending in it, since the run's offsets
 * refer to that text.
 */
#include "lang/uk/mixed_run.h"

namespace tavro::normaliser::uk {

void MixedRun::add(char32_t c, std::string_view text)
{
    const bool first = !started_;
    started_ = true;
    // A leading sign is not counted in length_, so the character after it is treated as the first;
    // offsets still include the sign's bytes.
    if (first && (c == U'~' || c == U'±')) {
        sign_led_ = true;
        return;
    }
    const bool digit = c >= '0' && c <= '9';
    // A run of digits ends: a code reads it or reads nothing.
    if (last_digit_ && !digit)
        code_ = code_ && uk_code_digits_read(text.substr(digit_run_from_, digit_run_end_ - digit_run_from_));
    if (digit && !last_digit_) {
        ++digit_runs_;
        digit_run_from_ = text.size() - 1;
    }
    if (digit)
        digit_run_end_ = text.size();
    last_digit_ = digit;
    number_run_ = number_run_ && (length_ == 0 || digit || c == '.' || c == ',' || c == '/' || c == '-');
    ++length_;
    const bool letter = !digit && uk_code_letter(c);
    if (c == '-' || c == '.' || c == '/' || c == '_') {
        code_ = code_ && !after_separator_;
        after_separator_ = true;
        separators_ = true;
    } else if (digit || letter) {
        // A run starts after a separator or where letters and digits meet; implicit_ notes the
        // second kind. The two cannot be mixed: "AB12-3" has both, so it is no code.
        const bool next_run = after_separator_ || letter != last_letter_;
        implicit_ = implicit_ || (!after_separator_ && letter != last_letter_);
        code_runs_ += next_run ? 1 : 0;
        after_separator_ = false;
        last_letter_ = letter;
    } else {
        code_ = false;
    }
    code_ = code_ && !(separators_ && implicit_);
}

bool MixedRun::code_read(std::string_view text)
{
    // A code cannot end in a separator and needs at least two runs.
    if (!code_ || after_separator_ || code_runs_ < 2)
        return false;
    return !last_digit_ || uk_code_digits_read(text.substr(digit_run_from_, digit_run_end_ - digit_run_from_));
}

std::optional<std::vector<SpanReading>> MixedRun::readings(std::string_view text)
{
    // No result means the span has too few digit runs, or is made up of number characters after
    // its first.
    if (digit_runs_ <= uk_most_read_digit_runs || number_run_)
        return std::nullopt;
    // The code, if any, and the text as written; led by a sign the whole
    // as written, then the same of the rest.
    std::vector<SpanReading> out;
    const bool code = code_read(text);
    const auto add = [&out](std::int32_t weight, std::int32_t group) {
        out.push_back({std::string(), weight, group});
    };
    if (!sign_led_ && code)
        add(uk_number_shape_weight + uk_code_rank, analysed::number);
    add(uk_analysed_as_written_weight, analysed::as_written);
    // With a sign and a code there are three entries: the whole as written, then the rest as a
    // code and as written, both lighter and in shifted groups.
    if (sign_led_) {
        if (code)
            add(uk_number_shape_weight + uk_code_rank - uk_sign_rest_lighter, analysed::number + uk_sign_rest_groups_up);
        add(uk_analysed_as_written_weight - uk_sign_rest_lighter, analysed::as_written + uk_sign_rest_groups_up);
    }
    return out;
}

} // namespace tavro::normaliser::uk
