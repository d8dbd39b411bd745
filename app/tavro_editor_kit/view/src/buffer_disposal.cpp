#include "buffer_disposal.hpp"

#include <glibmm/main.h>

#include <algorithm>
#include <vector>

namespace tavro::editor_kit::view {
namespace {

int pauses = 0;

// Buffers whose emptying waits for the pauses to end.
std::vector<Glib::RefPtr<Gtk::TextBuffer>>& held() {
  static std::vector<Glib::RefPtr<Gtk::TextBuffer>> buffers;
  return buffers;
}

void emptyInSteps(Glib::RefPtr<Gtk::TextBuffer> buffer) {
  // The step's slot holds the last reference: the emptied buffer goes with it.
  Glib::signal_idle().connect(
      [buffer = std::move(buffer)]() mutable {
        if (pauses > 0) {
          held().push_back(std::move(buffer));
          return false;
        }
        const int left = buffer->get_char_count();
        if (left == 0) return false;
        buffer->erase(buffer->begin(), buffer->get_iter_at_offset(std::min(left, kDisposalStepCharacters)));
        return buffer->get_char_count() > 0;
      },
      G_PRIORITY_LOW);
}

}  // namespace

void disposeInSteps(Glib::RefPtr<Gtk::TextBuffer> buffer) {
  if (buffer) emptyInSteps(std::move(buffer));
}

DisposalPause::DisposalPause() { ++pauses; }

DisposalPause::~DisposalPause() {
  if (--pauses > 0) return;
  std::vector<Glib::RefPtr<Gtk::TextBuffer>> waiting = std::move(held());
  held().clear();
  for (auto& buffer : waiting) emptyInSteps(std::move(buffer));
}

}  // namespace tavro::editor_kit::view
