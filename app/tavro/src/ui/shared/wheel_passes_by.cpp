#include "tavro/ui/shared/wheel_passes_by.hpp"

namespace tavro::ui {

void wheelPassesByUnlessFocused(Gtk::Range& slider) {
  slider.signal_scroll_event().connect(
      [&slider](GdkEventScroll*) {
        if (slider.has_focus()) return false;
        // The slider's own handler does not run, and the event, left
        // unhandled, goes on to the page that holds the slider.
        g_signal_stop_emission_by_name(slider.gobj(), "scroll-event");
        return false;
      },
      false);
}

}  // namespace tavro::ui
