#pragma once

#include "tavro/ui/shared/accessible_drawing_area.hpp"

#include <tavro_editor_kit_view/document_view.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The sparkles in the margin beside the paragraphs AI text wrote, over the
// editor view: one at the first line of each marked paragraph that the view
// has laid out and shows. It takes no pointer input; each sparkle is an
// accessible child "write.aiMark.<node id>" named "AI-written".
//
// Key: "write.aiMarks".
namespace tavro::ui::write {

class AiMarksLayer : public AccessibleDrawingArea {
 public:
  // A marked node and its index in the document, which is its line.
  using MarkedNode = std::pair<std::string, std::size_t>;

  explicit AiMarksLayer(editor_kit::view::DocumentView& view);
  ~AiMarksLayer() override;

  void setMarks(std::vector<MarkedNode> marks);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  struct Placed {
    std::string nodeId;
    double x = 0;
    double y = 0;
  };
  // Where each mark goes in this layer now; marks the view cannot place
  // are left out.
  void place();

  editor_kit::view::DocumentView& view_;
  std::vector<MarkedNode> marks_;
  std::vector<Placed> placed_;
  std::vector<sigc::connection> connections_;
};

}  // namespace tavro::ui::write
