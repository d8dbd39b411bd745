#pragma once
// Character tests several Malay readers share.

namespace tavro::normaliser::ms {

// Also right for a char: a byte of a multi-byte character converts to no
// letter.
inline bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace tavro::normaliser::ms
