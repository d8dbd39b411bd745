#pragma once

#include <tavro_format/mind_map.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The radial picture of a mind map: the root in the middle of a square
// canvas, each level on a ring further out, every idea owning a slice of
// its parent's angle in proportion to the leaves under it; and the
// transform that first fits the picture into a viewport.
namespace tavro::ui::plan {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Bounds {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const Bounds&) const = default;
};

struct BubbleLayout {
  static constexpr double kCanvas = 2400;
  static constexpr double kCentre = 1200;
  static constexpr double kRingStep = 150;

  std::map<std::string, Point> points;
  std::vector<std::pair<Point, Point>> edges;  // parent, child
  Bounds bounds;
};

BubbleLayout layoutBubbles(const format::MindMapNode& root);

// An arrow key's way across the picture, as the screen shows it.
enum class Heading { left, right, up, down };

// The idea an arrow key goes to from the idea `from`: of the ideas drawn
// within 45 degrees of that way, else of those anywhere on that side, the
// nearest, a step across counting twice a step along; the first of equals.
// None when no idea lies that way. `ideas` are centres in reading order.
std::optional<std::string> ideaToward(const std::vector<std::pair<std::string, Point>>& ideas, const std::string& from,
                                      Heading heading);

// Canvas to viewport: viewport = canvas × scale + offset.
struct ViewTransform {
  double scale = 1;
  double dx = 0;
  double dy = 0;
  Point toView(Point canvas) const { return {canvas.x * scale + dx, canvas.y * scale + dy}; }
  Point toCanvas(Point view) const { return {(view.x - dx) / scale, (view.y - dy) / scale}; }
  bool operator==(const ViewTransform&) const = default;
};

constexpr double kMinFitScale = 0.5;
constexpr double kMinZoom = 0.3;
constexpr double kMaxZoom = 2.5;
constexpr double kPanMargin = 400;

// The fit of bounds into a viewport of width × height: at most scale 1, at
// least 0.5, the bounds' centre in the middle.
ViewTransform fitBounds(const Bounds& bounds, double width, double height);

// The transform zoomed by factor around a point of the viewport, the scale
// kept between the smallest zoom and the largest.
ViewTransform zoomedAround(const ViewTransform& transform, double factor, Point around);

}  // namespace tavro::ui::plan
