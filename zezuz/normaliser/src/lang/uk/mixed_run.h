#pragma once
// A span without white space that mixes digits with letters or other
// marks, followed as it grows one character at a time: which readings it
// has once it holds more runs of digits than any reader but a code's, a
// version's or a run of digits and marks reads, found in constant time at
// each end, where the analyser walks the whole span at every end.

#include "lang/uk/analyser.h"
#include "lang/uk/readers.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

// No reader but a code of letters and digits, a version and a run of
// digits and marks reads more runs of digits than an international
// telephone number holds digits, each apart from the next: a grouped
// number holds five groups, a range two of them, a date or a clock time
// fewer.
inline constexpr std::size_t uk_most_read_digit_runs = uk_most_telephone_digits;

class MixedRun {
public:
    // Takes the span's next character, with the span's text after it. A
    // leading "~" or "±" is left out: the analyser reads the rest after it
    // too, and the whole as written only.
    void add(char32_t c, std::string_view text);
    // The analyser's readings of the whole span (text is the span, as
    // taken), in its order, without their words, but for the addresses';
    // none where the span holds no more runs of digits than
    // uk_most_read_digit_runs or, past its first character, digits and the
    // marks ". , / -" alone, which other readers read.
    std::optional<std::vector<SpanReading>> readings(std::string_view text);

private:
    bool code_read(std::string_view text);

    bool started_ = false;
    bool sign_led_ = false;
    std::size_t length_ = 0; // after a leading sign
    std::size_t digit_runs_ = 0;
    bool last_digit_ = false;
    // After its first character, digits and the marks ". , / -" alone.
    bool number_run_ = true;
    // As a code of letters and digits reads: runs of its letters and of
    // digits, apart by single separators or by none, never both, each run
    // of digits read.
    bool code_ = true;
    std::size_t code_runs_ = 0;
    bool after_separator_ = true;
    bool last_letter_ = false;
    bool separators_ = false;
    bool implicit_ = false;
    std::size_t digit_run_from_ = 0;
    std::size_t digit_run_end_ = 0;
};

} // namespace tavro::normaliser::uk
