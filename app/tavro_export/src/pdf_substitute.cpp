/*
 * Rewrites UTF-16 text one code point at a time to suit a font, which is known here only through
 * the caller's predicate. Control characters other than newline and tab go, accepted characters
 * stay, and refused ones are spelled from a fixed table where the predicate accepts the spelling.
 * The result can still hold characters the predicate refuses.
 */
#include <map>

#include "tavro_export/pdf.hpp"
#include "tavro_text/utf.hpp"

namespace tavro::exporting {

namespace {

const std::map<char32_t, std::u16string>& substitutions() {
  // Every spelling is ASCII, so the check in substituteForFont may test it one UTF-16 unit at a
  // time.
  static const std::map<char32_t, std::u16string> table{
      {0x2018, u"'"},   {0x2019, u"'"},  {0x201A, u"'"},  {0x201B, u"'"},  {0x2032, u"'"},  {0x201C, u"\""},
      {0x201D, u"\""},  {0x201E, u"\""}, {0x201F, u"\""}, {0x2033, u"\""}, {0x2010, u"-"},  {0x2011, u"-"},
      {0x2012, u"-"},   {0x2013, u"-"},  {0x2212, u"-"},  {0x2043, u"-"},  {0x2014, u"--"}, {0x2015, u"--"},
      {0x2026, u"..."}, {0x2022, u"*"},  {0x2023, u">"},  {0x203A, u">"},  {0x2039, u"<"},  {0x2042, u"* * *"},
      {0x20AC, u"EUR"}, {0x2122, u"TM"}, {0x0152, u"OE"}, {0x0153, u"oe"}, {0xFB01, u"fi"}, {0xFB02, u"fl"},
      {0x2002, u" "},   {0x2003, u" "},  {0x2007, u" "},  {0x2008, u" "},  {0x2009, u" "},  {0x200A, u" "},
      {0x202F, u" "},   {0x3000, u" "},
  };
  return table;
}

// The zero-width joiner and non-joiner stay: shaping needs them.
bool isDropped(char32_t c) {
  return c == 0x00AD || c == 0x200B || c == 0x2060 || c == 0xFE0E || c == 0xFE0F || c == 0xFEFF ||
         (c >= 0x1F3FB && c <= 0x1F3FF);
}

}  // namespace

std::u16string substituteForFont(std::u16string_view text, const std::function<bool(char32_t)>& canShow) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t start = i;
    // A surrogate pair is one character above U+FFFF; a lone surrogate stays
    // itself, which no font shows.
    const tavro::text::Decoded decoded = tavro::text::decodeUtf16(text, i);
    const char32_t c = decoded.wellFormed ? decoded.codePoint : text[i];
    // The loop's own increment steps over the last unit: a pair at 4 and 5 leaves i at 5, and
    // substr(start, 2) copies both halves.
    i += decoded.length - 1;
    if (c == u'\n' || c == u'\t' || c == u' ') {
      out += static_cast<char16_t>(c);
    } else if (c < 32 || (c >= 127 && c <= 159) || isDropped(c)) {
      // This comes before canShow, so a soft hyphen goes even where the font has a glyph for it. A
      // carriage return goes too.
      continue;
    } else if (canShow(c)) {
      out += text.substr(start, i - start + 1);
    } else {
      // What the font lacks and the table cannot spell in it is left to
      // the fallback faces.
      auto found = substitutions().find(c);
      bool showable = found != substitutions().end();
      for (std::size_t k = 0; showable && k < found->second.size(); ++k) {
        // A spelling is used whole or not at all: without an R in the font, U+20AC stays as it is
        // and does not become "EU".
        showable = found->second[k] == u' ' || canShow(found->second[k]);
      }
      out += showable ? std::u16string_view(found->second) : text.substr(start, i - start + 1);
    }
  }
  return out;
}

std::u16string latin1Fallback(std::u16string_view text) {
  return substituteForFont(text, [](char32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); });
}

}  // namespace tavro::exporting
