#include "tavro_platform/ui/licence_page.hpp"

#include "tavro_platform/ui/keyed.hpp"

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

namespace tavro::platform::ui {

LicenceRegistry& licenceRegistry() {
  static LicenceRegistry registry;
  return registry;
}

namespace {
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}
}  // namespace

Gtk::Widget* makeLicencePage(const LicenceRegistry& registry, const std::string& applicationName) {
  auto* scroller = keyed(Gtk::make_managed<Gtk::ScrolledWindow>(), "licences.page");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(24);
  column->set_margin_bottom(24);

  auto* title = Gtk::make_managed<Gtk::Label>(applicationName);
  title->get_style_context()->add_class("app-bar-title");
  title->set_xalign(0);
  column->pack_start(*title, Gtk::PACK_SHRINK);

  for (const auto& notice : registry.collect()) {
    auto* item = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6), "licences.notice");
    auto* name = Gtk::make_managed<Gtk::Label>();
    name->set_markup("<b>" + Glib::Markup::escape_text(joined(notice.packages)) + "</b>");
    name->set_xalign(0);
    auto* text = Gtk::make_managed<Gtk::Label>(notice.text);
    text->set_xalign(0);
    text->set_line_wrap(true);
    text->set_selectable(true);
    item->pack_start(*name, Gtk::PACK_SHRINK);
    item->pack_start(*text, Gtk::PACK_SHRINK);
    column->pack_start(*item, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  scroller->show_all();
  return scroller;
}

}  // namespace tavro::platform::ui
