#pragma once
// What the Romanian readers ask of a span without whitespace, kept as the
// tagger grows the span, so that it stops asking them where none but a web
// address's reads the span: past there it is offered as written, and as a
// web address while one is read.

#include "lang/common/address_limits.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/ro/analysis.h"
#include "lang/ro/tables.h"
#include "text/ascii_chars.h"

#include <cstddef>

namespace tavro::normaliser::ro {

// No reading but an address's holds more runs of digits: a range of money
// between two ranges of numbers of four groups each
// ("999.999.999.999-999.999.999.999lei-999.999.999.999-999.999.999.999lei");
// a telephone number holds fifteen digits at most.
inline constexpr std::size_t ro_most_read_digit_runs = 16;

class RoUnspacedSpan {
public:
    void add(char32_t c)
    {
        const bool digit = is_ascii_digit(c);
        unspaced_ = unspaced_ && !is_span_white(c);
        // An e-mail address's host is letters and digits with one full stop.
        if (at_) {
            no_email_ = no_email_ || !(is_ascii_alnum(c) || (c == '.' && !host_point_));
            host_point_ = host_point_ || c == '.';
        }
        at_ = at_ || c == '@';
        const bool vulgar_fraction = char_set_contains(ro_vulgar_fraction_set(), c);
        digitless_ = digitless_ && !digit && !vulgar_fraction;
        vulgar_fractions_ += vulgar_fraction ? 1 : 0;
        if (digit && !after_digit_)
            ++digit_runs_;
        after_digit_ = digit;
        if (point_)
            ++after_point_;
        point_ = point_ || c == '.';
        ++length_;
    }
    // Whether no reader but a web address's reads the span: no reading holds
    // two vulgar fractions; with an "@" it can be no e-mail address (no
    // other reader reads an "@"); without one, no domain name's last label
    // follows its first full stop, and without a digit it is longer than an
    // abbreviation (without whitespace it holds no Roman numeral's word),
    // with digits it holds more runs of them than any other reading.
    bool read_as_a_web_address_only() const
    {
        if (!unspaced_)
            return false;
        if (vulgar_fractions_ > 1)
            return true;
        if (at_)
            return no_email_;
        return (digitless_ ? length_ > ro_longest_abbreviation : digit_runs_ > ro_most_read_digit_runs) &&
               (!point_ || after_point_ > longest_domain_label);
    }

private:
    bool unspaced_ = true;
    bool at_ = false;
    bool host_point_ = false;
    bool no_email_ = false;
    bool digitless_ = true;
    bool after_digit_ = false;
    bool point_ = false;
    std::size_t digit_runs_ = 0;
    std::size_t vulgar_fractions_ = 0;
    std::size_t after_point_ = 0;
    std::size_t length_ = 0;
};

} // namespace tavro::normaliser::ro
