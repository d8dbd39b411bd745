#pragma once
// "av." of a French address written out: "12 av. Victor Hugo" is
// "12 avenue Victor Hugo".

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::fr {

// "av." (or "Av.") after a house number ("12", "12,", "12 bis") and before
// a street's name: a capitalised word or "de", "du", "des", "d'". A year
// before "av. J.-C." or "av. Jésus-Christ" is no address and stays.
std::optional<CodePoints> fr_write_out_avenue(std::span<const char32_t> chars);

} // namespace tavro::normaliser::fr
