#pragma once

#include "tavro_editor_kit/document.hpp"
#include "tavro_editor_kit/edit_event.hpp"
#include "tavro_editor_kit_view/text_style.hpp"

#include <gtkmm/textbuffer.h>

#include <map>
#include <string>
#include <vector>

namespace tavro::editor_kit::view {

// Keeps a text buffer showing a document: one buffer line per node, line
// breaks inside a paragraph shown as U+2028, styles as tags. Maps positions
// between the two (the buffer counts characters, the document UTF-16 units).
class BufferMirror {
public:
  BufferMirror(Glib::RefPtr<Gtk::TextBuffer> buffer, StyleSheet styles);

  void load(const Document& document);
  // Brings the buffer up to date after an edit, an undo or a redo.
  void update(const Document& document, const std::vector<EditEvent>& changes);

  Gtk::TextIter iterAt(const Document& document, const DocumentPosition& position) const;
  std::optional<DocumentPosition> positionAt(const Document& document, const Gtk::TextIter& iter) const;

  // The decorations of a tag the mirror made, or null.
  const TextStyle* styleOfTag(const Glib::RefPtr<Gtk::TextTag>& tag) const;

private:
  void insertNodes(Gtk::TextIter at, const Document& document, std::size_t from, std::size_t to, bool leadingBreak,
                   bool trailingBreak);
  void renderLine(const Document& document, std::size_t index);
  void styleRange(const Node& node, const Gtk::TextIter& lineStart);
  Glib::RefPtr<Gtk::TextTag> tagFor(const TextStyle& style);
  void replaceLines(const Document& document, std::size_t oldFrom, std::size_t oldTo, std::size_t newFrom,
                    std::size_t newTo);

  Glib::RefPtr<Gtk::TextBuffer> buffer_;
  StyleSheet styles_;
  std::vector<std::string> ids_;
  std::map<std::string, Glib::RefPtr<Gtk::TextTag>> tagsByKey_;
  std::map<Gtk::TextTag*, TextStyle> stylesByTag_;
};

}  // namespace tavro::editor_kit::view
