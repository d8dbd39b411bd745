/*
 * Asks the user for changes to a project's settings and writes the answers back: the author, the
 * headings of a sheet, the names dictionary, the style reference and the AI marks. Each entry
 * point is a coroutine that puts up a prompt, sheet or dialog, waits for it, and ends without
 * writing when an author, sheet, style or marks question is dismissed. The names sheet differs: it
 * writes while it is open, so its coroutines share a flag that tells them when the sheet has gone.
 */
#include "tavro/ui/library/project_settings.hpp"

#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro/bloc/library/library_texts.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>

namespace tavro::ui::library {

using platform::Task;
using platform::ui::keyed;

// The prompt starts with the saved author, or empty when no project is open or none is set. A
// dismissed prompt and an empty answer both leave the author as it was, so this path cannot clear
// a name once set.
platform::Task<void> setAuthor(Gtk::Window& parent, data::ProjectSession& session) {
  PromptOptions options;
  if (const auto& open = session.current()) options.initial = open->meta.author.value_or("");
  Task<std::optional<std::string>> asking = promptText(parent, "Author", "Name, as it should appear", "Save", options);
  std::optional<std::string> author = co_await asking;
  if (!author || author->empty()) co_return;
  // The change is a function applied to the meta it is handed, not to the one read before the
  // prompt. Only the author differs in what it returns; the other fields pass through. The name is
  // captured by value.
  Task<format::ProjectMeta> writing = session.updateMeta(
      [name = *author](const format::ProjectMeta& meta) {
        format::ProjectMeta next = meta;
        next.author = name;
        return next;
      },
      "Author");
  co_await writing;
}

// Any kind other than "character" gets the place wording, yet is stored under its own key. The
// kind is taken by value, so the coroutine still holds it after the prompt.
platform::Task<void> setSheet(Gtk::Window& parent, data::ProjectSession& session, std::string kind) {
  const bool character = kind == "character";
  const std::string title = character ? "Character sheet" : "Place sheet";
  PromptOptions options;
  options.multiline = true;
  // Unlike the author, an empty text is a valid answer here and goes on to be written; only a
  // dismissed prompt stops the write.
  options.allowEmpty = true;
  options.hint = character ? "Role\nGoal\nAppearance" : "Description\nRole in the story";
  if (const auto& open = session.current()) {
    if (auto found = open->meta.sheets.find(kind); found != open->meta.sheets.end()) {
      // Headings are joined one per line with no break at the end: "Role" and "Goal" give
      // "Role\nGoal". That matches the prompt's one field per line.
      for (std::size_t i = 0; i < found->second.size(); ++i) options.initial += (i > 0 ? "\n" : "") + found->second[i];
    }
  }
  Task<std::optional<std::string>> asking = promptText(parent, title, "One field per line", "Save", options);
  std::optional<std::string> text = co_await asking;
  if (!text) co_return;
  // The text is split into headings once, as the function is made. The result replaces the whole
  // list for this kind and adds the entry if the project had none; lists of other kinds stay.
  Task<format::ProjectMeta> writing = session.updateMeta(
      [kind, headings = bloc::sheetHeadings(*text)](const format::ProjectMeta& meta) {
        format::ProjectMeta next = meta;
        next.sheets[kind] = headings;
        return next;
      },
      title);
  co_await writing;
}

namespace {

constexpr int kNameChipWidthChars = 24;

// The sheet's chips, read again after every change.
class NamesSheet {
 public:
  NamesSheet(Gtk::Window& parent, data::NamesRepository& names) : parent_(parent), names_(names) {}

  // Must run before any other method, because chips_ is null until it is set here. The managed
  // widgets belong to the containers they are packed into, so nothing here deletes them.
  Gtk::Widget* build() {
    auto* column = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "names.sheet");
    column->set_margin_start(24);
    column->set_margin_end(24);
    column->set_margin_bottom(24);
    column->pack_start(*textLabel("Names dictionary", "write-title"), Gtk::PACK_SHRINK);
    column->pack_start(*textLabel("From your characters, places and chapter titles, plus words you add.", "muted"),
                       Gtk::PACK_SHRINK);
    chips_ = Gtk::make_managed<Gtk::FlowBox>();
    chips_->set_selection_mode(Gtk::SELECTION_NONE);
    column->pack_start(*chips_, Gtk::PACK_SHRINK);
    auto* add = keyed(Gtk::make_managed<Gtk::Button>("Add a name"), "names.add");
    add->set_image_from_icon_name("list-add-symbolic");
    add->set_always_show_image(true);
    add->get_style_context()->add_class("outlined");
    add->set_halign(Gtk::ALIGN_START);
    add->signal_clicked().connect([this] { platform::detach(addName()); });
    column->pack_start(*add, Gtk::PACK_SHRINK);
    column->show_all();
    // Started only after chips_ exists, and detached, so the sheet need not wait for the names:
    // the chips come in when both reads have ended.
    platform::detach(refill());
    return column;
  }

  // Public because showNamesDictionary clears it. Each coroutine copies the pointer before its
  // first wait, so the flag can still be read after this object has been freed.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

 private:
  // The sheet, and the project's names with it, can be gone by the time a
  // read ends: nothing of either is touched then.
  Task<void> refill() {
    auto stillHere = alive;
    Task<std::vector<std::string>> reading = names_.all();
    std::vector<std::string> all = co_await reading;
    if (!*stillHere) co_return;
    // The flag is tested again after this second read, since the sheet can close during either
    // one.
    Task<std::vector<std::string>> readingManual = names_.manual();
    std::vector<std::string> manual = co_await readingManual;
    if (!*stillHere) co_return;
    // The old chips go only once both reads are in, and nothing waits from here to the end. Two
    // refills that overlap therefore cannot mix their chips; the later one to get here replaces
    // the whole set.
    for (Gtk::Widget* child : chips_->get_children()) chips_->remove(*child);
    for (const std::string& name : all) {
      auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      chip->get_style_context()->add_class("outlined");
      chip->pack_start(*nameLabel(name, kNameChipWidthChars), Gtk::PACK_SHRINK);
      // Only words the user added can be removed. With all names "Ana" and "Bo" and manual names
      // just "Bo", both get a chip but only Bo's has the button.
      if (std::find(manual.begin(), manual.end(), name) != manual.end()) {
        auto* remove = keyed(Gtk::make_managed<Gtk::Button>(), "names.remove." + name);
        remove->set_image_from_icon_name("window-close-symbolic");
        remove->get_style_context()->add_class("flat");
        platform::ui::setAccessibleName(*remove, "Remove " + name);
        remove->signal_clicked().connect([this, name] { platform::detach(removeName(name)); });
        chip->pack_start(*remove, Gtk::PACK_SHRINK);
      }
      addToFlow(*chips_, *chip);
    }
    chips_->show_all();
  }

  Task<void> addName() {
    auto stillHere = alive;
    Task<std::optional<std::string>> asking = promptText(parent_, "Add a name", "Name", "Add");
    std::optional<std::string> name = co_await asking;
    // The flag is tested before names_ is used, since the prompt may outlast the sheet.
    if (!name || name->empty() || !*stillHere) co_return;
    Task<void> adding = names_.addManual(*name);
    co_await adding;
    if (*stillHere) co_await refill();
  }

  // The name is taken by value because the refill at the end removes the very chip whose handler
  // supplied it.
  Task<void> removeName(std::string name) {
    auto stillHere = alive;
    Task<void> removing = names_.removeManual(std::move(name));
    co_await removing;
    if (*stillHere) co_await refill();
  }

  // Neither is owned. After a wait they are used only once the flag has been found still true.
  Gtk::Window& parent_;
  data::NamesRepository& names_;
  Gtk::FlowBox* chips_ = nullptr;
};

}  // namespace

// The sheet object is held by this coroutine as well as by the build function, so it lives at
// least until the wait ends. Closing carries no answer of interest; the wait only marks the moment
// when the flag must turn false to stop reads still under way.
platform::Task<void> showNamesDictionary(Gtk::Window& parent, data::NamesRepository& names) {
  auto sheet = std::make_shared<NamesSheet>(parent, names);
  SheetOptions options;
  options.key = "names.sheetWindow";
  Task<std::optional<bool>> showing =
      showModalSheet<bool>(parent, options, [sheet](SheetCloser<bool>) { return sheet->build(); });
  co_await showing;
  *sheet->alive = false;
}

namespace {

// Travels in the same string as a note's id, so pickStyleReference must test for it before looking
// for a note. An empty string is the third meaning: no style reference.
constexpr const char* kOpenPlan = "#plan";

// The radio rows of the notes, "None" first, the current one chosen; a row
// chosen answers at once, the current one too.
Gtk::Widget* styleChoices(const std::vector<format::PlanNoteRef>& notes, const std::string& current,
                          SheetCloser<std::string> closer) {
  auto* column = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "project.style.list");
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_bottom(24);
  column->pack_start(*textLabel("Style reference", "write-title"), Gtk::PACK_SHRINK);
  // Without notes there is nothing to choose, so not even the "None" row is made; the button
  // closes the sheet with kOpenPlan instead.
  if (notes.empty()) {
    auto* empty = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "project.style.empty");
    auto* words = textLabel("Write a note in Plan with a passage in the voice you want, then pick it here.", "muted");
    words->set_line_wrap(true);
    empty->pack_start(*words, Gtk::PACK_SHRINK);
    auto* open = keyed(Gtk::make_managed<Gtk::Button>("Open Plan"), "project.style.openPlan");
    open->get_style_context()->add_class("filled");
    open->set_halign(Gtk::ALIGN_START);
    open->signal_clicked().connect([closer] { closer.close(kOpenPlan); });
    empty->pack_start(*open, Gtk::PACK_SHRINK);
    column->pack_start(*empty, Gtk::PACK_SHRINK);
    column->show_all();
    return column;
  }
  // "None" has the empty value, which equals current when no note is marked, so it is then the row
  // set active.
  std::vector<std::pair<std::string, std::string>> rows{{"", "None"}};
  for (const auto& note : notes) rows.emplace_back(note.id, note.title);
  Gtk::RadioButton::Group group;
  std::vector<std::pair<Gtk::RadioButton*, std::string>> made;
  for (const auto& [value, title] : rows) {
    auto* radio = keyed(Gtk::make_managed<Gtk::RadioButton>(group, title),
                        value.empty() ? std::string("project.style.none") : "project.style." + value);
    radio->set_active(value == current);
    column->pack_start(*radio, Gtk::PACK_SHRINK);
    made.emplace_back(radio, value);
  }
  // Only now: setting the current row above would have answered. The row
  // left is clicked too as another is chosen; only the chosen one answers.
  for (const auto& [radio, value] : made) {
    // The pointer and the value are copied into the handler, because the vector they come from
    // ends with this function.
    radio->signal_clicked().connect([closer, radio = radio, value = value] {
      if (radio->get_active()) closer.close(value);
    });
  }
  column->show_all();
  return column;
}

// Here none stands for Cancel and for every other response that is neither yes nor no, such as
// closing the window.
enum class ClearAnswer { none, document, project };

}  // namespace

// Works throughout on the one list of notes read at the start. If the parent window was hidden
// during that read, no sheet is shown.
platform::Task<void> pickStyleReference(Gtk::Window& parent, data::PlanRepository& plan,
                                        platform::ui::Messenger& messenger, std::function<void()> openPlan) {
  Task<std::vector<format::PlanNoteRef>> reading = plan.notes();
  const std::vector<format::PlanNoteRef> notes = co_await reading;
  if (!parent.get_visible()) co_return;
  std::string current;
  for (const auto& note : notes) {
    if (note.styleReference) {
      current = note.id;
      break;
    }
  }
  SheetOptions options;
  options.key = "project.style.sheet";
  Task<std::optional<std::string>> choosing = showModalSheet<std::string>(
      parent, options,
      [notes, current](SheetCloser<std::string> closer) { return styleChoices(notes, current, closer); });
  const std::optional<std::string> chosen = co_await choosing;
  if (!chosen) co_return;
  // Leaves every mark as it was. The openPlan function may be empty, in which case the sheet just
  // closes.
  if (*chosen == kOpenPlan) {
    if (openPlan) openPlan();
    co_return;
  }
  std::string title;
  for (const auto& note : notes) {
    const bool wanted = note.id == *chosen;
    if (wanted) title = note.title;
    // Only notes whose mark must change are written, one after another. With A marked and B
    // chosen, A is set to false, then B to true. Choosing "None" matches no id, so each marked
    // note is unmarked; choosing the sole marked note again writes nothing.
    if (note.styleReference == wanted) continue;
    Task<void> marking = plan.setStyleReference(note.id, wanted);
    co_await marking;
  }
  messenger.show(platform::ui::SnackBar(chosen->empty() ? "No style reference." : "Style reference: " + title + "."));
}

platform::Task<void> clearAiMarks(Gtk::Window& parent, bloc::EditorBloc& editor, platform::ui::Messenger& messenger) {
  // Without an open document the "This document" button is not offered, so the answer can only be
  // the whole project or none.
  const bool documentOpen = editor.state().docId.has_value();
  // Made with plain new, so no container frees it; the response handler below posts the delete.
  auto* dialog = keyed(new Gtk::Dialog("Clear AI marks?", parent, true), "project.clearMarks.dialog");
  dialog->set_default_size(420, -1);
  auto* text = textLabel("The text stays as it is; only the margin marks go.");
  text->set_line_wrap(true);
  text->set_margin_start(16);
  text->set_margin_end(16);
  text->set_margin_top(8);
  text->set_margin_bottom(8);
  dialog->get_content_area()->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* cancel = keyed(dialog->add_button("Cancel", Gtk::RESPONSE_CANCEL), "project.clearMarks.cancel");
  cancel->get_style_context()->add_class("flat");
  if (documentOpen) {
    keyed(dialog->add_button("This document", Gtk::RESPONSE_NO), "project.clearMarks.doc")
        ->get_style_context()
        ->add_class("flat");
  }
  keyed(dialog->add_button("Whole project", Gtk::RESPONSE_YES), "project.clearMarks.project")
      ->get_style_context()
      ->add_class("filled");
  // Cancel holds the keyboard at the start, so pressing Enter straight away clears nothing.
  cancel->grab_focus();
  platform::Completer<ClearAnswer> answered;
  dialog->signal_response().connect([dialog, answered](int response) {
    // Only the first response counts. A second one would settle the answer again and post another
    // delete of the same dialog.
    if (answered.isSettled()) return;
    answered.complete(response == Gtk::RESPONSE_YES  ? ClearAnswer::project
                      : response == Gtk::RESPONSE_NO ? ClearAnswer::document
                                                     : ClearAnswer::none);
    dialog->hide();
    // Freed once the signal that closed it has finished.
    platform::postToLoop([dialog] { delete dialog; });
  });
  dialog->show_all();
  Task<ClearAnswer> answering = answered.task();
  const ClearAnswer answer = co_await answering;
  if (answer == ClearAnswer::none) co_return;
  const bool wholeProject = answer == ClearAnswer::project;
  // The event carries true for the whole project and false for the open document alone.
  editor.add(bloc::EditorAiMarksCleared(wholeProject));
  messenger.show(platform::ui::SnackBar(wholeProject ? "AI marks cleared in this project." : "AI marks cleared here."));
}

}  // namespace tavro::ui::library
