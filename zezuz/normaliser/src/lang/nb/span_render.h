#pragma once
// Spelling a reading the tagger proposed without text, once the lattice has
// chosen it: its family is its rank, and a cardinal's variant its weight.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

// The words of a cardinal, leading-zero, decimal, money or measure reading
// of the written span; none for any other rank or a span that does not read.
std::optional<std::string> spell_bare_candidate(std::string_view written, std::int64_t weight, std::int32_t rank);

} // namespace tavro::normaliser::nb
