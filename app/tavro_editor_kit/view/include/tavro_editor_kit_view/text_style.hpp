#pragma once

#include "tavro_editor_kit/attribution.hpp"

#include <functional>
#include <optional>
#include <string>

namespace tavro::editor_kit::view {

struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const Rgba&) const = default;
};

enum class LineStyle { solid, dotted };

// A line under or over text.
struct Decoration {
  Rgba color;
  double thickness = 1.0;
  LineStyle style = LineStyle::solid;
  bool operator==(const Decoration&) const = default;
};

enum class Alignment { start, centre, end };

// How a stretch of text looks. The paragraph's layout is taken from its
// first character, as every stretch of a paragraph has the same: how far
// its lines stand in from the view's own side margins, in pixels, the
// space above its first line and below its last (when not given, the
// view's own), and its alignment.
struct TextStyle {
  std::optional<std::string> family;
  std::optional<double> sizePoints;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  std::optional<Rgba> foreground;
  std::optional<Rgba> background;
  std::optional<Decoration> underline;
  std::optional<Decoration> overline;
  int leftInset = 0;
  int rightInset = 0;
  std::optional<int> spaceAbove;
  std::optional<int> spaceBelow;
  Alignment alignment = Alignment::start;
  bool operator==(const TextStyle&) const = default;
};

// The application's style sheet: the look of text of a paragraph kind
// ("paragraph", "header1", ...) carrying the given attributions.
using StyleSheet = std::function<TextStyle(const std::string& blockType, const AttributionSet& attributions)>;

// Bold and italics from the standard styles, headings larger; a start for
// applications and what tests use.
TextStyle standardStyle(const std::string& blockType, const AttributionSet& attributions);

}  // namespace tavro::editor_kit::view
