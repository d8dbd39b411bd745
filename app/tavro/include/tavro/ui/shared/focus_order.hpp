#pragma once

#include <gtkmm/container.h>

#include <initializer_list>

namespace tavro::ui {

// Tab visits the container's children in this order, whatever their place
// on screen: the content before the floating buttons an overlay draws over
// it, though the buttons lie at its foot or above.
void setFocusOrder(Gtk::Container& container, std::initializer_list<Gtk::Widget*> children);

}  // namespace tavro::ui
