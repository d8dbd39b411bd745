#pragma once

#include <string>

namespace tavro::platform::testing {

// The piece, so many times over.
inline std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace tavro::platform::testing
