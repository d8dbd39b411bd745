#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/sparkle.hpp"

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <memory>

namespace tavro::ui {

namespace {

// An entry may name what it acts on (a folder, a character).
constexpr int kEntryWidthChars = 50;

Gtk::MenuItem* entryItem(const MenuEntry& entry) {
  auto* item = platform::ui::keyed(Gtk::make_managed<Gtk::MenuItem>(), entry.key);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // A label led by the sparkle shows it as its icon.
  const std::string iconName = entry.iconName.empty() && startsWithSparkle(entry.label) ? kSparkleIcon : entry.iconName;
  if (!iconName.empty()) {
    row->pack_start(*Gtk::make_managed<Gtk::Image>(iconName, Gtk::ICON_SIZE_MENU), Gtk::PACK_SHRINK);
  }
  row->pack_start(*nameLabel(withoutSparkle(entry.label), kEntryWidthChars), Gtk::PACK_EXPAND_WIDGET);
  item->add(*row);
  item->set_sensitive(entry.enabled);
  return item;
}

// The rectangle in the coordinates of the anchor's GDK window, which a
// widget without a window of its own shares with its parent.
Gdk::Rectangle inAnchorWindow(Gtk::Widget& anchor, Gdk::Rectangle rect) {
  if (!anchor.get_has_window()) {
    auto allocation = anchor.get_allocation();
    rect.set_x(rect.get_x() + allocation.get_x());
    rect.set_y(rect.get_y() + allocation.get_y());
  }
  return rect;
}

// The widget the menu is attached to. Assistive tools reach a menu through
// the application's list of windows, which leaves out a menu attached to a
// button or a menu item (such a menu is left for its button to list, which
// a plain button does not): the menu goes to the nearest widget above the
// anchor that is neither.
Gtk::Widget& menuHolder(Gtk::Widget& anchor) {
  Gtk::Widget* holder = &anchor;
  while ((GTK_IS_BUTTON(holder->gobj()) || GTK_IS_MENU_ITEM(holder->gobj())) && holder->get_parent()) {
    holder = holder->get_parent();
  }
  return *holder;
}

using EventHandle = std::unique_ptr<GdkEvent, decltype(&gdk_event_free)>;

// The event a menu takes its grab from: the one that asked for it, else the
// one being handled. A menu opened with neither (from a button the keyboard
// pressed, which clicks once its press times out, or once its entries were
// read) is asked for by the keyboard now.
EventHandle triggerFor(const GdkEvent* asked, Gtk::Widget& anchor) {
  if (asked) return EventHandle(gdk_event_copy(asked), &gdk_event_free);
  if (GdkEvent* current = gtk_get_current_event()) return EventHandle(current, &gdk_event_free);
  EventHandle made(gdk_event_new(GDK_KEY_PRESS), &gdk_event_free);
  if (const Glib::RefPtr<Gdk::Window> window = anchor.get_window()) {
    made->key.window = GDK_WINDOW(g_object_ref(window->gobj()));
  }
  made->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(made.get(), gdk_seat_get_keyboard(gdk_display_get_default_seat(anchor.get_display()->gobj())));
  return made;
}

}  // namespace

platform::Task<std::optional<std::string>> showKeyedMenu(Gtk::Widget& anchor, std::vector<MenuEntry> entries,
                                                         MenuPlacement placement) {
  auto* menu = new Gtk::Menu();
  menu->attach_to_widget(menuHolder(anchor));
  auto chosen = std::make_shared<std::optional<std::string>>();
  for (const auto& entry : entries) {
    if (entry.separatorBefore) menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    auto* item = entryItem(entry);
    item->signal_activate().connect([chosen, key = entry.key] { *chosen = key; });
    menu->append(*item);
  }
  menu->show_all();

  platform::Completer<std::optional<std::string>> closed;
  // An entry is activated just after the menu hides, so the answer waits a turn of the loop.
  menu->signal_hide().connect([menu, chosen, closed] {
    platform::postToLoop([menu, chosen, closed] {
      if (closed.isSettled()) return;
      closed.complete(*chosen);
      // Its holder may have gone first, detaching it.
      if (menu->get_attach_widget()) menu->detach();
      delete menu;
    });
  });

  const EventHandle triggering = triggerFor(placement.trigger(), anchor);
  const GdkEvent* trigger = triggering.get();
  switch (placement.kind()) {
    case MenuPlacement::Kind::widget:
      menu->popup_at_widget(&anchor, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, trigger);
      break;
    case MenuPlacement::Kind::pointer: menu->popup_at_pointer(trigger); break;
    case MenuPlacement::Kind::rect:
      menu->popup_at_rect(anchor.get_window(), inAnchorWindow(anchor, placement.rect()), Gdk::GRAVITY_SOUTH_WEST,
                          Gdk::GRAVITY_NORTH_WEST, trigger);
      break;
  }
  return closed.task();
}

bool opensContextMenu(const GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Menu) return true;
  return event->keyval == GDK_KEY_F10 && (event->state & GDK_SHIFT_MASK);
}

}  // namespace tavro::ui
