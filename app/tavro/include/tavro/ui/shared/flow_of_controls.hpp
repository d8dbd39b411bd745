#pragma once

#include <gtkmm/flowbox.h>

namespace tavro::ui {

// Adds the control to the flow as the one Tab stop of its place: the cell
// the flow wraps it in, an unnamed list item for assistive tools, takes
// none, so Tab goes from control to control.
void addToFlow(Gtk::FlowBox& flow, Gtk::Widget& control);

}  // namespace tavro::ui
