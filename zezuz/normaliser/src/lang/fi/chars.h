#pragma once
// The character classes the Finnish tagger and span reader cut and test by.

namespace tavro::normaliser::fi {

// An ASCII letter or any other Unicode alphabetic character.
bool fi_is_letter(char32_t c);

} // namespace tavro::normaliser::fi
