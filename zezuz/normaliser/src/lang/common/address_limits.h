#pragma once
// The longest a domain name and each of its labels can be (the limits of
// the name system), and the longest an e-mail address can be (a path of
// a mail transfer holds 256 characters, its two angle brackets among them).
// An address reader stops walking a span at these lengths, so that a long
// run of letters and full stops costs it time in proportion to its length
// rather than to its square, and no span it stops at can be an address.

#include <cstddef>

namespace tavro::normaliser {

inline constexpr std::size_t longest_domain_name = 253;
inline constexpr std::size_t longest_domain_label = 63;
inline constexpr std::size_t longest_mail_address = 254;

} // namespace tavro::normaliser
