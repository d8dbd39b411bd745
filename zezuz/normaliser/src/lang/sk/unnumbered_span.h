#pragma once
// Whether a span without whitespace is read by no reader but the address
// reader, followed as the tagger grows it a character at a time.

#include "lang/common/span_white.h"
#include "lang/sk/alternatives.h"
#include "lang/sk/cascade.h"
#include "lang/sk/sk_language.h"
#include "text/ascii_chars.h"
#include "text/whitespace.h"

#include <cstddef>

namespace tavro::normaliser::sk {

class SkUnnumberedSpan {
public:
    // Takes the span's next character, bytes the span's length with it.
    void add(char32_t c, std::size_t bytes)
    {
        spaced_ = spaced_ || is_span_white(c) || is_whitespace(c);
        digit_groups_ += is_ascii_digit(c) && !last_digit_ ? 1 : 0;
        last_digit_ = is_ascii_digit(c);
        digit_ = digit_ || last_digit_;
        comma_ = comma_ || c == ',';
        unread_mark_ = unread_mark_ || c == '@' || c == '\'';
        mark_before_last_ = mark_before_last_ || last_not_letter_;
        last_not_letter_ = !sk_is_letter(c);
        bytes_ = bytes;
    }
    // Whether only the address reader reads the span (see
    // sk_propose_long_unnumbered): without a digit, one that holds a
    // character other than a Slovak letter before its last, which no word
    // before a written power ("²") holds, longer than
    // sk_longest_unnumbered_reading; with one, a span holding "@" or "'",
    // which no table and no reader but the e-mail address's holds, longer
    // than any reading (sk_longest_marked_reading), or one without a comma
    // holding more groups of ASCII digits than any reading
    // (sk_most_digit_groups_read).
    bool read_by_addresses_only() const
    {
        if (spaced_)
            return false;
        if (!digit_)
            return mark_before_last_ && bytes_ > sk_longest_unnumbered_reading;
        return (unread_mark_ && bytes_ > sk_longest_marked_reading) ||
               (!comma_ && digit_groups_ > sk_most_digit_groups_read);
    }

private:
    bool spaced_ = false;
    bool digit_ = false;
    bool last_digit_ = false;
    std::size_t digit_groups_ = 0; // runs of ASCII digits
    bool comma_ = false;
    bool unread_mark_ = false; // "@" or "'"
    bool mark_before_last_ = false;
    bool last_not_letter_ = false;
    std::size_t bytes_ = 0;
};

} // namespace tavro::normaliser::sk
