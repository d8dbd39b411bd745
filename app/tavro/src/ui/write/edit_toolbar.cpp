#include "tavro/ui/write/edit_toolbar.hpp"

#include "tavro/ui/write/closes_when_left.hpp"
#include "tavro/ui/write/widget_watch.hpp"

#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tavro::ui::write {

namespace {

constexpr const char* kShown = "tavro-edit-toolbar";  // on the text: the toolbar it shows
constexpr int kGap = 6;                               // between the toolbar and the selection

// The toolbar a text shows, and the watches that close it.
struct ShownToolbar {
  Gtk::Box* card = nullptr;
  Gtk::Overlay* area = nullptr;
  std::function<Gdk::Rectangle()> over;
  std::function<std::vector<ToolbarButton>()> buttons;
  std::vector<sigc::connection> closers;
  sigc::connection keys;  // the text's keys, which close it
  bool redrawPosted = false;
};

// Hidden at once, destroyed once the loop is free: a button of it may be
// in the middle of its own click.
void endToolbar(ShownToolbar* shown) {
  for (sigc::connection& closer : shown->closers) closer.disconnect();
  shown->keys.disconnect();
  Gtk::Widget* card = shown->card;
  delete shown;
  card->hide();
  auto watch = std::make_shared<WidgetWatch>(*card);
  platform::postToLoop([card, watch] {
    if (watch->alive()) gtk_widget_destroy(GTK_WIDGET(card->gobj()));
  });
}

// Closes the toolbar the text shows, if any; the keyboard goes back to the
// text when the author closed the toolbar from within it.
void closeToolbar(Gtk::TextView& text, bool keyboardToText) {
  auto* shown = static_cast<ShownToolbar*>(g_object_steal_data(G_OBJECT(text.gobj()), kShown));
  if (!shown) return;
  const bool hadKeyboard = gtk_container_get_focus_child(GTK_CONTAINER(shown->card->gobj())) != nullptr;
  endToolbar(shown);
  if (keyboardToText && hadKeyboard && text.get_mapped()) text.grab_focus();
}

bool isSceneStep(const GdkEventKey& event) {
  if ((event.state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return false;
  return event.keyval == GDK_KEY_Page_Up || event.keyval == GDK_KEY_KP_Page_Up || event.keyval == GDK_KEY_Page_Down ||
         event.keyval == GDK_KEY_KP_Page_Down;
}

// Whether the text shows any of the place, in its own coordinates.
bool inSight(Gtk::TextView& text, const Gdk::Rectangle& over) {
  return over.get_y() + over.get_height() > 0 && over.get_y() < text.get_allocated_height();
}

// Ctrl+Tab, with which a text hands the keyboard on to the next control.
bool movesOn(const GdkEventKey& event) {
  return (event.state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK &&
         (event.keyval == GDK_KEY_Tab || event.keyval == GDK_KEY_KP_Tab);
}

// Centred over the selection and above it, or below it where the page has
// no room above; inside the page either way.
void placeOver(Gtk::Widget& card, Gtk::TextView& text, Gtk::Overlay& area, const Gdk::Rectangle& over) {
  int x = 0;
  int y = 0;
  text.translate_coordinates(area, over.get_x(), over.get_y(), x, y);
  int least = 0;
  int width = 0;
  int height = 0;
  card.get_preferred_width(least, width);
  card.get_preferred_height(least, height);
  // The card's own size, without the margins that place it.
  width -= card.get_margin_start() + card.get_margin_end();
  height -= card.get_margin_top() + card.get_margin_bottom();
  const int room = area.get_allocated_width() - width - kGap;
  const int left = std::clamp(x + over.get_width() / 2 - width / 2, kGap, std::max(kGap, room));
  const int top = y - height - kGap >= 0 ? y - height - kGap : y + over.get_height() + kGap;
  card.set_margin_start(left);
  card.set_margin_top(std::max(0, top));
}

ShownToolbar* shownBy(Gtk::TextView& text) {
  return static_cast<ShownToolbar*>(g_object_get_data(G_OBJECT(text.gobj()), kShown));
}

void redrawSoon(Gtk::TextView& text);

// The card's buttons for the text's selection as it is now, in place of
// those it had; the keyboard, when on one of them, goes to the new one of
// the same key (or the first), before the old ones go and with them the
// focus the card would lose.
void fillCard(ShownToolbar& shown, Gtk::TextView& text) {
  std::vector<Gtk::Widget*> old = shown.card->get_children();
  Gtk::Widget* focused = shown.card->get_focus_child();
  const std::string focusedKey = focused ? platform::ui::keyOf(*focused) : "";
  Gtk::Widget* keyboardTo = nullptr;
  Gtk::TextView* shownText = &text;
  for (ToolbarButton& entry : shown.buttons()) {
    auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(entry.label), entry.key);
    button->get_style_context()->add_class("flat");
    button->signal_clicked().connect([shownText, action = std::move(entry.action), closes = entry.closes] {
      if (closes) {
        closeToolbar(*shownText, true);
        action();
        return;
      }
      // The shortcut an action that keeps the toolbar sends the text is the
      // toolbar's, not a key the author typed there.
      ShownToolbar* kept = shownBy(*shownText);
      if (kept) kept->keys.block();
      action();
      if (kept) kept->keys.unblock();
      redrawSoon(*shownText);
    });
    shown.card->pack_start(*button, Gtk::PACK_SHRINK);
    if (focused && (!keyboardTo || entry.key == focusedKey)) keyboardTo = button;
  }
  shown.card->show_all();
  if (keyboardTo) keyboardTo->grab_focus();
  // Once the loop is free: the old button may be in the middle of its click.
  for (Gtk::Widget* button : old) {
    button->hide();
    auto watch = std::make_shared<WidgetWatch>(*button);
    platform::postToLoop([button, watch] {
      if (watch->alive()) gtk_widget_destroy(GTK_WIDGET(button->gobj()));
    });
  }
}

// After an action that keeps the toolbar and changes the selection (Select
// all, from a button or a key): its buttons follow the new selection, and
// it moves over the part of it in sight, once the text has taken the change.
void redrawSoon(Gtk::TextView& text) {
  ShownToolbar* shown = shownBy(text);
  if (!shown || shown->redrawPosted) return;
  shown->redrawPosted = true;
  auto watch = std::make_shared<WidgetWatch>(text);
  platform::postToLoop([&text, watch] {
    if (!watch->alive()) return;
    ShownToolbar* kept = shownBy(text);
    if (!kept) return;
    kept->redrawPosted = false;
    fillCard(*kept, text);
    placeOver(*kept->card, text, *kept->area, kept->over());
  });
}

}  // namespace

void showEditToolbar(Gtk::TextView& text, Gtk::Overlay& area, std::function<Gdk::Rectangle()> over,
                     std::function<std::vector<ToolbarButton>()> buttons) {
  closeToolbar(text, false);
  auto* card = platform::ui::keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2), "write.toolbar");
  card->get_style_context()->add_class("edit-toolbar");
  card->set_halign(Gtk::ALIGN_START);
  card->set_valign(Gtk::ALIGN_START);
  Gtk::TextView* shownText = &text;
  auto* shown = new ShownToolbar{card, &area, std::move(over), std::move(buttons), {}, {}};
  fillCard(*shown, text);
  placeOver(*card, text, area, shown->over());
  area.add_overlay(*card);

  // The text gone takes its toolbar along.
  g_object_set_data_full(G_OBJECT(text.gobj()), kShown, shown,
                         [](gpointer held) { endToolbar(static_cast<ShownToolbar*>(held)); });
  shown->closers = closeWhenLeft(
      *card, *card, [shownText] { closeToolbar(*shownText, true); }, [shownText] { closeToolbar(*shownText, false); });
  card->signal_key_press_event().connect(
      [shownText](GdkEventKey* event) {
        if (!isSceneStep(*event)) return false;
        // The step the text itself takes for these keys.
        closeToolbar(*shownText, true);
        gtk_widget_event(GTK_WIDGET(shownText->gobj()), reinterpret_cast<GdkEvent*>(event));
        return true;
      },
      false);
  // The keyboard stays in the text: a key typed there acts there, and the
  // toolbar, over a selection the key may change, closes first (Escape
  // closes it alone; Ctrl+A and Ctrl+/ keep it, as Select all does). Ctrl+Tab moves
  // the keyboard on to the toolbar.
  shown->keys = text.signal_event().connect(
      [shownText, card](GdkEvent* event) {
        if (event->type != GDK_KEY_PRESS || event->key.is_modifier) return false;
        if (movesOn(event->key)) return card->child_focus(Gtk::DIR_TAB_FORWARD);
        if (editor_kit::view::selectsAll(event->key)) {
          redrawSoon(*shownText);
          return false;
        }
        closeToolbar(*shownText, false);
        return event->key.keyval == GDK_KEY_Escape;
      },
      false);
  // Over its selection as the text scrolls, and closed once that is out of sight.
  shown->closers.push_back(text.get_vadjustment()->signal_value_changed().connect([shownText, shown] {
    const Gdk::Rectangle place = shown->over();
    if (inSight(*shownText, place)) {
      placeOver(*shown->card, *shownText, *shown->area, place);
    } else {
      closeToolbar(*shownText, false);
    }
  }));
  shown->closers.push_back(text.signal_unmap().connect([shownText] { closeToolbar(*shownText, false); }));
  shown->closers.push_back(text.signal_button_press_event().connect(
      [shownText](GdkEventButton*) {
        closeToolbar(*shownText, false);
        return false;
      },
      false));
}

}  // namespace tavro::ui::write
