#pragma once

#include "tavro/ui/plan/ghost_ideas.hpp"

#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/data/app_database.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <string>

// The bar above the mind map while the AI proposes ideas for a branch,
// and what its buttons do: accepting applies the ideas as a change set
// (with Undo), rejecting drops them, and Try again asks once more. A ghost
// idea of the outline is a chip under its branch.
//
// Keys: "mm.ghost.bar", "mm.ghost.text", "mm.ghost.tryAgain",
// "mm.ghost.rejectAll", "mm.ghost.acceptAll", "mm.ghost.<item id>" (a chip);
// the messages "mm.ghost.added" with "mm.ghost.undo", "mm.ghost.undone",
// "mm.ghost.failed" and "mm.ghost.rejected".
namespace tavro::ui::plan {

struct GhostLinks {
  bloc::AiRequestHolder& ai;
  data::AppDatabase& database;
  data::ProjectSession& session;
  bloc::MindMapCubit& map;
  platform::ui::Messenger& messenger;
};

// "3 proposed ideas for “Floods”", shown after the sparkle.
std::string ghostBarText(std::size_t count, const std::string& branchText);

// Asks the AI for a few child ideas of an idea, opening it first when it
// is collapsed, so they show under it.
void fleshOutBranch(bloc::AiRequestHolder& ai, bloc::MindMapCubit& map, const std::string& nodeId);

platform::Task<void> acceptGhostIdeas(GhostLinks links, GhostIdeas ideas);
void rejectGhostIdeas(GhostLinks links);

class GhostIdeasBar : public Gtk::Box {
 public:
  GhostIdeasBar(GhostLinks links, const GhostIdeas& ideas, const std::string& branchText);
};

// One proposed idea as the outline shows it.
Gtk::Widget* ghostIdeaChip(const editor::ChangesetItem& item);

}  // namespace tavro::ui::plan
