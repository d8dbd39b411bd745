#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// A paragraph of the PDF broken into lines by Pango, in time linear in its
// length even where it holds a word far wider than the text column.
namespace tavro::exporting::pdf {

// One paragraph laid out in lines, each placed on its own so that pages
// break between lines. The lines may come from several layouts, which it
// keeps for as long as the lines are drawn.
class Laid {
 public:
  struct Line {
    PangoLayoutLine* line;
    double x;  // the line's origin from the layout's left edge
    double ascent;
    double height;
  };

  Laid() = default;
  ~Laid();
  Laid(const Laid&) = delete;
  Laid& operator=(const Laid&) = delete;

  // Keeps the layout and takes its first lines, `count` of them.
  void take(PangoLayout* layout, int count);

  const std::vector<Line>& lines() const { return lines_; }

 private:
  std::vector<PangoLayout*> layouts_;
  std::vector<Line> lines_;
};

// A stretch of a paragraph's text that one layout lays out.
struct Stretch {
  std::size_t from = 0;  // bytes into the paragraph's text
  std::size_t to = 0;
  bool startsParagraph = true;  // its first line takes the first line's indent
  // The direction the text is set in; none leaves it to Pango, which takes
  // each paragraph's from its first strong character.
  std::optional<PangoDirection> direction;
};

// Makes the layout of a stretch of the text, wrapped at words and, where a
// word is wider than the line, between characters.
using ShapeStretch = std::function<PangoLayout*(const Stretch&)>;

// The paragraph (UTF-8) laid out in lines: as one layout where it holds no
// run too long to wrap at words, else a stretch of a few lines at a time.
std::unique_ptr<Laid> layLines(std::string_view text, const ShapeStretch& shape);

}  // namespace tavro::exporting::pdf
