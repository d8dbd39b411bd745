#pragma once

#include "tavro/ui/contents/contents_rules.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>

// The bar under the contents tree in move mode: steps up and down, out of
// and into folders, "Move to…", "Merge" and "Trash" for the selection. It
// scrolls sideways when narrow; disabled controls stay visible.
//
// Keys: "contents.moveBar", "move.up", "move.down", "move.outdent",
// "move.indent", "move.to", "move.merge", "move.trash".
namespace tavro::ui::contents {

enum class MoveBarControl { up, down, outdent, indent, moveTo, merge, trash };

class MoveBar : public Gtk::ScrolledWindow {
 public:
  explicit MoveBar(std::function<void(MoveBarControl)> onControl);
  // The steps' names to assistive tools say what they move (moveSubject).
  void show(const MoveBarEnabling& enabling, const std::string& subject);

 private:
  Gtk::Button& add(MoveBarControl control, const char* key, const char* text, const char* iconName);

  std::function<void(MoveBarControl)> onControl_;
  Gtk::Box row_;
  static constexpr int kControls = 7;
  Gtk::Button* buttons_[kControls] = {};
};

}  // namespace tavro::ui::contents
