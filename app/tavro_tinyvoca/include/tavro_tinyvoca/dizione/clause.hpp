#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <optional>
#include <string>
#include <vector>

// A clause's words once their phones are known: their stresses settled by
// class against the words after them, the sound changes between words, and
// the spoken word groups.
namespace tavro::tinyvoca {

// One pronounced word, or a phrase said as one.
struct Unit {
  std::u16string text;
  Phones phones;
  // "c" content word, "p" fixed pronunciation, or a function-word class:
  // "u", "uf", "ur", "s", "ss", "si", "pf".
  std::u16string kind;
  // The form a function word or phrase takes when promoted at a clause end.
  std::optional<Phones> finalForm;
  // Glued to the unit before into one spoken word group.
  bool joined = false;
};

// The phones with a primary stress when they have a vowel: the last
// secondary raised, else the first vowel stressed.
Phones promote(const Phones& phones);

// Function words lose, keep or gain stress by whether a primary follows in
// the clause; a clause with vowels and no stress gets one at its end.
void stressClause(std::vector<Unit>& units);

// "the" and "to" before a vowel, linking r, and the flap of "it" and "at".
void joinClause(std::vector<Unit>& units);

// One phone list per spoken word group, joined units merged into the group
// before them; empty groups dropped.
std::vector<Phones> groups(const std::vector<Unit>& units);

}  // namespace tavro::tinyvoca
