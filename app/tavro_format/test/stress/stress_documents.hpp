#pragma once

#include "tavro_format/document_text.hpp"

#include <optional>
#include <string>

// The documents of the crash test: document k at version v is a known text,
// large enough that a kill often lands in the middle of writing it.
namespace tavro::format::stress {

inline constexpr int documentCount = 4;

inline std::string documentPath(int k) { return "text/doc" + std::to_string(k) + ".md"; }

inline DocumentText documentFor(int k, long version) {
  std::u16string filler;
  for (int i = 0; i < 400; ++i) filler += u"Words of the scene, *kept* safe. ";
  std::string stamp = "Document " + std::to_string(k) + " version " + std::to_string(version);
  return DocumentText({Paragraph("head" + std::to_string(k), {Run{std::u16string(stamp.begin(), stamp.end())}}),
                       Paragraph("body" + std::to_string(k), {Run{filler}, Run{u"end", true, false}})});
}

// The version a document holds when it is exactly one of the known texts.
inline std::optional<long> versionOf(int k, const DocumentText& document) {
  if (document.paragraphs().empty()) return std::nullopt;
  std::u16string head = document.paragraphs()[0].plainText();
  std::size_t space = head.rfind(u' ');
  if (space == std::u16string::npos) return std::nullopt;
  std::string digits(head.begin() + static_cast<std::ptrdiff_t>(space) + 1, head.end());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  long version = std::stol(digits);
  if (documentFor(k, version) != document) return std::nullopt;
  return version;
}

}  // namespace tavro::format::stress
