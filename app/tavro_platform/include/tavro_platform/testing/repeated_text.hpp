#pragma once

#include <string>
#include <string_view>

namespace tavro::platform::testing {

// The piece, so many times over.
inline std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace tavro::platform::testing
