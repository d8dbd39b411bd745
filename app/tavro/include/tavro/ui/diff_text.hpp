#pragma once

#include "tavro/editor/word_diff.hpp"
#include "tavro/ui/tavro_colors.hpp"

#include <gtkmm/label.h>

#include <string>
#include <vector>

// A word diff drawn as one paragraph in the reading font: added words in
// blue, underlined, removed words in red, struck through, each on a faint
// wash of its colour. Screen readers hear "added: " and "removed: " before
// the changed words.
namespace tavro::ui {

class DiffText : public Gtk::Label {
 public:
  explicit DiffText(std::vector<editor::DiffSegment> segments);

  const std::vector<editor::DiffSegment>& segments() const { return segments_; }

  // The Pango markup of the segments in these colours.
  static std::string markup(const std::vector<editor::DiffSegment>& segments, const TavroColors& colours);
  // What screen readers read: the segments in order, changed ones announced.
  static std::string spokenText(const std::vector<editor::DiffSegment>& segments);

 protected:
  void on_style_updated() override;

 private:
  void redraw();

  std::vector<editor::DiffSegment> segments_;
  TavroColors drawnWith_{};
};

}  // namespace tavro::ui
