/*
 * Builds the library's management page: a card for the open project or a panel when there is none,
 * then rows that concern every project. The shell, settings and credits streams call rebuild,
 * which reads the current states and swaps the page's body when its look differs. The backup and
 * import streams go through onBackup and onImport, which show messages and start what follows.
 * Many clicks start detached coroutines. The page's own coroutines that wait on a sheet copy
 * alive_ first and test it before they use members again, since the page may be gone by then.
 */
#include "tavro/ui/library/manage_screen.hpp"

#include "tavro/ui/ai/credits_sheet.hpp"
#include "tavro/ui/library/backup_progress.hpp"
#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/library/new_project_sheet.hpp"
#include "tavro/ui/library/project_settings.hpp"
#include "tavro/ui/library/pronunciations_list.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/write/cheat_sheet.hpp"

#include <tavro/bloc/library/library_texts.hpp>
#include <tavro/bloc/shared/failure_sentence.hpp>
#include <tavro/data/export_service.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/look.hpp>

#include <glib.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

namespace tavro::ui::library {

using platform::Task;
using platform::ui::keyed;

namespace {

Gtk::Box* padded(Gtk::Box* box) {
  box->set_margin_start(16);
  box->set_margin_end(16);
  return box;
}

// Keeps the keyboard where it was when the content is made again.
std::string focusedKey(Gtk::Widget& within) {
  // A widget that sits in no window has no focus to keep, so the cast fails and the result is
  // empty. Focus outside the given widget counts as none too, because a rebuild does not disturb
  // it.
  auto* window = dynamic_cast<Gtk::Window*>(within.get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus && focus->is_ancestor(within) ? platform::ui::keyOf(*focus) : "";
}

}  // namespace

// Fills the page from the states as they are now and subscribes afterwards, so the first content
// does not depend on a stream having something to deliver.
ManageScreen::ManageScreen(ManageLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  platform::ui::setKey(*this, "manage.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Manage", nullptr), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<BackupProgress>(links_.backup), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<ImportProgress>(links_.imports), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With sideways scrolling off, the rows have to fit the page's width. Just the body scrolls; the
  // title bar and the two progress widgets stay above it.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_margin_top(8);
  body_.set_margin_bottom(24);
  scroller->add(body_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  platform::ui::setKeyboardPlace(body_);
  // The message already in the state counts as seen. Without this, a page opened after a backup
  // would show that backup's message again at the next backup state.
  lastBackupMessage_ = links_.backup.state().message;
  rebuild();
  show_all_children();
  // The state handed over is ignored here, since rebuild reads what it needs from links_. That
  // lets one function serve the shell, settings and credits streams.
  shellStates_ = links_.shell.stream().listen([this](const bloc::AppShellState&) { rebuild(); });
  settingsStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { rebuild(); });
  backupStates_ = links_.backup.stream().listen([this](const bloc::BackupState& state) { onBackup(state); });
  lastImportMessage_ = links_.imports.state().message;
  importStates_ = links_.imports.stream().listen([this](const bloc::ImportState& state) { onImport(state); });
  creditStates_ = links_.credits.stream().listen([this](const bloc::CreditsState&) { rebuild(); });
}

// Coroutines that copied alive_ share this flag with the page. It therefore outlives the page and
// tells them, after a wait, that the members are gone.
ManageScreen::~ManageScreen() { *alive_ = false; }

// Gives null while the page sits in no window, because get_toplevel then returns a widget that is
// not a window. Callers ask when they need a parent and do nothing on null.
Gtk::Window* ManageScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

// There are two endings. With an equal look the new column is dropped and the old rows stay; with
// a different one it replaces them. In both, the backup state is written into the strip that
// remains on screen.
void ManageScreen::rebuild() {
  // The rows are built aside and kept only when they look otherwise: most
  // changes of state (a save's new revision, a setting shown elsewhere)
  // show alike, and making the rows anew would lose a click landing on one.
  // The backup state changes with the first save after a backup, whenever
  // the author is about, so it is left out of the look and shown in place.
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  const auto& shell = links_.shell.state();
  // The lines below dereference shell.project wherever open is true, so the test for a project has
  // to be part of it.
  const bool open = shell.status == bloc::ShellStatus::ready && shell.project;
  // projectCard fills these pointers. With no project open they are not read.
  BackupStrip strip;
  if (open) {
    auto* header = sectionHeader("This project");
    header->set_margin_start(16);
    column->pack_start(*header, Gtk::PACK_SHRINK);
    // The open project's row as last read: backups and saves refresh it.
    column->pack_start(*projectCard(shell.project->summary, shell.project->meta, strip), Gtk::PACK_SHRINK);
  } else {
    column->pack_start(*noProjectPanel(), Gtk::PACK_SHRINK);
  }
  addAllProjects(*column);
  // Widgets made here start hidden, and the constructor's show_all_children runs once, so each new
  // column has to show its own content.
  column->show_all();
  // The project's id too: its rows act on it (Back up), whatever they show.
  std::string look = (shell.project ? shell.project->summary.id : std::string()) + "\n" + platform::ui::lookOf(*column);
  // The look was taken while the strip had no words or colour. Say it reads "Backed up since your
  // last change" and a save follows: id and look are equal, the old rows stay, and the visible
  // strip changes to "Changes since your last backup". That has to go through shownStrip_, because
  // strip points into the new column, which is destroyed on return.
  if (look == shownLook_) {
    if (open) showBackupState(shownStrip_, shell.project->summary);
    return;
  }
  if (open) showBackupState(strip, shell.project->summary);
  shownLook_ = std::move(look);
  // From here on the kept pointers belong to the new column, in step with the look stored beside
  // them. Updating one without the other would let a later equal look write into removed widgets.
  shownStrip_ = strip;
  // Has to be read before the old rows go, because a removed widget loses the focus.
  const std::string focus = focusedKey(body_);
  // The children are managed, so removing them from the body also destroys them. get_children
  // returns a list of its own, which lets the loop remove while it walks.
  for (Gtk::Widget* child : body_.get_children()) body_.remove(*child);
  // Ownership moves from the unique_ptr to the body: release gives up the pointer, and manage ties
  // the box's life to its container.
  body_.pack_start(*Gtk::manage(column.release()), Gtk::PACK_SHRINK);
  if (!focus.empty()) {
    // The key may have no match any more. If the focus was on "manage.names" and voice has been
    // switched off, that row is gone and no new focus is set.
    if (Gtk::Widget* again = platform::ui::findKeyed(body_, focus)) again->grab_focus();
  }
}

Gtk::Widget* ManageScreen::noProjectPanel() {
  auto* panel = keyed(padded(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8)), "manage.noProject");
  panel->set_margin_top(24);
  // A project that could not be opened leaves the library as it was: the
  // shell's problem bar says why, the library is not empty, and its list is
  // a click away.
  const bool failed = links_.shell.state().status == bloc::ShellStatus::failed;
  panel->pack_start(
      *keyed(textLabel(failed ? "No project is open." : "No projects.", "serif-title"), "manage.noProject.title"),
      Gtk::PACK_SHRINK);
  auto* create = keyed(Gtk::make_managed<Gtk::Button>("New project"), "manage.newProject");
  create->get_style_context()->add_class("filled");
  create->set_halign(Gtk::ALIGN_START);
  // The click returns at once and newProject runs on by itself, asking for title and type in a
  // sheet.
  create->signal_clicked().connect([this] { platform::detach(newProject()); });
  auto* restoring = keyed(Gtk::make_managed<Gtk::Button>("Restore a backup"), "manage.restoreBackup");
  restoring->get_style_context()->add_class("flat");
  restoring->set_halign(Gtk::ALIGN_START);
  // True takes the author on to the writing page after the restore. The backup sheet passes false
  // and leaves the page as it is.
  restoring->signal_clicked().connect([this] { platform::detach(restore(true)); });
  auto* scrivener = keyed(Gtk::make_managed<Gtk::Button>("Open a Scrivener project"), "manage.scrivener");
  scrivener->get_style_context()->add_class("flat");
  scrivener->set_halign(Gtk::ALIGN_START);
  scrivener->signal_clicked().connect([this] {
    // The link is optional; when it is not set, the click does nothing.
    if (links_.importScrivener) links_.importScrivener();
  });
  // The order on screen follows the pack_start calls, not the order in which the buttons are made.
  // After a failure, "Open another project" therefore stands above "New project".
  if (failed) {
    auto* another = keyed(Gtk::make_managed<Gtk::Button>("Open another project"), "manage.openAnother");
    another->get_style_context()->add_class("flat");
    another->set_halign(Gtk::ALIGN_START);
    another->signal_clicked().connect([this] { platform::detach(links_.router.push("/projects")); });
    panel->pack_start(*another, Gtk::PACK_SHRINK);
  }
  panel->pack_start(*create, Gtk::PACK_SHRINK);
  panel->pack_start(*restoring, Gtk::PACK_SHRINK);
  panel->pack_start(*scrivener, Gtk::PACK_SHRINK);
  return panel;
}

// The strip without its state, which showBackupState gives it.
Gtk::Widget* ManageScreen::backupStrip(const data::ProjectSummary& summary, const std::string& title,
                                       BackupStrip& parts) {
  auto* strip = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8), "manage.backupState");
  strip->get_style_context()->add_class("backup-state");
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->get_style_context()->add_class("state-dot");
  dot->set_valign(Gtk::ALIGN_CENTER);
  auto* words = keyed(textLabel(""), "manage.backupState.text");
  // Hands the three widgets to the caller in the field order of BackupStrip. rebuild keeps them,
  // so words and colour can change later without making the row anew.
  parts = {strip, dot, words};
  auto* backUp = keyed(Gtk::make_managed<Gtk::Button>("Back up"), "manage.backUp");
  backUp->get_style_context()->add_class("flat");
  // Id and title are copied into the handler, since summary is a reference that need not last as
  // long as the button.
  backUp->signal_clicked().connect(
      [this, id = summary.id, title] { platform::detach(links_.backup.backupProject(id, title)); });
  strip->pack_start(*dot, Gtk::PACK_SHRINK);
  strip->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  strip->pack_start(*backUp, Gtk::PACK_SHRINK);
  return strip;
}

// Can be called again and again on the same widgets: the class of the other state is removed
// before the right one is added, so strip and dot each end with one of the two colours.
void ManageScreen::showBackupState(const BackupStrip& parts, const data::ProjectSummary& summary) {
  const bool backedUp = summary.backedUp();
  for (Gtk::Widget* toned : {static_cast<Gtk::Widget*>(parts.strip), static_cast<Gtk::Widget*>(parts.dot)}) {
    toned->get_style_context()->remove_class(backedUp ? "amber" : "green");
    toned->get_style_context()->add_class(backedUp ? "green" : "amber");
  }
  // Three sentences come from two values. Being backed up is asked first; otherwise a missing
  // lastBackupAt gives "Not backed up yet", and a present one means that changes came after it.
  parts.words->set_text(backedUp                ? "Backed up since your last change"
                        : !summary.lastBackupAt ? "Not backed up yet"
                                                : "Changes since your last backup");
}

// Title, type and author come from meta, the backup state from summary. The strip's widgets go
// back through the last parameter, for rebuild to fill. The rows at the end depend on the settings
// and on which links are set.
Gtk::Widget* ManageScreen::projectCard(const data::ProjectSummary& summary, const format::ProjectMeta& meta,
                                       BackupStrip& strip) {
  auto* card = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "manage.projectCard");
  card->get_style_context()->add_class("project-card");
  card->set_margin_start(16);
  card->set_margin_end(16);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  top->pack_start(*initialBadge(meta.title, false), Gtk::PACK_SHRINK);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->pack_start(*keyed(titleLabel(meta.title, "card-title"), "manage.projectTitle"), Gtk::PACK_SHRINK);
  names->pack_start(*textLabel(std::string(format::projectTypeLabel(meta.type)) + " · on this device", "muted"),
                    Gtk::PACK_SHRINK);
  top->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
  auto* switching = keyed(Gtk::make_managed<Gtk::Button>("Switch"), "manage.switch");
  switching->get_style_context()->add_class("flat");
  switching->set_valign(Gtk::ALIGN_CENTER);
  switching->signal_clicked().connect([this] { platform::detach(links_.router.push("/projects")); });
  top->pack_start(*switching, Gtk::PACK_SHRINK);
  card->pack_start(*top, Gtk::PACK_SHRINK);
  card->pack_start(*backupStrip(summary, meta.title, strip), Gtk::PACK_SHRINK);

  auto add = [card](Gtk::Widget* row) { card->pack_start(*row, Gtk::PACK_SHRINK); };
  add(actionRow("manage.snapshots", "document-open-recent-symbolic", "Snapshots", "A snapshot before every change",
                [this] { platform::detach(links_.router.push("/history")); }));
  // The subtitle is the present value, or a hint while none is set. A new author therefore changes
  // the look, and the next rebuild replaces the rows.
  add(actionRow("manage.author", "avatar-default-symbolic", "Author",
                meta.author.value_or("Your name, for the title page and the audiobook"),
                [this] { runSetting([this](Gtk::Window& parent) { return setAuthor(parent, links_.session); }); }));
  // One row shape serves both sheets, with the keys "manage.sheet.character" and
  // "manage.sheet.place". The string is copied into the handler and again into the setting,
  // because both run after the loop variable is gone.
  for (const std::string kind : {"character", "place"}) {
    add(actionRow("manage.sheet." + kind, "text-x-generic-symbolic",
                  kind == "character" ? "Character sheet" : "Place sheet", bloc::sheetSummary(&meta, kind),
                  [this, kind] {
                    runSetting([this, kind](Gtk::Window& parent) { return setSheet(parent, links_.session, kind); });
                  }));
  }
  add(actionRow("manage.export", "document-send-symbolic", "Export", data::exportFormatsSummary(meta.type), [this] {
    // The window is looked up at the click, not when the row is made: the first rebuild runs in
    // the constructor, before the page has a parent.
    if (Gtk::Window* parent = window()) platform::detach(links_.showExport(*parent));
  }));
  add(actionRow("manage.import", "document-open-symbolic", "Import a file", "Markdown, text, Word or Fountain",
                [this] { platform::detach(chooseImport()); }));
  // The settings stream calls rebuild, so switching voice on or off adds or removes these rows
  // while the page is open.
  if (links_.settings.state().voiceOn) {
    add(actionRow("manage.pronunciations", "audio-speakers-symbolic", "Pronunciations",
                  "Words read aloud differently from how they are written", [this] {
                    runSetting([this](Gtk::Window& parent) {
                      return showPronunciations(parent, links_.session, links_.readAloud);
                    });
                  }));
    add(actionRow("manage.names", "accessories-dictionary-symbolic", "Names dictionary",
                  "Character and place names that dictation should know", [this] {
                    runSetting([this](Gtk::Window& parent) { return showNamesDictionary(parent, links_.names); });
                  }));
  }
  if (links_.settings.state().aiMode != services::AiMode::off) {
    // The action dereferences links_.plan, so the row is made just where a plan is linked.
    if (links_.plan) {
      add(actionRow("manage.style", "format-text-bold-symbolic", "Style reference",
                    "A Plan note whose voice AI suggestions should match", [this] {
                      runSetting([this](Gtk::Window& parent) {
                        return pickStyleReference(parent, *links_.plan, links_.messenger,
                                                  [this] { links_.router.go("/plan"); });
                      });
                    }));
    }
    // The same rule holds for the editor, which the action needs to clear the marks.
    if (links_.editor) {
      add(actionRow("manage.clearMarks", "edit-clear-all-symbolic", "Clear AI marks",
                    "In the open document, or the whole project", [this] {
                      runSetting([this](Gtk::Window& parent) {
                        return clearAiMarks(parent, *links_.editor, links_.messenger);
                      });
                    }));
    }
  }
  return card;
}

// These rows appear with or without an open project, so their actions must not count on one.
void ManageScreen::addAllProjects(Gtk::Box& column) {
  auto* header = sectionHeader("All projects");
  header->set_margin_start(16);
  column.pack_start(*header, Gtk::PACK_SHRINK);
  auto* rows = padded(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2));
  rows->pack_start(*actionRow("manage.settings", "preferences-system-symbolic", "Settings", "AI, speech, themes",
                              [this] { platform::detach(links_.router.push("/settings")); }),
                   Gtk::PACK_SHRINK);
  rows->pack_start(*actionRow("manage.backup", "drive-harddisk-symbolic", "Backup & restore",
                              "Every project to any folder; restore on a new device",
                              [this] { platform::detach(showBackupSheet()); }),
                   Gtk::PACK_SHRINK);
  if (links_.settings.state().voiceOn) {
    rows->pack_start(
        *actionRow("manage.help", "help-about-symbolic", "What you can say", "Dictation and voice commands",
                   [this] {
                     // Asked at the click, so the sheet suits the document open by then. With no
                     // editor linked it is treated as not being a script.
                     const bool script = links_.editor && links_.editor->state().isScript;
                     platform::detach(write::showCheatSheet(*this, links_.settings, script));
                   }),
        Gtk::PACK_SHRINK);
  }
  if (links_.settings.state().aiMode != services::AiMode::off) {
    // The balance is part of the row's title and so of the look. A new balance makes the rebuild
    // from the credits stream replace the rows.
    rows->pack_start(
        *actionRow("manage.credits", "emblem-documents-symbolic",
                   "AI credits \u00b7 " + links_.credits.state().balanceLabel(),
                   "What requests through Tavro's AI service cost",
                   [this] {
                     Gtk::Window* parent = window();
                     if (!parent) return;
                     platform::detach(showCreditsSheet(*parent, links_.credits, [this](const std::string& text) {
                       links_.messenger.show(platform::ui::SnackBar(text));
                     }));
                   }),
        Gtk::PACK_SHRINK);
  }
  rows->pack_start(*actionRow("manage.about", "help-about-symbolic", "About & licences", "Tavro " + links_.version,
                              [this] { platform::detach(links_.router.push("/about")); }),
                   Gtk::PACK_SHRINK);
  column.pack_start(*rows, Gtk::PACK_SHRINK);
}

// Asks where the file should go and starts the matching import. The outcome, a message or a change
// of page, arrives through onImport and not here.
Task<void> ManageScreen::chooseImport() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  const auto& project = links_.session.current();
  // The row names the project's own draft folder. A draft root titled "Manuscript" gives "A new
  // folder at the end of Manuscript"; with no project or no draft root the word stays "Draft".
  std::string draft = "Draft";
  if (project) {
    for (const auto& root : project->structure.roots()) {
      if (root.kind == format::NodeKind::draftRoot) draft = root.title;
    }
  }
  SheetOptions options;
  options.key = "import.sheet";
  // The builder holds its own copy of draft, and each row its own closer, because the handlers run
  // long after the rows were made.
  Task<std::optional<std::string>> choosing =
      showModalSheet<std::string>(*parent, options, [draft](SheetCloser<std::string> closer) -> Gtk::Widget* {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        column->set_margin_start(16);
        column->set_margin_end(16);
        column->set_margin_bottom(16);
        column->pack_start(*actionRow("import.current", "folder-new-symbolic", "Into this project",
                                      "A new folder at the end of " + draft, [closer] { closer.close("current"); }),
                           Gtk::PACK_SHRINK);
        column->pack_start(*actionRow("import.new", "document-new-symbolic", "As a new project", "",
                                      [closer] { closer.close("new"); }),
                           Gtk::PACK_SHRINK);
        column->pack_start(*actionRow("import.scrivener", "folder-open-symbolic", "Scrivener project (.scriv)",
                                      "As a new project. Import a copy; your Scrivener project isn\u2019t changed.",
                                      [closer] { closer.close("scrivener"); }),
                           Gtk::PACK_SHRINK);
        return column;
      });
  std::shared_ptr<bool> alive = alive_;
  std::optional<std::string> choice = co_await choosing;
  // The flag comes first, before links_ is touched. A sheet closed without a choice gives an empty
  // value and ends here too.
  if (!*alive || !choice) co_return;
  if (*choice == "scrivener") {
    if (links_.importScrivener) links_.importScrivener();
  } else if (*choice == "current") {
    Task<void> importing = links_.imports.importIntoCurrent();
    co_await importing;
  } else {
    // The one choice left here is "new".
    Task<void> importing = links_.imports.importAsNewProject();
    co_await importing;
  }
}

// A message is shown when it differs from the one before. If the state drops its message in
// between, the same words count as new and are shown again.
void ManageScreen::onImport(const bloc::ImportState& state) {
  const bool changed = state.message != lastImportMessage_;
  lastImportMessage_ = state.message;
  if (changed && state.message) links_.messenger.show(platform::ui::SnackBar(*state.message));
  // Ids are acted on once the import is no longer running, and whether or not the message has
  // changed.
  if (state.running) return;
  // If a state carried both ids, the document would win and the project would not be switched.
  if (state.openDocumentId) {
    links_.openDocument(*state.openDocumentId);
    links_.router.go("/write");
  } else if (state.openProjectId) {
    // The switch is detached, so the writing page is opened without waiting for it to finish.
    platform::detach(links_.shell.switchTo(*state.openProjectId));
    links_.router.go("/write");
  }
}

void ManageScreen::onBackup(const bloc::BackupState& state) {
  const bool changed = state.message != lastBackupMessage_;
  lastBackupMessage_ = state.message;
  // States that differ in something other than the message end here, so a message brings one snack
  // bar and one refresh of the summary. A message that was cleared is remembered above but shows
  // nothing.
  if (!changed || !state.message) return;
  links_.messenger.show(platform::ui::SnackBar(*state.message));
  // The strip and the tab's dot follow a backup or restore at once.
  platform::detach(links_.shell.refreshSummary());
}

// The common way in for settings that open a sheet over the window. Nothing awaits the task, so a
// std::exception is caught and logged here instead of leaving it.
void ManageScreen::runSetting(std::function<Task<void>(Gtk::Window&)> setting) {
  Gtk::Window* parent = window();
  if (!parent) return;
  // The lambda captures nothing and takes the callable by value. Parameters are kept in the
  // coroutine's frame, so run and all it captured last until the task ends, whereas captures of
  // this temporary lambda would be gone after the first suspension.
  platform::detach([](std::function<Task<void>(Gtk::Window&)> run, Gtk::Window& on) -> Task<void> {
    try {
      Task<void> running = run(on);
      co_await running;
    } catch (const std::exception& error) {
      g_warning("A project setting failed: %s", error.what());
    }
  }(std::move(setting), *parent));
}

Task<void> ManageScreen::newProject() {
  auto alive = alive_;
  Gtk::Window* parent = window();
  if (!parent) co_return;
  Task<std::optional<NewProjectRequest>> asking = showNewProjectSheet(*parent);
  std::optional<NewProjectRequest> request = co_await asking;
  if (!request || !*alive) co_return;
  // Taken before the second wait, so that the lines after it use these locals and read no member
  // of the page.
  auto& router = links_.router;
  auto& messenger = links_.messenger;
  std::optional<data::ProjectSummary> created;
  std::string failure;
  try {
    Task<std::optional<data::ProjectSummary>> creating = links_.shell.createProject(request->title, request->type);
    created = co_await creating;
  } catch (const std::runtime_error&) {
    // created stays empty after a failure, so the author gets the sentence and remains on this
    // page.
    failure = bloc::failureSentence("create", request->title, std::current_exception());
  }
  if (!failure.empty()) messenger.show(platform::ui::SnackBar(failure));
  if (created) router.go("/write");
}

// Restores from a backup and opens the first of the restored projects. With thenWrite the writing
// page follows.
Task<void> ManageScreen::restore(bool thenWrite) {
  auto& shell = links_.shell;
  auto& router = links_.router;
  Task<std::vector<data::ProjectSummary>> restoring = links_.backup.restore();
  std::vector<data::ProjectSummary> restored = co_await restoring;
  // Nothing restored means nothing to open, so the current project stays open and no message is
  // shown here.
  if (restored.empty()) co_return;
  // Copied before switchTo, because afterwards the shell's state describes another project. If "A"
  // is open and "B" is restored, the message can still name "A"; with no project open the value is
  // empty.
  const std::optional<std::string> openBefore =
      shell.state().project ? std::optional(shell.state().project->meta.title) : std::nullopt;
  Task<void> opening = shell.switchTo(restored.front().id);
  co_await opening;
  // The words typed next go into the restored project: the author is told.
  links_.messenger.show(platform::ui::SnackBar(bloc::openedAfterRestoreMessage(restored.front(), openBefore)));
  if (thenWrite) router.go("/write");
}

// The stored folder is itself the on or off state: a set folder is cleared, and a missing one is
// asked for.
Task<void> ManageScreen::toggleAutoBackup() {
  auto& settings = links_.settings;
  if (settings.state().autoBackupFolder) {
    Task<void> clearing = settings.setAutoBackupFolder(std::nullopt);
    co_await clearing;
    co_return;
  }
  Task<std::optional<std::string>> choosing = links_.files.pickFolder("Choose a folder for automatic backups");
  std::optional<std::string> folder = co_await choosing;
  // Closing the folder dialog without a choice stores nothing, so automatic backup stays off.
  if (!folder) co_return;
  Task<void> storing = settings.setAutoBackupFolder(folder);
  co_await storing;
}

// The sheet just returns a word for the choice. The work starts after it has closed, in one place
// at the end.
Task<void> ManageScreen::showBackupSheet() {
  auto alive = alive_;
  Gtk::Window* parent = window();
  if (!parent) co_return;
  const auto& shell = links_.shell.state();
  std::optional<data::ProjectSummary> open;
  if (shell.status == bloc::ShellStatus::ready && shell.project) {
    open = shell.project->summary;
    // The row and the backup then use the same title as the project card, which also takes it from
    // meta.
    open->title = shell.project->meta.title;
  }
  const std::optional<std::string> folder = links_.settings.state().autoBackupFolder;
  SheetOptions options;
  options.key = "backup.sheet";
  Task<std::optional<std::string>> showing =
      showModalSheet<std::string>(*parent, options, [open, folder](SheetCloser<std::string> closer) {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        column->set_margin_start(16);
        column->set_margin_end(16);
        column->set_margin_bottom(16);
        // Makes a handler for a given choice. Keeping the bare pointer is enough, because string
        // literals last as long as the program.
        auto choose = [closer](const char* choice) { return [closer, choice] { closer.close(choice); }; };
        // Without an open project this row is missing, so the choice "project" cannot come back.
        if (open) {
          column->pack_start(*actionRow("backup.project", "document-save-symbolic", "Back up \"" + open->title + "\"",
                                        "A zip with its history, saved where you choose", choose("project")),
                             Gtk::PACK_SHRINK);
        }
        column->pack_start(
            *actionRow("backup.library", "drive-harddisk-symbolic", "Back up every project", "", choose("library")),
            Gtk::PACK_SHRINK);
        column->pack_start(*actionRow("backup.restore", "document-revert-symbolic", "Restore a backup",
                                      "Adds the projects in the zip to this device", choose("restore")),
                           Gtk::PACK_SHRINK);
        auto* automatic = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
        automatic->set_margin_start(8);
        automatic->set_margin_top(8);
        auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        words->pack_start(*textLabel("Automatic backup"), Gtk::PACK_SHRINK);
        words->pack_start(*textLabel(folder.value_or("Off. Saves a zip to a folder when you leave the app."), "muted"),
                          Gtk::PACK_SHRINK);
        auto* toggle = keyed(Gtk::make_managed<Gtk::Switch>(), "backup.auto");
        toggle->set_active(folder.has_value());
        toggle->set_valign(Gtk::ALIGN_CENTER);
        toggle->get_accessible()->set_name("Automatic backup");
        // Connected after set_active, or a switch that starts as on would close the sheet while it
        // is being built. Both directions send "auto", and toggleAutoBackup finds out from the
        // stored folder which was meant.
        toggle->property_active().signal_changed().connect(choose("auto"));
        automatic->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
        automatic->pack_start(*toggle, Gtk::PACK_SHRINK);
        column->pack_start(*automatic, Gtk::PACK_SHRINK);
        column->show_all();
        return column;
      });
  std::optional<std::string> choice = co_await showing;
  if (!choice || !*alive) co_return;
  // Only the chosen branch is evaluated, so one task is made. Whatever is not named here is
  // "auto". restore gets false because the author came to manage, not to write.
  Task<void> running = *choice == "project" && open ? links_.backup.backupProject(open->id, open->title)
                       : *choice == "library"       ? links_.backup.backupLibrary()
                       : *choice == "restore"       ? restore(false)
                                                    : toggleAutoBackup();
  co_await running;
}

}  // namespace tavro::ui::library
