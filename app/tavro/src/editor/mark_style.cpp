/*
 * Unpacks an ARGB integer, alpha in the top byte, into fractions: 0xFF gives 1.0.
 */
#include "tavro/editor/mark_style.hpp"

namespace tavro::editor {

MarkColor MarkColor::fromArgb(Argb argb) {
  auto channel = [argb](int shift) { return static_cast<double>((argb >> shift) & 0xFF) / 255.0; };
  return MarkColor{channel(16), channel(8), channel(0), channel(24)};
}

}  // namespace tavro::editor
