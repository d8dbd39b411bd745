#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <functional>
#include <string_view>

// Words that no dictionary holds, built from a known stem: inflections,
// endings, prefixes, British spellings and compounds of two everyday
// words, with the sound changes at the seam.
namespace tavro::tinyvoca {

// The phones of a lower-case word, or an empty list when it is unknown.
using PhoneLookup = std::function<Phones(std::u16string_view)>;

// The phones of word built from a stem that known gives (or that derives
// from one, two levels deep at most), or empty. Compounds split the word
// into two words that ordinary knows, only at the top level.
Phones derive(std::u16string_view word, const PhoneLookup& known, const PhoneLookup& ordinary, int depth = 0);

// a then b, with linking r, a flap, a tensed or lax final i and n before
// k or ɡ at the seam.
Phones join(const Phones& a, const Phones& b);
// a then b with b's primary stresses made secondary.
Phones compound(const Phones& a, const Phones& b);

// The -s, -ed and -ly forms of a pronunciation.
Phones plural(const Phones& phones);
Phones past(const Phones& phones);
Phones adverb(const Phones& phones);

}  // namespace tavro::tinyvoca
