/*
 * Trims, splits and parses short text values and escapes them for messages. parseInteger and
 * parseYesNo trim first and report bad input as absent, without throwing; splitOnSpace returns
 * views, so the caller's text must outlive them.
 */
#include "text_utils.hpp"

#include "tavro_text/char_class.hpp"
#include "tavro_text/utf.hpp"

#include <charconv>
#include <cstdio>

namespace tavro::scriv {

// The range covers tab, line feed, vertical tab, form feed and carriage return, whatever the
// locale.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isWhiteSpace(text[first])) ++first;
  while (last > first && isWhiteSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::vector<std::string_view> splitOnSpace(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isWhiteSpace(text[i])) ++i;
    if (i > start) parts.push_back(text.substr(start, i - start));
  }
  return parts;
}

std::optional<std::int64_t> parseInteger(std::string_view raw) {
  const std::string text = trim(raw);
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  // A digit must follow the prefix: a bare "0x" stays in base 10, where parsing stops at the x and
  // the result is absent.
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    rest.remove_prefix(2);
  }
  if (rest.empty() || rest[0] == '+' || rest[0] == '-') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
  // Refuses a partly read text such as "12a" as well as a number past 64 bits.
  if (ec != std::errc() || ptr != rest.data() + rest.size()) return std::nullopt;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
  // The negative side reaches one further, to 9223372036854775808, which has no positive int64
  // form and so is returned as INT64_MIN without negating.
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (negative) return magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

std::optional<bool> parseYesNo(std::string_view text) {
  const std::string trimmed = trim(text);
  if (trimmed == "Yes") return true;
  if (trimmed == "No") return false;
  return std::nullopt;
}

std::string escapedForSentence(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const text::Decoded next = text::decodeUtf8(text, pos);
    const char32_t c = next.codePoint;
    if (c == U'\\') {
      out += "\\\\";
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (c == U'\t') {
      out += "\\t";
    } else if (next.wellFormed &&
               (c < 0x20 || c == 0x7F || c == 0x85 || c == text::kLineSeparator || c == text::kParagraphSeparator)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      // Malformed bytes also come here and are copied unchanged.
      out += text.substr(pos, next.length);
    }
    pos += next.length;
  }
  return out;
}

}  // namespace tavro::scriv
