#pragma once

#include <chrono>

namespace Gtk {
class Widget;
}

// Every animation of the application's own views takes its duration from
// here, so that the desktop's "reduce animations" setting turns them all off.
namespace tavro::platform::ui {

struct Motion {
  // True unless the desktop asks for animations to be turned off.
  static bool on(const Gtk::Widget& context);
  // The duration when motion is on, else zero.
  static std::chrono::milliseconds of(const Gtk::Widget& context, std::chrono::milliseconds duration);
};

}  // namespace tavro::platform::ui
