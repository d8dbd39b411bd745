#pragma once

#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

// A tooltip whose lines break within a word too long for one, as a title
// with no place to break is: GTK's own tooltip breaks lines only between
// words, so such a title drew one line wider than the screen. A text longer
// than a screen holds in such lines is cut with an ellipsis.
namespace tavro::ui {

void setWrappedTooltip(Gtk::Widget& widget, const Glib::ustring& text);

// The label such a tooltip shows: its lines no wider than GTK's own, a
// word broken between them drawn with no hyphen it does not hold.
Gtk::Label* wrappedTooltipLabel(const Glib::ustring& text);

// The label's tooltip, shown only while the label shows less than the
// whole text: ellipsized in its column, or given less than the text.
void setTooltipWhereCut(Gtk::Label& label, const Glib::ustring& whole);

}  // namespace tavro::ui
