#include "tavro/ui/shared/licences_window.hpp"

#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/licence_page.hpp"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui {

void openLicencesWindow(Gtk::Widget& from) {
  auto* window = new Gtk::Window();
  window->set_title("Open-source licences");
  window->set_default_size(640, 720);
  platform::ui::setKey(*window, "licences.window");
  if (auto* parent = dynamic_cast<Gtk::Window*>(from.get_toplevel())) {
    window->set_transient_for(*parent);
    window->property_destroy_with_parent() = true;
    window->set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  } else {
    window->set_position(Gtk::WIN_POS_CENTER);
  }
  // Escape closes it, as it does every other window of the program.
  window->signal_key_press_event().connect(
      [window](GdkEventKey* key) {
        if (key->keyval != GDK_KEY_Escape) return false;
        // Hidden, and so freed, once this key's handling is over.
        Glib::signal_idle().connect_once([window] { window->hide(); });
        return true;
      },
      false);
  window->add(*platform::ui::makeLicencePage(platform::ui::licenceRegistry(), "Tavro"));
  window->signal_hide().connect([window] { delete window; });
  window->show_all();
  // The window's first control takes the keyboard as it shows, and a
  // notice's selectable text selects itself whole as it does: it opens with
  // nothing selected, the keyboard still on it.
  if (auto* notice = dynamic_cast<Gtk::Label*>(window->get_focus())) notice->select_region(0, 0);
}

}  // namespace tavro::ui
