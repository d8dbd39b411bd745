#pragma once

#include "tavro/ui/plan/ghost_ideas.hpp"
#include "tavro/ui/plan/mind_map_actions.hpp"

#include <tavro/bloc/plan/mind_map_cubit.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The mind map as an outline that is typed into: a click on an idea edits
// it, Enter saves it and opens a new row after it, Escape or leaving the
// field ends typing, Tab and Shift+Tab indent and outdent the idea being
// edited. Saves run one after another in the order they were committed,
// so each starts from the tree the one before left. An idea's handle
// drags it onto another row: inside near the middle, before or after near
// the edges; while it hovers, the row it would land on is marked with the
// style class "drop-inside", "drop-before" or "drop-after", and no row is
// marked where the move is not allowed.
//
// Keys: "mm.list", "mm.node.<id>", "mm.toggle.<id>", "mm.field.<id>",
// "mm.field.new", "mm.pending", "mm.drag.<id>", "mm.more.<id>", "mm.addRow";
// proposed ideas "mm.ghostRow.<item id>" holding "mm.ghost.<item id>".
namespace tavro::ui::plan {

// Where a handle dropped on a row puts the idea.
enum class DropZone { before, inside, after };
// The zone at a fraction of the row's height (0 at its top); the root only
// takes ideas inside it.
DropZone dropZoneAt(double fraction, bool targetIsRoot);
// Whether the move is allowed at all.
bool canDrop(const format::MindMapNode& root, const std::string& dragged, const std::string& target, DropZone zone);

class MindMapList : public Gtk::ScrolledWindow {
 public:
  MindMapList(bloc::MindMapCubit& map, MindMapActions& actions);
  ~MindMapList() override;

  // With proposed ideas, they show under their branch.
  void showMap(const bloc::MindMapState& state, std::optional<GhostIdeas> ghosts = std::nullopt);

 private:
  // A new idea being typed: it becomes the anchor's last child or its next
  // sibling; the fallback keeps the row in place while the anchor saves.
  struct Pending {
    std::optional<std::string> fallback;
    std::string anchor;
    bool asChild = false;
  };

  void rebuild();
  Gtk::ListBoxRow* ideaRow(const format::MindMapNode& idea, std::size_t depth, bool isRoot);
  Gtk::ListBoxRow* fieldRow(std::size_t depth);
  void appendGhostRows(const std::string& parentId, std::size_t depth, std::size_t levels);
  Gtk::Widget* dragHandle(const format::MindMapNode& idea);
  void placeField(const std::string& key, std::size_t depth);
  void beginEdit(const std::string& id);
  void beginNew(Pending pending);
  void commit(bool enter);
  platform::Task<void> shift(bool outdent);
  void queueSave(std::function<platform::Task<void>()> save);
  platform::Task<void> drainSaves();
  // The row and zone a handle dragged to listY would drop on, when the
  // move is allowed there.
  struct DropPlace {
    Gtk::ListBoxRow* row;
    std::string target;
    DropZone zone;
  };
  std::optional<DropPlace> dropPlaceAt(const std::string& dragged, double listY);
  void onDrop(const std::string& dragged, double listY);
  void markDropPlace(const std::optional<DropPlace>& place);
  Gtk::Window* window();

  bloc::MindMapCubit& map_;
  MindMapActions& actions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bloc::MindMapState state_;
  std::optional<GhostIdeas> ghosts_;
  Gtk::ListBox list_;
  Gtk::Entry field_;
  std::optional<std::string> editingId_;
  std::optional<Pending> pending_;
  std::deque<std::function<platform::Task<void>()>> saves_;
  bool saving_ = false;
  bool rebuilding_ = false;
  Glib::RefPtr<Gtk::GestureMultiPress> secondary_;
  Gtk::ListBoxRow* markedRow_ = nullptr;
  std::optional<DropZone> markedZone_;
};

}  // namespace tavro::ui::plan
