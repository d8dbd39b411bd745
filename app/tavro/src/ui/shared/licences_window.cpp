#include "tavro/ui/shared/licences_window.hpp"

#include "tavro_platform/ui/licence_page.hpp"

#include <gtkmm/window.h>

namespace tavro::ui {

void openLicencesWindow(Gtk::Widget& from) {
  auto* window = new Gtk::Window();
  window->set_title("Open-source licences");
  window->set_default_size(640, 720);
  if (auto* parent = dynamic_cast<Gtk::Window*>(from.get_toplevel())) {
    window->set_transient_for(*parent);
    window->property_destroy_with_parent() = true;
  }
  window->add(*platform::ui::makeLicencePage(platform::ui::licenceRegistry(), "Tavro"));
  window->signal_hide().connect([window] { delete window; });
  window->show_all();
}

}  // namespace tavro::ui
