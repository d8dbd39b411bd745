/*
 * Shows the sheet that asks for a new project's title and type, and returns both, or an empty
 * value when it closes without them. sheetContent builds the widgets and ties them together with
 * small handlers, which share the chosen type and the closer. Creating the project is left to the
 * caller.
 */
#include "tavro/ui/library/new_project_sheet.hpp"

#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>

#include <memory>

namespace tavro::ui::library {

using platform::Task;
using platform::ui::keyed;

namespace {

struct TypeChoice {
  format::ProjectType type;
  const char* description;
};
// The order here is the order on the sheet. The texts are literals, so the bare pointers stay
// valid.
constexpr TypeChoice kTypes[] = {
    {format::ProjectType::novel, "Chapters and scenes, characters and places."},
    {format::ProjectType::shortStory, "One draft of scenes, a slim plan."},
    {format::ProjectType::nonfiction, "Chapters and sections, sources and an outline."},
    {format::ProjectType::screenplay, "Scenes in screenplay format; exports Fountain."},
    {format::ProjectType::stagePlay, "Acts and scenes in stage-play format."},
};

Gtk::Widget* sheetContent(SheetCloser<NewProjectRequest> closer, const std::string& initialTitle) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_bottom(24);
  auto* heading = textLabel("New project", "write-title");
  column->pack_start(*heading, Gtk::PACK_SHRINK);

  auto* field = keyed(Gtk::make_managed<Gtk::Entry>(), "newProject.title");
  field->set_placeholder_text("You can change it any time");
  field->set_text(initialTitle);
  field->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  // The visible caption is a separate label, so the field needs a name of its own for screen
  // readers.
  field->get_accessible()->set_name("Working title");
  column->pack_start(*textLabel("Working title", "muted"), Gtk::PACK_SHRINK);
  column->pack_start(*field, Gtk::PACK_SHRINK);

  // Shared, because the handlers use it after this function has returned. It starts as novel to
  // agree with the radio button made active below.
  auto chosen = std::make_shared<format::ProjectType>(format::ProjectType::novel);
  Gtk::RadioButton::Group group;
  for (const TypeChoice& choice : kTypes) {
    auto* radio = keyed(Gtk::make_managed<Gtk::RadioButton>(group),
                        "newProject.type." + std::string(format::projectTypeWire(choice.type)));
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    words->pack_start(*textLabel(std::string(format::projectTypeLabel(choice.type))), Gtk::PACK_SHRINK);
    words->pack_start(*textLabel(choice.description, "muted"), Gtk::PACK_SHRINK);
    radio->add(*words);
    radio->get_accessible()->set_name(std::string(format::projectTypeLabel(choice.type)));
    radio->set_active(choice.type == format::ProjectType::novel);
    // A change of type fires this on two buttons, the one going off and the one going on. From
    // novel to screenplay, just the screenplay button is active and writes its type.
    radio->signal_toggled().connect([radio, chosen, type = choice.type] {
      if (radio->get_active()) *chosen = type;
    });
    column->pack_start(*radio, Gtk::PACK_SHRINK);
  }

  auto* create = keyed(Gtk::make_managed<Gtk::Button>("Create project"), "newProject.create");
  create->get_style_context()->add_class("filled");
  create->set_margin_top(8);
  column->pack_start(*create, Gtk::PACK_SHRINK);
  // Why Create does nothing yet.
  auto* hint = keyed(textLabel("Give your project a working title.", "muted"), "newProject.hint");
  // Keeps the show_all below from showing the hint when a title is already there; refresh alone
  // decides.
  hint->set_no_show_all(true);
  column->pack_start(*hint, Gtk::PACK_SHRINK);

  // The title is tested again because Enter in the field comes here without the button, even while
  // that is insensitive.
  auto submit = [field, chosen, closer] {
    const std::string title = trimText(field->get_text());
    if (!title.empty()) closer.close(NewProjectRequest{title, *chosen});
  };
  auto refresh = [field, create, hint] {
    // A title of blanks counts as none: the button stays off and the hint stays visible.
    const bool titled = !trimText(field->get_text()).empty();
    create->set_sensitive(titled);
    hint->set_visible(!titled);
  };
  // Run once by hand, since the initial title was set before the handler was connected.
  refresh();
  field->signal_changed().connect(refresh);
  field->signal_activate().connect(submit);
  create->signal_clicked().connect(submit);
  // Focus is taken when the field is mapped, as it is not on screen yet while the sheet is built.
  field->signal_map().connect([field] { field->grab_focus(); });
  column->show_all();
  return column;
}

}  // namespace

platform::Task<std::optional<NewProjectRequest>> showNewProjectSheet(Gtk::Window& parent, std::string initialTitle) {
  SheetOptions options;
  options.key = "newProject.sheet";
  // The builder keeps its own copy of the title, so it does not depend on this function's
  // parameter.
  std::function<Gtk::Widget*(SheetCloser<NewProjectRequest>)> build =
      [initialTitle](SheetCloser<NewProjectRequest> closer) { return sheetContent(closer, initialTitle); };
  Task<std::optional<NewProjectRequest>> showing = showModalSheet<NewProjectRequest>(parent, options, build);
  std::optional<NewProjectRequest> request = co_await showing;
  co_return request;
}

}  // namespace tavro::ui::library
