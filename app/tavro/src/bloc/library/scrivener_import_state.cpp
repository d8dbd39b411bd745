/*
 * Maps each import phase to a fixed lower-case name, in a view of a string literal that stays
 * valid.
 */
#include "tavro/bloc/library/scrivener_import_state.hpp"

namespace tavro::bloc {

std::string_view phaseName(ScrivImportPhase phase) {
  switch (phase) {
    case ScrivImportPhase::idle: return "idle";
    case ScrivImportPhase::checking: return "checking";
    case ScrivImportPhase::confirm: return "confirm";
    case ScrivImportPhase::blocked: return "blocked";
    case ScrivImportPhase::importing: return "importing";
    case ScrivImportPhase::done: return "done";
    case ScrivImportPhase::failed: return "failed";
  }
  // Reached by a value outside the listed phases.
  return "idle";
}

}  // namespace tavro::bloc
