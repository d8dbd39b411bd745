// How the editor keeps the open document safe: after each edit, the journal
// and autosave timers, save passes one at a time, the resume position,
// flushing, journal text to recover, and closing.
//
// Steady typing never pushes the text's safety back for ever: a pending
// journal write is not postponed by further edits, and the autosave that
// each edit pushes back still comes kSaveCeiling after the first unsaved
// edit.
#include "tavro/bloc/write/editor_bloc.hpp"

#include "editor_private_events.hpp"

#include <tavro/editor/held_edits.hpp>
#include <tavro/editor/recovery_merge.hpp>
#include <tavro/editor/script_ops.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/storage_backend.hpp>

#include <tavro_platform/sql/sql_database.hpp>

#include <glib.h>

#include <algorithm>
#include <set>
#include <utility>

namespace tavro::bloc {

namespace {

constexpr int kSqliteFull = 13;  // SQLITE_FULL

// The tracked text, built by the worker from the paragraphs as they are now:
// a novel's copy would hold the main loop for a frame or more.
platform::Task<format::DocumentText> trackedTextOnWorker(platform::Worker& worker,
                                                         const editor::DocumentTracker& tracker) {
  return worker.run([snapshot = tracker.snapshot()](const platform::CancellationToken&) {
    return editor::DocumentTracker::textOf(snapshot);
  });
}
// Waits in line until woken.
platform::Task<void> waitIn(std::vector<platform::Completer<void>>& line) {
  platform::Completer<void> woken;
  line.push_back(woken);
  platform::Task<void> waiting = woken.task();
  co_await waiting;
}

void wake(std::vector<platform::Completer<void>>& line) {
  for (platform::Completer<void>& waiting : std::exchange(line, {})) waiting.complete();
}
}  // namespace

void EditorBloc::attach(Live live) {
  detach();
  kit::Editor& editor = live.ops->editor();
  live.changeListener = editor.addDocumentListener([this](const std::vector<kit::EditEvent>& changes) {
    followEdit(changes);
    add(EditorContentChanged{});
  });
  live.selectionListener = editor.addSelectionListener([this](const auto&) { add(EditorSelectionChanged{}); });
  live_ = std::move(live);
}

void EditorBloc::detach() {
  journalTimer_.reset();
  autosaveTimer_.reset();
  unsavedSince_.reset();
  if (!live_) return;
  live_->ops->editor().removeDocumentListener(live_->changeListener);
  live_->ops->editor().removeSelectionListener(live_->selectionListener);
  live_.reset();
}

platform::Task<std::optional<format::DocumentText>> EditorBloc::current(std::string docId) {
  // A writer's rewrite waiting to show: the file holds the newer text.
  if (!live_ || live_->docId != docId || !isOpen(live_->project) || reloadsDue_ > 0) co_return std::nullopt;
  platform::Task<format::DocumentText> building = trackedTextOnWorker(converter_, *live_->tracker);
  co_return co_await building;
}

bool EditorBloc::marksDiffer() const { return live_ && live_->tracker->marksDiffer(); }

bool EditorBloc::textOnlyHere() const {
  return live_ && state().saveStatus == SaveStatus::failed && state().journalSafety == data::JournalSafety::none &&
         live_->tracker->textDiffers();
}

platform::Task<bool> EditorBloc::mayLeave(Leaving leaving) {
  if (!textOnlyHere()) co_return true;
  if (!confirmLosingText) co_return false;
  platform::Task<bool> asking = confirmLosingText(leaving);
  co_return co_await asking;
}

void EditorBloc::scheduleJournal() {
  if (state().readOnly) return;
  if (journalTimer_ && journalTimer_->isActive()) return;
  journalTimer_ = clock_.startTimer(kJournalDelay, [this] { add(detail::JournalDue{}); });
}

void EditorBloc::restartAutosaveTimer() {
  if (state().readOnly) return;
  const platform::TimePoint now = clock_.now();
  if (!unsavedSince_) unsavedSince_ = now;
  const platform::Duration untilCeiling = *unsavedSince_ + kSaveCeiling - now;
  const platform::Duration delay =
      std::clamp(untilCeiling, platform::Duration::zero(), platform::Duration(kAutosaveDelay));
  autosaveTimer_ = clock_.startTimer(delay, [this] { add(detail::AutosaveDue{}); });
}

void EditorBloc::restartResumeTimer() {
  resumeTimer_ = clock_.startTimer(kResumeDelay, [this] { add(detail::ResumeDue{}); });
}

void EditorBloc::onChanged() {
  if (!live_) return;
  const Live& live = *live_;
  if (state().isScript) {
    settleScript();
  } else {
    unsettled_.clear();
  }
  const bool changed = live.tracker->textDiffers();
  if (!sessionMarks_.empty()) followSessionMarks();
  const std::int64_t words = live.tracker->wordCount();
  const std::int64_t pages = state().isScript ? editor::ScriptOps::pagesFor(live.tracker->scriptLines()) : 0;
  update([&](EditorState& s) {
    s.wordCount = words;
    s.scriptPages = pages;
    if (changed && s.saveStatus != SaveStatus::failed) s.saveStatus = SaveStatus::dirty;
    s.canUndo = live.ops->editor().canUndo();
    s.canRedo = live.ops->editor().canRedo();
    s.editRevision += 1;
  });
  if (changed) {
    scheduleJournal();
    restartAutosaveTimer();
  } else if (marksDiffer()) {
    restartAutosaveTimer();
  } else {
    journalTimer_.reset();
    autosaveTimer_.reset();
    unsavedSince_.reset();
    // The journal may hold text to recover that the author has not decided on.
    if (journalWritten_ && !recoveryPending() && isOpen(live.project)) {
      journalWritten_ = false;
      platform::detach(documents_.discardJournal(live.docId));
    }
    if (state().saveStatus == SaveStatus::dirty) update([](EditorState& s) { s.saveStatus = SaveStatus::saved; });
  }
}

data::SaveBase EditorBloc::saveBaseOf(const Live& live) {
  // The tracker's saved text changes only when a pass marks its text saved,
  // after the save it wrote: the worker reads it while no pass can.
  return data::SaveBase{live.base, [tracker = live.tracker](const format::DocumentText& fileNow,
                                                            const format::DocumentText& saving) {
                          return editor::mergeRecovery(tracker->saved().text, saving, fileNow);
                        }};
}

platform::Task<data::JournalSafety> EditorBloc::writeJournal(Live live,
                                                             editor::DocumentTracker::TextSnapshot snapshot) {
  if (!recoveryPending()) {
    // Encoded block by block: only the paragraphs edited since the last
    // journal or save are encoded again.
    requireOpen(live.project);
    platform::Task<data::JournalSafety> writing =
        documents_.journal(live.docId, editor::DocumentTracker::sharedTextOf(std::move(snapshot)), live.base);
    co_return co_await writing;
  }
  platform::Task<format::DocumentText> merging =
      converter_.run([snapshot = std::move(snapshot), opened = openedText_,
                      recovery = state().recovery](const platform::CancellationToken&) {
        const format::DocumentText typed = editor::DocumentTracker::textOf(snapshot);
        return editor::mergeRecovery(opened ? *opened : format::DocumentText(), *recovery, typed);
      });
  format::DocumentText merged = co_await merging;
  requireOpen(live.project);
  platform::Task<data::JournalSafety> writing = documents_.journal(live.docId, std::move(merged), live.base);
  co_return co_await writing;
}

platform::Task<> EditorBloc::onJournal() {
  // While a writer holds the text too: the entry says which file its text
  // was typed on, so a recovery carries its edits onto what the writer wrote.
  if (!live_ || !isOpen(live_->project)) co_return;
  const Live live = *live_;
  if (!live.tracker->textDiffers()) co_return;
  // Entries and a pass's writes of the text take turns, so each entry says
  // which file it was typed on: one due while a pass writes follows it, and
  // a pass, or a writer taking the text, waits for an entry under way.
  if (passWriting_) {
    journalAfterPass_ = true;
    co_return;
  }
  ++journalsUnderWay_;
  const WhenDone landing(*this, &EditorBloc::journalLanded);
  data::JournalSafety safety = data::JournalSafety::none;
  try {
    platform::Task<data::JournalSafety> writing = writeJournal(live, live.tracker->snapshot());
    safety = co_await writing;
  } catch (const data::NoProjectOpen&) {
    co_return;  // its project closed while the text was merged: no other project's journal takes it
  }
  // What the entry says is of the document it was written for alone.
  if (!stillLive(live)) co_return;
  if (!live.tracker->textDiffers() && !recoveryPending() && isOpen(live.project)) {
    // Back at the saved text while the entry was written: the edit handler
    // found no entry to discard yet, so it goes now, behind the write.
    journalWritten_ = false;
    platform::detach(documents_.discardJournal(live.docId));
  } else {
    journalWritten_ = safety != data::JournalSafety::none;
  }
  update([&](EditorState& s) { s.journalSafety = safety; });
}

platform::Task<void> EditorBloc::save() {
  if (closed_) co_return;
  auto turn = co_await saveChain_.acquire();
  co_await saveNow();
}

platform::Task<void> EditorBloc::saveNow() {
  // A writer holds the text: the file is theirs until the text comes back.
  if (savesHeld()) co_return;
  autosaveTimer_.reset();
  unsavedSince_.reset();  // edits from here on wait for the next pass
  // A detached editor is never saved over its document, a read-only one never at all.
  if (!live_ || state().readOnly) co_return;
  const Live live = *live_;
  editor::DocumentTracker& tracker = *live.tracker;
  const bool textChanged = tracker.textDiffers();
  // Journal text waiting for the author's choice keeps its entry unsaved, so
  // it is still offered, merged with what was typed meanwhile, which goes to
  // the file: a later start offers what recovering now would give.
  const bool keepRecovery = recoveryPending();
  const bool speakersChanged = tracker.speakersDiffer();
  const bool spokenChanged = tracker.spokenDiffer();
  if (!textChanged && !speakersChanged && !spokenChanged && state().saveStatus != SaveStatus::failed) co_return;
  // The marks as they are now, their lists built by the worker when written.
  std::optional<editor::DocumentTracker::MarksSnapshot> marksTaken;
  if (speakersChanged || spokenChanged) marksTaken = tracker.marksSnapshot();
  update([](EditorState& s) { s.saveStatus = SaveStatus::saving; });
  data::JournalSafety safety = state().journalSafety;
  // The text of a file write under way: one that fails may have put it in
  // place all the same.
  std::shared_ptr<const format::DocumentText> beingWritten;
  std::exception_ptr failure;
  try {
    if (textChanged) {
      // A novel's text costs the main loop a frame or more for every copy:
      // the journal's, the file's and the tracker's are made by a worker.
      const std::uint64_t takenAt = tracker.revision();
      editor::DocumentTracker::TextSnapshot snapshot = tracker.snapshot();
      // The text as taken, for the edits made after it to be carried onto a
      // file the save finds changed by another writer.
      std::vector<kit::NodePtr> nodesTaken = live.ops->document().nodes();
      platform::Task<format::DocumentText> building = converter_.run(
          [snapshot](const platform::CancellationToken&) { return editor::DocumentTracker::textOf(snapshot); });
      format::DocumentText built = co_await building;
      auto text = std::make_shared<const format::DocumentText>(std::move(built));
      // An entry of an older text, under way, lands before this pass's.
      co_await journalsLanded();
      {
        // Entries falling due meanwhile are written after it, on the file it wrote.
        passWriting_ = true;
        const WhenDone writing(*this, &EditorBloc::passWritten);
        safety = data::JournalSafety::none;  // unless the journal says otherwise
        platform::Task<data::JournalSafety> journalling = writeJournal(live, snapshot);
        safety = co_await journalling;
        platform::Task<format::DocumentText> copying =
            converter_.run([text](const platform::CancellationToken&) { return format::DocumentText(*text); });
        format::DocumentText saved = co_await copying;
        // With the paragraphs as well: the file takes the bytes the journal
        // encoded for them, in the document's own project or nowhere.
        requireOpen(live.project);
        beingWritten = text;
        platform::Task<data::SaveResult> saving = documents_.save(
            live.docId, std::move(saved),
            keepRecovery ? data::JournalAfterSave::keepUnsaved : data::JournalAfterSave::markSaved,
            editor::DocumentTracker::sharedTextOf(std::move(snapshot)), saveBaseOf(live));
        const data::SaveResult result = co_await saving;
        beingWritten.reset();
        if (result.carried) {
          // The file holds another writer's text too: it shows as it now is,
          // with the edits made since the text was taken on top, before any
          // further save.
          if (stillLive(live)) {
            held_ = Held{live.tracker, std::move(nodesTaken)};
            ++reloadsDue_;
            add(detail::WriterGaveBack(live.docId));
          }
          co_return;
        }
        if (stillLive(live)) live_->base = result.base;
      }
      // Indexing a long text takes a while as well, and so do its ids,
      // gathered when marks need them.
      struct Indexed {
        format::DocumentText text;
        editor::DocumentTracker::SavedPlaces places;
        std::set<std::string> ids;
      };
      const bool withIds = !state().aiMarks.empty();
      platform::Task<Indexed> indexing =
          converter_.run([text = std::move(text), withIds](const platform::CancellationToken&) mutable {
            Indexed indexed{*text, {}, {}};
            text.reset();
            indexed.places = editor::DocumentTracker::placesOf(indexed.text);
            if (withIds) indexed.ids = indexed.text.ids();
            return indexed;
          });
      Indexed indexed = co_await indexing;
      const auto& marks = state().aiMarks;
      if (!withIds && !marks.empty()) indexed.ids = indexed.text.ids();
      const std::set<std::string> ids = std::move(indexed.ids);
      auto replaced = tracker.markTextSaved(std::move(indexed.text), std::move(indexed.places), takenAt);
      // Freeing the text saved before is left to the worker as well.
      platform::detach(converter_.run([replaced = std::move(replaced)](const platform::CancellationToken&) mutable {
        [[maybe_unused]] const auto freed = std::move(replaced);
      }));
      journalWritten_ = false;
      if (isOpen(live.project) &&
          std::any_of(marks.begin(), marks.end(), [&](const std::string& id) { return ids.count(id) == 0; })) {
        // The text is saved; marks that cannot be pruned are only reported.
        try {
          co_await aiMarks_.prune(live.docId, ids);
        } catch (...) {
          platform::reportUnhandledError(std::current_exception());
        }
        update([&](EditorState& s) {
          std::erase_if(s.aiMarks, [&](const std::string& id) { return ids.count(id) == 0; });
        });
      }
    }
    if (marksTaken) {
      struct Marks {
        std::vector<editor::SpeakerSpan> speakers;
        std::vector<editor::SpokenSpan> spoken;
      };
      // Listed by the open folder's worker, which writes them next, as it
      // encodes the journal's entry.
      platform::Task<Marks> listing =
          format::computed(session_.heldFolder()->backend(), [taken = std::move(*marksTaken)] {
            return Marks{editor::DocumentTracker::speakersOf(taken), editor::DocumentTracker::spokenOf(taken)};
          });
      Marks marks = co_await listing;
      requireOpen(live.project);
      if (speakersChanged) {
        platform::Task<void> writing = speakers_.save(live.docId, marks.speakers);
        co_await writing;
        tracker.markSpeakersSaved(std::move(marks.speakers));
      }
      if (spokenChanged) {
        requireOpen(live.project);
        platform::Task<void> writing = spoken_.save(live.docId, marks.spoken);
        co_await writing;
        tracker.markSpokenSaved(std::move(marks.spoken));
      }
    }
    // The state says how far the document shown is saved: a pass of one no
    // longer shown says nothing of it.
    if (!stillLive(live)) co_return;
    const std::int64_t wordsToday = co_await documents_.wordsToday();
    if (!stillLive(live)) co_return;
    const bool upToDate = !tracker.textDiffers();
    // Saved, though the journal may not have taken the text: the words
    // typed before the next save are then kept no better than it was.
    const data::JournalSafety journalled = textChanged ? safety : data::JournalSafety::journal;
    update([&](EditorState& s) {
      s.saveStatus = upToDate ? SaveStatus::saved : SaveStatus::dirty;
      s.journalSafety = journalled;
      s.saveFailureReason.reset();
      s.wordsToday = wordsToday;
    });
    // An edit during the pass that came back to the text saved before it
    // scheduled nothing, yet differs from the text saved now.
    if (!upToDate && !(autosaveTimer_ && autosaveTimer_->isActive())) {
      scheduleJournal();
      restartAutosaveTimer();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    std::optional<std::string> reason;
    try {
      std::rethrow_exception(failure);
    } catch (const data::DocumentInTheWay& inTheWay) {
      reason = inTheWay.what();
    } catch (...) {
    }
    if (beingWritten) {
      // A write that failed once its file was in place (its check, or its
      // record, failing) left the text there: the file is this editor's
      // text, and the keys typed on are journalled on it, not on the file
      // before, which History keeps and which lacks these words.
      std::optional<std::string> holding;
      try {
        platform::Task<std::optional<std::string>> looking = documents_.hashIfHolding(live.docId, std::move(beingWritten));
        holding = co_await looking;
      } catch (...) {
      }
      if (holding && stillLive(live)) live_->base = std::move(holding);
    }
    if (!stillLive(live)) co_return;
    update([&](EditorState& s) {
      s.saveStatus = SaveStatus::failed;
      s.journalSafety = safety;
      s.saveFailureReason = reason;
    });
    // Saving resumes by itself: the next pass is already due.
    if (live_ && !closed_) autosaveTimer_ = clock_.startTimer(kRetryDelay, [this] { add(detail::AutosaveDue{}); });
    co_return;
  }
  co_await persistResumeLogged();
}

// The caret is stored with the text it is measured in: while edits wait
// for their save it is not, and the save stores it once that text is in
// the file. One stored ahead of its words would, after a crash, stand that
// many characters further on in the file's text, inside a word.
platform::Task<void> EditorBloc::persistResume() {
  if (!live_ || !isOpen(live_->project) || state().saveStatus != SaveStatus::saved) co_return;
  const auto [nodeId, offset] = live_->ops->caretForResume();
  data::ProjectRepository::Resume resume;
  resume.cursor = data::CursorPosition{live_->mapping->paragraphIdFor(nodeId, {}), offset};
  resume.scroll = scroll_;
  co_await session_.repository().saveResume(live_->project, live_->docId, resume);
}

platform::Task<> EditorBloc::persistResumeLogged() {
  platform::Task<> storing = storeAside(persistResume(), "The caret's place in the open document");
  co_await storing;
}

platform::Task<> EditorBloc::storeAside(platform::Task<void> storing, const char* what) {
  // The text is safe either way: a lost place is only reported, and on a
  // full disk only logged, as the save's banner says the disk is full
  // already.
  try {
    co_await storing;
  } catch (const platform::SqlError& failure) {
    if (failure.code() != kSqliteFull) {
      platform::reportUnhandledError(std::current_exception());
    } else {
      g_message("%s was not kept: %s", what, failure.what());
    }
  } catch (...) {
    platform::reportUnhandledError(std::current_exception());
  }
}

platform::Task<void> EditorBloc::holdForWriter(DocumentSet documents) {
  auto turn = co_await saveChain_.acquire();
  co_await saveNow();
  co_await journalsLanded();  // no entry of the text from before the writer lands after it wrote
  takeText(documents);        // before the turn passes on, so no queued pass writes the text
}

platform::Task<void> EditorBloc::journalsLanded() {
  if (journalsUnderWay_ == 0) co_return;
  platform::Task<void> waiting = waitIn(awaitingJournals_);
  co_await waiting;
}

void EditorBloc::passWritten() {
  passWriting_ = false;
  if (std::exchange(journalAfterPass_, false)) add(detail::JournalDue{});  // due already
}

void EditorBloc::journalLanded() {
  if (--journalsUnderWay_ > 0) return;
  wake(awaitingJournals_);
}

void EditorBloc::takeText(const DocumentSet& documents) {
  taken_.take(documents);
  holdShownIfTaken();
}

void EditorBloc::holdShownIfTaken() {
  if (held_ && live_ && held_->tracker == live_->tracker) return;
  held_.reset();
  if (live_ && taken_.isTaken(live_->docId)) held_ = Held{live_->tracker, live_->ops->document().nodes()};
}

std::uint64_t EditorBloc::timesWritten(const std::string& docId) const {
  const auto found = timesWritten_.find(docId);
  return everyDocumentWritten_ + (found == timesWritten_.end() ? 0 : found->second);
}

void EditorBloc::giveBack(const DocumentSet& documents, const DocumentSet& written) {
  taken_.giveBack(documents);
  if (written.isEveryDocument()) ++everyDocumentWritten_;
  for (const std::string& id : written.ids()) ++timesWritten_[id];
  if (held_ && live_ && written.contains(live_->docId) && live_->tracker == held_->tracker &&
      isOpen(live_->project)) {
    ++reloadsDue_;
    add(detail::WriterGaveBack(live_->docId));
  }
  if (!savesHeld()) endHold();
}

void EditorBloc::endReload() {
  if (reloadsDue_ > 0) --reloadsDue_;
  if (reloadsDue_ == 0) wake(awaitingReload_);
  // A writer that took the text meanwhile holds the text now shown.
  holdShownIfTaken();
  if (!savesHeld()) endHold();
}

platform::Task<void> EditorBloc::reloaded() {
  if (reloadsDue_ == 0 || closed_) co_return;
  platform::Task<void> waiting = waitIn(awaitingReload_);
  co_await waiting;
}

platform::Task<void> EditorBloc::keysOfEarlierOpensTaken(std::uint64_t open) {
  while (!closed_ && !keysKept_.empty() && *keysKept_.begin() < open) {
    platform::Task<void> waiting = waitIn(awaitingKeys_);
    co_await waiting;
  }
}

void EditorBloc::keysTakenUpTo(std::uint64_t open) {
  keysKept_.erase(keysKept_.begin(), keysKept_.upper_bound(open));
  wake(awaitingKeys_);
}

platform::Task<void> EditorBloc::untilHeldEditsCarried() {
  while (live_ && !closed_ && savesHeld() && live_->tracker->textDiffers()) {
    platform::Task<void> waiting = waitIn(awaitingHoldEnd_);
    co_await waiting;
  }
}

void EditorBloc::endHold() {
  wake(awaitingHoldEnd_);
  held_.reset();
  if (!live_ || closed_ || !live_->tracker->textDiffers()) return;
  scheduleJournal();
  restartAutosaveTimer();
}

void EditorBloc::carryHeldEdits(const Live& held, const std::shared_ptr<editor::EditorOps>& onto) {
  editor::carryEdits(held_->nodes, held.ops->document(), held.ops->selection(), onto->editor());
  // The held view shows until the new one takes its place: what is typed
  // into it meanwhile follows.
  auto shown = std::make_shared<std::vector<kit::NodePtr>>(held.ops->document().nodes());
  held.ops->editor().addDocumentListener(
      [this, alive = alive_, shown, from = std::weak_ptr(held.ops), to = std::weak_ptr(onto)](const auto&) {
        const auto source = from.lock();
        const auto target = to.lock();
        if (!*alive || !source || !target || !live_ || live_->ops != target) return;
        editor::carryEdits(*shown, source->document(), source->selection(), target->editor());
        *shown = source->document().nodes();
      });
}

platform::Task<void> EditorBloc::flushNow() {
  if (state().saveStatus == SaveStatus::saved && !marksDiffer()) co_return;
  co_await onFlush(false);
}

platform::Task<> EditorBloc::onFlush(bool endSessions) {
  co_await save();
  // Held by a writer, the text reaches no file yet: the journal takes it at
  // once, as the window may be closing.
  if (savesHeld()) co_await onJournal();
  co_await persistResumeLogged();
  if (endSessions) documents_.endAllSessions();
}

platform::Task<> EditorBloc::onRecovery(bool recover) {
  // A writer that gave the text back written has it shown as it wrote it
  // first: the journal's edits are carried onto that text, never onto the
  // text from before it. No save pass may write the typed text over the
  // recovered one.
  std::optional<data::TurnQueue::Turn> turn;
  while (!turn) {
    platform::Task<void> reloading = reloaded();
    co_await reloading;
    if (closed_) co_return;
    platform::Task<data::TurnQueue::Turn> acquiring = saveChain_.acquire();
    turn.emplace(co_await acquiring);
    if (reloadsDue_ > 0) turn.reset();
  }
  if (!state().recovery || !state().docId || !live_ || !isOpen(live_->project)) co_return;
  const std::string project = live_->project;
  const std::string docId = *state().docId;
  const std::shared_ptr<const format::DocumentText> recovery = state().recovery;
  if (!recover) {
    co_await documents_.discardJournal(docId);
    update([](EditorState& s) {
      s.recovery.reset();
      s.recoveryWords = 0;
      s.recoveryOnLostText = false;
    });
    // Saving resumes for what was typed while the choice was open.
    if (live_ && live_->tracker->textDiffers()) {
      scheduleJournal();
      restartAutosaveTimer();
    }
    co_return;
  }
  // Recovering never discards saved text: what was saved or typed since the
  // open is merged with the journal's text, and the project as it was goes
  // into a snapshot first. A novel's texts are built and merged by the worker.
  // The file is written as any writer writes it: what is typed meanwhile is
  // carried onto the merged text.
  const DocumentSet recovered({docId});
  const data::SaveBase base = saveBaseOf(*live_);
  takeText(recovered);
  OwnHold hold(*this, recovered);
  platform::Task<format::DocumentText> merging = converter_.run(
      [snapshot = live_->tracker->snapshot(), opened = openedText_, recovery](const platform::CancellationToken&) {
        const format::DocumentText typed = editor::DocumentTracker::textOf(snapshot);
        return editor::mergeRecovery(opened ? *opened : format::DocumentText(), *recovery, typed);
      });
  format::DocumentText merged = co_await merging;
  requireOpen(project);
  // Over the file the text shown was loaded from; the reopen shows what it wrote.
  platform::Task<data::SaveResult> recovering = documents_.recover(docId, std::move(merged), base);
  co_await recovering;
  update([](EditorState& s) {
    s.recovery.reset();
    s.recoveryWords = 0;
    s.recoveryOnLostText = false;
  });
  hold.giveBack(recovered);
}

platform::Task<> EditorBloc::close() {
  closed_ = true;
  wake(awaitingKeys_);
  wake(awaitingReload_);
  wake(awaitingHoldEnd_);
  std::shared_ptr<editor::DocumentTracker> tracker = live_ ? live_->tracker : nullptr;
  detach();
  resumeTimer_.reset();
  projectChanges_.cancel();
  planChanges_.cancel();
  {
    auto turn = co_await saveChain_.acquire();  // the last queued pass has ended
  }
  // Freeing a novel's tracker holds the main loop for a while: the worker does it.
  platform::Task<void> freeing =
      converter_.run([tracker = std::move(tracker)](const platform::CancellationToken&) mutable { tracker.reset(); });
  co_await freeing;
  co_await Bloc::close();
}

}  // namespace tavro::bloc
