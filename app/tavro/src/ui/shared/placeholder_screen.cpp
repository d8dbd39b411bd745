/*
 * Builds a centred page that names a screen and says it is not available yet. The page comes back
 * managed and already shown, so the caller only has to put it in a container, which then owns it.
 */
#include "tavro/ui/shared/placeholder_screen.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

namespace tavro::ui {

Gtk::Widget* makePlaceholderScreen(const std::string& title) {
  auto* page = platform::ui::keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "placeholder.page");
  page->set_valign(Gtk::ALIGN_CENTER);
  page->set_halign(Gtk::ALIGN_CENTER);
  auto* heading = Gtk::make_managed<Gtk::Label>(title);
  heading->get_style_context()->add_class("step-title");
  auto* note = Gtk::make_managed<Gtk::Label>(title + " is not available yet.");
  note->get_style_context()->add_class("muted");
  page->pack_start(*heading, Gtk::PACK_SHRINK);
  page->pack_start(*note, Gtk::PACK_SHRINK);
  page->show_all();
  return page;
}

}  // namespace tavro::ui
