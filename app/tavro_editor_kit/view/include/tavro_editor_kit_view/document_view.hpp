#pragma once

#include "tavro_editor_kit/editor.hpp"
#include "tavro_editor_kit_view/text_style.hpp"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavro::editor_kit::view {

// The keys the text view carries out itself, by its layout of the lines:
// the caret's moves.
bool movesCaretInView(guint keyval);

// Keys the view hands to the application instead of acting on them itself.
struct KeyRoutes {
  std::function<void()> undo;
  std::function<void()> redo;
};

// A stretch of one paragraph's text washed with a colour, from start to end
// in UTF-16 units of the paragraph's text. Washes are painted over the text
// as it is laid out, so changing them never lays a line out again.
struct Wash {
  std::string nodeId;
  int start = 0;
  int end = 0;
  Rgba color;
  bool operator==(const Wash&) const = default;
};

// A scrolling GTK view of an editor. The editor's document stays the only
// source of truth: keys become edit requests, and the text shown follows the
// editor's changes.
class DocumentView : public Gtk::ScrolledWindow {
 public:
  DocumentView(Editor& editor, StyleSheet styles, KeyRoutes routes = {});
  ~DocumentView() override;

  // Called with the vertical scroll offset whenever it changes.
  void onScrolled(std::function<void(double offset)> listener);
  double scrollOffset() const;
  // Called with the sentence that says why a paste or a key changed
  // nothing (the document would grow past the editor's most paragraphs,
  // or a paragraph past its longest).
  void onRefused(std::function<void(const std::string& sentence)> listener);
  // Calls done once no key typed is held for the caret's place any more
  // (at once when none is), or as the view goes.
  void whenKeysCarried(std::function<void()> done);
  // Scrolls to the offset once the text is laid out far enough.
  void restoreScroll(double offset);
  // Reopens where the author left off: scrolls to the offset and, once the
  // text is in and laid out, to the caret's line if the offset does not
  // show it. Forgotten once the author scrolls, clicks or presses a key.
  void reopenAt(double offset);

  // Keeps the stretch of text that carries this attribution in view while
  // it moves, as the caret is kept in view, until the author scrolls; the
  // next stretch that appears after none did is followed again.
  void follow(std::string attributionId);

  // Replaces every wash; the view draws them at once.
  void setWashes(std::vector<Wash> washes);
  const std::vector<Wash>& washes() const;

  // A view that is not editable shows, scrolls, selects and copies, but
  // no key, paste, drop or typed text changes the document through it.
  void setEditable(bool editable);

  // Keeps the text's lines at most this wide, centred, with at least this
  // margin on each side. The margins follow each new width before the text
  // is laid out at it, so no line is laid out at a width it never shows.
  void keepMeasure(int lineWidth, int side);
  Gtk::TextView& textView();
  // The input method the view reads typed text from.
  GtkIMContext* inputMethod();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether a key press selects the whole document in a view (Ctrl+A, Ctrl+/).
bool selectsAll(const GdkEventKey& event);

// What the process's first view of a document would wait on as it comes,
// done ahead while nothing else waits, so that the first document opened
// does not: its text view asks the display server for the keyboard's state
// and layout and for a few names, each a round trip (long on a machine whose
// cores are busy), and its first lines find and load the typeface of each
// look. One piece a step: the text view first, then a look.
class ViewPreparation {
 public:
  explicit ViewPreparation(std::vector<TextStyle> looks);
  // Does the next piece; false once none is left.
  bool step();

 private:
  std::vector<TextStyle> looks_;
  std::size_t done_ = 0;
  std::unique_ptr<Gtk::TextView> probe_;
};

}  // namespace tavro::editor_kit::view
