/*
 * Asks for a narrator in a modal sheet and returns the picked value, or an empty optional if
 * showModalSheet yields none. The choices are gathered first as value, title and widget key, then
 * the build callback turns them into one group of radio buttons. Clicking a button closes the
 * sheet with that option's value, so there is no separate confirm step.
 */
#include "tavro/ui/inspector/narrator_picker.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro/bloc/write/narrator_row.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>

namespace tavro::ui::inspector {

using platform::ui::keyed;

platform::Task<std::optional<std::string>> showNarratorPicker(Gtk::Window& parent,
                                                              std::vector<format::CodexEntry> characters,
                                                              std::string value, std::optional<std::string> inherit) {
  struct Option {
    std::string value;
    std::string title;
    std::string key;
  };
  std::vector<Option> options;
  // The unset choice is listed only when the caller passes a text for it, and that text becomes
  // its title.
  if (inherit) options.push_back({bloc::kUnsetChoice, *inherit, "narrator.unset"});
  options.push_back({bloc::kOutsideChoice, bloc::kOutsideNarrator, "narrator.outside"});
  for (const auto& character : characters)
    options.push_back({character.id, character.name, "narrator." + character.id});

  SheetOptions sheet;
  sheet.key = "narrator.picker";
  // options and value are captured by reference: both live in this coroutine's frame, which stays
  // until the awaited sheet has ended.
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [&options, &value](SheetCloser<std::string> closer) {
    auto* list = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4), "narrator.sheet");
    list->set_margin_start(16);
    list->set_margin_end(16);
    list->set_margin_bottom(16);
    auto* heading = Gtk::make_managed<Gtk::Label>("Narrated by");
    heading->set_xalign(0);
    heading->get_style_context()->add_class("sheet-title");
    list->pack_start(*heading, Gtk::PACK_SHRINK);
    // Sharing the group makes the buttons exclude one another. GTK starts a group with its first
    // button active, so a value that matches no option shows the first one as chosen.
    Gtk::RadioButton::Group group;
    std::vector<Gtk::RadioButton*> radios;
    for (const Option& option : options) {
      radios.push_back(keyed(Gtk::make_managed<Gtk::RadioButton>(group, option.title), option.key));
      showButtonLabelAsName(*radios.back());
      if (option.value == value) radios.back()->set_active(true);
      list->pack_start(*radios.back(), Gtk::PACK_SHRINK);
    }
    // Connected once the current value shows, so only the author's choice
    // closes the sheet; choosing the current one again answers it too.
    for (std::size_t i = 0; i < radios.size(); ++i) {
      radios[i]->signal_clicked().connect([closer, radio = radios[i], chosen = options[i].value] {
        // GTK also emits clicked on the button that loses the choice, so only the one now active
        // may answer.
        if (radio->get_active()) closer.close(chosen);
      });
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->add(*list);
    scroller->show_all();
    return scroller;
  };
  platform::Task<std::optional<std::string>> showing = showModalSheet<std::string>(parent, sheet, build);
  co_return co_await showing;
}

}  // namespace tavro::ui::inspector
