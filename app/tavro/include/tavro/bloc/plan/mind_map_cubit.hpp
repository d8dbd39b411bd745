#pragma once

#include <tavro/data/plan_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/data/turn_queue.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// The open project's mind map with what only the views need (collapsed
// ideas, the selection). Every change of the tree is saved with a snapshot
// and then published. Changes wait for each other: each starts from the
// tree the previous one left, so several issued at once all land.
namespace tavro::bloc {

struct MindMapState {
  bool loading = true;
  std::optional<format::MindMapNode> root;
  std::set<std::string> collapsed;
  std::optional<std::string> selected;
  std::optional<std::string> error;
  std::int64_t revision = 0;

  // The rows of the list view: a collapsed idea is listed, its children not.
  std::vector<std::pair<const format::MindMapNode*, std::size_t>> visibleRows() const;
  // Whether a child added to the idea would keep the map within its depth,
  // so that the views offer no text field for a child it would refuse.
  bool takesChild(const std::string& id) const;
  bool operator==(const MindMapState&) const = default;
};

// A change that needs a mind map, asked for while there is none.
class NoMindMap : public std::logic_error {
 public:
  NoMindMap() : std::logic_error("There is no mind map yet.") {}
};

// A change that would take the map deeper than the program keeps it.
class MindMapTooDeep : public std::runtime_error {
 public:
  MindMapTooDeep();
};

class MindMapCubit : public platform::Cubit<MindMapState> {
 public:
  MindMapCubit(data::PlanRepository& plan, data::ProjectSession& session);

  platform::Task<void> load();

  platform::Task<void> start(std::string text);
  platform::Task<std::string> addChild(std::string parentId, std::string text, bool first = false,
                                       std::optional<std::string> id = std::nullopt);
  platform::Task<std::string> addSibling(std::string anchorId, std::string text,
                                         std::optional<std::string> id = std::nullopt);
  platform::Task<void> editText(std::string id, std::string text);
  // The root's id deletes the whole map.
  platform::Task<void> remove(std::string id);
  platform::Task<void> indent(std::string id);
  platform::Task<void> outdent(std::string id);
  platform::Task<void> moveUp(std::string id);
  platform::Task<void> moveDown(std::string id);
  // The new idea's id; none without a tree or with a blank text.
  platform::Task<std::optional<std::string>> wrap(std::string id, std::string text);
  // False, saving nothing, when the tree refuses the move.
  platform::Task<bool> moveTo(std::string id, std::string parentId);
  platform::Task<bool> moveNextTo(std::string id, std::string targetId, bool after);
  // Restores the tree from before the last move or wrap while the map is
  // still what that move or wrap left; true when it did.
  platform::Task<bool> undoMove();
  platform::Task<void> link(std::string id, format::MindMapLink link);
  platform::Task<std::string> pinNote(std::string parentId, format::PlanNoteRef note);

  void toggleCollapsed(const std::string& id);
  void select(std::optional<std::string> id);

  platform::Task<> close() override;

 private:
  struct UndoMemory {
    format::MindMapNode before;
    format::MindMapNode left;
  };

  // The next state: the change's fields, and the revision one up.
  MindMapState copyWith(std::function<void(MindMapState&)> change) const;
  platform::Task<data::TurnQueue::Turn> turn() { return changes_.acquire(); }
  const format::MindMapNode& requireRoot() const;
  platform::Task<void> reread();
  // Saves root over whatever is stored.
  platform::Task<void> replace(std::optional<format::MindMapNode> root, std::string note);
  // Saves the change of the map as stored, which another writer (an accepted
  // change set) may have changed since this state was published.
  platform::Task<void> save(std::function<format::MindMapNode(const format::MindMapNode&)> change, std::string note,
                            std::optional<std::string> select = std::nullopt);
  // Saves changed, worked out on before, only while before is what is
  // stored; otherwise saves nothing, shows what is stored and is false.
  platform::Task<bool> saveFrom(format::MindMapNode before, format::MindMapNode changed, std::string note,
                                std::optional<std::string> select = std::nullopt);
  platform::Task<void> change(std::function<format::MindMapNode(const format::MindMapNode&)> change, std::string note);
  void expand(const std::string& id);

  data::PlanRepository& plan_;
  data::ProjectSession& session_;
  std::optional<std::string> loadedProjectId_;
  std::optional<UndoMemory> undo_;
  data::TurnQueue changes_;
  platform::Subscription projects_;
};

}  // namespace tavro::bloc
