#pragma once

#include <gtkmm/textbuffer.h>

#include <cstddef>

namespace tavro::editor_kit::view {

// How much text one step of emptying a buffer removes, in characters.
constexpr int kDisposalStepCharacters = 32 * 1024;

// Empties a buffer nobody shows any more, one bounded step at a time when
// the main loop has nothing else to do, and then lets it go. GTK frees a
// buffer whole in one go, which holds a novel's window for most of a second;
// a document opened meanwhile loads first.
void disposeInSteps(Glib::RefPtr<Gtk::TextBuffer> buffer);

// While one lives, no buffer is emptied: a view that waits to draw before it
// loads the rest of its document keeps the main loop's spare time for it.
class DisposalPause {
 public:
  DisposalPause();
  ~DisposalPause();
  DisposalPause(const DisposalPause&) = delete;
  DisposalPause& operator=(const DisposalPause&) = delete;
};

}  // namespace tavro::editor_kit::view
