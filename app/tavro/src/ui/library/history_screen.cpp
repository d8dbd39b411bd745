/*
 * Lists the snapshots of one document or of the whole project and lets the author compare and
 * restore them. The cubit holds the state: its stream leads to onState(), which rebuilds the list
 * and shows new messages in a snack bar. Clicking a row runs openEntry(), which waits for the
 * comparison and then opens a sheet that draws it and offers to restore. Waiting coroutines hold
 * the cubit and the alive_ flag themselves, because the screen may be closed in the meantime.
 */
#include "tavro/ui/library/history_screen.hpp"

#include "tavro/ui/diff_text.hpp"
#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro/bloc/library/library_texts.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glib.h>
#include <glibmm/ustring.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

namespace tavro::ui::library {

using platform::Task;
using platform::ui::keyed;

namespace {

// Runs an operation of the history; a failure is logged, the screen stays.
// The operation keeps its history alive: the page may be closed before the
// operation ends (Back pressed while the list loads).
void runLogged(std::shared_ptr<bloc::HistoryCubit> cubit, Task<void> operation) {
  // The lambda captures nothing and takes both values as parameters: those move into the
  // coroutine's frame, while captures would end with the temporary lambda at the first wait.
  platform::detach([](std::shared_ptr<bloc::HistoryCubit>, Task<void> running) -> Task<void> {
    try {
      co_await running;
    } catch (const std::exception& error) {
      g_warning("The snapshot history failed: %s", error.what());
    }
  }(std::move(cubit), std::move(operation)));
}

}  // namespace

// With the note "Chapter 2" the line reads "Before: Chapter 2", while "Before restore" stays as it
// is. Without a note the reason's label stands in, in lower case.
std::string historySubtitle(const bloc::HistoryEntry& entry, bool wholeProject) {
  const auto& snapshot = entry.snapshot;
  // A note that says "Before …" itself (a restore's) is not said twice.
  std::string text =
      snapshot.note && snapshot.note->starts_with("Before ")
          ? *snapshot.note
          : "Before: " +
                (snapshot.note
                     ? *snapshot.note
                     : Glib::ustring(std::string(format::snapshotReasonLabel(snapshot.reason))).lowercase().raw());
  const std::size_t files = entry.changed.size();
  // One changed file gives " · 1 file"; none gives " · 0 files".
  if (wholeProject) text += " · " + std::to_string(files) + (files == 1 ? " file" : " files");
  return text;
}

HistoryScreen::HistoryScreen(HistoryLinks links, std::optional<std::string> doc)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      links_(links),
      doc_(std::move(doc)),
      cubit_(std::make_shared<bloc::HistoryCubit>(links.session, doc_, links.editor)) {
  platform::ui::setKey(*this, "history.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar(title(), &links_.router), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_margin_start(16);
  body_.set_margin_end(16);
  body_.set_margin_bottom(24);
  scroller->add(body_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  platform::ui::setKeyboardPlace(body_);
  rebuild();
  show_all_children();
  states_ = cubit_->stream().listen([this](const bloc::HistoryState& state) { onState(state); });
  // Started after the listener is in place, so that the states load() emits reach onState().
  runLogged(cubit_, cubit_->load());
}

HistoryScreen::~HistoryScreen() {
  *alive_ = false;
  // The listener holds this, so it has to end before the members are destroyed.
  states_.cancel();
  platform::detach(cubit_->close());
}

// Without a document this is the project's title. A document that is not found in the open
// structure gets a general wording, chosen by the "note:" prefix of its id.
std::string HistoryScreen::title() const {
  if (!doc_) return "Snapshots";
  if (const auto& open = links_.session.current()) {
    if (const auto* node = open->structure.find(*doc_)) return "History of " + node->title;
  }
  return std::string("History of ") + (doc_->starts_with("note:") ? "this note" : "this document");
}

void HistoryScreen::onState(const bloc::HistoryState& state) {
  rebuild();
  // States also arrive for other reasons while the message stays the same, and those must not show
  // the snack bar again. The same text shows again only after a state with a different message or
  // none.
  const bool changed = state.message != lastMessage_;
  lastMessage_ = state.message;
  if (!changed || !state.message) return;
  platform::ui::SnackBar bar(*state.message);
  bar.key = "history.snack";
  // Undo hangs on this exact text, so the wording of the cubit's message and this comparison have
  // to change together.
  if (*state.message == "Restored" && cubit_->canUndo()) {
    bar.actionLabel = "Undo";
    // The action holds the cubit rather than the screen, so Undo can still run after the screen
    // has closed. runLogged then keeps the cubit for as long as the inner coroutine uses its
    // reference.
    bar.onAction = [cubit = cubit_] {
      runLogged(cubit, [](bloc::HistoryCubit& history) -> Task<void> { co_await history.undoRestore(); }(*cubit));
    };
  }
  links_.messenger.show(std::move(bar));
}

// Throws away the whole content and builds it anew from the cubit's state: a spinner, an empty
// notice or the list. The keyboard focus is carried over by widget key.
void HistoryScreen::rebuild() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // Has to be read before the children are removed, since removal takes the focus away. Row keys
  // are positions, so after a reload the focus lands on the same place in the list, not
  // necessarily the same snapshot.
  const std::string focused = focus && focus->is_ancestor(body_) ? platform::ui::keyOf(*focus) : "";
  for (Gtk::Widget* child : body_.get_children()) body_.remove(*child);
  const auto& state = cubit_->state();
  if (state.loading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_margin_top(48);
    body_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (state.entries.empty()) {
    auto* empty = keyed(textLabel("Snapshots appear before every change Tavro makes.", "muted"), "history.empty");
    empty->set_xalign(0.5);
    empty->set_justify(Gtk::JUSTIFY_CENTER);
    empty->set_margin_top(48);
    body_.pack_start(*empty, Gtk::PACK_SHRINK);
  } else {
    auto* list = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "history.list");
    const bool wholeProject = !doc_;
    if (wholeProject) {
      auto* note = textLabel("History uses " + bloc::storageSize(state.storageBytes) +
                                 " on this device. Older snapshots are thinned to one a day after a week, and one a "
                                 "week after a month.",
                             "muted");
      note->set_margin_top(8);
      note->set_margin_bottom(8);
      list->pack_start(*note, Gtk::PACK_SHRINK);
    }
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
      const auto& entry = state.entries[i];
      // The row remembers its position, not the entry, and openEntry() looks it up again when
      // clicked.
      auto* row = actionRow("history.entry." + std::to_string(i), "", bloc::snapshotTime(entry.snapshot.createdAt),
                            historySubtitle(entry, wholeProject), [this, i] { platform::detach(openEntry(i)); });
      auto* reason = textLabel(std::string(format::snapshotReasonLabel(entry.snapshot.reason)), "muted");
      reason->set_valign(Gtk::ALIGN_CENTER);
      // The row's child is the horizontal box made by actionRow; the reason goes to its far end.
      if (auto* line = dynamic_cast<Gtk::Box*>(row->get_child())) line->pack_end(*reason, Gtk::PACK_SHRINK);
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    body_.pack_start(*list, Gtk::PACK_SHRINK);
  }
  body_.show_all();
  if (!focused.empty()) {
    if (Gtk::Widget* again = platform::ui::findKeyed(body_, focused)) again->grab_focus();
  }
}

// Builds the sheet for one snapshot and keeps it in step with the cubit while it is mapped.
// restored is called after a successful restore if the screen still exists.
Gtk::Widget* HistoryScreen::sheetContent(const format::SnapshotManifest& snapshot, std::function<void()> restored) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_bottom(16);
  column->pack_start(*textLabel("Snapshot of " + bloc::snapshotTime(snapshot.createdAt), "write-title"),
                     Gtk::PACK_SHRINK);
  const bool document = doc_.has_value();
  column->pack_start(*textLabel(document ? "If you restore, struck-through text goes and underlined text comes back."
                                         : "Restoring changes these files back:",
                                "muted"),
                     Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "history.compare");
  scroller->add(*list);
  column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  auto* failure = keyed(textLabel(""), "history.failure");
  // Keeps the show_all() at the end from showing an empty failure line; draw() decides when it is
  // visible.
  failure->set_no_show_all(true);
  column->pack_start(*failure, Gtk::PACK_SHRINK);
  auto* restore = keyed(Gtk::make_managed<Gtk::Button>("Restore"), "history.restore");
  restore->get_style_context()->add_class("filled");
  column->pack_start(*restore, Gtk::PACK_SHRINK);

  auto draw = [this, list, failure, document](const bloc::HistoryState& state) {
    for (Gtk::Widget* child : list->get_children()) list->remove(*child);
    if (document && state.failure) {
      // Nothing was compared; the failure below says why.
    } else if (document) {
      // all_of is also true for an empty list, so a comparison without segments reads as the same
      // text.
      const bool same = std::all_of(state.compare.begin(), state.compare.end(),
                                    [](const editor::DiffSegment& s) { return s.op == editor::DiffOp::same; });
      if (same) {
        list->pack_start(*textLabel("Same as your current text.", "muted"), Gtk::PACK_SHRINK);
      } else {
        auto* diff = Gtk::make_managed<DiffText>(state.compare);
        list->pack_start(*diff, Gtk::PACK_SHRINK);
      }
    } else {
      for (const std::string& path : state.compareFiles) list->pack_start(*textLabel(path), Gtk::PACK_SHRINK);
    }
    list->show_all();
    failure->set_text(state.failure.value_or(""));
    failure->set_visible(state.failure.has_value());
  };
  draw(cubit_->state());
  // Held by a shared pointer so that the unmap handler can cancel it. After that draw(), which
  // uses plain pointers to the list and the failure label, no longer runs.
  auto redraw = std::make_shared<platform::Subscription>(cubit_->stream().listen(draw));
  column->signal_unmap().connect([redraw] { redraw->cancel(); });
  // Captures copies instead of this, so a restore under way does not depend on the screen or the
  // sheet.
  restore->signal_clicked().connect([cubit = cubit_, id = snapshot.id, restored, alive = alive_] {
    platform::detach([](std::shared_ptr<bloc::HistoryCubit> c, std::string snapshotId, std::function<void()> done,
                        std::shared_ptr<bool> screen) -> Task<void> {
      bool ok = false;
      try {
        Task<bool> restoring = c->restore(snapshotId);
        ok = co_await restoring;
      } catch (const std::exception& error) {
        // ok stays false here, so the sheet is not closed.
        g_warning("Restoring a snapshot failed: %s", error.what());
      }
      // A failure stays in the sheet for the author to read.
      if (ok && *screen) done();
    }(cubit, id, restored, alive));
  });
  column->show_all();
  return column;
}

// Compares first and opens the sheet afterwards, so that the sheet has its content from the start.
// If the comparison throws, the error is logged and no sheet opens.
Task<void> HistoryScreen::openEntry(std::size_t position) {
  auto alive = alive_;
  auto cubit = cubit_;
  if (position >= cubit->state().entries.size()) co_return;
  // Copied, because the entries may be replaced during the waits below.
  const format::SnapshotManifest snapshot = cubit->state().entries[position].snapshot;
  try {
    Task<void> comparing = cubit->compare(snapshot.id);
    co_await comparing;
  } catch (const std::exception& error) {
    g_warning("Comparing a snapshot failed: %s", error.what());
    co_return;
  }
  // The screen may have closed during the comparison, or no longer be in a window: get_toplevel()
  // then returns a widget that is not a Gtk::Window, and the cast gives null.
  auto* window = *alive ? dynamic_cast<Gtk::Window*>(get_toplevel()) : nullptr;
  if (!window) co_return;
  SheetOptions options;
  options.key = "history.sheet";
  options.tall = true;
  options.openFraction = 0.75;
  options.maxFraction = 0.95;
  Task<std::optional<bool>> showing = showModalSheet<bool>(
      *window, options,
      [this, snapshot](SheetCloser<bool> closer) { return sheetContent(snapshot, [closer] { closer.close(true); }); });
  co_await showing;
  // Clears the comparison once the sheet has ended, whether by a restore or not. A closed screen
  // has already begun closing the cubit in its destructor.
  if (*alive) cubit->closeCompare();
}

}  // namespace tavro::ui::library
