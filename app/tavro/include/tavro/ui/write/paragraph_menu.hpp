#pragma once

#include <tavro/ui/write/ai_mark_actions.hpp>
#include <tavro/ui/write/pronunciation_dialogs.hpp>
#include <tavro_editor_kit_view/document_view.hpp>

namespace Gtk {
class Overlay;
}

// The editor view's context menu: what can be done with the paragraph at a
// place of the text. A right click opens it at the pointer (inside a
// selection the selection stays, elsewhere the caret moves there first);
// the Menu key and Shift+F10 open it at the caret. With the AI's mark
// actions, a marked paragraph's entries follow.
namespace tavro::ui::write {

// The edit toolbar of a long press shows in `area`, the overlay the view lies in.
void attachParagraphMenu(editor_kit::view::DocumentView& view, Gtk::Overlay& area, PronunciationLinks links,
                         AiMarkActions* aiMarks = nullptr);

}  // namespace tavro::ui::write
