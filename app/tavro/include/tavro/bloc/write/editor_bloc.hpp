#pragma once

#include "tavro/bloc/shared/taken_documents.hpp"
#include "tavro/bloc/write/editor_events.hpp"
#include "tavro/bloc/write/editor_ports.hpp"
#include "tavro/bloc/write/editor_state.hpp"

#include <tavro/data/document_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/data/turn_queue.hpp>
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/document_tracker.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/speaker_repository.hpp>
#include <tavro/editor/spoken_marks.hpp>
#include <tavro/editor/spoken_repository.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/state/bloc.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The state holder of the rich-text editor and the only writer of the open
// document: it opens documents, follows the edits, journals and saves them
// on its timers, tags speakers, splits documents and keeps AI marks.
namespace tavro::bloc {

namespace kit = editor_kit;

// The state of a paragraph an AI request was about.
enum class AiTarget { same, changed, gone };

// What would take the open document's place, or end it.
enum class Leaving { forAnotherDocument, forAnotherProject, byClosing };

class EditorBloc : public platform::Bloc<EditorEvent, EditorState> {
 public:
  static constexpr platform::Duration kJournalDelay = std::chrono::milliseconds(300);
  static constexpr platform::Duration kAutosaveDelay = std::chrono::milliseconds(1200);
  static constexpr platform::Duration kResumeDelay = std::chrono::milliseconds(800);
  // After a failed save, the next pass comes by itself this much later, so
  // saving resumes once the disk has room again.
  static constexpr platform::Duration kRetryDelay = std::chrono::seconds(2);
  // The longest steady typing can hold back the save of its first edit.
  static constexpr platform::Duration kSaveCeiling = std::chrono::seconds(5);

  EditorBloc(editor::AiMarksRepository& aiMarks, EditorBinderPort& binder, data::DocumentRepository& documents,
             EditorPlanPort& plan, data::ProjectSession& session, platform::Clock& clock = platform::systemClock());
  ~EditorBloc() override;

  using Bloc::add;
  // A document asked for is opening from that moment, before its open
  // starts on the loop: no key typed meanwhile goes into the one shown.
  void add(EditorOpenRequested event);
  // The screen keeps the keys typed for an open (EditorState::openAsked)
  // until its document shows, and says when it took them, or dropped them
  // with a document that is not there: no later open starts meanwhile, so
  // none of them lands in another document.
  void keepingKeysFor(std::uint64_t open);
  void keysTakenUpTo(std::uint64_t open);

  // Saves now unless everything is saved, and returns when that pass ended.
  platform::Task<void> flushNow();
  // A document has one writer at a time. Another writer of the project's
  // files (an Apply, its undo, a restore, a merge) first takes every
  // document it will write: the open one is saved, and no save or journal
  // entry of a taken document lands until the writer gives it back, whether
  // it was open when taken or opened meanwhile. Given back written, the one
  // shown opens again as its file now is, with every edit made since it was
  // taken or opened put on top before the next key lands; given back
  // unchanged, saving goes on.
  platform::Task<void> holdForWriter(DocumentSet documents);
  void giveBack(const DocumentSet& documents, const DocumentSet& written);
  // Whether the newest text is held only here: a save failed, the journal
  // could take it nowhere, and the text differs from the file's. A crash copy
  // outlives the program, so it does not count; closing now would lose it.
  bool textOnlyHere() const;
  // Asks the author whether to lose the newest text, held only here; set by
  // the window's owner. Keeping it is the default.
  std::function<platform::Task<bool>(Leaving)> confirmLosingText;
  // True at once unless the newest text is only here; then whether the
  // author chose to lose it, false with no one to ask.
  platform::Task<bool> mayLeave(Leaving leaving);
  // Undo and redo for the author's keys and clicks act at once, in the order
  // of the input: queued as events, they came after the keys typed next,
  // undoing those or finding the redo gone.
  void undo() { undoOrRedo(true); }
  void redo() { undoOrRedo(false); }
  // Stops the timers and listeners and waits for a running save; saves
  // nothing new (owners flush first).
  platform::Task<> close() override;

  // The paragraph at the caret (or the nearest one with text) and its text.
  std::optional<std::pair<std::string, std::u16string>> caretParagraph() const;
  AiTarget aiTarget(const std::string& paragraphId, const std::u16string& expected) const;
  // Replaces the paragraph with the AI text; false when it is gone, or
  // changed and not forced.
  bool acceptAiText(const std::string& paragraphId, const std::u16string& expected, const std::u16string& text,
                    bool force, bool mark);
  bool insertAiTextAtCaret(const std::u16string& text, bool mark);
  // The document's current, maybe unsaved, text; none unless it is the one
  // loaded, in the project open, and not rewritten by a writer since it was
  // shown (the file holds that text until it shows). The paragraphs are taken at the call and a
  // worker builds the text.
  platform::Task<std::optional<format::DocumentText>> current(std::string docId);
  // The open document's id while its project is the one open; none once
  // another project opened, until a document of that one opens.
  std::optional<std::string> openDocId() const;

 private:
  struct SessionMark {
    std::optional<std::u16string> replaced;  // none when the text was inserted
    std::u16string aiText;
  };
  // The editor whose edits the bloc follows and saves; none once detached,
  // so a detached editor is never saved over its document.
  struct Live {
    std::string project;
    std::string docId;
    std::shared_ptr<editor::EditorOps> ops;
    std::shared_ptr<editor::DocumentMapping> mapping;
    std::shared_ptr<editor::DocumentTracker> tracker;
    // The file as the tracker's saved text was loaded or last saved: the one
    // text a save of this editor writes over, and the journal's typed on.
    std::optional<std::string> base;
    kit::ListenerId changeListener = 0;
    kit::ListenerId selectionListener = 0;
  };
  using Colors = std::map<std::string, editor::Argb>;

  template <typename Change>
  void update(Change change) {
    EditorState next = state();
    change(next);
    emit(std::move(next));
  }

  // Opening and the handlers that do not save.
  // A reload that carries the edits made while a writer held the text
  // keeps the editor shown and followed until the file's text is ready.
  platform::Task<> onOpen(EditorOpenRequested event, bool carrying);
  void onProjectChanged();
  void onPrevious();
  void undoOrRedo(bool undo);
  platform::Task<> onSplit();
  platform::Task<> onSpeakerTagged(std::optional<std::string> characterId);
  platform::Task<> onSpeakersGuessed();
  platform::Task<> onSessionTarget(std::optional<long long> target);
  platform::Task<Colors> codexColors();
  platform::Task<> recolourIfNeeded();
  // Whether that project is the one open now.
  bool isOpen(const std::string& project) const;
  // Throws NoProjectOpen unless that project is the one open: the
  // repositories resolve a document in the project open at the call, so the
  // text of a project closed since would land in the one opened.
  void requireOpen(const std::string& project) const;
  // Forgets the document of a project no longer open: nothing of it is
  // shown, journalled or saved in the project opened.
  void dropDocumentOfClosedProject();

  // What each edit brings up to date: the tracked text and, in scripts, the
  // elements and capitals of the paragraphs it touched.
  void followEdit(const std::vector<kit::EditEvent>& changes);
  void settleScript();

  // Saving, the journal and the timers.
  void onChanged();
  platform::Task<> onJournal();
  // What a save of the live text writes over, and how its edits since are
  // carried onto a file another writer changed since.
  static data::SaveBase saveBaseOf(const Live& live);
  // Journals the text of the snapshot: while journal text waits for the
  // author's choice, that text merged with this one, as recovering would.
  platform::Task<data::JournalSafety> writeJournal(Live live, editor::DocumentTracker::TextSnapshot snapshot);
  // Whether the editor still shows the document a pass or a write began on.
  bool stillLive(const Live& live) const { return live_ && live_->tracker == live.tracker; }
  // Calls the bloc back when the work it marks ends, however it ends; not
  // once the bloc is gone.
  class WhenDone {
   public:
    WhenDone(EditorBloc& bloc, void (EditorBloc::*done)()) : bloc_(bloc), done_(done), alive_(bloc.alive_) {}
    WhenDone(const WhenDone&) = delete;
    WhenDone& operator=(const WhenDone&) = delete;
    ~WhenDone() {
      if (*alive_) (bloc_.*done_)();
    }

   private:
    EditorBloc& bloc_;
    void (EditorBloc::*done_)();
    std::shared_ptr<bool> alive_;
  };
  // Returns once no journal entry is under way.
  platform::Task<void> journalsLanded();
  void journalLanded();
  // A save pass is done writing the text to the journal and the file.
  void passWritten();
  platform::Task<> onFlush(bool endSessions);
  platform::Task<> onRecovery(bool recover);
  platform::Task<void> save();
  platform::Task<void> saveNow();
  platform::Task<void> persistResume();
  platform::Task<> persistResumeLogged();
  // Stores what only eases the next start, such as the caret's place:
  // failing, it is reported, and on a full disk only logged.
  platform::Task<> storeAside(platform::Task<void> storing, const char* what);
  void attach(Live live);
  void detach();
  // The held editor's edits, made until now and later while its view still
  // shows, put onto the editor that took its place.
  void carryHeldEdits(const Live& held, const std::shared_ptr<editor::EditorOps>& onto);
  bool savesHeld() const { return reloadsDue_ > 0 || (live_ && taken_.isTaken(live_->docId)); }
  // A writer's hold of these documents, taken on the text shown as it is now.
  void takeText(const DocumentSet& documents);
  // The text shown held as it is now, unless it is held already, when a
  // writer holds its document.
  void holdShownIfTaken();
  // Until no writer holds the text shown with the author's edits on it:
  // they reach its file only once carried onto what the writer wrote.
  platform::Task<void> untilHeldEditsCarried();
  // How often writers gave this document back written.
  std::uint64_t timesWritten(const std::string& docId) const;
  // The hold of a writer inside the bloc (Split, recovering journal text),
  // taken already: given back once, unchanged unless said otherwise,
  // however the writing ends.
  class OwnHold {
   public:
    OwnHold(EditorBloc& bloc, DocumentSet documents)
        : bloc_(bloc), alive_(bloc.alive_), documents_(std::move(documents)) {}
    OwnHold(const OwnHold&) = delete;
    OwnHold& operator=(const OwnHold&) = delete;
    ~OwnHold() { giveBack(DocumentSet()); }
    void giveBack(const DocumentSet& written) {
      if (given_ || !*alive_) return;
      given_ = true;
      bloc_.giveBack(documents_, written);
    }

   private:
    EditorBloc& bloc_;
    std::shared_ptr<bool> alive_;
    const DocumentSet documents_;
    bool given_ = false;
  };
  // The writer's reopen is done, or will not be: the text shown is the one saved.
  void endReload();
  // The writers are done with the text: saving resumes for edits made meanwhile.
  void endHold();
  // Returns once the screen took the keys typed for every open before this
  // one, or the bloc closed.
  platform::Task<void> keysOfEarlierOpensTaken(std::uint64_t open);
  // Returns once no reopen for a writer is due, or the bloc closed.
  platform::Task<void> reloaded();
  bool marksDiffer() const;
  bool recoveryPending() const { return state().recovery != nullptr; }
  // Journals kJournalDelay after the first edit not yet journalled.
  void scheduleJournal();
  void restartAutosaveTimer();
  void restartResumeTimer();

  // AI text and marks.
  void markAi(const std::vector<std::string>& nodeIds, std::optional<std::u16string> replaced,
              const std::u16string& text, bool mark);
  platform::Task<> onAiAccepted(std::vector<std::string> paragraphIds, std::optional<std::u16string> replaced,
                                std::vector<std::u16string> lines);
  void followSessionMarks();
  platform::Task<> onAiMarkRemoved(std::string paragraphId);
  platform::Task<> onAiMarksReloaded();
  platform::Task<> onAiMarksCleared(bool wholeProject);
  platform::Task<std::set<std::string>> loadMarks(std::string docId);

  editor::AiMarksRepository& aiMarks_;
  EditorBinderPort& binder_;
  data::DocumentRepository& documents_;
  EditorPlanPort& plan_;
  data::ProjectSession& session_;
  platform::Clock& clock_;
  editor::SessionAccess access_;
  editor::SpeakerRepository speakers_;
  editor::SpokenRepository spoken_;

  std::optional<std::string> openProjectId_;
  std::uint64_t generation_ = 0;  // each open's; a superseded open drops its results
  int opensAsked_ = 0;            // the opens asked for that have not ended
  // The number of the newest open asked for, and of the newest started: the
  // loop starts them in the order asked.
  std::uint64_t opensNumbered_ = 0;
  std::uint64_t opensStarted_ = 0;
  // The opens the screen keeps keys for, and the opens after them waiting.
  std::set<std::uint64_t> keysKept_;
  std::vector<platform::Completer<void>> awaitingKeys_;
  std::optional<Live> live_;
  // The text the journal's text to recover was typed on: the file's at the
  // open that offered it, or History's copy of the one a writer wrote over
  // since. A writer's reopen keeps it, so recovering carries the journal's
  // edits onto what the writer wrote.
  std::shared_ptr<const format::DocumentText> openedText_;
  // Nodes edited since the script rules last looked, and the cue they left
  // as it was because it held the caret; the first look goes over them all.
  std::vector<std::string> unsettled_;
  std::vector<std::string> cuesAtCaret_;
  bool scriptSettled_ = false;
  Colors colors_;
  std::map<std::string, SessionMark> sessionMarks_;
  bool journalWritten_ = false;
  double scroll_ = 0.0;
  std::unique_ptr<platform::Timer> journalTimer_;
  std::unique_ptr<platform::Timer> autosaveTimer_;
  std::optional<platform::TimePoint> unsavedSince_;  // the first edit no save pass has taken
  std::unique_ptr<platform::Timer> resumeTimer_;
  data::TurnQueue saveChain_;
  // Journal entries being written, and what waits for them to land.
  int journalsUnderWay_ = 0;
  std::vector<platform::Completer<void>> awaitingJournals_;
  std::vector<platform::Completer<void>> awaitingReload_;
  std::vector<platform::Completer<void>> awaitingHoldEnd_;
  // A pass is writing the text, and an entry fell due meanwhile.
  bool passWriting_ = false;
  bool journalAfterPass_ = false;
  platform::Worker converter_{"editor-open"};
  bool closed_ = false;
  // The documents writers hold, how often each was given back written, and
  // how many reopens for a writer are under way; the text shown, when its
  // document is held, as its nodes and tracker were when taken or opened.
  TakenDocuments taken_;
  std::map<std::string, std::uint64_t> timesWritten_;
  std::uint64_t everyDocumentWritten_ = 0;
  int reloadsDue_ = 0;
  struct Held {
    std::shared_ptr<editor::DocumentTracker> tracker;
    std::vector<kit::NodePtr> nodes;
  };
  std::optional<Held> held_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::Subscription projectChanges_;
  platform::Subscription planChanges_;
};

}  // namespace tavro::bloc
