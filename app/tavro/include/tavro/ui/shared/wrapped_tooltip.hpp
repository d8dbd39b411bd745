#pragma once

#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

// A tooltip whose lines break within a word too long for one, as a title
// with no place to break is: GTK's own tooltip breaks lines only between
// words, so such a title drew one line wider than the screen.
namespace tavro::ui {

void setWrappedTooltip(Gtk::Widget& widget, const Glib::ustring& text);

// The label such a tooltip shows: its lines no wider than GTK's own, a
// word broken between them drawn with no hyphen it does not hold.
Gtk::Label* wrappedTooltipLabel(const Glib::ustring& text);

}  // namespace tavro::ui
