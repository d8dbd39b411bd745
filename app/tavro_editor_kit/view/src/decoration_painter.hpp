#pragma once

#include "buffer_mirror.hpp"

#include <gtkmm/textview.h>

namespace tavro::editor_kit::view {

// Draws the underlines and overlines of the visible text, in the colour,
// thickness and line style the style sheet gave.
void paintDecorations(Gtk::TextView& view, const BufferMirror& mirror, const Cairo::RefPtr<Cairo::Context>& cr);

}  // namespace tavro::editor_kit::view
