#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Paragraph addresses "p<index>#<hash>" and the FNV-1a hash behind them,
// which also makes stable short ids elsewhere.
namespace tavro::ai {

// 32-bit FNV-1a over the UTF-8 bytes of the text.
std::uint32_t fnv1a32(std::string_view utf8);
// Exactly 8 lower-case hexadecimal digits.
std::string fnv1a32Hex(std::string_view utf8);
// The first 6 digits of fnv1a32Hex.
std::string paragraphHash(std::string_view utf8);

struct ParaId {
  std::uint64_t index = 0;
  std::string hash;  // six lower-case hex digits, or empty

  static ParaId of(std::uint64_t index, std::string_view text);
  static std::optional<ParaId> tryParse(std::string_view text);

  bool hasHash() const { return !hash.empty(); }
  bool matches(std::string_view text) const;
  std::string toString() const;
  bool operator==(const ParaId&) const = default;
};

std::string formatParaId(std::uint64_t index, std::string_view text);

}  // namespace tavro::ai
