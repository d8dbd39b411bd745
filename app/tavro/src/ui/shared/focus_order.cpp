/*
 * Hands GTK the children in the order Tab should visit them; GTK copies the list, so its nodes are
 * freed afterwards.
 */
#include "tavro/ui/shared/focus_order.hpp"

namespace tavro::ui {

void setFocusOrder(Gtk::Container& container, std::initializer_list<Gtk::Widget*> children) {
  GList* order = nullptr;
  for (Gtk::Widget* child : children) order = g_list_append(order, child->gobj());
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(container.gobj(), order);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(order);
}

}  // namespace tavro::ui
