#pragma once
// What the span proposer asks of the measure reader before trying it.

#include <cstddef>
#include <string_view>

namespace tavro::normaliser::te {

// Whether a code point may stand in a measure span.
bool te_measure_char_test(char32_t c);

struct UnitScan {
    bool found = false;
    std::size_t end = 0; // bytes: the furthest end of a unit key
};
// Walks the leading number characters of text and reports the furthest end
// of a unit key that begins among them.
UnitScan te_measure_unit_scan(std::string_view text);

} // namespace tavro::normaliser::te
