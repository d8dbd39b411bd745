/*
 * Turns the bytes of a text file into UTF-8. decodeText tries in turn a byte order mark, the
 * pattern of "<?" in UTF-16, the encoding an XML declaration names, and last whether the bytes are
 * valid UTF-8. If they are not, each byte is read as the code point of the same number, and the
 * result's flag is true in that case alone. decodeUtf8Lossy takes the text for UTF-8 without
 * looking for other encodings and returns no flag.
 */
#include "tavro_scriv/text_decoding.hpp"

#include "casing.hpp"
#include "tavro_rtf/codepage.hpp"
#include "tavro_rtf/utf.hpp"

#include <optional>
#include <string_view>

namespace tavro::scriv {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string_view asChars(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::string throughTable(Bytes bytes, const rtf::CodePage* page) {
  std::string out;
  out.reserve(bytes.size());
  // Without a page the byte is its own code point, as in ISO 8859-1: E9 becomes U+00E9, written as
  // C3 A9. Every byte has a meaning this way.
  for (const std::uint8_t b : bytes) rtf::appendUtf8(out, page ? page->lookup(b) : char32_t(b));
  return out;
}

// Units as they are: surrogate pairs pair up; lone ones cannot be written
// as UTF-8 and become U+FFFD.
std::string fromUtf16(Bytes bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // An odd last byte is ignored. In little-endian order 41 00 gives 0x0041, the letter A.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto high = bigEndian ? bytes[i] : bytes[i + 1];
    const auto low = bigEndian ? bytes[i + 1] : bytes[i];
    units += static_cast<char16_t>((high << 8) | low);
  }
  return rtf::toUtf8(units);
}

DecodedText utf8WithFallback(Bytes bytes) {
  if (rtf::isValidUtf8(asChars(bytes))) return {std::string(asChars(bytes)), false};
  return {throughTable(bytes, nullptr), true};
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isEncodingNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// The encoding an XML declaration at the start names, if any.
std::optional<std::string> declaredEncoding(Bytes bytes) {
  // Read byte by byte, so bytes that are not UTF-8 cannot fail here and the ASCII of a declaration
  // stays as it is.
  const std::string head = throughTable(bytes.first(std::min<std::size_t>(bytes.size(), 200)), nullptr);
  std::size_t i = 0;
  while (i < head.size() && isSpace(head[i])) ++i;
  if (head.compare(i, 5, "<?xml") != 0) return std::nullopt;
  // Cut at the first ">", so the word encoding further down in the document is not taken for a
  // declaration. Without a ">" the rest of the head is searched.
  const std::string_view declaration = std::string_view(head).substr(i, head.find('>', i) - i);
  for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
       at = declaration.find("encoding", at + 1)) {
    std::size_t q = at + 8;
    while (q < declaration.size() && isSpace(declaration[q])) ++q;
    if (q >= declaration.size() || declaration[q] != '=') continue;
    ++q;
    while (q < declaration.size() && isSpace(declaration[q])) ++q;
    if (q >= declaration.size() || (declaration[q] != '"' && declaration[q] != '\'')) continue;
    const std::size_t nameStart = ++q;
    while (q < declaration.size() && isEncodingNameChar(declaration[q])) ++q;
    if (q > nameStart && q < declaration.size() && (declaration[q] == '"' || declaration[q] == '\'')) {
      return std::string(declaration.substr(nameStart, q - nameStart));
    }
  }
  return std::nullopt;
}

}  // namespace

DecodedText decodeText(Bytes bytes) {
  if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return utf8WithFallback(bytes.subspan(3));
  if (startsWith(bytes, {0xFF, 0xFE})) return {fromUtf16(bytes.subspan(2), false), false};
  if (startsWith(bytes, {0xFE, 0xFF})) return {fromUtf16(bytes.subspan(2), true), false};
  // There is no mark to strip here: the "<" is part of the text, so the bytes are passed whole.
  if (startsWith(bytes, {0x3C, 0x00, 0x3F, 0x00})) return {fromUtf16(bytes, false), false};
  if (startsWith(bytes, {0x00, 0x3C, 0x00, 0x3F})) return {fromUtf16(bytes, true), false};
  if (const auto declared = declaredEncoding(bytes)) {
    const std::string name = lowerCase(*declared);
    // windows-1252 and ISO 8859-15 have their own tables, so curly quotes,
    // dashes and the euro sign survive.
    if (name.find("1252") != std::string::npos) return {throughTable(bytes, &rtf::CodePage::cp1252()), false};
    // Must come before the test for 8859-1, which this name also contains.
    if (name.find("8859-15") != std::string::npos) {
      return {throughTable(bytes, &rtf::CodePage::iso8859_15()), false};
    }
    if (name.find("8859-1") != std::string::npos || name == "latin1") return {throughTable(bytes, nullptr), false};
  }
  return utf8WithFallback(bytes);
}

std::string decodeUtf8Lossy(Bytes bytes) {
  if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) bytes = bytes.subspan(3);
  return rtf::toUtf8(rtf::fromUtf8(asChars(bytes)));
}

}  // namespace tavro::scriv
