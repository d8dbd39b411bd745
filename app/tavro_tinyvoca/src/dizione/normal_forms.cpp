#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include "unicode_tables.hpp"

#include <tavro_text/utf.hpp>

#include <algorithm>
#include <optional>

// NFD, NFKD and NFKC by the Unicode standard's algorithm (decompose fully,
// order marks by combining class, compose canonical pairs), Hangul by
// arithmetic.
namespace tavro::tinyvoca {
namespace {

constexpr char32_t kSyllableFirst = 0xAC00, kSyllableLast = 0xD7A3;
constexpr char32_t kLeadFirst = 0x1100, kVowelFirst = 0x1161, kTrailBase = 0x11A7;

const detail::UnicodeTables& tables() { return detail::unicodeTables(); }

void decompose(char32_t cp, bool compat, std::u32string& out) {
  if (cp >= kSyllableFirst && cp <= kSyllableLast) {
    const char32_t s = cp - kSyllableFirst;
    out.push_back(kLeadFirst + s / 588);
    out.push_back(kVowelFirst + (s % 588) / 28);
    if (s % 28 != 0) out.push_back(kTrailBase + s % 28);
    return;
  }
  const auto& t = tables();
  if (cp < 0x10000 && !(t.bmpFlags[cp] & (compat ? detail::kAnyMapping : detail::kCanonicalMapping))) {
    out.push_back(cp);
    return;
  }
  const auto& map = compat ? t.allDecompositions : t.canonicalDecompositions;
  const auto it = map.find(cp);
  if (it == map.end()) {
    out.push_back(cp);
    return;
  }
  for (char32_t part : it->second) decompose(part, compat, out);
}

void orderMarks(std::u32string& cps) {
  // A stable insertion sort of each run of marks by combining class.
  std::size_t i = 0;
  while (i < cps.size()) {
    if (combiningClass(cps[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < cps.size() && combiningClass(cps[end]) != 0) ++end;
    for (std::size_t j = i + 1; j < end; ++j) {
      const char32_t cp = cps[j];
      const int k = combiningClass(cp);
      std::size_t at = j;
      while (at > i && combiningClass(cps[at - 1]) > k) {
        cps[at] = cps[at - 1];
        --at;
      }
      cps[at] = cp;
    }
    i = end;
  }
}

std::u32string decomposed(std::u16string_view text, bool compat) {
  std::u32string out;
  // Most texts grow little; Hangul syllables grow three times at most.
  out.reserve(text.size() * 2 + 16);
  const char32_t bound = compat ? 0xA0 : 0xC0;
  for (char32_t cp : codePoints(text)) {
    if (cp < bound) {
      out.push_back(cp);
    } else {
      decompose(cp, compat, out);
    }
  }
  orderMarks(out);
  return out;
}

std::optional<char32_t> composePair(char32_t first, char32_t second) {
  if (first >= kLeadFirst && first <= 0x1112 && second >= kVowelFirst && second <= 0x1175) {
    return kSyllableFirst + ((first - kLeadFirst) * 21 + (second - kVowelFirst)) * 28;
  }
  if (first >= kSyllableFirst && first <= kSyllableLast && (first - kSyllableFirst) % 28 == 0 && second >= 0x11A8 &&
      second <= 0x11C2) {
    return first + (second - kTrailBase);
  }
  if (second < 0x10000 && !(tables().bmpFlags[second] & detail::kComposesAfter)) return std::nullopt;
  const auto& composites = tables().primaryComposites;
  const auto it = composites.find((std::uint64_t{first} << 21) | second);
  if (it == composites.end()) return std::nullopt;
  return it->second;
}

// Composes in place: what is written never runs ahead of what is read.
void compose(std::u32string& cps) {
  std::size_t written = 0;
  std::optional<std::size_t> starter;
  int lastClass = 0;
  for (std::size_t read = 0; read < cps.size(); ++read) {
    const char32_t cp = cps[read];
    const int k = combiningClass(cp);
    if (starter && (written == *starter + 1 || (lastClass != 0 && lastClass < k))) {
      if (const auto pair = composePair(cps[*starter], cp)) {
        cps[*starter] = *pair;
        continue;
      }
    }
    if (k == 0) starter = written;
    cps[written++] = cp;
    lastClass = k;
  }
  cps.resize(written);
}

bool unstableUnderNfkc(char32_t cp) {
  const auto& t = tables();
  return cp < 0x10000 ? (t.bmpFlags[cp] & detail::kNfkcUnstable) != 0 : t.nfkcUnstableAbove.contains(cp);
}

// Text that NFKC leaves as it is, found without normalising: no code point
// that decomposes for good or composes with the one before, and marks in
// canonical order (as Unicode's quick check, with "maybe" taken as "no").
bool alreadyNfkc(std::u16string_view text) {
  int lastClass = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < 0xA0) {
      lastClass = 0;
      ++i;
      continue;
    }
    // A lone surrogate reads as U+FFFD here, which is as stable as it is.
    const auto [cp, length, wellFormed] = text::decodeUtf16(text, i);
    i += length;
    if (unstableUnderNfkc(cp)) return false;
    const int k = combiningClass(cp);
    if (k != 0 && lastClass > k) return false;
    lastClass = k;
  }
  return true;
}

}  // namespace

int combiningClass(char32_t cp) {
  if (cp < 0x300) return 0;
  const auto& t = tables();
  if (cp < 0x10000) return t.bmpCombiningClass[cp];
  const auto it = t.combiningClasses.find(cp);
  return it == t.combiningClasses.end() ? 0 : it->second;
}

std::u16string nfd(std::u16string_view text) {
  if (detail::isAscii(text)) return std::u16string(text);
  return fromCodePoints(decomposed(text, false));
}

std::u16string nfkd(std::u16string_view text) {
  if (detail::isAscii(text)) return std::u16string(text);
  return fromCodePoints(decomposed(text, true));
}

std::u16string nfkc(std::u16string_view text) {
  if (detail::isAscii(text) || alreadyNfkc(text)) return std::u16string(text);
  std::u32string cps = decomposed(text, true);
  compose(cps);
  return fromCodePoints(cps);
}

}  // namespace tavro::tinyvoca
