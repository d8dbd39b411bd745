#pragma once
// Codes that mix digits with letters or signs and that no other reader
// takes: "A320", "PIA-302", versions ("v2.1", "1.2.3") and powers ("x^2",
// "10^-3"). Dates, ordinals, decades, telephone numbers, IPv4 addresses,
// measures, money, dimensions and plain words are left to their readers.

#include "lang/common/reading_sink.h"

#include <string_view>

namespace tavro::normaliser::ur {

// Reports the reading of the whole text, a span that ends at end, as a
// name token of its spoken form.
void ur_serial_tagger(std::string_view text, std::size_t end, ReadingSink& sink);
// The same for a token at hand as characters.
void ur_serial_tagger(std::u32string_view text, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::ur
