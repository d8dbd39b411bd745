#pragma once

#include <chrono>

namespace Gtk {
class Spinner;
class Widget;
}  // namespace Gtk

// Every animation of the application's own views takes its duration from
// here, so that the desktop's "reduce animations" setting turns them all off.
namespace tavro::platform::ui {

struct Motion {
  // True unless the desktop asks for animations to be turned off.
  static bool on(const Gtk::Widget& context);
  // The duration when motion is on, else zero.
  static std::chrono::milliseconds of(const Gtk::Widget& context, std::chrono::milliseconds duration);
};

// Spins the spinner only while it is on the screen. GTK keeps a started
// spinner's animation running while its window exists, shown or not, and so
// the whole window's frame clock ticks every frame: a key typed elsewhere
// then waits for the next frame before its text is drawn.
void spinWhileShown(Gtk::Spinner& spinner);

}  // namespace tavro::platform::ui
