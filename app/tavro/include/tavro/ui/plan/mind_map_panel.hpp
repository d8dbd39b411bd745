#pragma once

#include "tavro/ui/plan/bubbles_view.hpp"
#include "tavro/ui/plan/mind_map_actions.hpp"
#include "tavro/ui/plan/mind_map_list.hpp"

#include <gtkmm/box.h>

#include <functional>
#include <memory>

// The mind-map half of the plan screen: the outline or the bubbles, or,
// when the map file cannot be read, the message and a way to History.
//
// Keys: "mm.error", "mm.restore", and those of the two views.
namespace tavro::ui::plan {

class MindMapPanel : public Gtk::Box {
 public:
  MindMapPanel(bloc::MindMapCubit& map, MindMapActions& actions, std::function<void()> openHistory);

  void showMap(const bloc::MindMapState& state, bool bubbles);
  BubblesView* bubbles() { return bubbles_; }

 private:
  void clear();

  bloc::MindMapCubit& map_;
  MindMapActions& actions_;
  std::function<void()> openHistory_;
  MindMapList* list_ = nullptr;
  BubblesView* bubbles_ = nullptr;
  Gtk::Widget* error_ = nullptr;
};

}  // namespace tavro::ui::plan
