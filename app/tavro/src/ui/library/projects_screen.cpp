/*
 * Shows the projects page: a row for each project, the recently deleted ones below, and buttons to
 * create a project or restore a backup. A change in the library or the shell redraws the rows from
 * the library's current state and puts the keyboard back on the matching row. User actions run as
 * detached coroutines that copy alive_ first and test it after waiting, before they use the screen
 * again. Rename, duplicate, delete and reload go through run, which turns a failure into a short
 * message.
 */
#include "tavro/ui/library/projects_screen.hpp"

#include "tavro/ui/library/backup_progress.hpp"
#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/library/new_project_sheet.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/focus_order.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro/bloc/library/library_texts.hpp>
#include <tavro/bloc/shared/failure_sentence.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace tavro::ui::library {

using data::ProjectSummary;
using platform::Task;
using platform::ui::keyed;

// The order at the end matters: the rows are drawn from the state at hand, then the streams are
// listened to, and only then does loading start, so that the states it brings reach onLibrary.
ProjectsScreen::ProjectsScreen(ProjectsLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  platform::ui::setKey(*this, "projects.screen");
  get_style_context()->add_class("tavro-page");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  bar->pack_start(*pageTitleBar("Projects", &links_.router), Gtk::PACK_EXPAND_WIDGET);
  auto* restoring = keyed(Gtk::make_managed<Gtk::Button>(), "projects.restore");
  restoring->set_image_from_icon_name("document-revert-symbolic");
  restoring->set_tooltip_text("Restore a backup");
  restoring->get_accessible()->set_name("Restore a backup");
  restoring->get_style_context()->add_class("flat");
  restoring->set_valign(Gtk::ALIGN_CENTER);
  restoring->set_margin_end(12);
  restoring->signal_clicked().connect([this] { platform::detach(restoreBackup()); });
  bar->pack_start(*restoring, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<BackupProgress>(links_.backup), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling: rows have to fit the width of the page, and only the height scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_margin_start(16);
  body_.set_margin_end(16);
  // Room at the end, so the floating button never covers the last row.
  body_.set_margin_bottom(96);
  scroller->add(body_);
  platform::ui::setKeyboardPlace(body_);
  layers_.add(*scroller);
  auto* create = keyed(Gtk::make_managed<Gtk::Button>(), "projects.new");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* plus = Gtk::make_managed<Gtk::Image>();
  plus->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  face->pack_start(*plus, Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("New project"), Gtk::PACK_SHRINK);
  create->add(*face);
  create->get_style_context()->add_class("filled");
  create->set_halign(Gtk::ALIGN_END);
  create->set_valign(Gtk::ALIGN_END);
  create->set_margin_end(24);
  create->set_margin_bottom(24);
  create->signal_clicked().connect([this] { platform::detach(newProject()); });
  // Kept as the last resort of focusStandIn, when no row is left to take the keyboard.
  create_ = create;
  layers_.add_overlay(*create);
  // Tab reaches the rows before New project, drawn over their foot.
  setFocusOrder(layers_, {scroller, create});
  pack_start(layers_, Gtk::PACK_EXPAND_WIDGET);

  // Takes note of a message already in the state, so that the first change does not show an old
  // one as if it were new.
  lastMessage_ = links_.library.state().message;
  rebuild();
  show_all_children();
  libraryStates_ = links_.library.stream().listen([this](const bloc::ProjectLibraryState& s) { onLibrary(s); });
  // The shell matters too, because it decides which row says "open now".
  shellStates_ = links_.shell.stream().listen([this](const bloc::AppShellState&) { rebuild(); });
  run(links_.library.load());
}

// Coroutines still waiting hold their own copy of alive_ and find it false when they go on.
ProjectsScreen::~ProjectsScreen() { *alive_ = false; }

// Null while the screen is not inside a window, as during its own constructor; GTK then gives the
// topmost widget, which is no window. Callers have to test for it.
Gtk::Window* ProjectsScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void ProjectsScreen::onLibrary(const bloc::ProjectLibraryState& state) {
  rebuild();
  // A message is shown when it differs from the last state's. For the states "A", "A", none, "A"
  // it appears at the first and the last: the repeat is skipped, and the empty state in between
  // makes the same words new again.
  const bool changed = state.message != lastMessage_;
  lastMessage_ = state.message;
  if (changed && state.message) links_.messenger.show(platform::ui::SnackBar(*state.message));
}

// Throws away every row and makes new ones, so no pointer to a row may be kept across a call. What
// carries over is the key of the focused widget and the order of ids in shownProjects_.
void ProjectsScreen::rebuild() {
  auto* window = this->window();
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // Only focus inside the rows is noted. If the keyboard is elsewhere, the string stays empty and
  // the redraw does not pull it back.
  const std::string focused = focus && focus->is_ancestor(body_) ? platform::ui::keyOf(*focus) : "";
  for (Gtk::Widget* child : body_.get_children()) body_.remove(*child);
  const auto& state = links_.library.state();
  // While loading, only the spinner is shown. shownProjects_ is left alone, so it still tells the
  // order of the last full list.
  if (state.loading) {
    auto* spinner = keyed(Gtk::make_managed<Gtk::Spinner>(), "projects.loading");
    spinner->start();
    spinner->set_margin_top(48);
    body_.pack_start(*spinner, Gtk::PACK_SHRINK);
    body_.show_all();
    return;
  }
  // Does not return: deleted projects may still follow under their own heading.
  if (state.projects.empty()) {
    auto* empty = keyed(textLabel("No projects. Start a new one, or restore a backup.", "muted"), "projects.empty");
    empty->set_margin_top(24);
    body_.pack_start(*empty, Gtk::PACK_SHRINK);
  }
  const auto& shell = links_.shell.state();
  // Empty unless the shell is ready and has a summary. An empty optional equals no id, so then no
  // row is marked as open.
  const std::optional<std::string> openId =
      shell.status == bloc::ShellStatus::ready && shell.summary ? std::optional(shell.summary->id) : std::nullopt;
  for (const ProjectSummary& project : state.projects) {
    body_.pack_start(*projectRow(project, openId == project.id), Gtk::PACK_SHRINK);
  }
  if (!state.deleted.empty()) {
    body_.pack_start(*sectionHeader("Recently deleted"), Gtk::PACK_SHRINK);
    for (const ProjectSummary& project : state.deleted) body_.pack_start(*deletedRow(project), Gtk::PACK_SHRINK);
  }
  body_.show_all();
  if (!focused.empty()) {
    Gtk::Widget* again = platform::ui::findKeyed(body_, focused);
    if (!again) again = focusStandIn(focused);
    if (again) again->grab_focus();
  }
  // Updated last, because focusStandIn above needs the former order to know the place of a row
  // that has gone.
  shownProjects_.clear();
  for (const ProjectSummary& project : state.projects) shownProjects_.push_back(project.id);
}

// A restored project's row takes the keyboard from its Restore button; a
// deleted project's place, from its row or its menu button, goes to the row
// that took its place, or the last row; New project when there is none.
Gtk::Widget* ProjectsScreen::focusStandIn(const std::string& focused) {
  const auto& projects = links_.library.state().projects;
  // A restored project now stands among the live ones, so its id is found here and its new row is
  // returned.
  for (const ProjectSummary& project : projects) {
    if (focused == "deleted.restore." + project.id) return platform::ui::findKeyed(body_, "project." + project.id);
  }
  for (std::size_t place = 0; place < shownProjects_.size(); ++place) {
    const std::string& id = shownProjects_[place];
    if (focused != "project." + id && focused != "project.menu." + id) continue;
    // Tested before the size is lowered by one below, which would wrap round to a huge number for
    // an empty list.
    if (projects.empty()) break;
    // With a, b, c shown and b deleted, place 1 of the new list a, c gives c. With c deleted,
    // place 2 is held down to 1, the last row, which is b.
    return platform::ui::findKeyed(body_, "project." + projects[std::min(place, projects.size() - 1)].id);
  }
  return create_;
}

// The row and its menu button are keyed by the project's id; rebuild and focusStandIn rely on
// exactly these two forms of key.
Gtk::Widget* ProjectsScreen::projectRow(const ProjectSummary& project, bool open) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* row = keyed(Gtk::make_managed<Gtk::Button>(), "project." + project.id);
  row->get_style_context()->add_class("flat");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  face->pack_start(*initialBadge(project.title, true), Gtk::PACK_SHRINK);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  words->pack_start(*titleLabel(project.title, "serif-title"), Gtk::PACK_SHRINK);
  // The age is worked out as the row is drawn, so "opened" moves on only with the next redraw.
  const std::string subtitle =
      std::string(format::projectTypeLabel(project.type)) + " · " +
      (open ? "open now" : "opened " + bloc::openedAgo(project.lastOpenedAt, links_.clock.wallNow())) + " · " +
      (project.backedUp() ? "backed up" : "not backed up");
  words->pack_start(*textLabel(subtitle, "muted"), Gtk::PACK_SHRINK);
  face->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  row->add(*face);
  // Named as its title shows.
  platform::ui::setAccessibleName(*row, platform::withLongCharactersCut(project.title) + ", " + subtitle);
  // The handlers copy the id, since the project they were made from belongs to a list that can be
  // replaced.
  row->signal_clicked().connect([this, id = project.id] { platform::detach(openProject(id)); });
  // The Menu key or Shift+F10 on the row opens its menu.
  row->signal_key_press_event().connect(
      [this, row, id = project.id](GdkEventKey* event) {
        // Returning false passes other keys on, so Enter, Space and Tab still work on the row. The
        // handler is connected to run before the button's own.
        if (!opensContextMenu(event)) return false;
        platform::detach(openMenu(id, *row, nullptr));
        return true;
      },
      false);
  auto* menu = keyed(Gtk::make_managed<Gtk::Button>(), "project.menu." + project.id);
  menu->set_image_from_icon_name("view-more-symbolic");
  menu->get_style_context()->add_class("flat");
  menu->set_valign(Gtk::ALIGN_CENTER);
  menu->set_tooltip_text("More");
  platform::ui::setAccessibleName(*menu, "More for " + project.title);
  menu->signal_clicked().connect([this, menu, id = project.id] { platform::detach(openMenu(id, *menu, nullptr)); });
  line->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  line->pack_start(*menu, Gtk::PACK_SHRINK);
  return line;
}

// A deleted project can only be restored from here, so the line itself is no button. The key of
// its Restore button is the one focusStandIn looks for once the project is back.
Gtk::Widget* ProjectsScreen::deletedRow(const ProjectSummary& project) {
  auto* line = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16), "deleted." + project.id);
  line->set_margin_start(8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("user-trash-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icon->get_style_context()->add_class("muted");
  line->pack_start(*icon, Gtk::PACK_SHRINK);
  line->pack_start(*titleLabel(project.title), Gtk::PACK_EXPAND_WIDGET);
  auto* restoring = keyed(Gtk::make_managed<Gtk::Button>("Restore"), "deleted.restore." + project.id);
  restoring->get_style_context()->add_class("flat");
  platform::ui::setAccessibleName(*restoring, "Restore " + project.title);
  restoring->signal_clicked().connect([this, id = project.id] { run(links_.library.restoreDeleted(id)); });
  line->pack_start(*restoring, Gtk::PACK_SHRINK);
  return line;
}

// Takes over the operation and returns without waiting for its end. It uses nothing of the screen
// after the start, only the messenger, so the operation may outlive the page.
void ProjectsScreen::run(Task<void> operation) {
  // The lambda captures nothing on purpose: its object ends with this statement, while the
  // parameters are kept in the coroutine's own frame. Captures would be gone after the first wait.
  platform::detach([](Task<void> running, platform::ui::Messenger& messenger) -> Task<void> {
    try {
      co_await running;
    } catch (const std::runtime_error&) {
      messenger.show(
          platform::ui::SnackBar("That didn't work: " + bloc::failureReason(std::current_exception()) + "."));
    }
  }(std::move(operation), links_.messenger));
}

// The trigger is read only before the first wait, to place the menu at the pointer; without one
// the menu opens at the anchor.
Task<void> ProjectsScreen::openMenu(std::string id, Gtk::Widget& anchor, const GdkEvent* trigger) {
  auto alive = alive_;
  const auto& projects = links_.library.state().projects;
  auto found = std::find_if(projects.begin(), projects.end(), [&](const ProjectSummary& p) { return p.id == id; });
  if (found == projects.end()) co_return;
  // Copied now, because the list behind found can be replaced while the menu is open.
  const std::string title = found->title;
  std::vector<MenuEntry> entries{
      {"project.rename." + id, "Rename", "document-edit-symbolic"},
      {"project.duplicate." + id, "Duplicate", "edit-copy-symbolic"},
      {"project.delete." + id, "Delete", "user-trash-symbolic"},
  };
  Task<std::optional<std::string>> choosing = showKeyedMenu(
      anchor, std::move(entries), trigger ? MenuPlacement::atPointer(trigger) : MenuPlacement::atWidget());
  std::optional<std::string> choice = co_await choosing;
  // Looked up after the menu has closed and only if the screen still exists, so a null parent
  // covers both a gone screen and one outside a window.
  Gtk::Window* parent = *alive ? window() : nullptr;
  if (!choice || !parent) co_return;
  auto& library = links_.library;
  // The entry keys end with the project's id, so the choice is told by its beginning.
  if (choice->starts_with("project.rename.")) {
    PromptOptions options;
    options.initial = title;
    options.selectAll = true;
    Task<std::optional<std::string>> asking = promptText(*parent, "Rename project", "Title", "Rename", options);
    std::optional<std::string> renamed = co_await asking;
    // An empty title is dropped without a word. The flag is tested once more, since the prompt was
    // another wait.
    if (renamed && !renamed->empty() && *alive) run(library.rename(id, *renamed));
  } else if (choice->starts_with("project.duplicate.")) {
    run(library.duplicate(id));
  } else if (choice->starts_with("project.delete.")) {
    ConfirmOptions options;
    options.key = "project.delete.dialog";
    options.title = "Delete \"" + title + "\"?";
    options.text = "It moves to Recently deleted, where you can restore it.";
    options.confirmLabel = "Delete";
    options.confirmKey = "project.delete.confirm";
    options.destructive = true;
    Task<bool> asking = confirmDialog(*parent, options);
    const bool yes = co_await asking;
    if (yes && *alive) run(library.deleteProject(id));
  }
}

// Goes to the writing page only after the project has opened; a failure to open ends the coroutine
// before that. If the user has left this page meanwhile, the route is left as it is.
Task<void> ProjectsScreen::openProject(std::string id) {
  auto alive = alive_;
  auto& router = links_.router;
  Task<void> opening = links_.library.open(std::move(id));
  co_await opening;
  if (*alive) router.go("/write");
}

Task<void> ProjectsScreen::newProject() {
  auto alive = alive_;
  Gtk::Window* parent = window();
  if (!parent) co_return;
  Task<std::optional<NewProjectRequest>> asking = showNewProjectSheet(*parent);
  std::optional<NewProjectRequest> request = co_await asking;
  // An empty request means the sheet was dismissed.
  if (!request || !*alive) co_return;
  auto& router = links_.router;
  Task<bool> creating = links_.library.create(request->title, request->type);
  const bool created = co_await creating;
  // Without a created project the user stays on this page.
  if (created && *alive) router.go("/write");
}

Task<void> ProjectsScreen::restoreBackup() {
  auto alive = alive_;
  Task<std::vector<ProjectSummary>> restoring = links_.backup.restore();
  std::vector<ProjectSummary> restored = co_await restoring;
  // An empty list means nothing was restored, so there is nothing to reload or report.
  if (restored.empty() || !*alive) co_return;
  // The message names the first restored project only, even when there are several.
  run(links_.library.load("Restored \"" + restored.front().title + "\""));
}

}  // namespace tavro::ui::library
