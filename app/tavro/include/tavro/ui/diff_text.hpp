#pragma once

#include "tavro/editor/word_diff.hpp"
#include "tavro/ui/tavro_colors.hpp"

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <cstddef>
#include <string>
#include <vector>

// A word diff drawn as one paragraph in the reading font: added words in
// blue, underlined, removed words in red, struck through, each on a faint
// wash of its colour. Screen readers hear "added: " and "removed: " before
// the changed words.
//
// A diff as long as a paragraph may be takes long to lay out as one text,
// so it is drawn in pieces of a few lines, each laid out only once it comes
// near the view of the scrolled window it is in; until then a piece keeps
// the height its letters would take.
namespace tavro::ui {

// The segments cut into pieces of at most kDiffPieceBytes bytes of text,
// each ending after white space where there is some near its end, and
// never between a letter and a mark that joins it. The pieces' segments
// join to the segments.
inline constexpr std::size_t kDiffPieceBytes = 2'000;
std::vector<std::vector<editor::DiffSegment>> diffPieces(const std::vector<editor::DiffSegment>& segments);

class DiffText : public Gtk::Box {
 public:
  explicit DiffText(std::vector<editor::DiffSegment> segments);
  // With the pieces and the spoken text made already (away from the
  // window, for a long review).
  DiffText(std::vector<editor::DiffSegment> segments, std::vector<std::vector<editor::DiffSegment>> pieces,
           const std::string& spoken);
  ~DiffText() override;

  const std::vector<editor::DiffSegment>& segments() const { return segments_; }
  // How many pieces there are, and how many are laid out; for tests.
  std::size_t pieceCount() const { return pieces_.size(); }
  std::size_t piecesDrawn() const;
  bool pieceDrawn(std::size_t piece) const { return !slots_.at(piece)->get_children().empty(); }

  // The Pango markup of the segments in these colours.
  static std::string markup(const std::vector<editor::DiffSegment>& segments, const TavroColors& colours);
  // What screen readers read: the segments in order, changed ones announced.
  static std::string spokenText(const std::vector<editor::DiffSegment>& segments);

 protected:
  void on_style_updated() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previous) override;

 private:
  void redraw();
  // Lays out the pieces near the view, as many as fit in a pass; whether
  // some near it wait for the next.
  bool drawNearView();
  void drawNearViewSoon();
  void keepHeights(int width);

  std::vector<editor::DiffSegment> segments_;
  std::vector<std::vector<editor::DiffSegment>> pieces_;
  std::vector<Gtk::Box*> slots_;
  TavroColors drawnWith_{};
  int widthKept_ = 0;
  sigc::connection scrolled_;
  sigc::connection soon_;
};

}  // namespace tavro::ui
