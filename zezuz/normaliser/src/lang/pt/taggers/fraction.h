#pragma once
// Fractions and mixed numbers: the numerator as cardinal words, the
// denominator by its ordinal name ("meio", "terço" … "décimo", "centésimo",
// "milésimo") or as cardinal words read with "avos".

#include "lang/pt/graph_utils.h"

namespace tavro::normaliser::pt {

// The fields of a simple fraction; none leaves nothing written.
std::optional<PtReading> pt_fraction_fields(Chars text);
// A simple or mixed fraction with an optional leading "-": the fraction
// token text.
std::optional<PtReading> pt_fraction_token(Chars text);

} // namespace tavro::normaliser::pt
