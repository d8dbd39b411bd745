#pragma once

#include <gtkmm/textview.h>

#include <optional>

namespace tavro::editor_kit::view {

// Where a scroll offset falls in a text view whose lines are not laid out
// yet: the buffer's lines are measured from the top as the view will lay
// them out at this width (its font, and each line's tags' font, margins and
// spacing).
struct Place {
  // The start of the buffer line the offset falls in.
  Gtk::TextIter line;
  // How far below the line's top the offset is.
  int intoLine = 0;
};

// None when the buffer ends above the offset.
std::optional<Place> placeAtOffset(Gtk::TextView& text, int width, int offset);

}  // namespace tavro::editor_kit::view
