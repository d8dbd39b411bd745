/*
 * Turns text into byte vectors, which a caller must keep alive while tokens view them, and a
 * document's paragraphs into a vector of UTF-8 strings, in order.
 */
#pragma once

#include "tavro_rtf/document.hpp"
#include "tavro_rtf/utf.hpp"

#include <string>
#include <vector>

namespace tavro::rtf::test {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Paragraph texts as UTF-8, for readable expectations.
inline std::vector<std::string> paragraphTexts(const RtfDocument& document) {
  std::vector<std::string> out;
  for (const RtfParagraph& paragraph : document.paragraphs()) out.push_back(toUtf8(paragraph.text()));
  return out;
}

}  // namespace tavro::rtf::test
