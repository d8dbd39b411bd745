#pragma once

#include <tavro_platform/async/task.hpp>

#include <gdk/gdk.h>
#include <gdkmm/rectangle.h>

#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

// Pop-up menus whose entries carry keys: the menu answers with the key of the
// chosen entry, or nothing when it closes unchosen.
namespace tavro::ui {

struct MenuEntry {
  std::string key;
  std::string label;
  std::string iconName;  // a themed icon, or none
  bool enabled = true;
  bool separatorBefore = false;
};

// Where the menu opens, relative to its anchor widget.
class MenuPlacement {
 public:
  static MenuPlacement atWidget() { return MenuPlacement(Kind::widget); }
  // At the pointer of the event that asked for it (a right click), or at the
  // pointer's current place.
  static MenuPlacement atPointer(const GdkEvent* trigger) {
    MenuPlacement placement(Kind::pointer);
    placement.trigger_ = trigger;
    return placement;
  }
  // At a rectangle in the anchor's own coordinates, such as the caret.
  static MenuPlacement atRect(const Gdk::Rectangle& rect) {
    MenuPlacement placement(Kind::rect);
    placement.rect_ = rect;
    return placement;
  }

  enum class Kind { widget, pointer, rect };
  Kind kind() const { return kind_; }
  const GdkEvent* trigger() const { return trigger_; }
  const Gdk::Rectangle& rect() const { return rect_; }

 private:
  explicit MenuPlacement(Kind kind) : kind_(kind) {}
  Kind kind_;
  const GdkEvent* trigger_ = nullptr;
  Gdk::Rectangle rect_;
};

platform::Task<std::optional<std::string>> showKeyedMenu(Gtk::Widget& anchor, std::vector<MenuEntry> entries,
                                                         MenuPlacement placement);

// The keys that open a context menu from the keyboard: Menu and Shift+F10.
bool opensContextMenu(const GdkEventKey* event);

}  // namespace tavro::ui
