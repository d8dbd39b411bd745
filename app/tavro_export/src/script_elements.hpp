#pragma once

#include "tavro_export/model.hpp"

namespace tavro::exporting {

// A character cue, its parentheticals and its dialogue form one speech.
inline bool isSpeechElement(ScriptElementKind kind) {
  return kind == ScriptElementKind::character || kind == ScriptElementKind::parenthetical ||
         kind == ScriptElementKind::dialogue;
}

// Whether this element continues the speech of the element before it.
inline bool continuesSpeech(const ScriptBlock* previous, ScriptElementKind kind) {
  return previous && isSpeechElement(previous->kind) &&
         (kind == ScriptElementKind::parenthetical || kind == ScriptElementKind::dialogue);
}

}  // namespace tavro::exporting
