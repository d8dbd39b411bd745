#include "tavro/ui/shared/confirm_dialog.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/long_words.hpp>

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>

namespace tavro::ui {

using platform::ui::keyed;

platform::Task<bool> confirmDialog(Gtk::Window& parent, ConfirmOptions options) {
  auto* dialog = keyed(new Gtk::Dialog(options.title, parent, true), options.key);
  dialog->set_default_size(420, -1);
  auto* text = Gtk::make_managed<Gtk::Label>(options.text);
  text->set_xalign(0);
  // As narrow as it is wide: the window's height is reckoned at the text's
  // narrowest, which left bands of empty space above and below a long text
  // laid out wider.
  platform::ui::breakLongWords(*text, 50);
  text->set_max_width_chars(50);
  text->set_margin_start(16);
  text->set_margin_end(16);
  text->set_margin_top(8);
  text->set_margin_bottom(8);
  if (options.content) {
    options.content->set_margin_start(16);
    options.content->set_margin_end(16);
    options.content->set_margin_top(8);
    dialog->get_content_area()->pack_start(*options.content, Gtk::PACK_SHRINK);
  }
  dialog->get_content_area()->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);

  auto* cancel = dialog->add_button(options.cancelLabel, Gtk::RESPONSE_CANCEL);
  if (!options.key.empty()) platform::ui::setKey(*cancel, options.key + ".cancel");
  cancel->get_style_context()->add_class("flat");
  auto* confirm = keyed(dialog->add_button(options.confirmLabel, Gtk::RESPONSE_OK), options.confirmKey);
  confirm->get_style_context()->add_class(options.destructive ? "destructive-action" : "filled");
  cancel->grab_focus();

  platform::Completer<bool> answered;
  dialog->signal_response().connect([dialog, answered, opener = platform::ui::Opener(parent)](int response) {
    if (answered.isSettled()) return;
    answered.complete(response == Gtk::RESPONSE_OK);
    dialog->hide();
    opener.giveKeyboardBackInWindow();
    // Freed once the signal that closed it has finished.
    platform::postToLoop([dialog] { delete dialog; });
  });
  dialog->show_all();
  return answered.task();
}

}  // namespace tavro::ui
