#pragma once

#include "tavro/ui/plan/bubbles_view.hpp"
#include "tavro/ui/plan/ghost_ideas_bar.hpp"
#include "tavro/ui/plan/mind_map_actions.hpp"
#include "tavro/ui/plan/mind_map_list.hpp"

#include <gtkmm/box.h>
#include <tavro_platform/async/subscription.hpp>

#include <functional>
#include <memory>

// The mind-map half of the plan screen: the outline or the bubbles, or,
// when the map file cannot be read, the message and a way to History.
// Given an AI request holder, ideas it proposes for a branch show in the
// view under their branch, with the ghost ideas bar above.
//
// Keys: "mm.error", "mm.restore", and those of the two views and the bar.
namespace tavro::ui::plan {

class MindMapPanel : public Gtk::Box {
 public:
  MindMapPanel(bloc::MindMapCubit& map, MindMapActions& actions, std::function<void()> openHistory);

  void showMap(const bloc::MindMapState& state, bool bubbles);
  // Follows the AI request holder's proposals from now on.
  void showGhostIdeas(GhostLinks links);
  BubblesView* bubbles() { return bubbles_; }

 private:
  void clear();
  // The proposed ideas while their branch is in the map.
  std::optional<GhostIdeas> ghostIdeas(const bloc::MindMapState& state) const;
  void showBar(const std::optional<GhostIdeas>& ghosts, const bloc::MindMapState& state);

  bloc::MindMapCubit& map_;
  MindMapActions& actions_;
  std::function<void()> openHistory_;
  MindMapList* list_ = nullptr;
  BubblesView* bubbles_ = nullptr;
  Gtk::Widget* error_ = nullptr;
  Gtk::Box barSlot_;
  std::optional<GhostLinks> ghostLinks_;
  std::optional<bloc::MindMapState> shown_;
  bool bubblesShown_ = false;
  std::optional<GhostIdeas> ghostsShown_;
  // What the bar shows: the ideas and their branch's text.
  std::optional<std::pair<GhostIdeas, std::string>> barShows_;
  platform::Subscription requestStates_;
};

}  // namespace tavro::ui::plan
