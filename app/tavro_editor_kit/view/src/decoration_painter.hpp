#pragma once

#include "buffer_mirror.hpp"

#include "tavro_editor_kit_view/document_view.hpp"

#include <gtkmm/textview.h>

#include <vector>

namespace tavro::editor_kit::view {

// Draws the underlines and overlines of the visible text, in the colour,
// thickness and line style the style sheet gave.
void paintDecorations(Gtk::TextView& view, const BufferMirror& mirror, const Cairo::RefPtr<Cairo::Context>& cr);

// Fills the stretches of the visible text that the washes cover, one
// rectangle for each display line, in their colours.
void paintWashes(Gtk::TextView& view, const BufferMirror& mirror, const Document& document,
                 const std::vector<Wash>& washes, const Cairo::RefPtr<Cairo::Context>& cr);

}  // namespace tavro::editor_kit::view
