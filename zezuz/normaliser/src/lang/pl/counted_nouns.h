#pragma once
// Whether the word after a Polish number is a feminine noun it counts, so
// that the number reads "dwie", "jedna" ("dwie siostry", "jedna osoba").

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser::pl {

// digits: the number read; chars from end: what follows it.
bool pl_counts_feminine(std::string_view digits, std::span<const char32_t> chars, std::size_t end);

} // namespace tavro::normaliser::pl
