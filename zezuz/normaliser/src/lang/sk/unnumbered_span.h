#pragma once
// Whether a span is longer than any reading but an address's, with no digit
// or whitespace, followed as the tagger grows it a character at a time.

#include "lang/common/span_white.h"
#include "lang/sk/alternatives.h"
#include "lang/sk/cascade.h"
#include "text/ascii_chars.h"
#include "text/whitespace.h"

#include <cstddef>

namespace tavro::normaliser::sk {

class SkUnnumberedSpan {
public:
    // Takes the span's next character, bytes the span's length with it.
    void add(char32_t c, std::size_t bytes)
    {
        numbered_ = numbered_ || is_ascii_digit(c) || is_span_white(c) || is_whitespace(c);
        mark_before_last_ = mark_before_last_ || last_not_letter_;
        last_not_letter_ = !sk_is_letter(c);
        bytes_ = bytes;
    }
    // Whether only an address reads the span (sk_propose_long_unnumbered):
    // it holds a character other than a Slovak letter before its last,
    // which no word before a written power ("²") holds, and is longer than
    // sk_longest_unnumbered_reading.
    bool long_unnumbered() const
    {
        return !numbered_ && mark_before_last_ && bytes_ > sk_longest_unnumbered_reading;
    }

private:
    bool numbered_ = false; // a digit or whitespace in it
    bool mark_before_last_ = false;
    bool last_not_letter_ = false;
    std::size_t bytes_ = 0;
};

} // namespace tavro::normaliser::sk
