/*
 * Holds an editable copy of one binder node's fields and notes, and writes it back after a delay
 * or when save is called. The load step fills the state; each setter changes a copy of it and
 * hands that to edit, which marks it dirty and starts the timer anew. The timer and outside
 * callers meet in save, which writes the node first and then the notes, if they changed, under one
 * session turn. Until a node has been loaded, save does nothing.
 */
#include "tavro/bloc/write/inspector_cubit.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <set>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

namespace {

// One body paragraph per line that is not blank, each line kept as typed.
format::DocumentText notesDocument(const std::string& notes) {
  std::vector<format::Paragraph> paragraphs;
  std::set<std::string> ids;
  std::size_t start = 0;
  // The bound is inclusive so that start may sit at the very end, after a final line break. For
  // "a\n\nb" the lines start at 0, 2 and 3, and the blank one at 2 gives no paragraph.
  while (start <= notes.size()) {
    // Without another line break find returns npos, which min cuts down to the text's size; start
    // then moves past the size and the loop ends.
    const std::size_t end = std::min(notes.find('\n', start), notes.size());
    const std::string line = notes.substr(start, end - start);
    if (!trimmedText(line).empty()) {
      std::string id = format::newParagraphId(ids);
      ids.insert(id);
      paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{platform::toUtf16(line)}});
    }
    start = end + 1;
  }
  return format::DocumentText(std::move(paragraphs));
}

}  // namespace

InspectorCubit::InspectorCubit(data::BinderRepository& repository, data::ProjectSession& session, std::string nodeId,
                               platform::Clock& clock, SaveFailed onSaveFailed)
    : Cubit(InspectorState{}),
      repository_(repository),
      session_(session),
      nodeId_(std::move(nodeId)),
      clock_(clock),
      onSaveFailed_(std::move(onSaveFailed)) {}

// Returns a copy, so the result stays valid when the structure changes later. A node that is gone
// gives nullopt, while a session with no project throws.
std::optional<format::BinderNode> InspectorCubit::findNode() const {
  if (!session_.current()) throw data::NoProjectOpen();
  const format::BinderNode* node = session_.current()->structure.find(nodeId_);
  if (!node) return std::nullopt;
  return *node;
}

platform::Task<void> InspectorCubit::load() {
  std::optional<format::BinderNode> node = findNode();
  if (!node) {
    InspectorState next = state();
    next.loading = false;
    next.missing = true;
    emit(std::move(next));
    co_return;
  }
  platform::Task<format::DocumentText> reading = repository_.readNotes(nodeId_);
  const format::DocumentText notes = co_await reading;
  std::string text;
  // Joins the paragraphs with line breaks, the reverse of notesDocument. Blank lines are not
  // stored, so they do not come back on a reload.
  for (std::size_t i = 0; i < notes.paragraphs().size(); ++i) {
    if (i > 0) text += '\n';
    text += platform::toUtf8(notes.paragraphs()[i].plainText());
  }
  // The baseline save compares with: as long as the notes equal it, they are not written again.
  savedNotes_ = text;
  emit(InspectorState{false, *node, node->title, node->synopsis, text, node->label, node->status, node->includeInExport,
                      node->keepOutOfAi, node->narratedBy, false, false});
}

void InspectorCubit::edit(InspectorState next) {
  next.dirty = true;
  emit(std::move(next));
  // Each edit replaces the timer, so the delay counts from the latest one. The callback checks the
  // weak pointer before it touches this, because close drops alive_.
  timer_ = clock_.startTimer(kSaveDelay, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) platform::detach(saveOnTimer());
  });
}

void InspectorCubit::setTitle(std::string title) {
  InspectorState next = state();
  next.title = std::move(title);
  edit(std::move(next));
}

void InspectorCubit::setSynopsis(std::string synopsis) {
  InspectorState next = state();
  next.synopsis = std::move(synopsis);
  edit(std::move(next));
}

void InspectorCubit::setNotes(std::string notes) {
  InspectorState next = state();
  next.notes = std::move(notes);
  edit(std::move(next));
}

void InspectorCubit::setLabel(std::optional<std::string> label) {
  InspectorState next = state();
  next.label = std::move(label);
  edit(std::move(next));
}

void InspectorCubit::setStatus(std::optional<std::string> status) {
  InspectorState next = state();
  next.status = std::move(status);
  edit(std::move(next));
}

void InspectorCubit::setNarratedBy(std::optional<std::string> narrator) {
  InspectorState next = state();
  next.narratedBy = std::move(narrator);
  edit(std::move(next));
}

void InspectorCubit::setIncludeInExport(bool on) {
  InspectorState next = state();
  next.includeInExport = on;
  edit(std::move(next));
}

void InspectorCubit::setKeepOutOfAi(bool on) {
  InspectorState next = state();
  next.keepOutOfAi = on;
  edit(std::move(next));
}

// Nobody awaits a timer's save: its failure goes to the owner's callback,
// and the state stays dirty.
platform::Task<void> InspectorCubit::saveOnTimer() {
  try {
    platform::Task<void> saving = save();
    co_await saving;
  } catch (...) {
    if (onSaveFailed_) onSaveFailed_(std::current_exception());
  }
}

platform::Task<void> InspectorCubit::save() {
  timer_.reset();
  if (!state().node || !state().dirty || isClosed()) co_return;
  // Edits can arrive while the steps below are suspended, so the node is written from this copy,
  // and the copy later shows whether anything changed meanwhile.
  const InspectorState starting = state();
  const bool snapshot = !snapshotTaken_;
  // Set before the first suspension, so that only the first save to get this far asks for a
  // snapshot, even if a second one starts while it waits.
  snapshotTaken_ = true;
  const std::string trimmedTitle = trimmedText(starting.title);
  // A title of nothing but white space is not stored; the node keeps the title it had.
  const std::string title = trimmedTitle.empty() ? starting.node->title : trimmedTitle;
  // Starts from the node it is given, so fields the inspector does not edit keep their values. It
  // refers to locals of this coroutine, which stay alive while the update is awaited.
  data::BinderRepository::NodeChange change = [&starting, &title](const format::BinderNode& node) {
    format::BinderNode changed = node;
    changed.title = title;
    changed.synopsis = trimmedText(starting.synopsis);
    changed.label = starting.label;
    changed.status = starting.status;
    changed.narratedBy = starting.narratedBy;
    changed.includeInExport = starting.includeInExport;
    changed.keepOutOfAi = starting.keepOutOfAi;
    return changed;
  };
  // The node and its notes are written in one turn, so that a close that
  // waits its turn after this save finds both on disk.
  platform::Task<data::ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  data::ProjectSession::ChangeTurn turn = co_await waiting;
  platform::Task<void> updating = repository_.update(turn, nodeId_, change, "Info", snapshot);
  co_await updating;
  // Reads the current state, not the starting copy, so notes typed during the update are written
  // too. The local copy then fixes what was written, since the state may change again before
  // savedNotes_ is set.
  if (state().notes != savedNotes_) {
    const std::string notes = state().notes;
    platform::Task<void> writing = repository_.writeNotes(turn, nodeId_, notesDocument(notes));
    co_await writing;
    savedNotes_ = notes;
  }
  if (isClosed()) co_return;
  InspectorState next = state();
  // Both sides still carry dirty as true, so they differ only if an edit came in during the save,
  // and then the state stays dirty. The comparison has to come before the node is refreshed, or
  // the save's own change could count as an edit.
  next.dirty = next != starting;
  next.node = findNode();
  emit(std::move(next));
}

platform::Task<> InspectorCubit::close() {
  timer_.reset();
  alive_.reset();
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

}  // namespace tavro::bloc
