#pragma once

#include <tavro/editor/mark_style.hpp>
#include <tavro_editor_kit_view/text_style.hpp>

// How the write screen's editor draws the author's text: the standard
// styles, speaker marks underlined in the character's colour, spoken marks
// with a dotted line above, and live dictation text in italics.
namespace tavro::ui {

struct EditorLook {
  bool showSpeakers = true;
  editor::MarkColor bodyColor{0.1, 0.1, 0.1, 1.0};
  editor::MarkColor partialColor{0.45, 0.45, 0.45, 1.0};
};

editor_kit::view::StyleSheet editorStyleSheet(EditorLook look);

}  // namespace tavro::ui
