#pragma once

#include "view_test_support.hpp"

#include <tavro/ui/tavro_theme.hpp>

#include <string>

namespace tavro::ui::testing {

// Saves the widget as "<name>.png" in the paper look and "<name>-dark.png"
// in the dark one, then brings the paper look back. A main window keeps its
// size while its layout follows the new look; a sheet, dialog or pop-up is
// drawn as it stands.
inline void savePngsInBothLooks(Gtk::Widget& widget, const std::string& name) {
  auto* window = dynamic_cast<Gtk::Window*>(&widget);
  const bool resizable =
      window && window->get_window_type() == Gtk::WINDOW_TOPLEVEL && window->get_transient_for() == nullptr;
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  auto relayout = [&] {
    if (resizable) {
      settleAt(*window, width, height);
    } else {
      widget.queue_draw();
      platform::testing::runUntilIdle();
    }
  };
  savePng(widget, name);
  applyTheme(buildTheme(TavroThemeKind::dark));
  relayout();
  savePng(widget, name + "-dark");
  applyTheme(buildTheme(TavroThemeKind::paper));
  relayout();
}

}  // namespace tavro::ui::testing
