#include "tavro_platform/ui/keyed.hpp"

#include "tavro_platform/text/paragraph_length.hpp"

#include <gtkmm/widget.h>

namespace tavro::platform::ui {

namespace {
// GTK gives a widget without a name its type name; a key is never empty and
// always holds a dot or lower-case letters, so a type name is not a key.
const char* const kKeyData = "tavro-key";
// A name from a file may be thousands of letters long: a screen reader is
// given as much of it as a name shown on screen lays out, then an ellipsis.
constexpr std::size_t kLongestAccessibleName = 160;
}  // namespace

void setKey(Gtk::Widget& widget, const std::string& key) {
  widget.set_name(key);
  setKeyKeepingName(widget, key);
}

void setKeyKeepingName(Gtk::Widget& widget, const std::string& key) {
  g_object_set_data_full(G_OBJECT(widget.gobj()), kKeyData, g_strdup(key.c_str()), g_free);
  atk_object_set_accessible_id(gtk_widget_get_accessible(widget.gobj()), key.c_str());
}

void setAccessibleName(Gtk::Widget& widget, const std::string& whole) {
  const std::string name = shownInSentence(whole, kLongestAccessibleName);
  AtkObject* accessible = gtk_widget_get_accessible(widget.gobj());
  // Set again, the name it has would still be announced to assistive tools
  // as a change.
  if (accessible->name && name == accessible->name) return;
  atk_object_set_name(accessible, name.c_str());
}

std::string keyOf(const Gtk::Widget& widget) {
  auto* key = static_cast<const char*>(g_object_get_data(G_OBJECT(widget.gobj()), kKeyData));
  return key ? key : "";
}

}  // namespace tavro::platform::ui

namespace tavro::platform::ui {

namespace {
// mappedOnly: only widgets on the screen, whose children alone can be.
GtkWidget* findIn(GtkWidget* widget, const std::string& key, bool mappedOnly) {
  if (mappedOnly && !gtk_widget_get_mapped(widget)) return nullptr;
  auto* own = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), kKeyData));
  if (own && key == own) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  // forall, not foreach: internal children (a dialog's action area) count too.
  struct Search {
    const std::string* key;
    bool mappedOnly;
    GtkWidget** found;
  } search{&key, mappedOnly, &found};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* s = static_cast<Search*>(data);
        if (!*s->found) *s->found = findIn(child, *s->key, s->mappedOnly);
      },
      &search);
  return found;
}
}  // namespace

Gtk::Widget* findKeyed(Gtk::Widget& root, const std::string& key) {
  GtkWidget* found = findIn(root.gobj(), key, false);
  return found ? Glib::wrap(found) : nullptr;
}

Gtk::Widget* findKeyedMapped(Gtk::Widget& root, const std::string& key) {
  GtkWidget* found = findIn(root.gobj(), key, true);
  return found ? Glib::wrap(found) : nullptr;
}

}  // namespace tavro::platform::ui
