/*
 * Sets a field in a row beside a speaker button that has the reader say the field's text.
 */
#include "tavro/ui/shared/hear_it_button.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>

namespace tavro::ui {

Gtk::Widget* fieldWithHearIt(Gtk::Widget& field, std::function<std::string()> text, const std::string& key,
                             bloc::ReadAloudHolder& reader) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(field, Gtk::PACK_EXPAND_WIDGET);
  auto* hear = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key);
  hear->set_image(*Gtk::make_managed<Gtk::Image>("audio-speakers-symbolic", Gtk::ICON_SIZE_BUTTON));
  hear->set_tooltip_text("Hear it");
  // The button shows only a picture, so assistive tools need a name given to them.
  hear->get_accessible()->set_name("Hear it");
  hear->get_style_context()->add_class("flat");
  hear->set_valign(Gtk::ALIGN_END);
  // The text is asked for at each click, not when the row is built. The reader is held by
  // reference and must outlive the button.
  hear->signal_clicked().connect([text = std::move(text), &reader] { reader.say(text()); });
  row->pack_start(*hear, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace tavro::ui
