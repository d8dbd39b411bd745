#include "xml_character_references.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace tavro::exporting::xml {

namespace {

// XML's Char: tab, line feed, carriage return and U+0020 to U+10FFFF
// without the surrogates, U+FFFE and U+FFFF.
bool isXmlCharacter(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The length of the character reference at the start of the text when it
// names a character XML forbids; 0 for any other text, a reference written
// wrongly included, which the parser judges.
std::size_t forbiddenReferenceLength(std::string_view text) {
  if (!text.starts_with("&#")) return 0;
  const bool hex = text.size() > 2 && text[2] == 'x';
  std::size_t at = hex ? 3 : 2;
  const std::size_t digits = at;
  std::uint32_t value = 0;
  for (int digit; at < text.size() && (digit = digitValue(text[at], hex)) >= 0; ++at) {
    // Past the last character the value stays past it, however long.
    value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
  }
  if (at == digits || at == text.size() || text[at] != ';' || isXmlCharacter(value)) return 0;
  return at + 1;
}

// Where text of the markup passes to the parser as written: the opening
// and closing of each such section.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kKeptAsWritten{{
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
}};

}  // namespace

std::optional<std::string> withoutForbiddenCharacterReferences(std::string_view markup) {
  if (markup.find("&#") == std::string_view::npos) return std::nullopt;
  std::string kept;
  bool dropped = false;
  std::size_t copied = 0;
  for (std::size_t at = markup.find_first_of("<&"); at < markup.size(); at = markup.find_first_of("<&", at)) {
    const std::string_view rest = markup.substr(at);
    if (rest[0] == '<') {
      std::size_t next = at + 1;
      for (const auto& [open, close] : kKeptAsWritten) {
        if (!rest.starts_with(open)) continue;
        const std::size_t end = markup.find(close, at + open.size());
        next = end == std::string_view::npos ? markup.size() : end + close.size();
        break;
      }
      at = next;
      continue;
    }
    const std::size_t length = forbiddenReferenceLength(rest);
    if (length == 0) {
      ++at;
      continue;
    }
    kept.append(markup, copied, at - copied);
    at = copied = at + length;
    dropped = true;
  }
  if (!dropped) return std::nullopt;
  kept.append(markup, copied);
  return kept;
}

}  // namespace tavro::exporting::xml
