#include "tavro_platform/ui/keyboard_place.hpp"

#include <gtkmm/container.h>

namespace tavro::platform::ui {

namespace {

constexpr const char* kPlace = "tavro-keyboard-place";  // holds how the region takes the keyboard

std::function<void()>* placeOf(Gtk::Widget& widget) {
  return static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(widget.gobj()), kPlace));
}

}  // namespace

void setKeyboardPlace(Gtk::Widget& region, std::function<void()> takeKeyboard) {
  g_object_set_data_full(G_OBJECT(region.gobj()), kPlace, new std::function<void()>(std::move(takeKeyboard)),
                         [](gpointer held) { delete static_cast<std::function<void()>*>(held); });
}

bool giveKeyboardToPlace(Gtk::Widget& widget) {
  if (!widget.get_mapped()) return false;
  if (std::function<void()>* take = placeOf(widget)) {
    (*take)();
    return true;
  }
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (giveKeyboardToPlace(*child)) return true;
  }
  return false;
}

bool inKeyboardPlace(Gtk::Widget& widget) {
  for (Gtk::Widget* at = &widget; at != nullptr; at = at->get_parent()) {
    if (placeOf(*at)) return true;
  }
  return false;
}

}  // namespace tavro::platform::ui
