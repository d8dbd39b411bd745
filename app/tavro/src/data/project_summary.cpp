/*
 * Turns a stored project row into the summary the app works with, and tells from two timestamps
 * whether the last backup still covers the last change.
 */
#include "tavro/data/project_summary.hpp"

namespace tavro::data {

std::string_view inputModeName(InputMode mode) { return mode == InputMode::dictated ? "dictated" : "typed"; }

InputMode inputModeFromName(std::string_view name) {
  return name == "dictated" ? InputMode::dictated : InputMode::typed;
}

ProjectSummary ProjectSummary::fromRow(const Project& row) {
  ProjectSummary summary;
  summary.id = row.id;
  summary.title = row.title;
  summary.type = format::projectTypeFromWire(row.type);
  summary.path = row.path;
  summary.createdAt = row.createdAt;
  summary.lastOpenedAt = row.lastOpenedAt;
  summary.lastDocId = row.lastDocId;
  // An offset stored without a paragraph is ignored: the cursor then stays unset.
  if (row.lastCursorPara) summary.cursor = CursorPosition{*row.lastCursorPara, row.lastCursorOffset};
  summary.lastScroll = row.lastScroll;
  summary.inputMode = inputModeFromName(row.lastInputMode);
  summary.lastBackupAt = row.lastBackupAt;
  summary.lastChangeAt = row.lastChangeAt;
  summary.deletedAt = row.deletedAt;
  return summary;
}

// A project without a recorded change counts as backed up, even with no backup. Equal times count
// too.
bool ProjectSummary::backedUp() const {
  if (!lastChangeAt) return true;
  if (!lastBackupAt) return false;
  return *lastBackupAt >= *lastChangeAt;
}

}  // namespace tavro::data
