/*
 * Works out where the bubbles of a mind map go and how the view moves over them, without drawing.
 * layoutBubbles sets the root in the centre and the deeper ideas on rings around it, ideaToward
 * picks the neighbour for an arrow key, and the last two functions compute the scale and offset
 * between canvas and view.
 */
#include "tavro/ui/plan/bubble_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavro::ui::plan {

namespace {

constexpr double kHalfWidth = 80;
constexpr double kHalfHeight = 35;

std::size_t leaves(const format::MindMapNode& idea) {
  if (idea.children.empty()) return 1;
  std::size_t sum = 0;
  for (const auto& child : idea.children) sum += leaves(child);
  return sum;
}

// An idea sits at the middle of its arc, and its children split that arc by their leaves. With
// children of 3 and 1 leaves, the root gives the first 0 to 3π/2, drawn at 3π/4, and the second
// the rest.
void place(const format::MindMapNode& idea, std::size_t depth, double from, double to, const Point* parent,
           BubbleLayout& layout) {
  Point point{BubbleLayout::kCentre, BubbleLayout::kCentre};
  if (depth > 0) {
    const double middle = (from + to) / 2;
    point.x += std::cos(middle) * static_cast<double>(depth) * BubbleLayout::kRingStep;
    point.y += std::sin(middle) * static_cast<double>(depth) * BubbleLayout::kRingStep;
  }
  layout.points[idea.id] = point;
  if (parent) layout.edges.emplace_back(*parent, point);
  std::size_t total = 0;
  for (const auto& child : idea.children) total += leaves(child);
  if (total == 0) total = 1;
  double start = from;
  for (const auto& child : idea.children) {
    const double end = start + static_cast<double>(leaves(child)) * (to - from) / static_cast<double>(total);
    place(child, depth + 1, start, end, &point, layout);
    start = end;
  }
}

}  // namespace

BubbleLayout layoutBubbles(const format::MindMapNode& root) {
  BubbleLayout layout;
  place(root, 0, 0, 2 * std::numbers::pi, nullptr, layout);
  const double c = BubbleLayout::kCentre;
  layout.bounds = {c - kHalfWidth, c - kHalfHeight, c + kHalfWidth, c + kHalfHeight};
  for (const auto& [id, p] : layout.points) {
    layout.bounds.left = std::min(layout.bounds.left, p.x - kHalfWidth);
    layout.bounds.top = std::min(layout.bounds.top, p.y - kHalfHeight);
    layout.bounds.right = std::max(layout.bounds.right, p.x + kHalfWidth);
    layout.bounds.bottom = std::max(layout.bounds.bottom, p.y + kHalfHeight);
  }
  return layout;
}

std::optional<std::string> ideaToward(const std::vector<std::pair<std::string, Point>>& ideas, const std::string& from,
                                      Heading heading) {
  const auto start = std::find_if(ideas.begin(), ideas.end(), [&](const auto& idea) { return idea.first == from; });
  if (start == ideas.end()) return std::nullopt;
  const Point way = heading == Heading::left    ? Point{-1, 0}
                    : heading == Heading::right ? Point{1, 0}
                    : heading == Heading::up    ? Point{0, -1}
                                                : Point{0, 1};
  // An idea within 45 degrees of the heading beats one outside, whatever their costs. Going right,
  // an offset of (300, 0) costs 300 yet wins over (20, 30), which costs 80 but lies outside the
  // cone. On equal terms the earlier idea stays.
  struct Best {
    bool inCone = false;
    double cost = 0;
    const std::string* id = nullptr;
  } best;
  for (const auto& [id, centre] : ideas) {
    const double dx = centre.x - start->second.x;
    const double dy = centre.y - start->second.y;
    const double along = dx * way.x + dy * way.y;
    const double across = std::abs(dx * way.y - dy * way.x);
    if (along < 0.5) continue;  // behind, level with or on the idea itself
    const bool inCone = across <= along;
    const double cost = along + 2 * across;
    if (!best.id || (inCone && !best.inCone) || (inCone == best.inCone && cost < best.cost)) best = {inCone, cost, &id};
  }
  if (!best.id) return std::nullopt;
  return *best.id;
}

ViewTransform fitBounds(const Bounds& bounds, double width, double height) {
  // Leaves 16 on each side and never enlarges. Bounds 768 wide in a view 400 wide allow 400 / 800
  // = 0.5. The lower limit on the next line can leave a very large map reaching past the view.
  double scale = std::min({width / (bounds.width() + 32), height / (bounds.height() + 32), 1.0});
  scale = std::clamp(scale, kMinFitScale, 1.0);
  const double cx = (bounds.left + bounds.right) / 2;
  const double cy = (bounds.top + bounds.bottom) / 2;
  return {scale, width / 2 - cx * scale, height / 2 - cy * scale};
}

ViewTransform zoomedAround(const ViewTransform& transform, double factor, Point around) {
  const double scale = std::clamp(transform.scale * factor, kMinZoom, kMaxZoom);
  // The canvas point under the pointer is taken with the old transform, then the offset is solved
  // to put it back there. At scale 1 and offset 0, doubling around x = 100 gives the offset 100 -
  // 200 = -100.
  const Point fixed = transform.toCanvas(around);
  return {scale, around.x - fixed.x * scale, around.y - fixed.y * scale};
}

}  // namespace tavro::ui::plan
