/*
 * Decodes and encodes UTF-8 without ever failing: what is malformed or cannot be encoded becomes
 * U+FFFD. The reading functions rest on read_at, which judges one sequence by the limits from
 * lead_of and takes at least one byte, so loops that advance by its length end on any input.
 * Writing goes either through append, which grows a string, or through to_utf8, which sizes the
 * string with encoded_length and fills it with encode.
 */
#include "zezuz_utf8/utf8.h"

#include <algorithm>
#include <cstdint>

namespace tavro::zezuz::utf8 {
namespace {

// Length and the allowed range of the second byte for a lead byte (the
// Unicode standard's table 3-7); the later bytes are always 80..BF.
struct Lead {
  // Zero marks a byte that cannot start a sequence; the range has a meaning from length 2 up.
  std::size_t length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead lead_of(std::uint8_t b) {
  if (b < 0x80) return {1, 0, 0};
  // C0 and C1 are left out because they could only spell values below 0x80, which one byte already
  // holds.
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  // A second byte below A0 would give a value under 0x800, an overlong form.
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // A second byte above 9F would give a surrogate, D800 or higher. This test must stay ahead of
  // the E1 to EF range, which includes ED.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  // F4 8F BF BF is U+10FFFF, so a higher second byte would go past the last code point.
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The bytes of a code point, U+FFFD's for one that is not a scalar value.
std::size_t encoded_length(char32_t cp) {
  if (cp < 0x80) return 1;
  if (cp < 0x800) return 2;
  // Must agree with encode for any value: 0x110000 counts 3, the length of U+FFFD, not 4.
  if (cp < 0x10000 || !is_scalar_value(cp)) return 3;
  return 4;
}

// Writes the code point's bytes at at and returns the place after them.
char* encode(char32_t cp, char* at) {
  if (cp < 0x80) {
    *at = static_cast<char>(cp);
    return at + 1;
  }
  if (!is_scalar_value(cp)) cp = replacement;
  if (cp < 0x800) {
    at[0] = static_cast<char>(0xC0 | (cp >> 6));
    at[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return at + 2;
  }
  if (cp < 0x10000) {
    at[0] = static_cast<char>(0xE0 | (cp >> 12));
    at[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    at[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return at + 3;
  }
  at[0] = static_cast<char>(0xF0 | (cp >> 18));
  at[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  at[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  at[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return at + 4;
}

}  // namespace

Read read_at(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t b0 = byte(i);
  const Lead lead = lead_of(b0);
  if (lead.length == 1) return {b0, 1, true};
  if (lead.length == 0) return {replacement, 1, false};
  // Keeps the payload bits of the lead byte: for length 3 the mask is 0x0F, so E2 gives 2. For E2
  // 82 AC the loop then makes 0x82 and 0x20AC.
  char32_t cp = b0 & (0xFF >> (lead.length + 1));
  for (std::size_t k = 1; k < lead.length; ++k) {
    const std::uint8_t low = k == 1 ? lead.low : 0x80;
    const std::uint8_t high = k == 1 ? lead.high : 0xBF;
    // The length k covers the bytes accepted so far and leaves out the offending one, which is
    // then read afresh: E2 82 41 gives one U+FFFD of two bytes, then A. The bounds test comes
    // first so that no byte past the text is read.
    if (i + k >= text.size() || byte(i + k) < low || byte(i + k) > high) return {replacement, k, false};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return {cp, lead.length, true};
}

std::size_t start_before(std::string_view text, std::size_t end) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, end); ++back) {
    const auto b = static_cast<std::uint8_t>(text[end - back]);
    // The first byte going back that is no continuation byte decides. Its sequence must end
    // exactly at end; otherwise the last byte counts as a character of its own.
    if ((b & 0xC0) != 0x80) return read_at(text, end - back).length == back ? end - back : end - 1;
  }
  return end - 1;
}

std::vector<DecodedChar> decode(std::string_view text, std::size_t begin, std::size_t end) {
  end = std::min(end, text.size());
  // The view still begins at byte 0, so positions stay those of text, while its end stops read_at
  // from looking past the range.
  const std::string_view bounded = text.substr(0, end);
  std::vector<DecodedChar> out;
  for (std::size_t i = begin; i < end;) {
    const Read read = read_at(bounded, i);
    out.push_back({read.code_point, i, i + read.length});
    i += read.length;
  }
  return out;
}

std::vector<char32_t> to_code_points(std::string_view text) {
  // At most one code point a byte: written in place, then cut to the count.
  std::vector<char32_t> out(text.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {  // ASCII, most of most texts, needs no decoding
      out[count++] = b;
      ++i;
      continue;
    }
    const Read read = read_at(text, i);
    out[count++] = read.code_point;
    i += read.length;
  }
  out.resize(count);
  return out;
}

std::string decode_lossy(const char* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return {};
  const std::string_view text(bytes, length);
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < text.size();) {
    const Read read = read_at(text, i);
    if (read.well_formed) {
      out.append(text, i, read.length);
    } else {
      // One bad byte can become three, so the result may outgrow the reserved length; append lets
      // the string grow.
      append(out, replacement);
    }
    i += read.length;
  }
  return out;
}

void append(std::string& out, char32_t cp) {
  if (!is_scalar_value(cp)) cp = replacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string to_utf8(std::span<const char32_t> cps) {
  // The length first, so that the bytes are written in place.
  std::size_t size = 0;
  for (char32_t cp : cps) size += encoded_length(cp);
  std::string out(size, '\0');
  char* at = out.data();
  // encode checks no bounds: it stays inside the string because the first pass counted the same
  // lengths.
  for (char32_t cp : cps) at = encode(cp, at);
  return out;
}

}  // namespace tavro::zezuz::utf8
