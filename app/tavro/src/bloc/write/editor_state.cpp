/*
 * Gives the editor's state value equality and turns its two status enums into printable names.
 * Equality passes both operands through one helper that ties their fields into a tuple of
 * references, so the comparison goes field by field in the listed order and stops at the first
 * difference.
 */
#include "tavro/bloc/write/editor_state.hpp"

#include <tuple>

namespace tavro::bloc {
namespace {

// A field left off this list does not count: two states that differ only there compare equal. The
// tuple holds references, so it must not outlive s.
auto counted(const EditorState& s) {
  return std::tie(s.status, s.docId, s.projectId, s.title, s.docRevision, s.wordCount, s.scriptPages, s.unknownSpeakers,
                  s.wordsToday, s.sessionTarget, s.saveStatus, s.journalSafety, s.saveFailureReason, s.recovery,
                  s.recoveryWords, s.recoveryOnLostText, s.previousDocId, s.opening, s.openAsked, s.openEnded,
                  s.initialScroll, s.isScript, s.canUndo, s.canRedo, s.editRevision, s.notice, s.failure, s.readOnly,
                  s.aiMarks);
}

}  // namespace

std::string toString(EditorStatus status) {
  switch (status) {
    case EditorStatus::initial: return "EditorStatus.initial";
    case EditorStatus::loading: return "EditorStatus.loading";
    case EditorStatus::ready: return "EditorStatus.ready";
    case EditorStatus::missing: return "EditorStatus.missing";
    case EditorStatus::failed: return "EditorStatus.failed";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "EditorStatus.unknown";
}

std::string toString(SaveStatus status) {
  switch (status) {
    case SaveStatus::saved: return "SaveStatus.saved";
    case SaveStatus::dirty: return "SaveStatus.dirty";
    case SaveStatus::saving: return "SaveStatus.saving";
    case SaveStatus::failed: return "SaveStatus.failed";
  }
  return "SaveStatus.unknown";
}

bool EditorState::operator==(const EditorState& other) const { return counted(*this) == counted(other); }

}  // namespace tavro::bloc
