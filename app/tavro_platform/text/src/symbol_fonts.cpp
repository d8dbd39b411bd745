/*
 * Translates characters set in a symbol font into the Unicode characters that show the same thing.
 * symbolFontNamed turns a font's name into the SymbolFont by which fromSymbolFont chooses its
 * table, while usualBulletFont picks a font from the character alone. Codes may come moved up by
 * 0xF000 into the private use area, and the tables hold them without that shift. A character with
 * no entry comes back unchanged.
 */
#include "tavro_text/symbol_fonts.hpp"

#include <algorithm>
#include <iterator>

namespace tavro::text {
namespace {

// What the Symbol font draws for each of its codes from 0x20 to 0xFE (0 for
// none).
constexpr char16_t kSymbolFont[] = {
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0,
    // 0x80 to 0x9F: no glyphs
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
};
// fromSymbolFont indexes the table by code minus 0x20, so a missing or extra entry would shift all
// that follow or let the index run past the end. 0x20 to 0xFE makes 223 entries, the zeros
// included.
static_assert(std::size(kSymbolFont) == 0xFF - 0x20);

// The Wingdings codes that lists use for bullets.
struct Drawn {
  // The code without the 0xF000 shift; callers remove or add the shift before they compare.
  char16_t code;
  char16_t shown;
};
constexpr Drawn kWingdingsBullets[] = {
    {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x76, 0x2756}, {0x77, 0x2B25},
    {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE0, 0x2794}, {0xFC, 0x2714}, {0xFB, 0x2718},
};

// OpenSymbol draws Unicode's own characters. The bytes set in it under the
// symbol character set are those its writers give as each bullet's
// fallback after the bullet's Unicode: its bullets' Windows-1252 bytes.
constexpr Drawn kOpenSymbolBullets[] = {{0x95, 0x2022}, {0x96, 0x2013}, {0xB7, 0x00B7}};

// Only name is folded, so lower must already be in lower case. The folding covers A to Z alone and
// does not depend on the locale, and the size test keeps std::equal from reading past lower.
bool sameLetters(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() && std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
         });
}

}  // namespace

// The whole name has to match, apart from case: "WINGDINGS" is found, but "Wingdings 2" gives
// none.
SymbolFont symbolFontNamed(std::string_view name) {
  if (sameLetters(name, "symbol")) return SymbolFont::symbol;
  if (sameLetters(name, "wingdings")) return SymbolFont::wingdings;
  if (sameLetters(name, "opensymbol")) return SymbolFont::openSymbol;
  return SymbolFont::none;
}

// Only shifted codes point to Wingdings: 0xF0A7 does, a bare 0xA7 does not. Symbol is the answer
// for everything else, listed in its table or not.
SymbolFont usualBulletFont(char16_t c) {
  const bool wingdings =
      std::ranges::any_of(kWingdingsBullets, [&](const Drawn& drawn) { return drawn.code + 0xF000 == c; });
  return wingdings ? SymbolFont::wingdings : SymbolFont::symbol;
}

char16_t fromSymbolFont(SymbolFont font, char16_t c) {
  if (font == SymbolFont::none) return c;
  if (font == SymbolFont::openSymbol) {
    // Unlike the other two fonts, a bare code is not looked up here, since it is already the
    // Unicode character the font draws: 0xF095 becomes U+2022, while 0x95 stays as it is.
    if (c < 0xF020 || c > 0xF0FE) return c;
    for (const Drawn& drawn : kOpenSymbolBullets) {
      if (drawn.code == c - 0xF000) return drawn.shown;
    }
    return c;
  }
  // Shifted and bare codes meet here: 0xF0B7 and 0xB7 both become 0xB7, which in the Symbol table
  // is entry 151, U+2022.
  const char16_t code = c >= 0xF020 && c <= 0xF0FE ? static_cast<char16_t>(c - 0xF000) : c;
  // Keeps the index below within the table, and lets characters that are already Unicode, such as
  // U+2022, through untouched.
  if (code < 0x20 || code > 0xFE) return c;
  if (font == SymbolFont::symbol) {
    const char16_t shown = kSymbolFont[code - 0x20];
    // A 0 entry must not get out as a NUL, so c itself is returned, still with its shift: 0xF080
    // stays 0xF080.
    return shown ? shown : c;
  }
  for (const Drawn& drawn : kWingdingsBullets) {
    if (drawn.code == code) return drawn.shown;
  }
  // The Wingdings table is partial, so codes outside it, such as 0xF041, end here and keep their
  // shift.
  return c;
}

}  // namespace tavro::text
