/*
 * Holds the mind map's place in the plan and shows one of three contents there: the list, the
 * bubbles or an error with a restore button. Each showMap call remembers the state and the view,
 * works out which proposed ideas still apply, updates the bar above, and then passes both to the
 * current view. Changes in the AI request come back through the same path, but only when they
 * alter the proposals.
 */
#include "tavro/ui/plan/mind_map_panel.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace tavro::ui::plan {

using platform::ui::keyed;

MindMapPanel::MindMapPanel(bloc::MindMapCubit& map, MindMapActions& actions, std::function<void()> openHistory)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), map_(map), actions_(actions), openHistory_(std::move(openHistory)) {
  pack_start(barSlot_, Gtk::PACK_SHRINK);
}

// Until this is called no proposals are shown. The links are stored before listening starts,
// because ghostIdeas reads them when a change arrives.
void MindMapPanel::showGhostIdeas(GhostLinks links) {
  ghostLinks_.emplace(links);
  // The request changes many times while it runs and after; the view
  // follows only the ideas it proposes, so a click meets the same widgets.
  requestStates_ = links.ai.requestStates().listen([this](const bloc::AiRequestState&) {
    if (shown_ && ghostIdeas(*shown_) != ghostsShown_) showMap(*shown_, bubblesShown_);
  });
}

std::optional<GhostIdeas> MindMapPanel::ghostIdeas(const bloc::MindMapState& state) const {
  if (!ghostLinks_ || !state.root || state.error) return std::nullopt;
  std::optional<GhostIdeas> ghosts = GhostIdeas::of(ghostLinks_->ai.requestState());
  // A branch deleted while the request ran takes its proposals with it.
  if (ghosts && !state.root->find(ghosts->branchId)) return std::nullopt;
  return ghosts;
}

// The branch's text is part of the comparison, so renaming the branch rebuilds the bar while other
// map changes leave it alone. Reading the result of find unchecked relies on ghostIdeas having
// dropped proposals whose branch is missing.
void MindMapPanel::showBar(const std::optional<GhostIdeas>& ghosts, const bloc::MindMapState& state) {
  std::optional<std::pair<GhostIdeas, std::string>> shows;
  if (ghosts) shows.emplace(*ghosts, state.root->find(ghosts->branchId)->text);
  if (shows == barShows_) return;
  barShows_ = shows;
  for (Gtk::Widget* child : barSlot_.get_children()) barSlot_.remove(*child);
  if (!ghosts) return;
  auto* bar = Gtk::make_managed<GhostIdeasBar>(*ghostLinks_, *ghosts, shows->second);
  barSlot_.pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
  barSlot_.show_all();
}

// The managed children are destroyed on removal, so the pointers to them are reset too. The bar's
// slot is a member and stays first in the box.
void MindMapPanel::clear() {
  for (Gtk::Widget* child : get_children()) {
    if (child != &barSlot_) remove(*child);
  }
  list_ = nullptr;
  bubbles_ = nullptr;
  error_ = nullptr;
}

void MindMapPanel::showMap(const bloc::MindMapState& state, bool bubbles) {
  shown_ = state;
  bubblesShown_ = bubbles;
  const std::optional<GhostIdeas> ghosts = ghostIdeas(state);
  ghostsShown_ = ghosts;
  showBar(ghosts, state);
  if (state.error) {
    // The column is built once; a later error only changes the message in it, so the restore
    // button stays the same widget.
    if (!error_) {
      clear();
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
      column->set_valign(Gtk::ALIGN_CENTER);
      column->set_halign(Gtk::ALIGN_CENTER);
      auto* message = keyed(Gtk::make_managed<Gtk::Label>(*state.error), "mm.error");
      message->set_line_wrap(true);
      auto* restore = keyed(Gtk::make_managed<Gtk::Button>("Restore from snapshot"), "mm.restore");
      restore->get_style_context()->add_class("flat");
      restore->signal_clicked().connect([this] { openHistory_(); });
      column->pack_start(*message, Gtk::PACK_SHRINK);
      column->pack_start(*restore, Gtk::PACK_SHRINK);
      pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
      error_ = column;
      show_all();
    }
    if (auto* message = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(*error_, "mm.error"))) {
      message->set_text(*state.error);
    }
    return;
  }
  // A view is made only when it is not already the one showing, so an open edit outlives ordinary
  // updates. After an error both pointers are null, so either branch clears the error column away.
  if (bubbles && !bubbles_) {
    clear();
    bubbles_ = Gtk::make_managed<BubblesView>(map_, actions_);
    pack_start(*bubbles_, Gtk::PACK_EXPAND_WIDGET);
    bubbles_->show();
  } else if (!bubbles && !list_) {
    clear();
    list_ = Gtk::make_managed<MindMapList>(map_, actions_);
    pack_start(*list_, Gtk::PACK_EXPAND_WIDGET);
    list_->show_all();
  }
  // Exactly one of the two is set here, as clear resets both before a new one is made.
  if (bubbles_) bubbles_->showMap(state, ghosts);
  if (list_) list_->showMap(state, ghosts);
}

}  // namespace tavro::ui::plan
