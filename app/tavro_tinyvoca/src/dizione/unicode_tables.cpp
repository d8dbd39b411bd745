/*
 * Unpacks the text tables of unicode_data.inc into lookup structures when unicodeTables is first
 * called, and keeps them for the life of the program. The steps build on each other: composites
 * are looked up in the decompositions, and the plane flags are derived from decompositions,
 * combining classes and composites together. Property flags and simple case mappings skip this
 * step and are searched directly in sorted arrays.
 */
#include "unicode_tables.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tavro::tinyvoca::detail {
namespace {

#include "unicode_data.inc"

// The generated texts are Unicode 14.0's, whose sizes are known; a table
// written from other data stops the build here.
static_assert(sizeof(kDecompositionText) - 1 == 77243);
static_assert(sizeof(kCombiningClassText) - 1 == 4929);
static_assert(sizeof(kCompositeText) - 1 == 4304);
static_assert(sizeof(kDecimalRangeText) - 1 == 633);
static_assert(sizeof(kDigitRangeText) - 1 == 176);

// Empty pieces are left out, so "a;;b" gives a and b. With no separator left, the end is clamped
// to the text size and start then moves past it, which ends the loop.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Expects lower-case hex digits only and checks nothing: "1f" gives 1 * 16 + 15 = 31.
char32_t hexValue(std::string_view text) {
  char32_t value = 0;
  for (char c : text) value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  return value;
}

std::vector<char32_t> hexList(std::string_view text) {
  std::vector<char32_t> values;
  for (std::string_view item : splitAt(text, ' ')) values.push_back(hexValue(item));
  return values;
}

// Adds one start and one end per item, so both lists stay the same length. "30-39" gives 0x30 and
// 0x39; an item without a dash is a range of one.
void readRanges(std::string_view text, std::vector<char32_t>& starts, std::vector<char32_t>& ends) {
  for (std::string_view item : splitAt(text, ' ')) {
    const std::size_t dash = item.find('-');
    starts.push_back(hexValue(item.substr(0, dash)));
    ends.push_back(hexValue(dash == std::string_view::npos ? item : item.substr(dash + 1)));
  }
}

// Code points end at 0x10FFFF and fit in 21 bits, so the two never overlap; buildPlaneFlags gets
// the second back with the mask 0x1FFFFF.
std::uint64_t pairKey(char32_t first, char32_t second) { return (std::uint64_t{first} << 21) | second; }

void readDecompositions(UnicodeTables& t) {
  for (std::string_view entry : splitAt(kDecompositionText, ';')) {
    // A leading "!" marks a compatibility mapping, which goes into allDecompositions only;
    // canonical ones go into both maps.
    const bool compat = entry.front() == '!';
    if (compat) entry.remove_prefix(1);
    const std::size_t colon = entry.find(':');
    const char32_t cp = hexValue(entry.substr(0, colon));
    std::vector<char32_t> mapping = hexList(entry.substr(colon + 1));
    if (!compat) t.canonicalDecompositions.emplace(cp, mapping);
    t.allDecompositions.emplace(cp, std::move(mapping));
  }
}

void readCombiningClasses(UnicodeTables& t) {
  for (std::string_view entry : splitAt(kCombiningClassText, ';')) {
    const std::size_t dash = entry.find('-');
    const std::size_t colon = entry.find(':');
    const char32_t first = hexValue(entry.substr(0, dash));
    // Entries have the form first-last:class, so a single code point has to be written as a range
    // too. "300-314:230" would give class 230 to 21 code points.
    const char32_t last = hexValue(entry.substr(dash + 1, colon - dash - 1));
    int value = 0;
    for (char c : entry.substr(colon + 1)) value = value * 10 + (c - '0');
    for (char32_t cp = first; cp <= last; ++cp) t.combiningClasses[cp] = value;
  }
}

void readCaseClasses(UnicodeTables& t) {
  const auto classes = splitAt(kCaseClassText, ';');
  t.caseClassLists.reserve(classes.size());
  for (std::string_view entry : classes) t.caseClassLists.push_back(hexList(entry));
  // caseClasses points into caseClassLists, so the pointers are taken only after the last list is
  // added; growing the vector later would leave them dangling. Moving the tables keeps them valid,
  // while a copy would still point into the source.
  for (const auto& members : t.caseClassLists) {
    for (char32_t cp : members) t.caseClasses[cp] = &members;
  }
}

// Full decomposition of one code point, with or without compatibility
// mappings (Hangul syllables have none in the tables).
void decomposeFully(const UnicodeTables& t, char32_t cp, bool compat, std::vector<char32_t>& out) {
  const auto& map = compat ? t.allDecompositions : t.canonicalDecompositions;
  const auto it = map.find(cp);
  if (it == map.end()) {
    out.push_back(cp);
    return;
  }
  // A mapping may contain code points that decompose further: U+1E69 gives U+1E63 and U+0307, and
  // U+1E63 then gives "s" and U+0323.
  for (char32_t part : it->second) decomposeFully(t, part, compat, out);
}

// Code points below 0x10000 have a flag slot in an array; the few above go into a set. bmpFlags
// must already have its full size.
void markUnstable(UnicodeTables& t, char32_t cp) {
  if (cp < 0x10000) {
    t.bmpFlags[cp] |= kNfkcUnstable;
  } else {
    t.nfkcUnstableAbove.insert(cp);
  }
}

void buildPlaneFlags(UnicodeTables& t) {
  t.bmpCombiningClass.assign(0x10000, 0);
  t.bmpFlags.assign(0x10000, 0);
  for (const auto& [cp, value] : t.combiningClasses) {
    if (cp < 0x10000) t.bmpCombiningClass[cp] = static_cast<std::uint8_t>(value);
  }
  std::unordered_set<char32_t> composites;
  for (const auto& [key, cp] : t.primaryComposites) {
    composites.insert(cp);
    const auto second = static_cast<char32_t>(key & 0x1FFFFF);
    if (second < 0x10000) t.bmpFlags[second] |= kComposesAfter;
    // The second half of a pair can merge with the character before it, so its presence alone
    // means the text may change.
    markUnstable(t, second);
  }
  for (const auto& [cp, mapping] : t.allDecompositions) {
    if (cp < 0x10000) {
      t.bmpFlags[cp] |= kAnyMapping;
      if (t.canonicalDecompositions.contains(cp)) t.bmpFlags[cp] |= kCanonicalMapping;
    }
    std::vector<char32_t> canonical, compat;
    decomposeFully(t, cp, false, canonical);
    decomposeFully(t, cp, true, compat);
    // Only a primary composite whose two full decompositions agree stays unmarked. U+00E9 comes
    // back as itself, whereas the ligature U+FB01 has just a compatibility mapping and is marked.
    if (!composites.contains(cp) || canonical != compat) markUnstable(t, cp);
  }
  // Hangul vowels and trailing consonants join the syllable before them.
  for (char32_t cp = 0x1161; cp <= 0x1175; ++cp) t.bmpFlags[cp] |= kComposesAfter | kNfkcUnstable;
  for (char32_t cp = 0x11A8; cp <= 0x11C2; ++cp) t.bmpFlags[cp] |= kComposesAfter | kNfkcUnstable;
}

UnicodeTables buildUnicodeTables() {
  UnicodeTables t;
  readDecompositions(t);
  readCombiningClasses(t);
  for (char32_t cp : hexList(kCompositeText)) {
    // The decompositions must be loaded by now: at() throws for a composite without a canonical
    // one, and each of these needs two code points.
    const auto& pair = t.canonicalDecompositions.at(cp);
    t.primaryComposites.emplace(pairKey(pair[0], pair[1]), cp);
  }
  readRanges(kDecimalRangeText, t.decimalRangeStarts, t.decimalRangeEnds);
  std::vector<char32_t> starts, ends;
  readRanges(kDigitRangeText, starts, ends);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (char32_t cp = starts[i]; cp <= ends[i]; ++cp) t.digitCodePoints.push_back(cp);
  }
  for (char32_t cp : hexList(kNotLowercaseText)) t.notLowercase.insert(cp);
  readCaseClasses(t);
  // Comes last, as it reads the maps filled above.
  buildPlaneFlags(t);
  return t;
}

// count is the number of array elements, two per pair. The search finds the first pair not below
// cp, and a code point without a pair is returned unchanged.
char32_t mapped(const std::uint32_t* pairs, std::size_t count, char32_t cp) {
  // Pairs of (code point, mapping), ascending by code point.
  std::size_t low = 0, high = count / 2;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (pairs[2 * middle] < cp) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < count / 2 && pairs[2 * low] == cp ? pairs[2 * low + 1] : cp;
}

}  // namespace

const UnicodeTables& unicodeTables() {
  static const UnicodeTables tables = buildUnicodeTables();
  return tables;
}

std::uint8_t propertyFlags(char32_t cp) {
  const auto* end = std::end(kPropertyRunStarts);
  // Finds the first run that starts after cp, so the run holding cp is the one before it. With
  // starts 0, 0x41 and 0x5B, cp 0x41 lands on index 2 and takes the flags at 1.
  const auto* run = std::upper_bound(std::begin(kPropertyRunStarts), end, static_cast<std::uint32_t>(cp));
  if (run == std::begin(kPropertyRunStarts)) return 0;
  return kPropertyRunFlags[run - std::begin(kPropertyRunStarts) - 1];
}

char32_t simpleLower(char32_t cp) { return mapped(kSimpleLower, std::size(kSimpleLower), cp); }
char32_t simpleUpper(char32_t cp) { return mapped(kSimpleUpper, std::size(kSimpleUpper), cp); }

}  // namespace tavro::tinyvoca::detail
