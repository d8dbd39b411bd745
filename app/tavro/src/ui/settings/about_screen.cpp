/*
 * Builds the About page: a bar with a back button above a scrolling column of name, version,
 * tagline, privacy text and a licences button. The whole page is put together once in the
 * constructor, and afterwards only the two click handlers run. The widgets are managed, so each
 * belongs to the container it is packed into and nothing here deletes them.
 */
#include "tavro/ui/settings/about_screen.hpp"

#include "tavro/app/app_version.hpp"
#include "tavro/ui/shared/licences_window.hpp"

#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace {

// A wrapped label is centred unless told otherwise, so xalign 0 is what keeps long text at the
// left edge. The caller must pack the label, since a managed widget has no other owner.
Gtk::Label* wrapped(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_xalign(0);
  return label;
}

}  // namespace

std::string AboutScreen::privacyStatement() {
  // The first piece has to be a std::string: + cannot join two plain literals, and each later +
  // works on the string the one before it returned.
  return std::string(
             "No account, ever. Your projects and audio stay on this device. The system recogniser may use "
             "the network where your device does not recognise speech by itself; Tavro shows when that is "
             "the case. ") +
         "AI, when you turn it on, sends the text you choose to Tavro's AI service and the model provider. " +
         "Full policy: " + kPrivacyPolicy;
}

AboutScreen::AboutScreen(platform::ui::Router& router) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  platform::ui::setKey(*this, "about.screen");
  get_style_context()->add_class("tavro-page");

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->get_style_context()->add_class("app-bar");
  auto* back = keyed(Gtk::make_managed<Gtk::Button>(), "about.back");
  back->set_image_from_icon_name("go-previous-symbolic");
  back->get_style_context()->add_class("flat");
  // The router is captured by reference, so it must outlive this page. With nothing to go back to,
  // the click does nothing.
  back->signal_clicked().connect([&router] {
    if (router.canPop()) router.pop();
  });
  auto* title = Gtk::make_managed<Gtk::Label>("About");
  title->get_style_context()->add_class("app-bar-title");
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  bar->pack_start(*title, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(16);
  column->set_margin_bottom(24);
  platform::ui::setKeyboardPlace(*column);
  auto* name = wrapped("Tavro");
  name->get_style_context()->add_class("display-title");
  // The same version the Manage tab shows after the name.
  auto* version = keyed(wrapped("Version " + app::AppVersion::current), "about.version");
  version->get_style_context()->add_class("muted");
  auto* tagline = Gtk::make_managed<Gtk::Label>();
  // set_markup parses the tags; set_text would show them as written.
  tagline->set_markup("<span font_family=\"Literata\" style=\"italic\">Plan it. Write it. Hear it.</span>");
  tagline->set_xalign(0);
  auto* privacy = Gtk::make_managed<Gtk::Label>();
  privacy->set_markup("<b>Privacy</b>");
  privacy->set_xalign(0);
  auto* licences = keyed(Gtk::make_managed<Gtk::Button>("Open-source licences"), "about.licences");
  licences->get_style_context()->add_class("outlined");
  licences->set_halign(Gtk::ALIGN_START);
  licences->signal_clicked().connect([this] { ui::openLicencesWindow(*this); });
  column->pack_start(*name, Gtk::PACK_SHRINK);
  column->pack_start(*version, Gtk::PACK_SHRINK);
  column->pack_start(*tagline, Gtk::PACK_SHRINK);
  column->pack_start(*privacy, Gtk::PACK_SHRINK);
  column->pack_start(*wrapped(privacyStatement()), Gtk::PACK_SHRINK);
  column->pack_start(*licences, Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  // Only the scroller expands, so the bar above keeps its height and stays put while the column
  // scrolls.
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace tavro::ui::settings
