#include "buffer_disposal.hpp"

#include <glibmm/main.h>

#include <algorithm>

namespace tavro::editor_kit::view {

void disposeInSteps(Glib::RefPtr<Gtk::TextBuffer> buffer) {
  if (!buffer) return;
  // The step's slot holds the last reference: the emptied buffer goes with it.
  Glib::signal_idle().connect(
      [buffer = std::move(buffer)] {
        const int left = buffer->get_char_count();
        if (left == 0) return false;
        buffer->erase(buffer->begin(), buffer->get_iter_at_offset(std::min(left, kDisposalStepCharacters)));
        return buffer->get_char_count() > 0;
      },
      G_PRIORITY_LOW);
}

}  // namespace tavro::editor_kit::view
