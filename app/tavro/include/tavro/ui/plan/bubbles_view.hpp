#pragma once

#include "tavro/ui/plan/bubble_layout.hpp"
#include "tavro/ui/plan/ghost_ideas.hpp"
#include "tavro/ui/plan/mind_map_actions.hpp"
#include "tavro/ui/shared/accessible_drawing_area.hpp"

#include <tavro/bloc/plan/mind_map_cubit.hpp>

#include <cairomm/surface.h>
#include <pangomm/layout.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

// The mind map as a radial picture in one drawing area with its own
// transform: it first fits the map into its size, then pans with a drag
// on the background or the scroll wheel and zooms with Ctrl+scroll (down
// to 0.3). A click selects a bubble, a double click edits it, the right
// button or a long press opens its actions; a bubble other than the root
// drags onto another to go inside it. From the keyboard the arrow keys
// move the selection, Enter edits and the Menu key opens the actions.
//
// Key: "mm.bubbles"; each bubble is an accessible child keyed
// "mm.bubble.<id>" and named by its text, and is hit-tested by id. Proposed
// ideas stand under their branch as chips keyed "mm.ghost.<item id>",
// which neither select nor drag.
namespace tavro::ui::plan {

class BubblesView : public AccessibleDrawingArea {
 public:
  std::optional<Gdk::Rectangle> drawnItemArea(int index) const override;
  BubblesView(bloc::MindMapCubit& map, MindMapActions& actions);
  ~BubblesView() override;

  void showMap(const bloc::MindMapState& state, std::optional<GhostIdeas> ghosts = std::nullopt);
  const ViewTransform& transform() const { return transform_; }
  // The idea whose bubble lies under a point of the view, if any.
  std::optional<std::string> bubbleAt(Point view) const;
  // The middle of an idea's bubble in view coordinates.
  std::optional<Point> centreOf(const std::string& id) const;
  // The idea a dragged bubble would now be dropped into, marked on screen.
  const std::optional<std::string>& markedDrop() const { return markedDrop_; }
  // Each bubble's box and the box of the whole picture, in canvas units.
  std::vector<std::pair<std::string, Bounds>> bubbleBoxes() const;
  const Bounds& pictureBounds() const { return layout_.bounds; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  struct Bubble {
    std::string id;
    std::string text;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool root = false;
    bool ghost = false;
    Glib::RefPtr<Pango::Layout> lines;  // laid out once per map, drawn every frame
  };
  void relayout();
  // Edges and bubbles at the present scale, drawn once and moved as a whole
  // while the author pans; drawn again when the map, the scale or a drag
  // changes them.
  void drawPicture(const Cairo::RefPtr<Cairo::Context>& cr);
  void forgetPicture() { picture_.clear(); }
  void clampPan();
  // Pans so that the idea's bubble shows whole, as the keyboard chooses it.
  void bringIntoView(const std::string& id);
  void stepSelection(Heading heading);
  // The idea a drop at a point would go into: a bubble that may take it.
  std::optional<std::string> dropTarget(const std::string& dragged, Point view) const;
  void markDropAt(Point view);
  void drawDropMark(const Cairo::RefPtr<Cairo::Context>& cr);
  Gtk::Window* window();

  bloc::MindMapCubit& map_;
  MindMapActions& actions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bloc::MindMapState state_;
  std::optional<GhostIdeas> ghosts_;
  BubbleLayout layout_;
  std::vector<Bubble> bubbles_;  // in drawing order
  ViewTransform transform_;
  std::optional<std::pair<int, int>> fittedTo_;
  // A press on a bubble (that may become a drag) or on the background (a pan).
  std::optional<std::string> pressedId_;
  std::optional<Point> pressAt_;
  std::optional<Point> dragAt_;
  ViewTransform pressTransform_;
  bool moved_ = false;
  std::optional<std::string> markedDrop_;
  Cairo::RefPtr<Cairo::ImageSurface> picture_;
  double pictureScale_ = 0;
};

}  // namespace tavro::ui::plan
