/*
 * Builds the bar at the top of a page, with a back button and the page's title. The button's
 * visibility and its click both go through the router, which is held as a plain pointer and must
 * outlive the bar.
 */
#include "tavro/ui/page_title_bar.hpp"

#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace tavro::ui {

Gtk::Widget* pageTitleBar(const std::string& title, platform::ui::Router* router) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->get_style_context()->add_class("app-bar");
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  back->set_relief(Gtk::RELIEF_NONE);
  back->set_tooltip_text("Back");
  back->get_accessible()->set_name("Back");
  // Keeps show_all on a parent from revealing the button before the map handler has asked the
  // router. Without a router no handler is connected, and the button stays hidden.
  back->set_no_show_all(true);
  if (router) {
    // Whether the page was pushed is known only once it shows.
    bar->signal_map().connect([back, router] { back->set_visible(router->canPop()); });
    // A page with unsaved changes may keep itself open.
    back->signal_clicked().connect([router] { platform::detach(router->maybePop()); });
  }
  auto* label = nameLabel(title);
  label->get_style_context()->add_class("app-bar-title");
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  bar->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  return bar;
}

}  // namespace tavro::ui
