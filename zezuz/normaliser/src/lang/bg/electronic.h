#pragma once
// Bulgarian electronic addresses: IPv4 addresses, bare domains, e-mail and
// web addresses, spoken with the Latin letters of names kept as written;
// and the spellers of codes and short domains they use.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// Letters kept, digits one by one, "-" "." "/" ":" "_" as words; a space
// between letter and digit runs when spaced is set. None for anything else.
std::optional<std::string> bg_spell_alphanumeric(std::string_view text, bool spaced);
// "abc точка com" for letters, one "." and a known ending.
std::optional<std::string> bg_short_domain_words(std::string_view text);

BgReadings bg_electronic_reader(std::string_view span);
// The same of a span the tagger knows holds an "@" or not, where looking
// for one went over a long span at every end.
BgReadings bg_electronic_reader(std::string_view span, bool holds_at);

} // namespace tavro::normaliser::bg
