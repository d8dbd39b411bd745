#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

// Where the keyboard goes as pages and sheets come and go.
//
// A page's place of work is where the keyboard goes whenever the page shows
// (the text of a writing page): the region marked so says how it takes the
// keyboard, and the router gives it the keyboard each time it shows the page.
//
// A page or sheet that closes gives the keyboard back to the control it was
// opened from: the control last activated in its window (by the pointer, a
// key or an accessible action) since the keyboard last moved, or else the
// control that has the keyboard. A control that leaves the keyboard where it
// is when clicked (a button beside the text) opens nothing of its own: the
// keyboard goes back to where it was. A control made anew in the meantime
// under the same key (a row rebuilt by the change the sheet made) is that
// control; where none shows, the keyboard goes to the place of work beneath.
//
// A control with the keyboard that leaves its window (removed, hidden)
// leaves the keyboard nowhere: once the window has been rebuilt the
// keyboard goes to the control shown under its key, or to the window's
// place of work, unless something else took it.
namespace tavro::platform::ui {

void setKeyboardPlace(Gtk::Widget& region, std::function<void()> takeKeyboard);
// A region whose first control takes the keyboard (the one it last had,
// when it had it before).
void setKeyboardPlace(Gtk::Widget& region);

// Gives the keyboard to the place of work shown at or below widget; false
// when none shows there.
bool giveKeyboardToPlace(Gtk::Widget& widget);

// Whether the widget is a place of work or lies inside one.
bool inKeyboardPlace(Gtk::Widget& widget);

// The control that opens what a window shows now, held until it is given
// the keyboard back.
class Opener {
 public:
  Opener() = default;
  explicit Opener(Gtk::Window& window);
  // Gives it, or the control shown under its key, the keyboard while it
  // shows and takes input; false when there is none or it has gone.
  bool giveKeyboardBack() const;
  // The same, or else gives the keyboard to the place of work at or below
  // beneath (the page under what closed).
  void giveKeyboardBack(Gtk::Widget& beneath) const;
  // The same, beneath being the window it was opened in (under a prompt).
  void giveKeyboardBackInWindow() const;

 private:
  std::shared_ptr<void> control_;
  std::shared_ptr<void> window_;
  std::string key_;
};

// Notes the controls activated in every window from now on, for Opener;
// the router starts it with the program's first page.
void noteOpeners();

}  // namespace tavro::platform::ui
