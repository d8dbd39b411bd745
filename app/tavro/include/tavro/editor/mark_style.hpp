#pragma once

#include <cstdint>
#include <optional>

// How marks look, without any toolkit type: the write screen turns this into
// its text style.
namespace tavro::editor {

// 32-bit ARGB, as colours are stored.
using Argb = std::uint32_t;

struct MarkColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const MarkColor&) const = default;

  static MarkColor fromArgb(Argb argb);
};

struct MarkLine {
  MarkColor color;
  double thickness = 1.0;
  bool dotted = false;
  bool operator==(const MarkLine&) const = default;
};

struct MarkStyle {
  std::optional<MarkLine> underline;
  std::optional<MarkLine> overline;
  bool operator==(const MarkStyle&) const = default;
};

}  // namespace tavro::editor
