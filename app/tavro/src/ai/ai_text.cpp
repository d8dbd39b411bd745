/*
 * Trims, blank-tests, lowercases and joins UTF-8 strings for the AI code; isBlank and lowerTrimmed
 * both go through trimmed, so they agree on what counts as white space.
 */
#include "ai_text.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <cctype>

namespace tavro::ai::detail {
namespace {

// The cast matters: std::isspace is undefined for negative values, which plain char can hold for
// UTF-8 bytes above 127.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return trimmedEnd(text.substr(start));
}

std::string trimmedEnd(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isSpace(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

std::string lowerTrimmed(std::string_view text) {
  return platform::toUtf8(platform::toLowerCase(platform::toUtf16(trimmed(text))));
}

std::string plainText(const format::DocumentText& document) { return platform::toUtf8(document.plainText()); }

std::string paragraphText(const format::Paragraph& paragraph) { return platform::toUtf8(paragraph.plainText()); }

// The separator goes only between texts: none gives "", one comes back bare, and an empty text
// still gets its separators.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) text += separator;
    text += texts[i];
  }
  return text;
}

}  // namespace tavro::ai::detail
