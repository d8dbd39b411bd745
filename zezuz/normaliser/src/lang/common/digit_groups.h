#pragma once
// Numbers written with a language's thousands separator ("12.000",
// "1,500", "2 300") joined into one run of digits before tagging, so that
// every reader reads them as the one number they are and none reads the
// separator as a point, a comma or a gap between two numbers.

#include "text/utf8.h"

#include <optional>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// Whether c is a letter of a script written with spaces between words: a
// number right after one is part of its word, where after a Chinese,
// Japanese or Korean letter it starts one of its own.
bool letter_of_spaced_script(char32_t c);

// Four parts of at most 255 apart by ".", none after the first led by a
// zero: an IPv4 address ("192.168.100.200"), not billions.
bool ip_address_shape(std::span<const char32_t> run);

// The text with the separators inside each grouped number removed: a first
// group of one to three digits not starting with 0, then one or more groups
// of exactly three digits each after one of separators, with no digit and
// no further separator-and-digit after the last. None when there is none.
std::optional<CodePoints> join_digit_groups(std::span<const char32_t> chars, std::u32string_view separators);

// The same for the two numbers of a range only, a hyphen or an en dash
// between them and no space ("1.200-1.500 km"), one of them grouped: for
// languages whose readers take a grouped number alone as it is, but whose
// rule of ranges reads runs of digits.
std::optional<CodePoints> join_digit_groups_of_ranges(std::span<const char32_t> chars, std::u32string_view separators);

} // namespace tavro::normaliser
