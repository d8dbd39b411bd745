#include "tavro/data/search_prefilter.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/utf.hpp>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <string>

// The file's bytes differ from the paragraphs' text only by what the
// Markdown and Fountain readers take away or turn back:
// - "*" and "_" of emphasis, anywhere in a word;
// - "\" before an escaped character;
// - the "\r" of "\r\n" line ends;
// - a line end inside a paragraph, which reads as a space;
// - "<br>", which reads as a line separator (U+2028);
// - marks at the start and notes at the end of a line, outside the text.
// So the query's characters must appear in order, each one as itself (or
// as the file form of a space or a line separator), with nothing but those
// marks between them. The pattern below says exactly that; it may accept a
// file without a match, never the reverse.
namespace tavro::data {
namespace {

struct CodeFreer {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFreer {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

constexpr char32_t lineSeparator = 0x2028;

// The character at i, moving i past it; a lone surrogate stays itself.
char32_t codePointAt(std::u16string_view units, std::size_t& i) {
  const text::Decoded decoded = text::decodeUtf16(units, i);
  const char32_t c = decoded.wellFormed ? decoded.codePoint : units[i];
  i += decoded.length;
  return c;
}

std::string atom(char32_t c) {
  if (c == U' ') return "[ \\n]";
  char escaped[24];
  std::snprintf(escaped, sizeof escaped, "\\x{%x}", static_cast<unsigned>(c));
  if (c == lineSeparator) return std::string("(?:") + escaped + "|<br>)";
  return escaped;
}

bool isMark(char32_t c) { return c == U'*' || c == U'_' || c == U'\\' || c == U'\r'; }

// Query characters with file marks allowed between them. Before a
// character that is no mark itself the marks are taken possessively, so a
// long row of marks never makes the match backtrack.
std::string filePattern(std::u16string_view query) {
  std::string pattern;
  for (std::size_t i = 0; i < query.size();) {
    const char32_t c = codePointAt(query, i);
    if (!pattern.empty()) pattern += isMark(c) ? "[*_\\\\\\r]*" : "[*_\\\\\\r]*+";
    pattern += atom(c);
  }
  return pattern;
}

}  // namespace

struct SearchPrefilter::Compiled {
  std::unique_ptr<pcre2_code, CodeFreer> code;
};

SearchPrefilter::SearchPrefilter(std::string_view query, bool caseSensitive) {
  // The same conversion as the search's own pattern, so both look for the
  // same characters; case folding is PCRE2's in both.
  const std::string pattern = filePattern(platform::toUtf16(query));
  if (pattern.empty()) return;
  // Bytes that are not UTF-8 are matched as they come, never checked first:
  // mayMatch checks them only when nothing matched.
  std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (!caseSensitive) flags |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                   &errorOffset, nullptr);
  if (!code) return;  // no filter: every file is decoded and searched
  (void)pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  auto compiled = std::make_shared<Compiled>();
  compiled->code.reset(code);
  compiled_ = std::move(compiled);
}

bool SearchPrefilter::mayMatch(std::string_view fileBytes) const {
  if (!compiled_) return true;
  const std::unique_ptr<pcre2_match_data, MatchDataFreer> data(pcre2_match_data_create(1, nullptr));
  if (!data) return true;
  const int result = pcre2_match(compiled_->code.get(), reinterpret_cast<PCRE2_SPTR>(fileBytes.data()),
                                 fileBytes.size(), 0, 0, data.get(), nullptr);
  // A file that matches is decoded, which checks its bytes anyway; one that
  // does not is dropped only when it is UTF-8, so that decoding still
  // reports the others. Any error leaves the answer to decoding too.
  return result != PCRE2_ERROR_NOMATCH || !text::isValidUtf8(fileBytes);
}

}  // namespace tavro::data
