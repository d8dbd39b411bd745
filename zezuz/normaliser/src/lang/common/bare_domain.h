#pragma once
// Where a bare domain, one written without a protocol or "@", may end. Each
// of its labels begins and ends with an ASCII letter or digit, as a host
// name's do, so that a word's full stop before a comma, colon, hyphen or
// other mark ("Mo.,", "Tel.:", "Dipl.-Ing.") reads as the word and its
// punctuation rather than as an address; and its last label has two
// characters at least, as every top-level domain has, so that initials
// ("N.B.", "S.p.A.") stay initials. A run of digit groups is the exception:
// a version, section or network address ("3.2.1", "192.168.0.1") is read
// group by group with the word for the dot whatever its last group's length.

#include "text/ascii_chars.h"

#include <cstddef>
#include <span>

namespace tavro::normaliser {

class BareDomainLabels {
public:
    // Takes the next character of a run, from the run's start; false once
    // no later end of the run can end a bare domain.
    bool take(char32_t c)
    {
        const bool alnum = is_ascii_alnum(c);
        if (c == '.' ? !last_alnum_ : label_start_ && !alnum)
            fits_ = false;
        label_start_ = c == '.';
        last_alnum_ = alnum;
        label_length_ = c == '.' ? 0 : label_length_ + 1;
        digits_only_ = digits_only_ && (c == '.' || is_ascii_digit(c));
        return fits_;
    }

    // Whether the characters taken so far may end a bare domain.
    bool at_end() const { return fits_ && last_alnum_ && (label_length_ >= 2 || digits_only_); }

private:
    bool fits_ = true;
    bool label_start_ = true;
    bool last_alnum_ = false;
    bool digits_only_ = true;
    std::size_t label_length_ = 0;
};

// Whether any address, with a protocol or "@" or without, may end after
// this character: a letter, digit or "/", so that a mark after an address
// ("www.a.de, und", "info@a.de;") is the sentence's.
inline bool may_end_address(char32_t last)
{
    return is_ascii_alnum(last) || last == '/';
}

// Whether every label of the text begins and ends with a letter or digit.
inline bool fits_bare_domain(std::span<const char32_t> text)
{
    BareDomainLabels labels;
    for (const char32_t c : text)
        if (!labels.take(c))
            return false;
    return labels.at_end();
}

} // namespace tavro::normaliser
