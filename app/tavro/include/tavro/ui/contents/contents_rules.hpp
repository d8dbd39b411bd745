#pragma once

#include <tavro/bloc/audio/audio_prerenderer.hpp>
#include <tavro/bloc/contents/binder_state.hpp>
#include <tavro/services/app_settings.hpp>

#include <optional>
#include <string>
#include <vector>

// What the contents screen decides from the binder state alone: the
// entries of a row's menu, what a dropped row asks for, where new
// documents go, the folders a selection can move to and which move bar
// controls work. Nothing here touches a widget.
namespace tavro::ui::contents {

enum class RowCommand {
  rename,
  info,
  newHere,
  readAloud,
  renderAudio,
  templateChoice,
  move,
  trash,
  putBack,
  writeScene,
};

struct RowMenuItem {
  RowCommand command;
  std::string label;
  std::string key;  // the menu hands this back when the entry is chosen
  bool separatorBefore = false;
  bool operator==(const RowMenuItem&) const = default;
};

// The settings the row menu follows.
struct RowMenuSettings {
  services::AiMode aiMode = services::AiMode::off;
  bool voiceOn = false;
  bool prerenderAudio = false;
};

// The entries of a node's row menu, in order; none for the trash root.
std::vector<RowMenuItem> rowMenuItems(const format::Structure& structure, const format::BinderNode& node,
                                      const RowMenuSettings& settings);

// Where a row of the move-mode list dropped onto another goes. A drag
// reorders within a folder: dropped on a sibling, the row takes its place
// (move); dropped on a row of another parent (another chapter, its own
// chapter's row, a row inside itself) it moves nowhere, and the author is
// told how to change folders (otherFolder). A root, and a row dropped on
// itself, do nothing.
struct DropDecision {
  enum class Kind { nothing, move, otherFolder } kind = Kind::nothing;
  std::string id;
  std::string parentId;
  std::size_t index = 0;  // among parentId's children, counted before the node leaves its place
  // The drop line lies on the target row's bottom edge, else on its top.
  bool lineBelow = true;
  bool operator==(const DropDecision&) const = default;
};
DropDecision decideDrop(const std::vector<format::FlatNode>& rows, std::size_t from, std::size_t to);
inline constexpr const char* kDragWithinAFolder =
    "Drag reorders within a folder. Use \u21e4 \u21e5 or Move to\u2026 to change folders.";

// Where a new document goes: after a document or at the end of a folder.
struct Placement {
  std::optional<std::string> afterId;
  std::optional<std::string> parentId;
  bool operator==(const Placement&) const = default;
};
Placement placeNewDocument(const bloc::BinderState& state, const std::optional<std::string>& openDocId);

// The folders (and roots) the selection can be moved into, in binder order.
std::vector<format::FlatNode> moveToCandidates(const format::Structure& structure,
                                               const std::vector<std::string>& selected);

struct MoveBarEnabling {
  bool up = false;
  bool down = false;
  bool outdent = false;
  bool indent = false;
  bool moveTo = false;
  bool merge = false;
  bool trash = false;
  bool operator==(const MoveBarEnabling&) const = default;
};
MoveBarEnabling moveBarEnabling(const bloc::BinderState& state);
// What the move bar's steps act on, as assistive tools are told it: the
// selected row's title, or how many are selected; "" for none.
std::string moveSubject(const bloc::BinderState& state);

// The folder word and the document word of the open project's type, in
// lower case ("chapter", "scene").
struct TypeWords {
  std::string folder;
  std::string document;
};
TypeWords typeWordsOf(const bloc::BinderState& state);

// How far the background renderer has turned a document into stored audio.
struct AudioMark {
  enum class Kind { none, rendering, queued, rendered, partial } kind = Kind::none;
  int done = 0;
  int total = 0;
  bool operator==(const AudioMark&) const = default;
};
AudioMark audioMarkOf(const bloc::PrerenderState& state, const std::string& docId);
// The mark's tooltip; empty for none.
std::string audioMarkTooltip(const AudioMark& mark);

// One choice of the template chooser of a folder: no template (none), or a
// page in Research; the current one is ticked.
struct TemplateOption {
  std::string key;
  std::string label;
  std::optional<std::string> templateId;
  bool operator==(const TemplateOption&) const = default;
};
std::vector<TemplateOption> templateOptions(const format::Structure& structure, const format::BinderNode& node);
constexpr const char* kNoTemplatePages = "A template is a page in Research: write one there first.";

// Whether the synopsis holds more than white space; summarising then asks first.
bool hasSynopsis(const format::BinderNode& node);

// Whether a row of the binder, shown or under a collapsed folder, shows a
// synopsis; every row but a root's then keeps a synopsis's line.
bool anyRowShowsASynopsis(const format::Structure& structure);

// The message after "Render audio now" put count documents first in line.
std::string renderNextMessage(std::size_t count, const std::string& title);

// "Trash (3)" while the trash holds something.
std::string rowTitle(const format::BinderNode& node);
// The question before the trash is emptied.
std::string emptyTrashText(std::size_t count);

}  // namespace tavro::ui::contents
