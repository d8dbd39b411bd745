#pragma once

#include <gtkmm/main.h>

#include <stdexcept>

// Starts GTK and gtkmm once per test program; needs a display (Xvfb).
inline void ensureGtk() {
  static const bool started = [] {
    Gtk::Main::init_gtkmm_internals();
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display for the view tests");
    return true;
  }();
  (void)started;
}
