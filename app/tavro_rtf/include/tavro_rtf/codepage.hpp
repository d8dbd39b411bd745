#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The code pages the RTF reader decodes: Windows-1252 and Mac OS Roman from
// tables of its own, every other page the C library's converters know that
// keeps ASCII as it is and has characters of one or two bytes. Pages it
// cannot decode give none, and their text becomes U+FFFD with a refusal
// (see the decoder).
namespace tavro::rtf {

class CodePage {
 public:
  // Built once on first use and shared for the life of the process.
  static const CodePage& cp1252();
  static const CodePage& macRoman();
  // Not an RTF code page: used for text files that declare ISO 8859-15, so
  // that the euro sign and the other replaced letters survive.
  static const CodePage& iso8859_15();

  // A Windows or Mac code page number: 1252 and 10000 from the tables,
  // anything else through the C library; none where that cannot decode it.
  static const CodePage* forNumber(std::int64_t number);
  // An RTF \fcharset: 0 (ANSI) and 1 (default) give the document's own page,
  // but 0 gives Windows-1252 where that page has two-byte characters, which
  // a Latin font holds none of; the others give the code page of their
  // character set; none for sets with no code page (symbol fonts among
  // them) or with one that cannot be decoded.
  static const CodePage* forCharset(std::int64_t charset, const CodePage* ansiPage);

  // Single bytes; the first byte of a two-byte character gives U+FFFD.
  char16_t lookup(std::uint8_t byte) const { return table_[byte]; }
  // Whether the byte starts a two-byte character, whose second byte follows.
  bool isLeadByte(std::uint8_t byte) const { return !pairs_[byte].empty(); }
  // Whether the page has characters of two bytes.
  bool hasPairs() const;
  // A two-byte character; U+FFFD where the pair is none.
  char32_t lookupPair(std::uint8_t lead, std::uint8_t trail) const;

 private:
  CodePage() = default;
  // upperFrom is the first byte the upper table covers (128 or 160); bytes
  // below it map to themselves, as do the bytes after the table ends.
  CodePage(std::uint8_t upperFrom, std::span<const char16_t> upper);
  // The C library's converter of that name as a table; none where it has no
  // such converter or the page is not one the reader can use.
  static std::unique_ptr<CodePage> throughConverter(const std::string& name);

  std::array<char16_t, 256> table_{};
  // For each lead byte, the characters of its 256 pairs; empty otherwise.
  std::array<std::vector<char32_t>, 256> pairs_{};
};

}  // namespace tavro::rtf
