#pragma once
// Indonesian e-mail and web addresses: the reading of a span
// ("budi@contoh.co.id", "https://www.contoh.com/a", "contoh.com") and the
// speller that reads an address's parts aloud.

#include "lang/id/readings.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::id {

enum class SpellMode { plain, domain, protocol };

// Domain endings as one unit (domain mode), marks by name, digits one by
// one, runs of letters as words (but in protocol mode, letter by letter).
std::string id_spell_electronic(std::string_view text, SpellMode mode);
// A host of labels with an optional port and path; with require_dot, two
// labels at least.
bool id_is_web_address(std::string_view text, bool require_dot);
void id_read_electronic(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
