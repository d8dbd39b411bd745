#pragma once
// Italian unit words: unit symbols with their singular and plural words,
// "a/b" read with "per", and the characters a unit or a measure suffix can
// start with.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tavro::normaliser::it {

// Receives each unit reading: its end, its words, its weight.
using ItUnitReport = std::function<void(std::size_t end, const std::string& words, std::int64_t weight)>;

// Every unit reading that starts at pos; the denominator of "a/b" is always
// singular.
void it_match_units(std::span<const char32_t> chars, std::size_t pos, bool plural, const ItUnitReport& report);
// Whether a unit reading starts at i, or at i + 1 after a space.
bool it_unit_follows(std::span<const char32_t> chars, std::size_t i, bool plural);
// Whether a unit, "-", "x", "X" or a quantity word may start with c.
bool it_measure_may_start(char32_t c);

} // namespace tavro::normaliser::it
