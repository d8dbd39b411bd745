#include "tavro/ui/write/closes_when_left.hpp"

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace tavro::ui::write {

namespace {

constexpr const char* kCard = "tavro-card";

}  // namespace

std::vector<sigc::connection> closeWhenLeft(Gtk::Widget& card, Gtk::Widget& within, std::function<void()> escaped,
                                            std::function<void()> left) {
  card.set_data(kCard, GINT_TO_POINTER(1));
  std::vector<sigc::connection> watches;
  watches.push_back(card.signal_key_press_event().connect(
      [escaped = std::move(escaped)](GdkEventKey* event) {
        if (event->keyval != GDK_KEY_Escape) return false;
        escaped();
        return true;
      },
      false));
  if (auto* window = dynamic_cast<Gtk::Window*>(card.get_toplevel())) {
    watches.push_back(window->signal_set_focus().connect([&within, left = std::move(left)](Gtk::Widget* focus) {
      if (!focus || (focus != &within && !focus->is_ancestor(within))) left();
    }));
  }
  return watches;
}

bool inCard(Gtk::Widget& widget) {
  for (GtkWidget* at = widget.gobj(); at != nullptr; at = gtk_widget_get_parent(at)) {
    if (g_object_get_data(G_OBJECT(at), kCard) != nullptr) return true;
  }
  return false;
}

}  // namespace tavro::ui::write
