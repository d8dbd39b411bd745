/*
 * Shows a mind map as an indented list in which ideas can be edited, added, folded and dragged.
 * Clicks, keys and drags become calls on the map or the actions, and a new state comes back
 * through showMap, which rebuilds the rows. Each idea's row carries its id in its key, from which
 * the handlers read it. A single entry field moves between rows: editingId_ or pending_, not both,
 * says where it stands. Committed text goes through a queue that runs one save at a time, and
 * coroutines hold a shared flag telling them whether the list still exists.
 */
#include "tavro/ui/plan/mind_map_list.hpp"

#include "tavro/ui/plan/ghost_ideas_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/line_wrap.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {

using platform::Task;
using platform::ui::keyed;

namespace {

// Margins in pixels. An idea at depth 2 starts at 8 + 20 * 2 = 48, while a new idea's field or a
// proposed idea's chip at that depth starts at 48 + 20 * 2 = 88.
constexpr int kIdeaIndent = 8;
constexpr int kFieldIndent = 48;
constexpr int kIndentPerLevel = 20;
// An idea shows in at most this many lines, so that a row stays on the
// screen however long its idea.
constexpr int kIdeaLines = 4;
// Proposed ideas stand as chips at the field's indent.
constexpr int kGhostSpace = 3;
constexpr int kGhostEnd = 12;

// The tooltip also serves as the accessible name, since an icon has no text to read out. Callers
// that want a fuller name set it again afterwards.
Gtk::Button* iconButton(const char* iconName, const std::string& key, const std::string& tooltip) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  button->set_image(*image);
  setWrappedTooltip(*button, tooltip);
  platform::ui::setAccessibleName(*button, tooltip);
  button->get_style_context()->add_class("flat");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The row a pending or ghost row follows: the anchor's row and its
// visible subtree; the end when the anchor has no row.
std::size_t positionAfter(const std::vector<std::pair<const format::MindMapNode*, std::size_t>>& rows,
                          const std::string& id, std::size_t& depth) {
  // With depths 0, 1, 2, 1 and the anchor at index 1, the scan passes index 2, stops at index 3
  // because its depth is no greater than 1, and returns 3. The depth argument is written only when
  // the anchor is found.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].first->id != id) continue;
    depth = rows[i].second;
    std::size_t end = i + 1;
    while (end < rows.size() && rows[end].second > depth) ++end;
    return end;
  }
  // One more than the largest real answer: rows.size() itself means "after the last row", so
  // callers test for <= rows.size().
  return rows.size() + 1;  // not found
}

}  // namespace

// The fraction runs from 0 at the row's top to 1 at its bottom. The middle half, with 0.25 and
// 0.75 themselves, means inside. Nothing can stand beside the root, so its whole row means inside.
DropZone dropZoneAt(double fraction, bool targetIsRoot) {
  if (targetIsRoot) return DropZone::inside;
  if (fraction < 0.25) return DropZone::before;
  if (fraction > 0.75) return DropZone::after;
  return DropZone::inside;
}

// Refuses a drop onto itself, any move of the root, and a drop on an idea within the dragged
// branch, which would cut that branch off from the tree. Dropping inside the present parent is
// refused too, but before or after a sibling is allowed, since that changes the order.
bool canDrop(const format::MindMapNode& root, const std::string& dragged, const std::string& target, DropZone zone) {
  if (dragged == target || dragged == root.id) return false;
  if (root.isWithin(target, dragged)) return false;
  if (zone == DropZone::inside) return root.parentOf(dragged) != target;
  return true;
}

MindMapList::MindMapList(bloc::MindMapCubit& map, MindMapActions& actions) : map_(map), actions_(actions) {
  // A deep map's indent scrolls sideways inside the window, never widening it.
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  keyed(&list_, "mm.list");
  platform::ui::setAccessibleName(list_, "Mind map as a list");
  list_.get_style_context()->add_class("plan-list");
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  list_.set_activate_on_single_click(true);
  // The style sheet pads the list's end, so the last row scrolls clear of
  // the floating button over the list's own colour: a margin outside the
  // list was drawn black below a deep map's rows.
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // Activation is told apart by the row's key. The prefix "mm.node." is 8 characters long, so
    // substr(8) leaves the idea's id.
    const std::string key = platform::ui::keyOf(*row);
    if (key == "mm.addRow") {
      if (state_.root) beginNew(Pending{std::nullopt, state_.root->id, true});
    } else if (key.starts_with("mm.node.")) {
      const std::string id = key.substr(8);
      // Beginning the same edit again would put the stored text back over what has been typed.
      if (editingId_ != id) beginEdit(id);
    }
  });
  // A GTK 3 widget does not own its gestures, so this one must stay in a member to go on working.
  secondary_ = Gtk::GestureMultiPress::create(list_);
  secondary_->set_button(GDK_BUTTON_SECONDARY);
  secondary_->signal_pressed().connect([this](int, double, double y) {
    Gtk::ListBoxRow* row = list_.get_row_at_y(static_cast<int>(y));
    // A press below the last row finds no row; the empty key then fails the prefix test.
    const std::string key = row ? platform::ui::keyOf(*row) : "";
    if (key.starts_with("mm.node.") && window()) platform::detach(actions_.showNodeActions(*window(), key.substr(8)));
  });
  add(list_);

  field_.set_has_frame(false);
  field_.set_placeholder_text("Type, then Enter for the next");
  field_.get_style_context()->add_class("mm-field");
  field_.signal_activate().connect([this] { commit(true); });
  // The false at the end of this call connects the handler ahead of the entry's own, so returning
  // true stops Tab from moving the focus away.
  field_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        // Escape closes the field but still saves its text when it is not blank, just as losing
        // the focus does.
        if (event->keyval == GDK_KEY_Escape) {
          commit(false);
          return true;
        }
        // Shift+Tab can arrive as its own key symbol or as Tab with the shift modifier, so both
        // forms count as outdent.
        if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab) {
          platform::detach(shift(event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK)));
          return true;
        }
        return false;
      },
      false);
  // Rebuilding takes the field out of its row, which can cost it the focus. Without the
  // rebuilding_ test that would commit the edit in the middle of a rebuild.
  field_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    if (!rebuilding_ && (editingId_ || pending_)) commit(false);
    return false;
  });
  field_.reference();  // moves between rows; the list holds it only while shown
}

// Coroutines still waiting hold their own copy of the alive_ pointer and read false from it once
// the list is gone. The field is a member, not a managed widget, so it leaves its row before the
// rows are destroyed.
MindMapList::~MindMapList() {
  *alive_ = false;
  if (auto* parent = field_.get_parent()) dynamic_cast<Gtk::Container*>(parent)->remove(field_);
}

// Null while the list is not inside a window, since get_toplevel then gives some other widget;
// callers test for it before opening a menu.
Gtk::Window* MindMapList::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void MindMapList::showMap(const bloc::MindMapState& state, std::optional<GhostIdeas> ghosts) {
  // The rows already show it: new ones would lose a click aimed at these.
  if (state == state_ && ghosts == ghosts_) return;
  state_ = state;
  ghosts_ = std::move(ghosts);
  rebuild();
}

// Levels bounds the nesting, so ideas naming each other as parents end.
void MindMapList::appendGhostRows(const std::string& parentId, std::size_t depth, std::size_t levels) {
  if (levels == 0) return;
  for (const editor::ChangesetItem* item : ghosts_->childrenOf(parentId)) {
    auto* row = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "mm.ghostRow." + item->id);
    row->set_activatable(false);
    row->set_selectable(false);
    Gtk::Widget* chip = ghostIdeaChip(*item);
    // The caller passes the branch's depth plus one, so proposals stand one level deeper than the
    // idea they belong to.
    chip->set_margin_start(kFieldIndent + kIndentPerLevel * static_cast<int>(depth));
    chip->set_margin_top(kGhostSpace);
    chip->set_margin_bottom(kGhostSpace);
    chip->set_margin_end(kGhostEnd);
    row->add(*chip);
    list_.append(*row);
    // A proposal made under another proposal names its parent by the prefixed id, so the next
    // level is looked up under that id.
    appendGhostRows(GhostIdeas::kGhostPrefix + item->id, depth + 1, levels - 1);
  }
}

// Drops all rows and makes them anew from state_, ghosts_, editingId_ and pending_. Those must be
// set before the call, and row pointers taken earlier are not valid after it.
void MindMapList::rebuild() {
  rebuilding_ = true;
  // Read before the field is removed, because a widget without a parent loses the focus.
  const bool hadFocus = field_.is_focus();
  // A widget can have only one parent, so the field must leave its old row before it is packed
  // into a new one.
  if (auto* parent = field_.get_parent()) dynamic_cast<Gtk::Container*>(parent)->remove(field_);
  // The marked row is about to be destroyed; a later markDropPlace would otherwise touch a dead
  // widget.
  markedRow_ = nullptr;
  markedZone_.reset();
  for (Gtk::Widget* child : list_.get_children()) list_.remove(*child);
  if (!state_.root) {
    rebuilding_ = false;
    return;
  }
  const auto rows = state_.visibleRows();
  std::size_t pendingAt = rows.size() + 1;
  std::size_t pendingDepth = 1;
  // The new idea's field goes after its anchor's visible subtree, one level deeper when it is to
  // be a child. An anchor just created may have no row yet, so the fallback's place and depth are
  // tried next; failing both, the field goes last at depth 1.
  if (pending_) {
    std::size_t depth = 0;
    pendingAt = positionAfter(rows, pending_->anchor, depth);
    if (pendingAt <= rows.size()) {
      pendingDepth = depth + (pending_->asChild ? 1 : 0);
    } else if (pending_->fallback) {
      pendingAt = positionAfter(rows, *pending_->fallback, depth);
      if (pendingAt <= rows.size()) pendingDepth = depth;
    }
    if (pendingAt > rows.size()) pendingAt = rows.size();
  }
  // This start value is beyond the loop's last index, so proposals stay out of the list when there
  // are none or their branch has no visible row.
  std::size_t ghostsAt = rows.size() + 1;
  std::size_t branchDepth = 0;
  if (ghosts_) ghostsAt = positionAfter(rows, ghosts_->branchId, branchDepth);
  // Runs one step past the last idea, so that proposals or the field can follow it. When both
  // belong at the same index, the proposals come first.
  for (std::size_t i = 0; i <= rows.size(); ++i) {
    if (ghostsAt == i) appendGhostRows(ghosts_->branchId, branchDepth + 1, ghosts_->items.size());
    if (pending_ && pendingAt == i) list_.append(*fieldRow(pendingDepth));
    if (i == rows.size()) break;
    list_.append(*ideaRow(*rows[i].first, rows[i].second, i == 0));
  }
  if (!pending_) {
    auto* add = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "mm.addRow");
    platform::ui::setAccessibleName(*add, "Add an idea");
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_MENU);
    box->pack_start(*image, Gtk::PACK_SHRINK);
    box->pack_start(*Gtk::make_managed<Gtk::Label>("Add"), Gtk::PACK_SHRINK);
    box->set_margin_start(kIdeaIndent + 8);
    add->add(*box);
    list_.append(*add);
  }
  list_.show_all();
  // Done while rebuilding_ is still set, so focus events set off here do not commit the edit.
  if ((editingId_ || pending_) && (hadFocus || field_.get_parent())) field_.grab_focus_without_selecting();
  rebuilding_ = false;
}

Gtk::ListBoxRow* MindMapList::ideaRow(const format::MindMapNode& idea, std::size_t depth, bool isRoot) {
  auto* row = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "mm.node." + idea.id);
  platform::ui::setAccessibleName(*row, idea.text);
  row->get_style_context()->add_class("mm-row");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  box->set_margin_start(kIdeaIndent + kIndentPerLevel * static_cast<int>(depth));
  if (!idea.children.empty()) {
    const bool collapsed = state_.collapsed.count(idea.id) > 0;
    auto* toggle = iconButton(collapsed ? "pan-end-symbolic" : "pan-down-symbolic", "mm.toggle." + idea.id,
                              collapsed ? "Expand" : "Collapse");
    // Named with the idea it opens or closes, as its Actions button is.
    platform::ui::setAccessibleName(*toggle, (collapsed ? "Expand " : "Collapse ") + idea.text);
    // The id is copied into the handler, because idea belongs to state_, which the next showMap
    // replaces while the row may still exist.
    toggle->signal_clicked().connect([this, id = idea.id] { map_.toggleCollapsed(id); });
    box->pack_start(*toggle, Gtk::PACK_SHRINK);
  } else {
    auto* dot = Gtk::make_managed<Gtk::Label>("•");
    dot->set_size_request(32, -1);
    dot->get_style_context()->add_class("muted");
    box->pack_start(*dot, Gtk::PACK_SHRINK);
  }
  // The field takes the place of the text in the row being edited; the toggle, links and other
  // buttons stay.
  if (editingId_ == idea.id) {
    placeField("mm.field." + idea.id, depth);
    box->pack_start(field_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // An idea may be a word of thousands of letters, broken between them
    // and cut after a few lines, whole in its tooltip; a deep idea's row is
    // given only the least width of a paragraph.
    auto* text = Gtk::make_managed<platform::ui::ParagraphLabel>(idea.text);
    text->set_xalign(0);
    text->set_lines(kIdeaLines);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    setTooltipWhereCut(*text, idea.text);
    text->get_style_context()->add_class(isRoot ? "mm-root-text" : "mm-text");
    box->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  }
  for (const auto& link : idea.links) {
    const bool note = link.kind == "note";
    auto* open = iconButton(note ? "text-x-generic-symbolic" : "insert-link-symbolic", "",
                            note ? "Open linked note" : "Open linked scene");
    open->signal_clicked().connect([this, link] { actions_.openLink(link); });
    box->pack_start(*open, Gtk::PACK_SHRINK);
  }
  if (!isRoot) box->pack_start(*dragHandle(idea), Gtk::PACK_SHRINK);
  auto* more = iconButton("view-more-symbolic", "mm.more." + idea.id, "Actions");
  // Each row's button says whose actions it offers.
  platform::ui::setAccessibleName(*more, "Actions for " + idea.text);
  more->signal_clicked().connect([this, id = idea.id] {
    if (window()) platform::detach(actions_.showNodeActions(*window(), id));
  });
  box->pack_start(*more, Gtk::PACK_SHRINK);
  row->add(*box);
  return row;
}

// The row for an idea that does not exist yet. The margin is set after placeField, which resets it
// to 0 for use within an idea's row.
Gtk::ListBoxRow* MindMapList::fieldRow(std::size_t depth) {
  auto* row = keyed(Gtk::make_managed<Gtk::ListBoxRow>(), "mm.pending");
  row->set_activatable(false);
  placeField("mm.field.new", depth);
  field_.set_margin_start(kFieldIndent + kIndentPerLevel * static_cast<int>(depth));
  row->add(field_);
  return row;
}

// The same entry serves every row, so what an earlier place left on it, its key, margin and root
// style, must be set or cleared on each move.
void MindMapList::placeField(const std::string& key, std::size_t depth) {
  platform::ui::setKey(field_, key);
  field_.set_margin_start(0);
  auto style = field_.get_style_context();
  if (depth == 0) {
    style->add_class("mm-root-text");
  } else {
    style->remove_class("mm-root-text");
  }
}

// The drag is followed with plain pointer events on the handle: motion marks the place under the
// pointer, and release clears the mark and makes the move.
Gtk::Widget* MindMapList::dragHandle(const format::MindMapNode& idea) {
  const std::string& id = idea.id;
  auto* handle = keyed(Gtk::make_managed<Gtk::EventBox>(), "mm.drag." + id);
  handle->set_tooltip_text("Drag to move: onto an idea to put it inside, or between two to place it there");
  platform::ui::setAccessibleName(*handle, "Drag to move " + idea.text);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name("list-drag-handle-symbolic", Gtk::ICON_SIZE_BUTTON);
  handle->add(*image);
  handle->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  handle->set_valign(Gtk::ALIGN_CENTER);
  // Accepts only the primary button; other presses travel on to the widgets around the handle.
  handle->signal_button_press_event().connect([](GdkEventButton* event) { return event->button == 1; });
  // The pointer's height in the list: the handle keeps the pointer while
  // its button is held, wherever it goes.
  const auto listY = [this, handle](double handleY) {
    int x = 0;
    int y = 0;
    handle->translate_coordinates(list_, 0, static_cast<int>(handleY), x, y);
    return y;
  };
  handle->signal_motion_notify_event().connect([this, id, listY](GdkEventMotion* event) {
    markDropPlace(dropPlaceAt(id, listY(event->y)));
    return true;
  });
  handle->signal_button_release_event().connect([this, id, listY](GdkEventButton* event) {
    if (event->button != 1) return false;
    markDropPlace(std::nullopt);
    // The place is worked out afresh from the release position, not taken from the last mark.
    onDrop(id, listY(event->y));
    return true;
  });
  return handle;
}

// Gives the row and zone under the pointer, or nothing when a drop there is not allowed. For a row
// at 100 with height 40, a pointer at 108 gives 0.2 and means before, while 120 gives 0.5 and
// means inside. Marking and dropping both use it, so they follow the same rules.
std::optional<MindMapList::DropPlace> MindMapList::dropPlaceAt(const std::string& dragged, double listY) {
  Gtk::ListBoxRow* row = list_.get_row_at_y(static_cast<int>(listY));
  const std::string key = row ? platform::ui::keyOf(*row) : "";
  if (!key.starts_with("mm.node.") || !state_.root) return std::nullopt;
  const std::string target = key.substr(8);
  const Gtk::Allocation box = row->get_allocation();
  const double fraction = box.get_height() > 0 ? (listY - box.get_y()) / box.get_height() : 0.5;
  const DropZone zone = dropZoneAt(fraction, target == state_.root->id);
  if (!canDrop(*state_.root, dragged, target, zone)) return std::nullopt;
  return DropPlace{row, target, zone};
}

void MindMapList::onDrop(const std::string& dragged, double listY) {
  const std::optional<DropPlace> place = dropPlaceAt(dragged, listY);
  if (!place) return;
  if (place->zone == DropZone::inside) {
    platform::detach(actions_.moveIdea(dragged, place->target));
  } else {
    platform::detach(actions_.moveIdeaNextTo(dragged, place->target, place->zone == DropZone::after));
  }
}

// The row redraws only when the place marked changes.
void MindMapList::markDropPlace(const std::optional<DropPlace>& place) {
  Gtk::ListBoxRow* row = place ? place->row : nullptr;
  const std::optional<DropZone> zone = place ? std::optional(place->zone) : std::nullopt;
  if (row == markedRow_ && zone == markedZone_) return;
  const auto markOf = [](DropZone marked) {
    switch (marked) {
      case DropZone::before: return "drop-before";
      case DropZone::inside: return "drop-inside";
      case DropZone::after: return "drop-after";
    }
    return "drop-inside";
  };
  // markedRow_ and markedZone_ are set and reset together, so a marked row implies a zone to read.
  if (markedRow_) markedRow_->get_style_context()->remove_class(markOf(*markedZone_));
  markedRow_ = row;
  markedZone_ = zone;
  if (row) row->get_style_context()->add_class(markOf(*zone));
}

// An id that is no longer in the map leaves the present edit as it is. The text is set before the
// rebuild, and position -1 puts the cursor at its end.
void MindMapList::beginEdit(const std::string& id) {
  const format::MindMapNode* idea = state_.root ? state_.root->find(id) : nullptr;
  if (!idea) return;
  editingId_ = id;
  pending_.reset();
  field_.set_text(idea->text);
  rebuild();
  field_.grab_focus_without_selecting();
  field_.set_position(-1);
}

void MindMapList::beginNew(Pending pending) {
  editingId_.reset();
  pending_ = std::move(pending);
  field_.set_text("");
  rebuild();
  field_.grab_focus_without_selecting();
}

// Blank text saves nothing: an edited idea keeps its old text, and a new one is never made. With
// enter set, a new field opens after the committed idea, even after a blank edit; a blank new idea
// leaves committed empty, so Enter there ends the adding.
void MindMapList::commit(bool enter) {
  const std::string text = trimText(field_.get_text());
  std::optional<std::string> committed;
  std::function<Task<void>()> save;
  if (editingId_) {
    committed = editingId_;
    if (!text.empty()) {
      save = [map = &map_, id = *editingId_, text]() { return map->editText(id, text); };
    }
  } else if (pending_ && !text.empty()) {
    // The id is chosen here, before the save runs, so the next field can name this idea as its
    // anchor at once.
    committed = format::newId(8);
    save = [map = &map_, pending = *pending_, text, id = *committed]() -> Task<void> {
      Task<std::string> adding =
          pending.asChild ? map->addChild(pending.anchor, text, false, id) : map->addSibling(pending.anchor, text, id);
      co_await adding;
    };
  }
  if (!enter || !committed) {
    editingId_.reset();
    pending_.reset();
    rebuild();
  } else {
    // Until the save has given the new idea a row, the next field is placed by the fallback: the
    // edited idea, or the anchor the new one was added to. After Enter on the root the next idea
    // becomes its child, since the root can have no sibling.
    const std::optional<std::string> fallback = editingId_ ? editingId_ : std::optional(pending_->anchor);
    const bool asChild = state_.root && *committed == state_.root->id;
    beginNew(Pending{fallback, *committed, asChild});
  }
  if (save) queueSave(std::move(save));
}

// Works only on an idea that is being edited; for a new one Tab does nothing. The typed text is
// stored before the move, so that a rebuild from the moved tree shows it.
Task<void> MindMapList::shift(bool outdent) {
  if (!editingId_) co_return;
  const std::string id = *editingId_;
  const std::string text = trimText(field_.get_text());
  std::shared_ptr<bool> alive = alive_;
  if (!text.empty()) {
    Task<void> editing = map_.editText(id, text);
    co_await editing;
  }
  std::exception_ptr failure;
  try {
    Task<void> moving = outdent ? map_.outdent(id) : map_.indent(id);
    co_await moving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && *alive) actions_.reportFailure(failure);
  // The user may have gone on to another idea during the wait, and the focus must not be pulled
  // back then.
  if (*alive && editingId_ == id) field_.grab_focus_without_selecting();
}

// Only one drainSaves runs at a time. A save added while it is at work is picked up by its loop.
void MindMapList::queueSave(std::function<Task<void>()> save) {
  saves_.push_back(std::move(save));
  if (!saving_) platform::detach(drainSaves());
}

// Each save starts when the one before it has finished, failed or not.
Task<void> MindMapList::drainSaves() {
  std::shared_ptr<bool> alive = alive_;
  saving_ = true;
  // The flag is tested first because saves_ is a member and is gone once the list is.
  while (*alive && !saves_.empty()) {
    // Must stay in this local until the wait ends: a save may itself be a coroutine lambda, and
    // its captures live in this function object, not in the coroutine's frame.
    std::function<Task<void>()> save = std::move(saves_.front());
    saves_.pop_front();
    try {
      Task<void> saving = save();
      co_await saving;
    } catch (...) {
      // The map keeps the tree as it was; the next save starts from it.
      if (*alive) actions_.reportFailure(std::current_exception());
    }
  }
  if (*alive) saving_ = false;
}

}  // namespace tavro::ui::plan
