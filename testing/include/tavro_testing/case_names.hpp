#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

// Names of parameterised cases that say which case failed and stay the same
// from build to build, so that a failure can be run again by its name.
namespace tavro::test_rules {

// The case's index, then the ASCII letters and digits of its text (each
// run of other characters as one '_'), at most 40 of them. The index keeps
// apart two texts that differ only in what is left out.
inline std::string caseName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  for (const char c : text) {
    if (name.size() >= 40) break;
    const bool plain = static_cast<unsigned char>(c) < 0x80 && std::isalnum(static_cast<unsigned char>(c));
    if (plain) {
      name += c;
    } else if (name.back() != '_') {
      name += '_';
    }
  }
  if (name.back() == '_' && name.size() > 1) name.pop_back();
  return name;
}

}  // namespace tavro::test_rules
