#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Made-up voice descriptions, so that takes made without a description
// each sound like a different person.
namespace tavro::bloc {

// A uniform integer below the bound (which is at least 1).
using RandomBelow = std::function<std::size_t(std::size_t bound)>;

// A generator seeded from the system's entropy, never by the program.
RandomBelow systemRandom();

// One pick from each of six lists (sex, age, pitch, pace, accent, timbre),
// in that order, joined with ", ".
std::string randomVoiceDescription(const RandomBelow& random);

}  // namespace tavro::bloc
