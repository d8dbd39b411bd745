#include "tavro_text/text_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "tavro_text/utf.hpp"

namespace tavro::text {
namespace {

std::uint8_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// Windows-1252's letters and signs in 0x80..0x9F; the five bytes it leaves
// unassigned are 0 here.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The units of UTF-16 text in the bytes, read in the given order; a last odd
// byte is a unit cut short.
std::u16string unitsOf(std::string_view bytes, bool littleEndian, std::size_t& replaced) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const std::uint8_t first = byteAt(bytes, at), second = byteAt(bytes, at + 1);
    units.push_back(static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second));
  }
  if (bytes.size() % 2 != 0) {
    units.push_back(static_cast<char16_t>(kReplacementCharacter));
    ++replaced;
  }
  return units;
}

DecodedTextFile fromUtf16(std::string_view bytes, bool littleEndian) {
  DecodedTextFile file;
  file.encoding = littleEndian ? TextEncoding::utf16LittleEndian : TextEncoding::utf16BigEndian;
  const std::u16string units = unitsOf(bytes, littleEndian, file.replaced);
  for (std::size_t at = 0; at < units.size();) {
    const Decoded c = decodeUtf16(units, at);
    if (!c.wellFormed) ++file.replaced;
    at += c.length;
  }
  file.utf8 = utf16ToUtf8(units);
  return file;
}

// Text with no byte-order mark is plainly UTF-16 when at least half of its
// first units have one byte NUL and the other not, always the same one, as
// text mostly of Latin letters has: whether it is little-endian then.
std::optional<bool> unmarkedUtf16IsLittleEndian(std::string_view bytes) {
  const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 4096);
  if (units == 0) return std::nullopt;
  std::size_t highNul = 0, lowNul = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const bool lowZero = byteAt(bytes, 2 * i) == 0, highZero = byteAt(bytes, 2 * i + 1) == 0;
    if (highZero && !lowZero) ++highNul;
    if (lowZero && !highZero) ++lowNul;
  }
  if (2 * highNul >= units && lowNul == 0) return true;
  if (2 * lowNul >= units && highNul == 0) return false;
  return std::nullopt;
}

// Bytes that are not UTF-8 are plainly Windows-1252 (and so Latin-1) when
// none of them makes a UTF-8 letter beyond ASCII: a UTF-8 file with one bad
// byte keeps its other letters.
bool plainlyWindows1252(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded c = decodeUtf8(bytes, at);
    if (c.length > 1 && c.wellFormed) return false;
    at += c.length;
  }
  return true;
}

DecodedTextFile fromWindows1252(std::string_view bytes) {
  DecodedTextFile file;
  file.encoding = TextEncoding::windows1252;
  file.utf8.reserve(bytes.size() + bytes.size() / 4);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t byte = byteAt(bytes, at);
    char32_t c = byte;
    if (byte >= 0x80 && byte < 0xA0) c = kWindows1252High[byte - 0x80];
    if (byte >= 0x80 && c == 0) {
      c = kReplacementCharacter;
      ++file.replaced;
    }
    appendUtf8(file.utf8, c);
  }
  return file;
}

DecodedTextFile fromUtf8(std::string_view bytes) {
  DecodedTextFile file;
  if (isValidUtf8(bytes)) {
    file.utf8 = std::string(bytes);
    return file;
  }
  if (plainlyWindows1252(bytes)) return fromWindows1252(bytes);
  for (std::size_t at = 0; at < bytes.size();) {
    const Decoded c = decodeUtf8(bytes, at);
    if (!c.wellFormed) ++file.replaced;
    at += c.length;
  }
  file.utf8 = repairUtf8(bytes);
  return file;
}

}  // namespace

DecodedTextFile decodeTextFile(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return fromUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), false);
  if (bytes.find('\0') != std::string_view::npos) {
    if (const std::optional<bool> littleEndian = unmarkedUtf16IsLittleEndian(bytes)) {
      return fromUtf16(bytes, *littleEndian);
    }
  }
  return fromUtf8(bytes);
}

std::string encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::utf8: return "UTF-8";
    case TextEncoding::utf16LittleEndian:
    case TextEncoding::utf16BigEndian: return "UTF-16";
    case TextEncoding::windows1252: return "Windows-1252 (Western European)";
  }
  return {};
}

bool holdsUnshowable(std::u16string_view text) { return text.find(u'\0') != std::u16string_view::npos; }

bool holdsUnshowable(std::string_view utf8) { return utf8.find('\0') != std::string_view::npos; }

std::size_t replaceUnshowable(std::u16string& text) {
  std::size_t count = 0;
  for (char16_t& unit : text) {
    if (!isUnshowable(unit)) continue;
    unit = static_cast<char16_t>(kReplacementCharacter);
    ++count;
  }
  return count;
}

UnshowableFound findUnshowable(std::string_view utf8) {
  UnshowableFound found;
  const std::size_t first = utf8.find('\0');
  if (first == std::string_view::npos) return found;
  found.firstLine = 1 + static_cast<std::size_t>(std::count(utf8.begin(), utf8.begin() + first, '\n'));
  found.count = static_cast<std::size_t>(std::count(utf8.begin() + first, utf8.end(), '\0'));
  return found;
}

std::string unshowablePhrase(std::size_t count) {
  return (count == 1 ? std::string("a NUL character") : std::to_string(count) + " NUL characters") + " (U+0000)";
}

}  // namespace tavro::text
