#include "tavro/bloc/plan/mind_map_cubit.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>

#include <nlohmann/json.hpp>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

using data::TurnQueue;
using format::MindMapNode;

namespace {

void addVisible(const MindMapNode& node, std::size_t depth, const std::set<std::string>& collapsed,
                std::vector<std::pair<const MindMapNode*, std::size_t>>& rows) {
  rows.emplace_back(&node, depth);
  if (collapsed.count(node.id)) return;
  for (const auto& child : node.children) addVisible(child, depth + 1, collapsed, rows);
}

// A map made deeper elsewhere stays as deep as it came, no deeper.
bool tooDeep(std::size_t depthAfter, std::size_t depthBefore) {
  return depthAfter > MindMapNode::maxDepth && depthAfter > depthBefore;
}

MindMapNode idea(std::optional<std::string> id, std::string text) {
  return MindMapNode{id ? std::move(*id) : format::newId(8), std::move(text), {}, {}};
}

// The stored map a change starts from; gone when another writer deleted it.
const MindMapNode& rootOf(const std::optional<MindMapNode>& stored) {
  if (!stored) throw NoMindMap();
  return *stored;
}

// The stored map is no longer the one a move or wrap was worked out on.
class ChangedMeanwhile : public std::runtime_error {
 public:
  ChangedMeanwhile() : std::runtime_error("The mind map changed meanwhile.") {}
};

}  // namespace

MindMapTooDeep::MindMapTooDeep()
    : std::runtime_error("The mind map goes " + std::to_string(MindMapNode::maxDepth) +
                         " ideas deep at most, so this idea cannot go further down: put it beside another instead.") {}

std::vector<std::pair<const MindMapNode*, std::size_t>> MindMapState::visibleRows() const {
  std::vector<std::pair<const MindMapNode*, std::size_t>> rows;
  if (root) addVisible(*root, 0, collapsed, rows);
  return rows;
}

bool MindMapState::takesChild(const std::string& id) const {
  if (!root) return false;
  for (const auto& [node, below] : root->flatten()) {
    if (node->id == id) return !tooDeep(below + 2, root->depth());
  }
  return false;
}

MindMapCubit::MindMapCubit(data::PlanRepository& plan, data::ProjectSession& session)
    : Cubit(MindMapState{}), plan_(plan), session_(session) {
  projects_ = session_.changes().listen([this](const std::optional<data::OpenProject>& project) {
    std::optional<std::string> id;
    if (project) id = project->id();
    if (id != loadedProjectId_) platform::detach(load());
  });
}

platform::Task<> MindMapCubit::close() {
  projects_.cancel();
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

platform::Task<void> MindMapCubit::load() {
  // After any change already under way, so that it cannot publish an older map.
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  platform::Task<void> reading = reread();
  co_await reading;
}

platform::Task<void> MindMapCubit::reread() {
  if (!session_.current()) {
    // Forgotten, so that opening the same project again loads it.
    loadedProjectId_.reset();
    emit(MindMapState{false, std::nullopt, {}, std::nullopt, std::nullopt, 0});
    co_return;
  }
  loadedProjectId_ = session_.current()->id();
  try {
    platform::Task<std::optional<MindMapNode>> reading = plan_.mindMap();
    std::optional<MindMapNode> root = co_await reading;
    emit(MindMapState{false, std::move(root), {}, std::nullopt, std::nullopt, 0});
  } catch (const format::FormatException&) {
    emit(MindMapState{false, std::nullopt, {}, std::nullopt, "Mind map file unreadable", 0});
  } catch (const nlohmann::json::exception&) {
    emit(MindMapState{false, std::nullopt, {}, std::nullopt, "Mind map file unreadable", 0});
  }
}

MindMapState MindMapCubit::copyWith(std::function<void(MindMapState&)> change) const {
  MindMapState next = state();
  change(next);
  next.revision = state().revision + 1;
  return next;
}

const MindMapNode& MindMapCubit::requireRoot() const {
  if (!state().root) throw NoMindMap();
  return *state().root;
}

platform::Task<void> MindMapCubit::replace(std::optional<MindMapNode> root, std::string note) {
  platform::Task<void> saving = plan_.saveMindMap(root, std::move(note));
  co_await saving;
  emit(copyWith([&](MindMapState& next) { next.root = std::move(root); }));
}

platform::Task<void> MindMapCubit::save(std::function<MindMapNode(const MindMapNode&)> change, std::string note,
                                        std::optional<std::string> select) {
  requireRoot();
  platform::Task<std::optional<MindMapNode>> saving = plan_.changeMindMap(
      [change = std::move(change)](const std::optional<MindMapNode>& stored) {
        const MindMapNode& before = rootOf(stored);
        MindMapNode after = change(before);
        if (tooDeep(after.depth(), before.depth())) throw MindMapTooDeep();
        return after;
      },
      std::move(note));
  std::optional<MindMapNode> root = co_await saving;
  emit(copyWith([&](MindMapState& next) {
    next.root = std::move(root);
    if (select) next.selected = std::move(select);
  }));
}

platform::Task<bool> MindMapCubit::saveFrom(MindMapNode before, MindMapNode changed, std::string note,
                                            std::optional<std::string> select) {
  bool refused = false;
  try {
    platform::Task<void> saving = save(
        [before, changed](const MindMapNode& stored) {
          if (stored != before) throw ChangedMeanwhile();
          return changed;
        },
        std::move(note), std::move(select));
    co_await saving;
  } catch (const ChangedMeanwhile&) {
    refused = true;
  }
  if (!refused) co_return true;
  // Shows what is stored, so the author can work it out again from there.
  platform::Task<void> reading = reread();
  co_await reading;
  co_return false;
}

platform::Task<void> MindMapCubit::change(std::function<MindMapNode(const MindMapNode&)> change, std::string note) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  platform::Task<void> saving = save(std::move(change), std::move(note));
  co_await saving;
}

void MindMapCubit::expand(const std::string& id) {
  if (!state().collapsed.count(id)) return;
  emit(copyWith([&](MindMapState& next) { next.collapsed.erase(id); }));
}

platform::Task<void> MindMapCubit::start(std::string text) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  platform::Task<void> saving = replace(idea(std::nullopt, trimmedText(text)), "Start mind map");
  co_await saving;
}

platform::Task<std::string> MindMapCubit::addChild(std::string parentId, std::string text, bool first,
                                                   std::optional<std::string> id) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  MindMapNode child = idea(std::move(id), trimmedText(text));
  const std::string childId = child.id;
  std::optional<std::size_t> index;
  if (first) index = 0;
  platform::Task<void> saving =
      save([&](const MindMapNode& root) { return root.addChild(parentId, child, index); }, "Add node", childId);
  co_await saving;
  expand(parentId);
  co_return childId;
}

platform::Task<std::string> MindMapCubit::addSibling(std::string anchorId, std::string text,
                                                     std::optional<std::string> id) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  MindMapNode sibling = idea(std::move(id), trimmedText(text));
  const std::string siblingId = sibling.id;
  platform::Task<void> saving =
      save([&](const MindMapNode& root) { return root.addSibling(anchorId, sibling); }, "Add node", siblingId);
  co_await saving;
  co_return siblingId;
}

platform::Task<void> MindMapCubit::editText(std::string id, std::string text) {
  std::string trimmed = trimmedText(text);
  if (trimmed.empty()) co_return;
  platform::Task<void> changing = change(
      [id, trimmed](const MindMapNode& root) {
        return root.update(id, [&trimmed](const MindMapNode& node) {
          MindMapNode edited = node;
          edited.text = trimmed;
          return edited;
        });
      },
      "Edit node");
  co_await changing;
}

platform::Task<void> MindMapCubit::remove(std::string id) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  if (requireRoot().id == id) {
    platform::Task<void> clearing = replace(std::nullopt, "Clear mind map");
    co_await clearing;
    co_return;
  }
  platform::Task<void> saving = save([&](const MindMapNode& root) { return root.remove(id); }, "Delete node");
  co_await saving;
}

platform::Task<void> MindMapCubit::indent(std::string id) {
  return change([id](const MindMapNode& root) { return root.indent(id); }, "Move node");
}

platform::Task<void> MindMapCubit::outdent(std::string id) {
  return change([id](const MindMapNode& root) { return root.outdent(id); }, "Move node");
}

platform::Task<void> MindMapCubit::moveUp(std::string id) {
  return change([id](const MindMapNode& root) { return root.moveUp(id); }, "Move node");
}

platform::Task<void> MindMapCubit::moveDown(std::string id) {
  return change([id](const MindMapNode& root) { return root.moveDown(id); }, "Move node");
}

platform::Task<std::optional<std::string>> MindMapCubit::wrap(std::string id, std::string text) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  std::string trimmed = trimmedText(text);
  if (!state().root || trimmed.empty()) co_return std::nullopt;
  const MindMapNode before = *state().root;
  MindMapNode wrapper = idea(std::nullopt, std::move(trimmed));
  const std::string wrapperId = wrapper.id;
  MindMapNode changed = before.wrap(id, std::move(wrapper));
  platform::Task<bool> saving = saveFrom(before, changed, "Group nodes", wrapperId);
  if (!co_await saving) co_return std::nullopt;
  undo_ = UndoMemory{before, std::move(changed)};
  co_return wrapperId;
}

platform::Task<bool> MindMapCubit::moveTo(std::string id, std::string parentId) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  if (!state().root) co_return false;
  const MindMapNode before = *state().root;
  const bool allowed = before.find(id) && before.find(parentId) && id != before.id && !before.isWithin(parentId, id);
  if (!allowed) co_return false;
  MindMapNode changed = before.moveTo(id, parentId);
  platform::Task<bool> saving = saveFrom(before, changed, "Move node", id);
  if (!co_await saving) co_return false;
  if (changed != before) undo_ = UndoMemory{before, std::move(changed)};
  expand(parentId);
  co_return true;
}

platform::Task<bool> MindMapCubit::moveNextTo(std::string id, std::string targetId, bool after) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  if (!state().root) co_return false;
  const MindMapNode before = *state().root;
  const bool allowed = id != targetId && before.find(id) && before.find(targetId) && id != before.id &&
                       targetId != before.id && !before.isWithin(targetId, id);
  if (!allowed) co_return false;
  MindMapNode changed = before.moveNextTo(id, targetId, after);
  platform::Task<bool> saving = saveFrom(before, changed, "Move node", id);
  if (!co_await saving) co_return false;
  if (changed != before) undo_ = UndoMemory{before, std::move(changed)};
  co_return true;
}

platform::Task<bool> MindMapCubit::undoMove() {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  // Restoring over later edits would lose them.
  if (!undo_ || state().root != undo_->left) co_return false;
  UndoMemory undo = *std::exchange(undo_, std::nullopt);
  platform::Task<bool> saving = saveFrom(std::move(undo.left), std::move(undo.before), "Undo move");
  co_return co_await saving;
}

platform::Task<void> MindMapCubit::link(std::string id, format::MindMapLink link) {
  return change(
      [id, link](const MindMapNode& root) {
        return root.update(id, [&link](const MindMapNode& node) {
          MindMapNode linked = node;
          std::erase(linked.links, link);
          linked.links.push_back(link);
          return linked;
        });
      },
      "Link node");
}

platform::Task<std::string> MindMapCubit::pinNote(std::string parentId, format::PlanNoteRef note) {
  platform::Task<TurnQueue::Turn> waiting = turn();
  TurnQueue::Turn held = co_await waiting;
  MindMapNode pinned = idea(std::nullopt, note.title);
  pinned.links.push_back(format::MindMapLink{"note", note.id});
  const std::string pinnedId = pinned.id;
  platform::Task<void> saving =
      save([&](const MindMapNode& root) { return root.addChild(parentId, pinned); }, "Pin note", pinnedId);
  co_await saving;
  co_return pinnedId;
}

void MindMapCubit::toggleCollapsed(const std::string& id) {
  emit(copyWith([&](MindMapState& next) {
    if (!next.collapsed.erase(id)) next.collapsed.insert(id);
  }));
}

void MindMapCubit::select(std::optional<std::string> id) {
  emit(copyWith([&](MindMapState& next) { next.selected = std::move(id); }));
}

}  // namespace tavro::bloc
