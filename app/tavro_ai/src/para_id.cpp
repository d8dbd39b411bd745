/*
 * Names a paragraph by its index plus a short hash of its text, written as "p12#a1b2c3", so that a
 * stale reference can be noticed when the text has changed. The hash is the first six hex digits
 * of 32-bit FNV-1a over the UTF-8 bytes, and it is optional when an id is read.
 */
#include "tavro_ai/para_id.hpp"

#include "blanks.hpp"

#include <cctype>
#include <cstdio>

namespace tavro::ai {

std::uint32_t fnv1a32(std::string_view utf8) {
  std::uint32_t hash = 0x811c9dc5u;
  for (char c : utf8) {
    // The cast keeps bytes above 0x7F from being sign-extended, which would change the upper bits
    // of the hash where char is signed.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string fnv1a32Hex(std::string_view utf8) {
  char digits[9];
  // Zero padding fixes the length at eight digits, so paragraphHash can cut six: 0x00ab12cd gives
  // "00ab12cd", then "00ab12".
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(fnv1a32(utf8)));
  return digits;
}

std::string paragraphHash(std::string_view utf8) { return fnv1a32Hex(utf8).substr(0, 6); }

ParaId ParaId::of(std::uint64_t index, std::string_view text) { return {index, paragraphHash(text)}; }

// Accepts "p12", "12" and either with a hash, blanks around it ignored. Anything left over after
// the digits makes the whole id invalid.
std::optional<ParaId> ParaId::tryParse(std::string_view text) {
  const std::string trimmed = trimBlanks(text);
  std::string_view core = trimmed;
  if (!core.empty() && core.front() == 'p') core.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < core.size() && std::isdigit(static_cast<unsigned char>(core[digits]))) ++digits;
  if (digits == 0) return std::nullopt;
  ParaId id;
  for (std::size_t k = 0; k < digits; ++k) {
    const std::uint64_t digit = static_cast<std::uint64_t>(core[k] - '0');
    // Tests before multiplying, so the index never exceeds INT64_MAX: 9223372036854775807 is
    // accepted, and one more is refused at its last digit.
    if (id.index > (std::uint64_t(INT64_MAX) - digit) / 10) return std::nullopt;
    id.index = id.index * 10 + digit;
  }
  core.remove_prefix(digits);
  if (core.empty()) return id;
  // Seven is the "#" and its six digits.
  if (core.size() != 7 || core.front() != '#') return std::nullopt;
  for (char c : core.substr(1)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Lower case matches what "%08x" prints, so matches can compare the strings directly.
    id.hash += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return id;
}

// An id without a hash matches every text, since there is nothing to compare.
bool ParaId::matches(std::string_view text) const { return !hasHash() || paragraphHash(text) == hash; }

std::string ParaId::toString() const {
  std::string text = "p" + std::to_string(index);
  if (hasHash()) text += "#" + hash;
  return text;
}

std::string formatParaId(std::uint64_t index, std::string_view text) { return ParaId::of(index, text).toString(); }

}  // namespace tavro::ai
