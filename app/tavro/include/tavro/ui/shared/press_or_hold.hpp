#pragma once

#include <glibmm/refptr.h>
#include <sigc++/connection.h>

#include <functional>
#include <vector>

namespace Gtk {
class Button;
class GestureLongPress;
}  // namespace Gtk

// A button that a long press opens something else from: a press held runs
// `held`, a tap runs `tapped`. The click that ends a long press does
// nothing more. A long press whose release never comes back to the button
// (what it opened covered the button first) leaves nothing behind: the next
// tap acts.
namespace tavro::ui {

class PressOrHold {
 public:
  PressOrHold(Gtk::Button& button, std::function<void()> held, std::function<void()> tapped);
  ~PressOrHold();
  PressOrHold(const PressOrHold&) = delete;
  PressOrHold& operator=(const PressOrHold&) = delete;

 private:
  Glib::RefPtr<Gtk::GestureLongPress> gesture_;
  std::vector<sigc::connection> onButton_;  // let go with this, the button may outlive it
  bool held_ = false;  // the press now ending was a long one
};

}  // namespace tavro::ui
