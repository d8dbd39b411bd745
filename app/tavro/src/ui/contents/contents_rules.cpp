/*
 * Works out what the contents list offers and says, with no widgets and without changing the state
 * it is given. Each function takes the project's structure, a node or a bloc state and returns a
 * plain value: menu entries, a drop decision, a place for a new document, button states, labels or
 * messages. The row code takes its title from rowTitle and its audio tooltip from
 * audioMarkTooltip. Refusals and absences come back as default or empty values, so callers must
 * expect an empty menu, an empty subject or a default decision.
 */
#include "tavro/ui/contents/contents_rules.hpp"

#include <tavro/data/type_profile.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <algorithm>
#include <cctype>
#include <functional>

namespace tavro::ui::contents {

using format::NodeKind;

namespace {

// True for an empty text too. The bytes are taken as unsigned char because std::isspace is
// undefined for negative values, which UTF-8 bytes would give where char is signed.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string lowered(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word;
}

// The word between "row.menu." and the id keeps entries of one row apart, and apart from the row's
// own menu button, whose key is "row.menu." and the id alone.
RowMenuItem item(RowCommand command, std::string label, const std::string& keyWord, const std::string& id) {
  return RowMenuItem{command, std::move(label), "row.menu." + keyWord + "." + id};
}

std::string newHereLabel(const format::BinderNode& node) {
  if (format::isMatterRoot(node.kind)) return "New page in here";
  return node.kind == NodeKind::folder ? "New scene in here" : "New scene after this";
}

std::string templateLabel(const format::BinderNode& node) {
  return node.templateId ? "Template for new pages (set)…" : "Template for new pages…";
}

bool aiApplies(const format::Structure& structure, const format::BinderNode& node, services::AiMode mode) {
  return mode != services::AiMode::off && node.kind != NodeKind::draftRoot && structure.isInDraft(node.id);
}

}  // namespace

// The order of the tests matters: the trash root leaves first with no entries, the other roots get
// their short menu, and a node in the trash can only be put back. The full menu is built only for
// what is left, in the order it is shown.
std::vector<RowMenuItem> rowMenuItems(const format::Structure& structure, const format::BinderNode& node,
                                      const RowMenuSettings& settings) {
  const std::string& id = node.id;
  std::vector<RowMenuItem> items;
  if (node.kind == NodeKind::trashRoot) return items;
  if (format::isRoot(node.kind)) {
    items.push_back(item(RowCommand::rename, "Rename", "rename", id));
    if (node.kind == NodeKind::frontMatterRoot || node.kind == NodeKind::backMatterRoot) {
      items.push_back(item(RowCommand::newHere, newHereLabel(node), "newHere", id));
    }
    if (node.kind == NodeKind::draftRoot) {
      items.push_back(item(RowCommand::templateChoice, templateLabel(node), "template", id));
    }
    return items;
  }
  if (structure.isInTrash(id)) {
    // The menu hands back a key for every entry, so "Put back" has one too.
    items.push_back(item(RowCommand::putBack, "Put back", "putBack", id));
    return items;
  }
  items.push_back(item(RowCommand::rename, "Rename", "rename", id));
  items.push_back(item(RowCommand::info, "Info", "info", id));
  items.push_back(item(RowCommand::newHere, newHereLabel(node), "newHere", id));
  if (settings.voiceOn) items.push_back(item(RowCommand::readAloud, "Read aloud", "readAloud", id));
  if (settings.prerenderAudio) items.push_back(item(RowCommand::renderAudio, "Render audio now", "renderAudio", id));
  if (node.kind == NodeKind::folder)
    items.push_back(item(RowCommand::templateChoice, templateLabel(node), "template", id));
  items.push_back(item(RowCommand::move, "Move…", "move", id));
  items.push_back(item(RowCommand::trash, "Move to Trash", "trash", id));
  if (!aiApplies(structure, node, settings.aiMode)) return items;
  // Writing a scene from its synopsis is the one request about a row that
  // the AI carries out.
  if (settings.aiMode == services::AiMode::full && node.file && hasSynopsis(node)) {
    // Reached only in full AI mode, for a node in the draft that has a file and a synopsis with
    // more than white space.
    items.push_back(item(RowCommand::writeScene, "✨ Write from its synopsis", "writeScene", id));
    items.back().separatorBefore = true;
  }
  return items;
}

// Both places are positions in the flattened list, while the index in the result counts among the
// siblings of one parent. A default decision means nothing is to happen.
DropDecision decideDrop(const std::vector<format::FlatNode>& rows, std::size_t from, std::size_t to) {
  if (rows.empty() || from >= rows.size()) return {};
  // A drop below the last row counts as one on it. The empty list was turned away above, so the
  // subtraction cannot wrap round.
  to = std::min(to, rows.size() - 1);
  const format::FlatNode& moving = rows[from];
  const format::FlatNode& target = rows[to];
  // A row without a parent cannot be moved, and the parent is dereferenced further down on the
  // strength of this test.
  if (!moving.parentId || to == from) return {};
  if (target.parentId != moving.parentId) {
    DropDecision refused;
    refused.kind = DropDecision::Kind::otherFolder;
    refused.id = moving.node->id;
    return refused;
  }
  if (target.index == moving.index) return {};
  const bool down = moving.index < target.index;
  // The index is a gap counted while the moved row is still in its old place. With siblings at 0,
  // 1 and 2, dragging 0 onto 2 gives 3, just after the target, and dragging 2 onto 0 gives 0, just
  // before it.
  return {DropDecision::Kind::move, moving.node->id, *moving.parentId, down ? target.index + 1 : target.index, down};
}

// Tries places in turn: the focused folder unless it is gone or in the trash, then beside the open
// document if it is in the draft, then the last folder directly under the draft, and at last the
// draft itself. The first member of the result names a document to follow, the second a parent to
// go into.
Placement placeNewDocument(const bloc::BinderState& state, const std::optional<std::string>& openDocId) {
  if (!state.structure) return {};
  const format::Structure& structure = *state.structure;
  if (state.focusFolderId && structure.find(*state.focusFolderId) && !structure.isInTrash(*state.focusFolderId)) {
    return {std::nullopt, state.focusFolderId};
  }
  if (openDocId && structure.find(*openDocId) && structure.isInDraft(*openDocId)) return {openDocId, std::nullopt};
  const format::BinderNode& draft = structure.draft();
  for (auto child = draft.children.rbegin(); child != draft.children.rend(); ++child) {
    if (child->kind == NodeKind::folder) return {std::nullopt, child->id};
  }
  return {std::nullopt, draft.id};
}

std::vector<format::FlatNode> moveToCandidates(const format::Structure& structure,
                                               const std::vector<std::string>& selected) {
  std::vector<format::FlatNode> candidates;
  for (const format::FlatNode& row : structure.flatten()) {
    const format::BinderNode& node = *row.node;
    const bool folderLike =
        node.kind == NodeKind::folder || (format::isRoot(node.kind) && node.kind != NodeKind::trashRoot);
    if (!folderLike || structure.isInTrash(node.id)) continue;
    if (std::find(selected.begin(), selected.end(), node.id) != selected.end()) continue;
    candidates.push_back(row);
  }
  return candidates;
}

MoveBarEnabling moveBarEnabling(const bloc::BinderState& state) {
  const bool any = !state.selected.empty();
  MoveBarEnabling enabling;
  if (state.structure && any) {
    enabling.up = bloc::canMoveVertically(*state.structure, state.selected, true);
    enabling.down = bloc::canMoveVertically(*state.structure, state.selected, false);
  }
  enabling.outdent = enabling.indent = enabling.moveTo = enabling.trash = any;
  enabling.merge = state.selected.size() >= 2;
  return enabling;
}

// With one selected item this is its title. It is empty when nothing is selected or the id is not
// found.
std::string moveSubject(const bloc::BinderState& state) {
  if (state.selected.size() > 1) return std::to_string(state.selected.size()) + " selected items";
  const format::BinderNode* node =
      state.structure && !state.selected.empty() ? state.structure->find(state.selected.front()) : nullptr;
  return node ? node->title : "";
}

TypeWords typeWordsOf(const bloc::BinderState& state) {
  const auto& profile = data::TypeProfile::of(state.meta ? state.meta->type : format::ProjectType::novel);
  return {lowered(profile.newFolderWord()), lowered(profile.documentWord)};
}

std::vector<TemplateOption> templateOptions(const format::Structure& structure, const format::BinderNode& node) {
  auto ticked = [&node](const std::optional<std::string>& id, const std::string& title) {
    return (node.templateId == id ? "\u2713 " : "") + title;
  };
  // An unset template equals std::nullopt, so the tick then falls on the empty page. A template id
  // that matches no research page leaves every option without a tick.
  std::vector<TemplateOption> options{{"template.none", ticked(std::nullopt, "An empty page"), std::nullopt}};
  for (const format::BinderNode* page : structure.documentsUnder(structure.research().id)) {
    options.push_back({"template." + page->id, ticked(page->id, page->title), page->id});
  }
  return options;
}

bool hasSynopsis(const format::BinderNode& node) { return !isBlank(node.synopsis); }

// Tests for an empty text, not a blank one, as ContentsRow::showSynopsis does: a synopsis of
// spaces counts here although hasSynopsis denies it.
bool anyRowShowsASynopsis(const format::Structure& structure) {
  const std::function<bool(const format::BinderNode&)> shows = [&shows](const format::BinderNode& node) {
    return !node.synopsis.empty() || std::any_of(node.children.begin(), node.children.end(), shows);
  };
  return std::any_of(structure.roots().begin(), structure.roots().end(), shows);
}

// Rendering wins over queued, and queued over what is already done, so a scene waiting to be
// rendered again shows as queued. Otherwise 0 of 5 gives no mark, 3 of 5 a partial one and 5 of 5
// a rendered one.
AudioMark audioMarkOf(const bloc::PrerenderState& state, const std::string& docId) {
  if (state.sceneId == docId) return {AudioMark::Kind::rendering};
  if (state.queued.count(docId) > 0) return {AudioMark::Kind::queued};
  auto found = state.scenes.find(docId);
  if (found == state.scenes.end() || found->second.total <= 0 || found->second.done <= 0) return {};
  const bloc::SceneAudio& audio = found->second;
  const auto kind = audio.done >= audio.total ? AudioMark::Kind::rendered : AudioMark::Kind::partial;
  return {kind, audio.done, audio.total};
}

std::string audioMarkTooltip(const AudioMark& mark) {
  switch (mark.kind) {
    case AudioMark::Kind::none: return "";
    case AudioMark::Kind::rendering: return "Rendering its audio now";
    case AudioMark::Kind::queued: return "Its audio is next";
    case AudioMark::Kind::rendered: return "Audio rendered";
    case AudioMark::Kind::partial:
      return "Audio " + std::to_string(mark.done) + " of " + std::to_string(mark.total) + " rendered";
  }
  return "";
}

std::string renderNextMessage(std::size_t count, const std::string& title) {
  const std::string quoted = "\u201c" + platform::shownInSentence(title) + "\u201d";
  if (count == 1) return "Rendering the audio for " + quoted + " next.";
  return "Rendering the audio for " + std::to_string(count) + " scenes in " + quoted + " next.";
}

// The count covers the trash's direct children only: a folder holding four scenes adds 1.
std::string rowTitle(const format::BinderNode& node) {
  if (node.kind == NodeKind::trashRoot && !node.children.empty()) {
    return node.title + " (" + std::to_string(node.children.size()) + ")";
  }
  return node.title;
}

std::string emptyTrashText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " item" : " items") +
         " will be removed from the project. A snapshot is taken first, so you can still get them back from History.";
}

}  // namespace tavro::ui::contents
