#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <span>
#include <string>
#include <string_view>

// ARPAbet pronunciations (the exception table's, the network's, inline
// ones) as phones of the inventory with stress. The rules look at up to
// three symbols ahead and one behind and, when the letters that spell each
// symbol are known, at the spelling.
namespace tavro::tinyvoca {

// word is the lower-case spelling ("" for inline pronunciations);
// graphemes, when not empty, holds the letters of each symbol (empty for a
// silent one) and must be as long as symbols. Throws PhonemizeError
// "'XX1' is not an ARPABET symbol" for an unknown base, before any output.
Phones convert(std::u16string_view word, std::span<const std::u16string> symbols,
               std::span<const std::u16string> graphemes = {});

// The stresses of one word settled: every primary but the last becomes
// secondary, then a secondary on a vowel beside the primary's is dropped.
Phones settleStress(Phones phones);

// Not empty and every symbol one of the 24 consonants or 15 vowels with a
// stress digit 0, 1 or 2.
bool isArpabet(std::span<const std::u16string> symbols);

// The symbol without its trailing stress digits ("AH1" gives "AH").
std::u16string_view arpaBase(std::u16string_view symbol);

// The characters of text found in "aeiouy", in order.
std::u16string vowelLetters(std::u16string_view text);

}  // namespace tavro::tinyvoca
