#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The single-byte code pages the RTF reader decodes. Everything else is
// unreadable and becomes U+FFFD with a refusal (see the decoder).
namespace tavro::rtf {

class CodePage {
 public:
  // Built once on first use and shared for the life of the process.
  static const CodePage& cp1252();
  static const CodePage& macRoman();
  // Not an RTF code page: used for text files that declare ISO 8859-15, so
  // that the euro sign and the other replaced letters survive.
  static const CodePage& iso8859_15();

  // 1252 and 10000; anything else has none.
  static const CodePage* forNumber(std::int64_t number);
  // An RTF \fcharset: 0 (ANSI) and 1 (default) give the document's own page,
  // 77 (Mac) gives Mac OS Roman; anything else has none.
  static const CodePage* forCharset(std::int64_t charset, const CodePage* ansiPage);

  char16_t lookup(std::uint8_t byte) const { return table_[byte]; }

 private:
  // upperFrom is the first byte the upper table covers (128 or 160); bytes
  // below it map to themselves, as do the bytes after the table ends.
  CodePage(std::uint8_t upperFrom, std::span<const char16_t> upper);

  std::array<char16_t, 256> table_{};
};

}  // namespace tavro::rtf
