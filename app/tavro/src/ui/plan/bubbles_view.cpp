#include "tavro/ui/plan/bubbles_view.hpp"

#include "tavro/ui/plan/mind_map_list.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/window.h>
#include <pangomm/fontdescription.h>

#include <algorithm>
#include <cmath>

namespace tavro::ui::plan {

namespace {

constexpr double kRadius = 24;
constexpr double kPadX = 12;
constexpr double kPadY = 10;
constexpr double kDragThreshold = 4;
constexpr double kRootWidth = 200;
constexpr double kBubbleWidth = 140;
constexpr double kGhostWidth = 160;
// Between the root's bubble and those of the first ring, at the least.
constexpr double kRingGap = 16;
// Half the widest outline drawn around a bubble.
constexpr double kOutline = 2;
// The room kept between a bubble brought into view and the view's edge.
constexpr double kKeepInViewMargin = 24;

// The widest or tallest picture kept for panning, in pixels.
constexpr double kLargestPicture = 4096;

void setColour(const Cairo::RefPtr<Cairo::Context>& cr, const Rgb& rgb, double alpha = 1.0) {
  cr->set_source_rgba(rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, alpha);
}

void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

BubblesView::BubblesView(bloc::MindMapCubit& map, MindMapActions& actions)
    : Glib::ObjectBase(AccessibleDrawingArea::kTypeName), map_(map), actions_(actions) {
  platform::ui::setKey(*this, "mm.bubbles");
  platform::ui::setAccessibleName(*this, "Mind map as bubbles");
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK |
             Gdk::SMOOTH_SCROLL_MASK | Gdk::KEY_PRESS_MASK);
  set_hexpand(true);
  set_vexpand(true);
  // Another look draws the picture in its colours.
  signal_style_updated().connect([this] {
    // Its fonts may have changed too: the bubbles are measured again.
    relayout();
    forgetPicture();
  });
}

BubblesView::~BubblesView() { *alive_ = false; }

Gtk::Window* BubblesView::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void BubblesView::showMap(const bloc::MindMapState& state, std::optional<GhostIdeas> ghosts) {
  const bool newlyChosen = state.selected && state.selected != state_.selected;
  state_ = state;
  ghosts_ = std::move(ghosts);
  relayout();
  std::vector<DrawnItem> items;
  items.reserve(bubbles_.size());
  for (const Bubble& bubble : bubbles_) {
    const std::string key = bubble.ghost ? "mm.ghost." + bubble.id.substr(std::string(GhostIdeas::kGhostPrefix).size())
                                         : "mm.bubble." + bubble.id;
    items.push_back(DrawnItem{key, bubble.text, !bubble.ghost && bubble.id == state_.selected});
  }
  setDrawnItems(items);
  forgetPicture();
  // A map that arrives after the first layout is fitted once it is there.
  if (!fittedTo_ && state_.root && get_allocated_width() > 1) {
    fittedTo_ = std::pair{get_allocated_width(), get_allocated_height()};
    transform_ = fitBounds(layout_.bounds, fittedTo_->first, fittedTo_->second);
  }
  if (newlyChosen) bringIntoView(*state_.selected);
  queue_draw();
}

// The view pans as little as it takes to show the whole bubble, a margin
// around it, or its top left corner where it is larger than the view.
void BubblesView::bringIntoView(const std::string& id) {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  if (w <= 1 || h <= 1) return;
  for (const Bubble& bubble : bubbles_) {
    if (bubble.id != id) continue;
    const Point from = transform_.toView({bubble.left, bubble.top});
    const Point to = transform_.toView({bubble.left + bubble.width, bubble.top + bubble.height});
    const auto shift = [](double start, double end, double room) {
      if (end - start > room - 2 * kKeepInViewMargin || start < kKeepInViewMargin) return kKeepInViewMargin - start;
      if (end > room - kKeepInViewMargin) return room - kKeepInViewMargin - end;
      return 0.0;
    };
    transform_.dx += shift(from.x, to.x, w);
    transform_.dy += shift(from.y, to.y, h);
    clampPan();
    return;
  }
}

// Bubbles take their height from their text: five lines at most for the
// root, three for the others. Each is centred on its idea's point, the
// rings spread so that the first ring's bubbles clear the root's, and the
// picture is as large as the bubbles it holds.
void BubblesView::relayout() {
  bubbles_.clear();
  if (!state_.root) return;
  const format::MindMapNode tree = ghosts_ ? ghosts_->withGhosts(*state_.root) : *state_.root;
  layout_ = layoutBubbles(tree);
  const double spread = std::max(1.0, (kRootWidth / 2 + kGhostWidth / 2 + kRingGap) / BubbleLayout::kRingStep);
  auto spreadOut = [spread](Point p) {
    const double c = BubbleLayout::kCentre;
    return Point{c + (p.x - c) * spread, c + (p.y - c) * spread};
  };
  for (auto& [id, point] : layout_.points) point = spreadOut(point);
  for (auto& [from, to] : layout_.edges) {
    from = spreadOut(from);
    to = spreadOut(to);
  }
  const Pango::FontDescription font("Literata 14");
  for (const auto& [idea, depth] : tree.flatten()) {
    const bool root = depth == 0;
    const bool ghost = idea->id.starts_with(GhostIdeas::kGhostPrefix);
    const Point at = layout_.points.at(idea->id);
    const double width = root ? kRootWidth : ghost ? kGhostWidth : kBubbleWidth;
    Bubble bubble{idea->id, idea->text, 0, 0, width, 0, root, ghost, create_pango_layout(idea->text)};
    bubble.lines->set_font_description(font);
    bubble.lines->set_alignment(Pango::ALIGN_CENTER);
    bubble.lines->set_wrap(Pango::WRAP_WORD_CHAR);
    bubble.lines->set_ellipsize(Pango::ELLIPSIZE_END);
    bubble.lines->set_width(static_cast<int>((bubble.width - 2 * kPadX) * PANGO_SCALE));
    bubble.lines->set_height(-(root ? 5 : 3));
    int w = 0;
    int h = 0;
    bubble.lines->get_pixel_size(w, h);
    bubble.height = h + 2 * kPadY;
    bubble.left = at.x - bubble.width / 2;
    bubble.top = at.y - bubble.height / 2;
    bubbles_.push_back(std::move(bubble));
  }
  // The picture holds every bubble whole, with room for its outline.
  Bounds& b = layout_.bounds;
  b = {bubbles_.front().left, bubbles_.front().top, bubbles_.front().left, bubbles_.front().top};
  for (const Bubble& bubble : bubbles_) {
    b.left = std::min(b.left, bubble.left - kOutline);
    b.top = std::min(b.top, bubble.top - kOutline);
    b.right = std::max(b.right, bubble.left + bubble.width + kOutline);
    b.bottom = std::max(b.bottom, bubble.top + bubble.height + kOutline);
  }
}

std::vector<std::pair<std::string, Bounds>> BubblesView::bubbleBoxes() const {
  std::vector<std::pair<std::string, Bounds>> boxes;
  for (const Bubble& bubble : bubbles_) {
    boxes.emplace_back(bubble.id,
                       Bounds{bubble.left, bubble.top, bubble.left + bubble.width, bubble.top + bubble.height});
  }
  return boxes;
}

void BubblesView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  const std::pair<int, int> size{allocation.get_width(), allocation.get_height()};
  // Only a new size fits again; changes of the map keep the view.
  if (fittedTo_ == size || !state_.root) return;
  transform_ = fitBounds(layout_.bounds, size.first, size.second);
  fittedTo_ = size;
}

// The canvas may be pulled 400 beyond each edge of the view.
// The view pans over the canvas and every bubble, those of a map that has
// grown past the canvas's edges included.
void BubblesView::clampPan() {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  Bounds reach{0, 0, BubbleLayout::kCanvas, BubbleLayout::kCanvas};
  for (const Bubble& bubble : bubbles_) {
    reach.left = std::min(reach.left, bubble.left);
    reach.top = std::min(reach.top, bubble.top);
    reach.right = std::max(reach.right, bubble.left + bubble.width);
    reach.bottom = std::max(reach.bottom, bubble.top + bubble.height);
  }
  const double scale = transform_.scale;
  // A view wider than all it can show keeps it in the middle.
  const auto held = [](double at, double low, double high) {
    return low <= high ? std::clamp(at, low, high) : (low + high) / 2;
  };
  transform_.dx = held(transform_.dx, w - reach.right * scale - kPanMargin, kPanMargin - reach.left * scale);
  transform_.dy = held(transform_.dy, h - reach.bottom * scale - kPanMargin, kPanMargin - reach.top * scale);
}

void BubblesView::drawPicture(const Cairo::RefPtr<Cairo::Context>& cr) {
  const TavroColors c = colors(*this);
  setColour(cr, c.rule);
  cr->set_line_width(2);
  for (const auto& [from, to] : layout_.edges) {
    cr->move_to(from.x, from.y);
    cr->line_to(to.x, to.y);
  }
  cr->stroke();
  for (const Bubble& bubble : bubbles_) {
    const double left = bubble.left;
    const double top = bubble.top;
    const bool dragged = moved_ && pressedId_ == bubble.id && dragAt_;
    const double alpha = dragged ? 0.35 : 1.0;
    const bool selected = state_.selected == bubble.id;
    if (bubble.ghost) {
      // A proposal: tinted, outlined in dashes, its text in the accent.
      roundedRect(cr, left, top, bubble.width, bubble.height, kRadius);
      setColour(cr, c.page);
      cr->fill_preserve();
      setColour(cr, c.blue, 0.07);
      cr->fill_preserve();
      setColour(cr, c.blue, 0.55);
      cr->set_line_width(1.5);
      cr->set_dash(std::vector<double>{5, 4}, 0);
      cr->stroke();
      cr->unset_dash();
      setColour(cr, c.blue);
      cr->move_to(left + kPadX, top + kPadY);
      bubble.lines->show_in_cairo_context(cr);
      continue;
    }
    roundedRect(cr, left, top, bubble.width, bubble.height, kRadius);
    setColour(cr, bubble.root ? c.ink : c.raised, alpha);
    cr->fill_preserve();
    setColour(cr, selected ? c.red : c.rule, alpha);
    cr->set_line_width(selected ? 2 : 1);
    cr->stroke();
    setColour(cr, bubble.root ? c.page : c.ink, alpha);
    cr->move_to(left + kPadX, top + kPadY);
    bubble.lines->show_in_cairo_context(cr);
  }
}

bool BubblesView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const TavroColors c = colors(*this);
  setColour(cr, c.page);
  cr->paint();
  if (!state_.root) return true;
  const Bounds& b = layout_.bounds;
  const double scale = transform_.scale;
  if (std::max(b.width(), b.height()) * scale > kLargestPicture) {
    // Zoomed far in: only the part in view is drawn, straight onto the view.
    cr->save();
    cr->translate(transform_.dx, transform_.dy);
    cr->scale(scale, scale);
    drawPicture(cr);
    cr->restore();
  } else if (!picture_ || pictureScale_ != scale) {
    picture_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(std::ceil(b.width() * scale)) + 4,
                                           static_cast<int>(std::ceil(b.height() * scale)) + 4);
    auto painter = Cairo::Context::create(picture_);
    painter->translate(2 - b.left * scale, 2 - b.top * scale);
    painter->scale(scale, scale);
    drawPicture(painter);
    pictureScale_ = scale;
  }
  if (picture_ && pictureScale_ == scale) {
    cr->set_source(picture_, transform_.dx + b.left * scale - 2, transform_.dy + b.top * scale - 2);
    cr->paint();
  }
  drawDropMark(cr);
  // The dragged idea follows the pointer as a chip.
  if (moved_ && pressedId_ && dragAt_) {
    auto text = create_pango_layout("");
    text->set_font_description(Pango::FontDescription("Literata 14"));
    text->set_alignment(Pango::ALIGN_CENTER);
    text->set_wrap(Pango::WRAP_WORD_CHAR);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    for (const Bubble& bubble : bubbles_) {
      if (bubble.id != *pressedId_) continue;
      text->set_width(220 * PANGO_SCALE);
      text->set_height(-2);
      text->set_text(bubble.text);
      int w = 0;
      int h = 0;
      text->get_pixel_size(w, h);
      roundedRect(cr, dragAt_->x - w / 2.0 - 14, dragAt_->y - h / 2.0 - 8, w + 28, h + 16, 20);
      setColour(cr, c.raised);
      cr->fill_preserve();
      setColour(cr, c.rule);
      cr->set_line_width(1);
      cr->stroke();
      setColour(cr, c.ink);
      cr->move_to(dragAt_->x - 110, dragAt_->y - h / 2.0);
      text->set_width(220 * PANGO_SCALE);
      text->show_in_cairo_context(cr);
    }
  }
  return true;
}

std::optional<std::string> BubblesView::bubbleAt(Point view) const {
  const Point p = transform_.toCanvas(view);
  for (auto bubble = bubbles_.rbegin(); bubble != bubbles_.rend(); ++bubble) {
    if (p.x >= bubble->left && p.x <= bubble->left + bubble->width && p.y >= bubble->top &&
        p.y <= bubble->top + bubble->height) {
      return bubble->id;
    }
  }
  return std::nullopt;
}

std::optional<Gdk::Rectangle> BubblesView::drawnItemArea(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= bubbles_.size()) return std::nullopt;
  const Bubble& bubble = bubbles_[static_cast<std::size_t>(index)];
  const Point from = transform_.toView({bubble.left, bubble.top});
  const Point to = transform_.toView({bubble.left + bubble.width, bubble.top + bubble.height});
  const int left = static_cast<int>(std::floor(from.x));
  const int top = static_cast<int>(std::floor(from.y));
  return Gdk::Rectangle(left, top, static_cast<int>(std::ceil(to.x)) - left, static_cast<int>(std::ceil(to.y)) - top);
}

std::optional<Point> BubblesView::centreOf(const std::string& id) const {
  for (const Bubble& bubble : bubbles_) {
    if (bubble.id == id) return transform_.toView({bubble.left + bubble.width / 2, bubble.top + bubble.height / 2});
  }
  return std::nullopt;
}

bool BubblesView::on_button_press_event(GdkEventButton* event) {
  grab_focus();
  const Point at{event->x, event->y};
  std::optional<std::string> hit = bubbleAt(at);
  // A proposed idea is only looked at; a press on it is a press beside it.
  if (hit && hit->starts_with(GhostIdeas::kGhostPrefix)) hit.reset();
  if (event->type == GDK_2BUTTON_PRESS && hit && event->button == 1) {
    pressedId_.reset();
    pressAt_.reset();
    if (window()) platform::detach(actions_.editInPrompt(*window(), *hit));
    return true;
  }
  if (event->type != GDK_BUTTON_PRESS) return false;
  if (event->button == 3) {
    if (hit && window()) platform::detach(actions_.showNodeActions(*window(), *hit));
    return true;
  }
  if (event->button != 1) return false;
  pressedId_ = hit;
  pressAt_ = at;
  pressTransform_ = transform_;
  moved_ = false;
  if (hit) map_.select(*hit);
  return true;
}

bool BubblesView::on_motion_notify_event(GdkEventMotion* event) {
  if (!pressAt_) return false;
  const Point at{event->x, event->y};
  if (!moved_ && std::hypot(at.x - pressAt_->x, at.y - pressAt_->y) < kDragThreshold) return true;
  if (!moved_ && pressedId_) forgetPicture();  // the dragged bubble fades
  moved_ = true;
  const bool rootPressed = pressedId_ && state_.root && *pressedId_ == state_.root->id;
  if (pressedId_ && !rootPressed) {
    dragAt_ = at;
    markDropAt(at);
  } else if (!pressedId_) {
    transform_.dx = pressTransform_.dx + at.x - pressAt_->x;
    transform_.dy = pressTransform_.dy + at.y - pressAt_->y;
    clampPan();
  }
  queue_draw();
  return true;
}

bool BubblesView::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !pressAt_) return false;
  const bool dropping = moved_ && dragAt_ && pressedId_;
  const std::optional<std::string> dragged = pressedId_;
  pressAt_.reset();
  dragAt_.reset();
  pressedId_.reset();
  markedDrop_.reset();
  if (dropping) forgetPicture();
  moved_ = false;
  queue_draw();
  if (!dropping || !state_.root) return true;
  // A drop anywhere on a bubble puts the idea inside it.
  if (const std::optional<std::string> target = dropTarget(*dragged, {event->x, event->y})) {
    platform::detach(actions_.moveIdea(*dragged, *target));
  }
  return true;
}

std::optional<std::string> BubblesView::dropTarget(const std::string& dragged, Point view) const {
  std::optional<std::string> target = bubbleAt(view);
  if (!target || !state_.root || target->starts_with(GhostIdeas::kGhostPrefix) ||
      !canDrop(*state_.root, dragged, *target, DropZone::inside)) {
    return std::nullopt;
  }
  return target;
}

void BubblesView::markDropAt(Point view) { markedDrop_ = dropTarget(*pressedId_, view); }

// The bubble a drop would go into is outlined in the accent, in front of
// the cached picture, so the mark follows the pointer without redrawing it.
void BubblesView::drawDropMark(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!markedDrop_) return;
  for (const Bubble& bubble : bubbles_) {
    if (bubble.id != *markedDrop_) continue;
    cr->save();
    cr->translate(transform_.dx, transform_.dy);
    cr->scale(transform_.scale, transform_.scale);
    roundedRect(cr, bubble.left, bubble.top, bubble.width, bubble.height, kRadius);
    cr->restore();
    setColour(cr, colors(*this).red);
    cr->set_line_width(2);
    cr->stroke();
  }
}

bool BubblesView::on_scroll_event(GdkEventScroll* event) {
  double dx = 0;
  double dy = 0;
  if (event->direction == GDK_SCROLL_SMOOTH) {
    dx = event->delta_x;
    dy = event->delta_y;
  } else {
    dy = event->direction == GDK_SCROLL_UP ? -1 : event->direction == GDK_SCROLL_DOWN ? 1 : 0;
    dx = event->direction == GDK_SCROLL_LEFT ? -1 : event->direction == GDK_SCROLL_RIGHT ? 1 : 0;
  }
  if (event->state & GDK_CONTROL_MASK) {
    transform_ = zoomedAround(transform_, std::pow(0.9, dy), {event->x, event->y});
  } else {
    transform_.dx -= dx * 40;
    transform_.dy -= dy * 40;
  }
  clampPan();
  queue_draw();
  return true;
}

// The arrows go to the idea drawn next that way: a chain drawn to the
// left of the root is walked with Left. With nothing chosen (or an idea
// gone since), an arrow chooses the root.
void BubblesView::stepSelection(Heading heading) {
  if (!state_.selected || !state_.root->find(*state_.selected)) {
    map_.select(state_.root->id);
    return;
  }
  std::vector<std::pair<std::string, Point>> ideas;
  for (const Bubble& bubble : bubbles_) {
    if (!bubble.ghost) ideas.emplace_back(bubble.id, layout_.points.at(bubble.id));
  }
  if (const std::optional<std::string> next = ideaToward(ideas, *state_.selected, heading)) map_.select(*next);
}

bool BubblesView::on_key_press_event(GdkEventKey* event) {
  if (!state_.root) return false;
  const std::string selected = state_.selected.value_or(state_.root->id);
  if (opensContextMenu(event)) {
    if (window()) platform::detach(actions_.showNodeActions(*window(), selected));
    return true;
  }
  switch (event->keyval) {
    case GDK_KEY_Up: stepSelection(Heading::up); return true;
    case GDK_KEY_Down: stepSelection(Heading::down); return true;
    case GDK_KEY_Left: stepSelection(Heading::left); return true;
    case GDK_KEY_Right: stepSelection(Heading::right); return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      if (window()) platform::detach(actions_.editInPrompt(*window(), selected));
      return true;
    default: return false;
  }
}

}  // namespace tavro::ui::plan
