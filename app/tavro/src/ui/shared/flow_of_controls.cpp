/*
 * Puts a control in a flow box while keeping keyboard focus off the cell wrapped round it.
 */
#include "tavro/ui/shared/flow_of_controls.hpp"

namespace tavro::ui {

void addToFlow(Gtk::FlowBox& flow, Gtk::Widget& control) {
  flow.add(control);
  if (Gtk::Widget* cell = control.get_parent()) cell->set_can_focus(false);
}

}  // namespace tavro::ui
