#pragma once
// A span without white space that mixes digits with letters or other
// marks, followed as it grows one character at a time: whether a reader
// other than the address readers may still read it, found in constant time
// at each end, where the analyser walks the whole span at every end.

#include "lang/uk/readers.h"

#include <cstddef>
#include <string_view>

namespace tavro::normaliser::uk {

// The apostrophes a Ukrainian word holds, letters to a code of letters
// and digits.
inline constexpr std::u32string_view uk_word_apostrophes = U"'ʼ’";

// No reader but a code of letters and digits, a version and a run of
// digits and marks reads more runs of digits than an international
// telephone number holds digits, each apart from the next: a grouped
// number holds five groups, a range two of them, a date or a clock time
// fewer.
inline constexpr std::size_t uk_most_read_digit_runs = uk_most_telephone_digits;

class MixedRun {
public:
    // Takes the span's next character (the first, a leading "~" or "±",
    // is left out: the analyser reads the rest after it too).
    void add(char32_t c);
    // Whether no reader but an address's reads the span or any longer one:
    // it holds more runs of digits than uk_most_read_digit_runs and is no
    // code of letters and digits, nor a letter or a sign before digits and
    // the marks ". , / -" alone.
    bool unread() const;

private:
    bool started_ = false;
    std::size_t length_ = 0; // after a leading sign
    std::size_t digit_runs_ = 0;
    bool last_digit_ = false;
    // As a code of letters and digits runs: letters and digits, apart by
    // single separators or by none, never both.
    bool code_ = true;
    bool after_separator_ = true;
    bool last_letter_ = false;
    bool separators_ = false;
    bool implicit_ = false;
    // After its first character, digits and the marks ". , / -" alone.
    bool number_run_ = true;
};

} // namespace tavro::normaliser::uk
