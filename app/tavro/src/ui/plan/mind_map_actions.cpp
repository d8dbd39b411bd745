/*
 * Carries out what can be done to one idea in the mind map, from the sheet of actions to the
 * change itself. showNodeActions() shows the sheet, whose result is a short string that run()
 * matches to a cubit call, a prompt or a further picker. The pickers return or apply a choice, and
 * moves go through reportMove(), which offers Undo. The coroutines take ids rather than node
 * pointers and look nodes up in the map's state, as the tree can change while a sheet or prompt is
 * open.
 */
#include "tavro/ui/plan/mind_map_actions.hpp"

#include "tavro/ui/failure_text.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/sheet_entry.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/sparkle.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {

using platform::Task;
using platform::ui::keyed;

namespace {

// One row of the sheet. value is what the sheet closes with and must match a branch in run(), or
// the row does nothing. Rows with forRoot false are left out for the root, which has no parent to
// move within.
struct SheetRow {
  const char* key;
  const char* label;
  const char* value;
  bool forRoot;
  const char* subtitle = nullptr;
};
// The rows of the actions sheet, in order.
constexpr SheetRow kRows[] = {
    {"mm.addChild", "Add child", "child", true},
    {"mm.addSibling", "Add sibling", "sibling", false},
    {"mm.edit", "Edit text", "edit", true},
    {"mm.moveUnder", "Move under…", "moveUnder", false, "With everything under it"},
    {"mm.wrap", "Put inside a new idea…", "wrap", true},
    {"mm.up", "Move up", "up", false},
    {"mm.down", "Move down", "down", false},
    {"mm.indent", "Indent", "indent", false},
    {"mm.outdent", "Outdent", "outdent", false},
    {"mm.link", "Link to a note or scene", "link", true},
    {"mm.pin", "Pin a note here", "pin", true},
};

Gtk::Button* sheetButton(const std::string& text, const std::string& key) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(withoutSparkle(text)), key);
  button->get_style_context()->add_class("flat");
  if (startsWithSparkle(text)) {
    button->set_image(*makeSparkle());
    // GTK can hide button images by a setting; this shows the icon regardless.
    button->set_always_show_image(true);
  }
  // The child is a label only while the button holds plain text, so the cast is checked before
  // use.
  if (auto* label = dynamic_cast<Gtk::Label*>(button->get_child())) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return button;
}

// A row with a line under its title that says more of what it does; a
// title led by the sparkle shows it as its icon.
Gtk::Button* sheetButton(const std::string& text, const std::string& key, const std::string& subtitle) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  button->get_style_context()->add_class("flat");
  const std::string title = withoutSparkle(text);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The first pass makes the title and the second the muted subtitle; the flag tells them apart.
  for (const auto& [line, muted] : {std::pair{title, false}, std::pair{subtitle, true}}) {
    auto* label = muted ? Gtk::make_managed<Gtk::Label>(line) : nameLabel(line);
    label->set_xalign(0);
    if (muted) {
      // It may give the reason a row cannot be chosen, which is read whole.
      label->set_line_wrap(true);
      label->set_max_width_chars(40);
      label->get_style_context()->add_class("muted");
    }
    lines->pack_start(*label, Gtk::PACK_SHRINK);
  }
  if (startsWithSparkle(text)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    Gtk::Image* sparkle = makeSparkle();
    // Keeps the icon beside the title instead of centred against both lines.
    sparkle->set_valign(Gtk::ALIGN_START);
    row->pack_start(*sparkle, Gtk::PACK_SHRINK);
    row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
    button->add(*row);
  } else {
    button->add(*lines);
  }
  // The button holds boxes instead of a label of its own, so a screen reader is given the title as
  // name and the subtitle as description.
  platform::ui::setAccessibleName(*button, title);
  button->get_accessible()->set_description(subtitle);
  return button;
}

// A picker entry led by its icon.
Gtk::Label* pickerHeading(const std::string& text) {
  auto* heading = nameLabel(text);
  heading->set_margin_start(16);
  heading->get_style_context()->add_class("card-title");
  return heading;
}

// The prompt an action asks its text through, if it asks one.
std::optional<Task<std::optional<std::string>>> promptFor(Gtk::Window& parent, const std::string& value,
                                                          const std::string& text) {
  if (value == "child" || value == "sibling") {
    return promptText(parent, value == "child" ? "Add child" : "Add sibling", "Text", "Add");
  }
  if (value == "wrap") return promptText(parent, "Put inside a new idea", "The new idea", "Create");
  // Editing starts from the present text, where the other prompts start empty.
  if (value == "edit") return promptText(parent, "Edit", "Text", "Save", PromptOptions{.initial = text});
  // Rows such as "up" or "link" need no typed text. run() never looks at the missing prompt for
  // them.
  return std::nullopt;
}

}  // namespace

// openLink() calls openDocument without a check, so it must be callable. The functions in sources
// may be left empty; the pickers then see empty lists.
MindMapActions::MindMapActions(bloc::MindMapCubit& map, platform::ui::Messenger& messenger,
                               std::function<void(const std::string& docId)> openDocument, MindMapPickerSources sources)
    : map_(map), messenger_(messenger), openDocument_(std::move(openDocument)), sources_(std::move(sources)) {}

std::vector<format::PlanNoteRef> MindMapActions::notes() const {
  return sources_.notes ? sources_.notes() : std::vector<format::PlanNoteRef>{};
}

// The sheet only collects a choice; run() acts on it after the sheet has closed. An id that is no
// longer in the map opens nothing.
Task<void> MindMapActions::showNodeActions(Gtk::Window& parent, std::string id) {
  const auto& state = map_.state();
  if (!state.root) co_return;
  const format::MindMapNode* idea = state.root->find(id);
  if (!idea) co_return;
  const bool root = id == state.root->id;
  // Copied because the node can be replaced while the sheet is open, and both the heading and the
  // edit prompt use the text.
  const std::string text = idea->text;
  // The row needs both callbacks, and the offer is asked afresh each time the sheet opens.
  const bool flesh = fleshOut_ && fleshOutOffered_ && fleshOutOffered_();
  // Refused here, before its prompt, so that no typed text is lost.
  const std::optional<std::string> noChild =
      state.takesChild(id) ? std::nullopt : std::optional<std::string>(bloc::MindMapTooDeep().what());
  // Opened by the click itself, over the sheet as it closes, so that keys
  // typed straight after the click land in its field.
  std::optional<Task<std::optional<std::string>>> asking;
  // asking is captured by reference and lives in this coroutine's frame, which stays alive while
  // the sheet is awaited. Moving it to a shorter scope would leave the click handlers with a
  // dangling reference.
  const auto choose = [&parent, &asking, text](const SheetCloser<std::string>& closer, const std::string& value) {
    // Opens no second prompt if a prompt row is clicked again before the sheet has gone.
    if (!asking) asking = promptFor(parent, value, text);
    closer.close(value);
  };
  const std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [root, text, flesh, noChild,
                                                                       choose](SheetCloser<std::string> closer) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* heading = Gtk::make_managed<Gtk::Label>(text);
    heading->set_xalign(0);
    heading->set_lines(2);
    heading->set_line_wrap(true);
    heading->set_ellipsize(Pango::ELLIPSIZE_END);
    heading->set_margin_start(16);
    heading->get_style_context()->add_class("card-title");
    column->pack_start(*heading, Gtk::PACK_SHRINK);
    if (flesh) {
      auto* button = sheetButton("\u2728 Flesh out this branch", "mm.fleshOut",
                                 "Proposes ideas under it, for you to accept or reject");
      button->signal_clicked().connect([closer] { closer.close("flesh"); });
      column->pack_start(*button, Gtk::PACK_SHRINK);
    }
    for (const SheetRow& row : kRows) {
      if (root && !row.forRoot) continue;
      // A refused child row stays in the sheet but cannot be clicked, and its subtitle gives the
      // reason. Comparing through string_view compares the characters, where two const char* would
      // compare addresses.
      const bool refused = std::string_view(row.value) == "child" && noChild;
      auto* button = refused        ? sheetButton(row.label, row.key, *noChild)
                     : row.subtitle ? sheetButton(row.label, row.key, row.subtitle)
                                    : sheetButton(row.label, row.key);
      button->set_sensitive(!refused);
      // The value is copied into a string, so the handler holds its own.
      button->signal_clicked().connect([closer, choose, value = std::string(row.value)] { choose(closer, value); });
      column->pack_start(*button, Gtk::PACK_SHRINK);
    }
    // Shown for the root too, where run() asks for confirmation because the whole map goes.
    auto* remove = sheetButton(root ? "Clear the mind map" : "Delete", "mm.delete");
    remove->get_style_context()->add_class("destructive-text");
    remove->signal_clicked().connect([closer] { closer.close("delete"); });
    column->pack_start(*remove, Gtk::PACK_SHRINK);
    return column;
  };
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(parent, SheetOptions{.key = "mm.actions"}, build);
  std::optional<std::string> chosen = co_await showing;
  // A sheet closed without a choice changes nothing.
  if (!chosen) co_return;
  std::exception_ptr failure;
  try {
    // The open prompt is moved into run(), since a task has one owner; asking is not to be used
    // here afterwards.
    Task<void> running = run(parent, *chosen, id, std::move(asking));
    co_await running;
  } catch (...) {
    // run() has no handler of its own, so whatever a cubit call, prompt or picker throws ends up
    // here and becomes a message.
    failure = std::current_exception();
  }
  if (failure) reportFailure(failure);
}

// Without this call both functions stay empty and showNodeActions() leaves the row out.
void MindMapActions::offerFleshOut(std::function<bool()> offered, std::function<void(const std::string& id)> fleshOut) {
  fleshOutOffered_ = std::move(offered);
  fleshOut_ = std::move(fleshOut);
}

// Expects asking to hold the prompt already opened for "child", "sibling", "edit" and "wrap";
// without it those four end with no change. A value that matches no branch does nothing.
Task<void> MindMapActions::run(Gtk::Window& parent, std::string value, std::string id,
                               std::optional<Task<std::optional<std::string>>> asking) {
  // Looked up again because the idea may have been removed while the sheet was open.
  const format::MindMapNode* idea = map_.state().root ? map_.state().root->find(id) : nullptr;
  if (!idea) co_return;
  if (value == "flesh" && fleshOut_) {
    fleshOut_(id);
    co_return;
  }
  const std::string text = idea->text;
  if (value == "child" || value == "sibling") {
    if (!asking) co_return;
    std::optional<std::string> answer = co_await *asking;
    // No answer means that the prompt was cancelled, which is different from an empty text; here
    // and below it leaves the map alone.
    if (!answer) co_return;
    if (value == "child") {
      Task<std::string> adding = map_.addChild(id, *answer, true);
      co_await adding;
    } else {
      Task<std::string> adding = map_.addSibling(id, *answer);
      co_await adding;
    }
  } else if (value == "edit") {
    if (!asking) co_return;
    std::optional<std::string> answer = co_await *asking;
    if (!answer) co_return;
    Task<void> editing = map_.editText(id, *answer);
    co_await editing;
  } else if (value == "moveUnder") {
    Task<std::optional<std::string>> picking = pickNewParent(parent, id);
    std::optional<std::string> target = co_await picking;
    if (!target) co_return;
    // moveIdea() reports its own outcome with an Undo, unlike the up, down, indent and outdent
    // moves below.
    Task<void> moving = moveIdea(id, *target);
    co_await moving;
  } else if (value == "wrap") {
    if (!asking) co_return;
    std::optional<std::string> answer = co_await *asking;
    if (!answer) co_return;
    Task<std::optional<std::string>> wrapping = map_.wrap(id, *answer);
    co_await wrapping;
  } else if (value == "up" || value == "down" || value == "indent" || value == "outdent") {
    // The condition above admits just four values, so the last arm can only be "outdent".
    Task<void> moving = value == "up"       ? map_.moveUp(id)
                        : value == "down"   ? map_.moveDown(id)
                        : value == "indent" ? map_.indent(id)
                                            : map_.outdent(id);
    co_await moving;
  } else if (value == "link") {
    Task<void> linking = pickLink(parent, id);
    co_await linking;
  } else if (value == "pin") {
    Task<void> pinning = pickPinnedNote(parent, id);
    co_await pinning;
  } else if (value == "delete") {
    // Only the root is asked about, since removing it clears the map; another idea is removed at
    // once. Both then go through the same remove() call.
    if (map_.state().root && map_.state().root->id == id) {
      Task<bool> asking = confirmDialog(parent, ConfirmOptions{.key = "mm.clear",
                                                               .title = "Clear the mind map?",
                                                               .text = "A snapshot is taken first, so you can restore "
                                                                       "it from History.",
                                                               .confirmLabel = "Clear",
                                                               .confirmKey = "mm.clear.confirm"});
      if (!co_await asking) co_return;
    }
    Task<void> removing = map_.remove(id);
    co_await removing;
  }
}

// Does the work of the sheet's "edit" row without the sheet. Exceptions are passed on to whoever
// awaits it, as showNodeActions() is not there to report them.
Task<void> MindMapActions::editInPrompt(Gtk::Window& parent, std::string id) {
  const format::MindMapNode* idea = map_.state().root ? map_.state().root->find(id) : nullptr;
  if (!idea) co_return;
  std::optional<Task<std::optional<std::string>>> asking = promptFor(parent, "edit", idea->text);
  // promptFor() always returns a prompt for "edit", so asking can be dereferenced unchecked.
  std::optional<std::string> answer = co_await *asking;
  if (!answer) co_return;
  Task<void> editing = map_.editText(id, *answer);
  co_await editing;
}

// Every idea but this one and those under it; its parent shows but cannot
// be chosen.
Task<std::optional<std::string>> MindMapActions::pickNewParent(Gtk::Window& parent, std::string id) {
  // Needs a map with a root; run() has just found the idea in it. The reference is used only until
  // the sheet opens, and the choices hold copies, so the tree may change while the sheet is shown.
  const auto& root = *map_.state().root;
  const std::optional<std::string> present = root.parentOf(id);
  struct Choice {
    std::string id;
    std::string text;
    std::size_t depth;
    bool here;
  };
  std::vector<Choice> choices;
  for (const auto& [idea, depth] : root.flatten()) {
    // Moving an idea under itself or one of its descendants would cut that part of the tree loose
    // from the root.
    if (idea->id == id || root.isWithin(idea->id, id)) continue;
    // present is empty for an idea without a parent, and an empty optional equals no id, so no
    // entry is then marked as the present place.
    choices.push_back({idea->id, idea->text, depth, idea->id == present});
  }
  const format::MindMapNode* moving = root.find(id);
  const std::string title = "Move “" + (moving ? moving->text : std::string("the idea")) + "” under…";
  const std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [choices,
                                                                       title](SheetCloser<std::string> closer) {
    auto* column = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "mm.moveUnder.list");
    auto* heading = nameLabel(title);
    heading->set_margin_start(16);
    heading->get_style_context()->add_class("card-title");
    column->pack_start(*heading, Gtk::PACK_SHRINK);
    for (const Choice& choice : choices) {
      auto* button =
          sheetButton(choice.here ? choice.text + " · Already here" : choice.text, "mm.moveUnder." + choice.id);
      // Indents by depth so that the flat list reads as a tree: depth 0 gets 16 pixels and depth 2
      // gets 56.
      button->set_margin_start(16 + 20 * static_cast<int>(choice.depth));
      // The present parent stays visible to keep the tree readable, but choosing it would move
      // nothing.
      button->set_sensitive(!choice.here);
      button->signal_clicked().connect([closer, id = choice.id] { closer.close(id); });
      column->pack_start(*button, Gtk::PACK_SHRINK);
    }
    return column;
  };
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(parent, SheetOptions{.key = "mm.moveUnder"}, build);
  std::optional<std::string> chosen = co_await showing;
  co_return chosen;
}

// The plan notes, then the draft's documents, each under its heading even
// when it has none; the choice is linked to the idea once.
Task<void> MindMapActions::pickLink(Gtk::Window& parent, std::string id) {
  const std::vector<format::PlanNoteRef> planNotes = notes();
  const std::vector<LinkableDocument> scenes =
      sources_.draftDocuments ? sources_.draftDocuments() : std::vector<LinkableDocument>{};
  // key names the widget, while link is the value the sheet returns; the two are built together so
  // that a click needs no lookup.
  struct Choice {
    std::string key;
    std::string title;
    format::MindMapLink link;
  };
  std::vector<Choice> noteChoices;
  for (const auto& note : planNotes) noteChoices.push_back({"mm.linkNote." + note.id, note.title, {"note", note.id}});
  std::vector<Choice> sceneChoices;
  // The kind decides how openLink() opens the target later: "note" gets a prefix, while "binder"
  // falls through to the bare id.
  for (const auto& scene : scenes) sceneChoices.push_back({"mm.linkTo." + scene.id, scene.title, {"binder", scene.id}});
  const std::function<Gtk::Widget*(SheetCloser<format::MindMapLink>)> build =
      [noteChoices, sceneChoices](SheetCloser<format::MindMapLink> closer) -> Gtk::Widget* {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // Captures by reference, which holds because it is called only while build runs; the click
    // handlers copy what they need.
    const auto addPart = [&](const std::string& heading, const char* iconName, const std::vector<Choice>& choices) {
      column->pack_start(*pickerHeading(heading), Gtk::PACK_SHRINK);
      for (const Choice& choice : choices) {
        auto* entry = sheetEntry(iconName, choice.title, choice.key);
        entry->signal_clicked().connect([closer, link = choice.link] { closer.close(link); });
        column->pack_start(*entry, Gtk::PACK_SHRINK);
      }
    };
    addPart("Notes", "accessories-text-editor-symbolic", noteChoices);
    addPart("Scenes", "text-x-generic-symbolic", sceneChoices);
    return column;
  };
  Task<std::optional<format::MindMapLink>> showing =
      showModalSheet<format::MindMapLink>(parent, SheetOptions{.key = "mm.link.sheet"}, build);
  std::optional<format::MindMapLink> chosen = co_await showing;
  if (!chosen) co_return;
  Task<void> linking = map_.link(id, *chosen);
  co_await linking;
}

Task<void> MindMapActions::pickPinnedNote(Gtk::Window& parent, std::string id) {
  const std::vector<format::PlanNoteRef> planNotes = notes();
  // Tells the author where notes come from instead of opening a sheet with nothing to choose.
  if (planNotes.empty()) {
    platform::ui::SnackBar bar("No notes yet. Add one in Notes.", kNoNotesFor);
    bar.key = "mm.noNotes";
    messenger_.show(std::move(bar));
    co_return;
  }
  // The sheet gets its own copy of the notes; planNotes itself is needed again once a choice is
  // made.
  const std::function<Gtk::Widget*(SheetCloser<std::string>)> build =
      [planNotes](SheetCloser<std::string> closer) -> Gtk::Widget* {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    column->pack_start(*pickerHeading("Pin a note here"), Gtk::PACK_SHRINK);
    for (const auto& note : planNotes) {
      auto* entry = sheetEntry("accessories-text-editor-symbolic", note.title, "mm.pinNote." + note.id);
      entry->signal_clicked().connect([closer, noteId = note.id] { closer.close(noteId); });
      column->pack_start(*entry, Gtk::PACK_SHRINK);
    }
    return column;
  };
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(parent, SheetOptions{.key = "mm.pin.sheet"}, build);
  std::optional<std::string> chosen = co_await showing;
  if (!chosen) co_return;
  // The sheet returns only an id, but pinNote() takes the whole note reference, so it is found
  // again in the list that was shown. Reading the notes afresh here could miss one removed in the
  // meantime.
  for (const auto& note : planNotes) {
    if (note.id != *chosen) continue;
    Task<std::string> pinning = map_.pinNote(id, note);
    co_await pinning;
  }
}

// Both names are copied before the move starts, because the move can replace the nodes they come
// from. The stand-by words keep the message readable if either id is not in the map.
Task<void> MindMapActions::moveIdea(std::string id, std::string parentId) {
  const auto& root = map_.state().root;
  const format::MindMapNode* idea = root ? root->find(id) : nullptr;
  const format::MindMapNode* target = root ? root->find(parentId) : nullptr;
  const std::string text = idea ? idea->text : "the idea";
  const std::string under = target ? target->text : "it";
  Task<void> reporting = reportMove(map_.moveTo(id, parentId), "Moved “" + text + "” under “" + under + "”.");
  co_await reporting;
}

// Goes the same way as moveIdea(), but the message names only the moved idea and not the one it
// was placed beside.
Task<void> MindMapActions::moveIdeaNextTo(std::string id, std::string targetId, bool after) {
  const auto& root = map_.state().root;
  const format::MindMapNode* idea = root ? root->find(id) : nullptr;
  const std::string text = idea ? idea->text : "the idea";
  Task<void> reporting = reportMove(map_.moveNextTo(id, targetId, after), "Moved “" + text + "”.");
  co_await reporting;
}

// Takes the move as a task and handles its three outcomes: an exception becomes a failure message,
// false ends silently, and true shows the text with an Undo.
Task<void> MindMapActions::reportMove(Task<bool> moving, std::string text) {
  // A failure is shown once the wait is over: a catch block cannot wait.
  std::exception_ptr failure;
  bool moved = false;
  try {
    moved = co_await moving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    reportFailure(failure);
    co_return;
  }
  if (!moved) co_return;
  // Captures the map's address instead of this, so Undo does not depend on the actions object
  // still being there. The map itself must outlive the bar.
  platform::ui::SnackBar bar(text, "Undo", [map = &map_] { platform::detach(map->undoMove()); });
  bar.key = "mm.moved";
  messenger_.show(std::move(bar));
}

// Shared by the sheet's actions and by reportMove(). It must be given a real exception, so the
// callers test the pointer first.
void MindMapActions::reportFailure(std::exception_ptr failure) {
  messenger_.show(platform::ui::SnackBar(failureText(failure)));
}

// Notes and codex entries are told apart from other documents by a prefix: a "note" link to "n3"
// opens "note:n3". Any other kind, "binder" among them, passes its target unchanged.
void MindMapActions::openLink(const format::MindMapLink& link) {
  if (link.kind == "note") return openDocument_("note:" + link.target);
  if (link.kind == "codex") return openDocument_("codex:" + link.target);
  openDocument_(link.target);
}

}  // namespace tavro::ui::plan
