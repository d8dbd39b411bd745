#pragma once

#include "buffer_mirror.hpp"

#include "tavro_editor_kit_view/document_view.hpp"

#include <gtkmm/textview.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::editor_kit::view {

// Draws the underlines and overlines of the visible text, in the colour,
// thickness and line style the style sheet gave.
void paintDecorations(Gtk::TextView& view, const BufferMirror& mirror, const Cairo::RefPtr<Cairo::Context>& cr);

// Where each wash's rows lie, measured from its paragraph's top once and
// kept while the paragraph and the text's width stay as they were: finding
// them asks GTK to lay the paragraph out.
struct WashRows {
  // By the washes' order; none: not measured yet.
  std::vector<std::optional<std::vector<Gdk::Rectangle>>> rows;
  int width = -1;  // the text's width they were measured at
  // The washes of each paragraph, by their places in the washes' order.
  std::unordered_map<std::string, std::vector<std::size_t>> byNode;

  // Forgets every measure and finds each paragraph's washes.
  void reset(const std::vector<Wash>& washes) {
    rows.assign(washes.size(), std::nullopt);
    width = -1;
    index(washes);
  }
  void index(const std::vector<Wash>& washes) {
    byNode.clear();
    for (std::size_t i = 0; i < washes.size(); ++i) byNode[washes[i].nodeId].push_back(i);
  }
};

// Fills the stretches of the visible text that the washes cover, one
// rectangle for each display line, in their colours.
void paintWashes(Gtk::TextView& view, const BufferMirror& mirror, const Document& document,
                 const std::vector<Wash>& washes, WashRows& measured, const Cairo::RefPtr<Cairo::Context>& cr);

}  // namespace tavro::editor_kit::view
