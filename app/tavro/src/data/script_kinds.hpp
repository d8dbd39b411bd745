#pragma once

#include <tavro_export/model.hpp>
#include <tavro_format/document_text.hpp>

// The script element a paragraph of a script is, as the export model names
// it; a paragraph of no script kind is action.
namespace tavro::data {

inline exporting::ScriptElementKind scriptKind(format::ParagraphKind kind) {
  using exporting::ScriptElementKind;
  using format::ParagraphKind;
  switch (kind) {
    case ParagraphKind::sceneHeading: return ScriptElementKind::sceneHeading;
    case ParagraphKind::character: return ScriptElementKind::character;
    case ParagraphKind::dialogue: return ScriptElementKind::dialogue;
    case ParagraphKind::parenthetical: return ScriptElementKind::parenthetical;
    case ParagraphKind::transition: return ScriptElementKind::transition;
    case ParagraphKind::shot: return ScriptElementKind::shot;
    default: return ScriptElementKind::action;
  }
}

}  // namespace tavro::data
