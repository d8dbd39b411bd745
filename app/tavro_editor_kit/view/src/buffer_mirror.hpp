#pragma once

#include "tavro_editor_kit/document.hpp"
#include "tavro_editor_kit/edit_event.hpp"
#include "tavro_editor_kit_view/text_style.hpp"

#include <gtkmm/textbuffer.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tavro::editor_kit::view {

// Keeps a text buffer showing a document: one buffer line per node, line
// breaks inside a paragraph shown as U+2028, styles as tags. Maps positions
// between the two (the buffer counts characters, the document UTF-16 units).
//
// A long document loads in steps: the buffer then shows the document's first
// nodes, and edits apply to the part shown.
class BufferMirror {
 public:
  BufferMirror(Glib::RefPtr<Gtk::TextBuffer> buffer, StyleSheet styles);

  // Empties the buffer for a new document, which loadMore then shows.
  void clear();
  // Shows the next nodes, about maxUnits UTF-16 units of text (at least one
  // node); true once the whole document is shown.
  bool loadMore(const Document& document, std::size_t maxUnits);
  // How many of the document's nodes the buffer shows.
  std::size_t shownNodes() const { return lines_; }
  // Brings the buffer up to date after an edit, an undo or a redo.
  void update(const Document& document, const std::vector<EditEvent>& changes);

  Gtk::TextIter iterAt(const Document& document, const DocumentPosition& position) const;
  std::optional<DocumentPosition> positionAt(const Document& document, const Gtk::TextIter& iter) const;

  // The view's side margins, from which paragraphs are inset.
  void setPageSides(int left, int right);

  // The decorations of a tag the mirror made, or null.
  const TextStyle* styleOfTag(const Glib::RefPtr<Gtk::TextTag>& tag) const;
  // Whether any tag the mirror made has an underline or overline to draw.
  bool hasDecorations() const { return hasDecorations_; }

 private:
  void insertEmptyLines(std::size_t at, std::size_t count);
  void removeLines(std::size_t from, std::size_t count);
  void renderLine(const Document& document, std::size_t index);
  bool applyInPlace(const Node& node, std::size_t index, const EditEvent& change);
  void styleRange(const Node& node, const Gtk::TextIter& lineStart, int from = 0,
                  int to = std::numeric_limits<int>::max());
  void chooseWrap(const Node& node, const Gtk::TextIter& lineStart);
  Glib::RefPtr<Gtk::TextTag> tagFor(const TextStyle& style);
  void setSides(const Glib::RefPtr<Gtk::TextTag>& tag, const TextStyle& style) const;

  Glib::RefPtr<Gtk::TextBuffer> buffer_;
  StyleSheet styles_;
  // The buffer shows nodes [0, lines_) of the document, one a line.
  std::size_t lines_ = 0;
  bool complete_ = false;
  bool hasDecorations_ = false;
  int pageLeft_ = 0;
  int pageRight_ = 0;
  struct StyledTag {
    TextStyle style;
    Glib::RefPtr<Gtk::TextTag> tag;
  };
  std::vector<StyledTag> tags_;
  // Over the lines that wrap between characters, made when the first is.
  Glib::RefPtr<Gtk::TextTag> betweenCharacters_;
  std::map<Gtk::TextTag*, TextStyle> stylesByTag_;
};

}  // namespace tavro::editor_kit::view
