#pragma once
// Speaking the parts of an electronic address: characters one by one with
// their punctuation names, a protocol, and a domain read with as few
// characters spelt out as its known suffixes and words allow.

#include <string>
#include <string_view>

namespace tavro::normaliser::sv {

// Each character as its punctuation name, its digit word (when asked) or
// itself, one space apart: "a b ett två".
std::string sv_spell_characters(std::string_view text, bool digits_as_words);
// Spelt with digits as written, two slashes said "dubbla snedstreck".
std::string sv_spell_protocol(std::string_view text);
// Known suffixes (".se") and words ("gmail") spoken whole, the rest spelt.
std::string sv_speak_domain(std::string_view text);

} // namespace tavro::normaliser::sv
