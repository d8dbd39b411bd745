#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The Unicode 14.0 tables, read from the generated texts on first use
// (thread-safe) and only read afterwards.
namespace tavro::tinyvoca::detail {

struct UnicodeTables {
  std::unordered_map<char32_t, std::vector<char32_t>> canonicalDecompositions;
  std::unordered_map<char32_t, std::vector<char32_t>> allDecompositions;
  std::unordered_map<char32_t, int> combiningClasses;
  std::unordered_map<std::uint64_t, char32_t> primaryComposites;
  std::vector<char32_t> decimalRangeStarts;
  std::vector<char32_t> decimalRangeEnds;
  std::vector<char32_t> digitCodePoints;
  std::unordered_set<char32_t> notLowercase;
  // Every code point of a class maps to the class's shared member list.
  std::unordered_map<char32_t, const std::vector<char32_t>*> caseClasses;
  std::vector<std::vector<char32_t>> caseClassLists;

  // Per code point of the Basic Multilingual Plane, where nearly all text
  // lies, so that the normal forms look nothing up for most of it: the
  // combining class and the bits below.
  std::vector<std::uint8_t> bmpCombiningClass;
  std::vector<std::uint8_t> bmpFlags;
  // Above the plane: the code points that may change under NFKC.
  std::unordered_set<char32_t> nfkcUnstableAbove;
};

enum BmpFlag : std::uint8_t {
  kCanonicalMapping = 1,  // has a canonical decomposition
  kAnyMapping = 2,        // has a canonical or compatibility decomposition
  kComposesAfter = 4,     // is the second code point of some composition
  // May change under NFKC on its own (a decomposition other than a
  // composite that recomposes unchanged) or with the code point before it.
  kNfkcUnstable = 8,
};

const UnicodeTables& unicodeTables();

// Python's per-code-point case and letter flags from 128 on (bits below).
enum PropertyBit : std::uint8_t { kAlpha = 1, kAlnum = 2, kUpper = 4, kLower = 8, kTitle = 16 };
std::uint8_t propertyFlags(char32_t cp);
char32_t simpleLower(char32_t cp);
char32_t simpleUpper(char32_t cp);

// Every unit below 128: such text needs no table at all.
inline bool isAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 128; });
}

}  // namespace tavro::tinyvoca::detail
