#include "tavro/bloc/write/editor_bloc.hpp"

#include "editor_private_events.hpp"

#include <tavro/bloc/shared/failure_sentence.hpp>
#include <tavro/editor/recovery_merge.hpp>
#include <tavro/editor/script_ops.hpp>
#include <tavro/editor/speaker_guessing.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <utility>

namespace tavro::bloc {
namespace {

using format::CodexEntry;

bool isScriptType(format::ProjectType type) {
  return type == format::ProjectType::screenplay || type == format::ProjectType::stagePlay;
}

struct Halves {
  format::DocumentText first;
  format::DocumentText second;
  // While journal text to recover is offered, each part's own: none where
  // the part has nothing to recover.
  bool recovering = false;
  std::optional<format::DocumentText> firstToRecover;
  std::optional<format::DocumentText> secondToRecover;
};

editor::Argb colorOf(const CodexEntry& entry) { return entry.color.value_or(editor::kDefaultSpeakerColor); }

// "Tagged 3 lines. Anna and Ben aren't in Characters yet."
std::string guessNotice(int tagged, const std::vector<std::string>& unknown, bool hasCharacters) {
  std::string names;
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    if (i > 0) names += i + 1 == unknown.size() ? " and " : ", ";
    names += unknown[i];
  }
  const std::string suffix =
      unknown.empty() ? "" : " " + names + " " + (unknown.size() == 1 ? "isn't" : "aren't") + " in Characters yet.";
  if (tagged > 0) return "Tagged " + std::to_string(tagged) + (tagged == 1 ? " line." : " lines.") + suffix;
  if (!unknown.empty()) return suffix.substr(1);
  return hasCharacters ? "No obvious speakers found." : "Add characters in Plan first.";
}

// The text cut at the offset in the paragraph with this id, in two parts
// without the empty body paragraphs the cut leaves; none when the paragraph
// is not in the text.
std::optional<Halves> halvesAt(const format::DocumentText& text, const std::string& paragraphId, std::size_t offset) {
  const auto& paragraphs = text.paragraphs();
  const auto found = std::find_if(paragraphs.begin(), paragraphs.end(),
                                  [&](const format::Paragraph& p) { return p.id() == paragraphId; });
  if (found == paragraphs.end()) return std::nullopt;
  const auto index = static_cast<std::size_t>(found - paragraphs.begin());
  // A paragraph cut at its start goes whole to the second part, its id with
  // it, so journal text to recover of it follows it there.
  const bool moved = offset == 0 && found->kind() == format::ParagraphKind::body;
  const format::DocumentText cut = moved ? text : text.splitParagraph(index, offset);
  const std::size_t firstEnd = moved ? index : index + 1;
  auto keep = [](const format::Paragraph& p) {
    return !(p.kind() == format::ParagraphKind::body && p.plainText().empty());
  };
  std::vector<format::Paragraph> first;
  std::vector<format::Paragraph> second;
  for (std::size_t i = 0; i < cut.paragraphs().size(); ++i) {
    if (keep(cut.paragraphs()[i])) (i < firstEnd ? first : second).push_back(cut.paragraphs()[i]);
  }
  return Halves{format::DocumentText(std::move(first)), format::DocumentText(std::move(second)), false, std::nullopt,
                std::nullopt};
}

// The header names a document that did not open by its own title, never by
// the one shown before it: its binder node's where the node is left, the
// one it had when it is the document that was open, else none.
std::string titleOfUnopened(const data::ProjectSession& session, const EditorState& state, const std::string& docId) {
  const auto& open = session.current();
  if (const format::BinderNode* node = open ? open->structure.find(docId) : nullptr) return node->title;
  return state.docId == docId ? state.title : std::string();
}

}  // namespace

EditorBloc::EditorBloc(editor::AiMarksRepository& aiMarks, EditorBinderPort& binder,
                       data::DocumentRepository& documents, EditorPlanPort& plan, data::ProjectSession& session,
                       platform::Clock& clock)
    : Bloc(EditorState{}),
      aiMarks_(aiMarks),
      binder_(binder),
      documents_(documents),
      plan_(plan),
      session_(session),
      clock_(clock),
      access_(session),
      speakers_(access_),
      spoken_(access_) {
  on<EditorOpenRequested>([this](const EditorOpenRequested& event) {
    return onOpen(event, dynamic_cast<const detail::WriterGaveBack*>(&event) != nullptr);
  });
  on<EditorContentChanged>([this](const EditorContentChanged&) { onChanged(); });
  on<EditorFlushRequested>([this](const EditorFlushRequested& event) { return onFlush(event.endSessions); });
  on<EditorRecoveryResolved>([this](const EditorRecoveryResolved& event) { return onRecovery(event.recover); });
  on<EditorUndoRequested>([this](const EditorUndoRequested&) { undoOrRedo(true); });
  on<EditorRedoRequested>([this](const EditorRedoRequested&) { undoOrRedo(false); });
  on<EditorPreviousDocRequested>([this](const EditorPreviousDocRequested&) { onPrevious(); });
  on<EditorScrolled>([this](const EditorScrolled& event) {
    scroll_ = event.offset;
    restartResumeTimer();
  });
  on<EditorSelectionChanged>([this](const EditorSelectionChanged&) { restartResumeTimer(); });
  on<EditorProjectChanged>([this](const EditorProjectChanged&) { onProjectChanged(); });
  on<EditorSplitRequested>([this](const EditorSplitRequested&) { return onSplit(); });
  on<EditorSpeakerTagged>([this](const EditorSpeakerTagged& event) { return onSpeakerTagged(event.characterId); });
  on<EditorSpeakersGuessed>([this](const EditorSpeakersGuessed&) { return onSpeakersGuessed(); });
  on<EditorSessionTargetSet>([this](const EditorSessionTargetSet& event) { return onSessionTarget(event.target); });
  on<EditorAiMarksCleared>([this](const EditorAiMarksCleared& event) { return onAiMarksCleared(event.wholeProject); });
  on<EditorAiMarkRemoved>([this](const EditorAiMarkRemoved& event) { return onAiMarkRemoved(event.paragraphId); });
  on<EditorAiMarksReloaded>([this](const EditorAiMarksReloaded&) { return onAiMarksReloaded(); });
  on<detail::AiTextAccepted>([this](const detail::AiTextAccepted& event) {
    return onAiAccepted(event.paragraphIds, event.replacedText, event.lines);
  });
  on<detail::JournalDue>([this](const detail::JournalDue&) { return onJournal(); });
  on<detail::AutosaveDue>([this](const detail::AutosaveDue&) { return save(); });
  on<detail::ResumeDue>([this](const detail::ResumeDue&) { return persistResumeLogged(); });

  projectChanges_ = session_.changes().listen([this](const auto&) { add(EditorProjectChanged{}); });
  planChanges_ = session_.planChanges().listen([this](const platform::Unit&) { platform::detach(recolourIfNeeded()); });
}

EditorBloc::~EditorBloc() {
  *alive_ = false;
  detach();
}

void EditorBloc::add(EditorOpenRequested event) {
  if (isClosed()) return;
  ++opensAsked_;
  update([number = ++opensNumbered_](EditorState& s) {
    s.opening = true;
    s.openAsked = number;
  });
  Bloc::add(std::move(event));
}

void EditorBloc::keepingKeysFor(std::uint64_t open) { keysKept_.insert(open); }

platform::Task<> EditorBloc::onOpen(EditorOpenRequested event, bool carrying) {
  // However this open ends, it is no longer asked for: the state says it
  // ended, with what it shows where it shows its document, and stops saying
  // that a document is opening once the last one asked for ended.
  struct OpenEnds {
    EditorBloc* bloc;
    std::shared_ptr<bool> alive;
    bool asked;
    std::uint64_t number;
    void end(const std::function<void(EditorState&)>& shown = nullptr) {
      if (!*alive) return;
      const bool ending = std::exchange(asked, false);
      if (!ending && !shown) return;
      if (ending) --bloc->opensAsked_;
      bloc->update([&](EditorState& s) {
        if (ending) {
          s.opening = bloc->opensAsked_ > 0;
          s.openEnded = std::max(s.openEnded, number);
        }
        if (shown) shown(s);
      });
    }
    ~OpenEnds() { end(); }
  } openEnds{this, alive_, !carrying, carrying ? 0 : ++opensStarted_};
  // The keys typed for an open asked before this one land in its document
  // before this one takes its place.
  if (!carrying) {
    platform::Task<void> waiting = keysOfEarlierOpensTaken(openEnds.number);
    co_await waiting;
    if (closed_) co_return;
  }
  // A writer's reopen of the document shown leaves an open asked before it
  // to go on once it is done. No later open ends it: one asked meanwhile
  // waits until the keys typed into the held text are carried, and it ends
  // only where another document took its place.
  const std::uint64_t generation = carrying ? generation_ : ++generation_;
  // However this open ends, a writer's reopen no longer holds the saves.
  struct HoldEnds {
    EditorBloc* bloc;
    std::shared_ptr<bool> alive;
    bool carrying;
    void end() {
      if (!std::exchange(carrying, false) || !*alive) return;
      bloc->endReload();
    }
    ~HoldEnds() { end(); }
  } holdEnds{this, alive_, carrying};
  // The project the document is opened in; another one opened meanwhile
  // opens a document of its own, and this one is not shown in it.
  std::optional<std::string> openedIn;
  auto superseded = [this, generation, &openedIn, &event, carrying] {
    return (!carrying && generation != generation_) || closed_ || (openedIn && !isOpen(*openedIn)) ||
           (carrying && (!live_ || live_->docId != event.docId));
  };
  const auto& open = session_.current();
  const bool sameProject = openProjectId_ && open && open->id() == *openProjectId_;
  const std::optional<std::string> previous = sameProject ? state().docId : std::nullopt;

  if (previous && !carrying) {
    platform::Task<void> carried = untilHeldEditsCarried();
    co_await carried;
    if (superseded()) co_return;
  }
  if (previous && *previous != event.docId) {
    co_await save();
    // Words the save and the journal could not take stay unless the author
    // lets them go.
    platform::Task<bool> leaving = mayLeave(Leaving::forAnotherDocument);
    if (!co_await leaving || superseded()) co_return;
    documents_.endSession(*previous);
  } else if (previous && !carrying) {
    co_await save();  // reopening the open document must not drop its unsaved edits
    // Nor the words no save or journal could take: it stays open as it is.
    if (textOnlyHere()) co_return;
  }
  if (superseded()) co_return;
  // The document left behind is freed by the worker with the next one's
  // conversion: a novel's tracker would hold the main loop for a while.
  std::shared_ptr<editor::DocumentTracker> leftTracker = live_ && !carrying ? live_->tracker : nullptr;
  if (!sameProject && (state().ops || state().previousDocId)) {
    detach();
    update([](EditorState& s) {
      s.previousDocId.reset();
      s.ops.reset();
      s.mapping.reset();
    });
  }
  openProjectId_ = session_.current() ? std::optional(session_.current()->id()) : std::nullopt;
  openedIn = openProjectId_;
  // The held editor stays shown and followed while the file's text loads:
  // the keys typed meanwhile go into it and are carried.
  if (!carrying) {
    detach();
    update([](EditorState& s) {
      s.status = EditorStatus::loading;
      s.failure.reset();
    });
  }

  // A writer that gives the document back written while it loads leaves
  // the text loaded behind its file.
  const std::uint64_t writtenBefore = timesWritten(event.docId);
  data::LoadedDocument loaded;
  try {
    loaded = co_await documents_.load(event.docId);
  } catch (const data::DocumentNotFound&) {
    if (!superseded()) {
      detach();
      const std::string title = titleOfUnopened(session_, state(), event.docId);
      update([&](EditorState& s) {
        s.status = EditorStatus::missing;
        s.docId = event.docId;
        s.projectId = openedIn;
        s.title = title;
        s.ops.reset();
      });
    }
    co_return;
  } catch (const std::runtime_error& error) {
    // A file that cannot be read or decoded; programming errors go on up.
    // The header names the document, as it would once open.
    if (!superseded()) {
      detach();
      const std::string title = titleOfUnopened(session_, state(), event.docId);
      update([&](EditorState& s) {
        s.status = EditorStatus::failed;
        s.failure = std::string("This document cannot be opened. ") + error.what();
        s.docId = event.docId;
        s.projectId = openedIn;
        s.title = title;
        s.ops.reset();
      });
    }
    co_return;
  }
  // What the open set aside is told whether or not the document is shown:
  // the load has moved it, and the author must learn where.
  if (loaded.notice) {
    update([&](EditorState& s) { s.notice = loaded.notice; });
    update([](EditorState& s) { s.notice.reset(); });
  }
  if (superseded()) co_return;
  if (!session_.current()) throw data::NoProjectOpen();
  const format::ProjectMeta meta = session_.current()->meta;
  const bool readOnly = session_.current()->readOnly;
  const bool isScript = isScriptType(meta.type);
  auto mapping = std::make_shared<editor::DocumentMapping>(platform::toUtf16(meta.sceneSeparator));
  auto speakers = co_await speakers_.forDocument(event.docId);
  auto spoken = co_await spoken_.forDocument(event.docId);
  auto colors = co_await codexColors();
  auto marks = co_await loadMarks(event.docId);
  const std::int64_t wordsToday = co_await documents_.wordsToday();
  if (superseded()) co_return;

  // Converting a long document takes a while, so a worker does it; the new
  // mapping is the worker's alone until the result comes back, which is
  // handed over whole rather than copied.
  struct Converted {
    kit::Document document;
    std::shared_ptr<editor::DocumentTracker> tracker;
    std::shared_ptr<const format::DocumentText> opened;
    std::int64_t words = 0;
    std::shared_ptr<const format::DocumentText> recovery;
    std::size_t recoveryWords = 0;
  };
  platform::Task<std::shared_ptr<Converted>> converting =
      converter_.run([mapping, text = std::move(loaded.text), speakers = std::move(speakers),
                      spoken = std::move(spoken), colors, leftTracker = std::move(leftTracker),
                      leftText = carrying ? std::shared_ptr<const format::DocumentText>() : std::move(openedText_),
                      recovery = std::move(loaded.recovery), base = std::move(loaded.recoveryBase), readOnly,
                      carrying](const platform::CancellationToken&) mutable {
        leftTracker.reset();
        leftText.reset();
        auto result = std::make_shared<Converted>();
        result->document = editor::withSpoken(editor::withSpeakers(mapping->toEditor(text), speakers, *mapping, colors),
                                              spoken, *mapping);
        result->tracker = std::make_shared<editor::DocumentTracker>(
            *mapping, result->document, editor::SavedDocument{text, std::move(speakers), std::move(spoken)});
        // The tracker counted the words as the editor counts them after edits.
        result->words = result->tracker->wordCount();
        // A writer's reopen keeps the text the journal's text to recover was typed on.
        if (carrying) return result;
        // The journal of a read-only project belongs to the window that writes it.
        if (recovery && !readOnly) {
          result->recoveryWords = editor::unsavedWords(text, *recovery, base ? &*base : nullptr);
          result->recovery = std::make_shared<const format::DocumentText>(std::move(*recovery));
        }
        result->opened = std::make_shared<const format::DocumentText>(base ? std::move(*base) : std::move(text));
        return result;
      });
  const std::shared_ptr<Converted> converted = co_await converting;
  if (superseded()) co_return;
  auto ops = std::make_shared<editor::EditorOps>(
      editor::EditorOps::createEditor(std::move(converted->document), clock_), mapping->sceneSeparator());
  if (event.restore && event.cursor) {
    ops->restoreCaret(mapping->nodeIdForParagraph(event.cursor->paragraphId), static_cast<int>(event.cursor->offset));
  } else if (event.docId.starts_with("codex:")) {
    ops->placeCaretAtFirstEmptyField();
  } else {
    ops->restoreCaret(std::nullopt, 0);
  }
  auto tracker = std::move(converted->tracker);
  if (!carrying) openedText_ = std::move(converted->opened);
  unsettled_.clear();
  cuesAtCaret_.clear();
  scriptSettled_ = false;
  colors_ = std::move(colors);
  sessionMarks_.clear();
  // The held editor, whose edits are carried onto this one.
  std::optional<Live> held =
      carrying && live_ && held_ && held_->tracker == live_->tracker && live_->docId == event.docId ? live_
                                                                                                    : std::nullopt;
  if (!carrying) {
    journalWritten_ = false;
    scroll_ = event.restore ? event.scroll : 0.0;
  }
  attach(Live{*openedIn, event.docId, ops, mapping, tracker, std::move(loaded.base)});

  const std::int64_t words = converted->words;
  const std::int64_t pages = isScript ? editor::ScriptOps::pagesFor(tracker->scriptLines()) : 0;
  openEnds.end([&](EditorState& s) {
    s.status = EditorStatus::ready;
    if (previous && *previous != event.docId) s.previousDocId = previous;
    s.docId = event.docId;
    s.projectId = openedIn;
    s.title = loaded.title;
    s.ops = ops;
    s.mapping = mapping;
    s.docRevision += 1;
    s.wordCount = words;
    s.scriptPages = pages;
    s.wordsToday = wordsToday;
    s.sessionTarget = meta.sessionTarget;
    s.saveStatus = SaveStatus::saved;
    s.journalSafety = data::JournalSafety::journal;
    // The journal's entry of the held text is no text to recover.
    if (!carrying) {
      s.recovery = converted->recovery;
      s.recoveryWords = converted->recoveryWords;
      s.recoveryOnLostText = converted->recovery && loaded.recoveryOnLostText;
    }
    s.initialScroll = scroll_;
    s.isScript = isScript;
    s.readOnly = readOnly;
    s.canUndo = false;
    s.canRedo = false;
    s.aiMarks = std::move(marks);
  });
  if (held) carryHeldEdits(*held, ops);
  if (carrying) {
    holdEnds.end();
    // The held editor and its tracker are let go by the worker, last: a
    // novel's, freed, would hold the main loop for a while.
    if (held) {
      platform::detach(converter_.run(
          [left = std::exchange(held, std::nullopt)](const platform::CancellationToken&) mutable { left.reset(); }));
    }
  } else {
    // Opened while a writer holds it, it is held as well; written after it
    // was read, it opens again as its file now is.
    holdShownIfTaken();
    if (timesWritten(event.docId) != writtenBefore) {
      if (!held_) held_ = Held{tracker, ops->document().nodes()};
      ++reloadsDue_;
      add(detail::WriterGaveBack(event.docId));
    }
  }
  platform::Task<> remembering =
      storeAside(session_.repository().saveResume(*openedIn, event.docId), "The document opened last");
  co_await remembering;
}

platform::Task<EditorBloc::Colors> EditorBloc::codexColors() {
  const auto codex = co_await plan_.codex();
  Colors colors;
  for (const auto& entry : codex) colors[entry.id] = colorOf(entry);
  co_return colors;
}

platform::Task<> EditorBloc::recolourIfNeeded() {
  if (closed_ || !state().docId || state().status != EditorStatus::ready) co_return;
  const Colors colors = co_await codexColors();
  if (colors == colors_) co_return;
  // A new entry's colour is on no mark yet, so the document stays open as
  // it is: opening it again would drop the tag that the new character is
  // made for ("New character…" in the speaker sheet).
  const bool shownAnew = std::any_of(colors_.begin(), colors_.end(), [&](const auto& shown) {
    const auto now = colors.find(shown.first);
    return now == colors.end() || now->second != shown.second;
  });
  if (!shownAnew) {
    colors_ = colors;
    co_return;
  }
  const auto before = state().docId;
  const auto project = state().projectId;
  co_await flushNow();
  if (!closed_ && state().docId == before && state().projectId == project) add(EditorOpenRequested(*before));
}

void EditorBloc::onProjectChanged() {
  const auto& open = session_.current();
  // With none open the document waits, saved in nothing, for its project to
  // open again. Another project's opening drops it, unless an open of that
  // project's own document is under way, which puts it in place of this one.
  if (!open) return;
  if (open->id() != openProjectId_) {
    dropDocumentOfClosedProject();
    return;
  }
  if (!state().docId || state().projectId != open->id()) return;
  if (open->meta.sessionTarget != state().sessionTarget) {
    update([&](EditorState& s) { s.sessionTarget = open->meta.sessionTarget; });
  }
  if (!data::DocumentRepository::isBinderId(*state().docId)) return;
  const format::BinderNode* node = open->structure.find(*state().docId);
  if (node == nullptr || open->structure.isInTrash(node->id)) {
    if (state().status == EditorStatus::ready) update([](EditorState& s) { s.status = EditorStatus::missing; });
  } else if (state().status == EditorStatus::missing) {
    // Put back from the trash (or undone): it opens again as it was saved.
    add(EditorOpenRequested(*state().docId));
  } else if (node->title != state().title) {
    update([&](EditorState& s) { s.title = node->title; });
  }
}

void EditorBloc::dropDocumentOfClosedProject() {
  openProjectId_.reset();
  if (!live_ && !state().docId && !state().previousDocId) return;
  // A novel's tracker holds the main loop for a while as it goes: the worker frees it.
  std::shared_ptr<editor::DocumentTracker> tracker = live_ ? live_->tracker : nullptr;
  detach();
  resumeTimer_.reset();
  sessionMarks_.clear();
  journalWritten_ = false;
  if (tracker) {
    platform::detach(converter_.run(
        [tracker = std::move(tracker)](const platform::CancellationToken&) mutable { tracker.reset(); }));
  }
  update([](EditorState& s) {
    // The views count opens and edits on: a new view follows.
    EditorState dropped;
    dropped.docRevision = s.docRevision;
    dropped.editRevision = s.editRevision;
    s = std::move(dropped);
  });
}

bool EditorBloc::isOpen(const std::string& project) const {
  return session_.current() && session_.current()->id() == project;
}

void EditorBloc::requireOpen(const std::string& project) const {
  if (!isOpen(project)) throw data::NoProjectOpen();
}

std::optional<std::string> EditorBloc::openDocId() const {
  if (!state().projectId || !isOpen(*state().projectId)) return std::nullopt;
  return state().docId;
}

void EditorBloc::onPrevious() {
  if (state().previousDocId) add(EditorOpenRequested(*state().previousDocId));
}

void EditorBloc::undoOrRedo(bool undo) {
  if (!live_) return;
  live_->ops->clearPartial();
  if (undo) {
    live_->ops->editor().undo();
  } else {
    live_->ops->editor().redo();
  }
}

platform::Task<> EditorBloc::onSplit() {
  if (!live_) co_return;
  const Live live = *live_;
  live.ops->clearPartial();
  const auto [nodeId, offset] = live.ops->caretForResume();
  const std::string paragraphId = live.mapping->paragraphIdFor(nodeId, {});
  // A novel's text and its two parts are built by the worker from the
  // paragraphs as they are now.
  platform::Task<std::optional<Halves>> cutting =
      converter_.run([snapshot = live.tracker->snapshot(), paragraphId, at = static_cast<std::size_t>(offset),
                      opened = openedText_, recovery = state().recovery](const platform::CancellationToken&) {
        const format::DocumentText whole = editor::DocumentTracker::textOf(snapshot);
        std::optional<Halves> halves = halvesAt(whole, paragraphId, at);
        if (halves && recovery) {
          const format::DocumentText recovered =
              editor::mergeRecovery(opened ? *opened : format::DocumentText(), *recovery, whole);
          auto ofPart = [&](const format::DocumentText& part, const format::DocumentText& other) {
            format::DocumentText text = editor::recoveryOfPart(whole, recovered, part, other);
            return text == part ? std::nullopt : std::optional(std::move(text));
          };
          halves->recovering = true;
          halves->firstToRecover = ofPart(halves->first, halves->second);
          halves->secondToRecover = ofPart(halves->second, halves->first);
        }
        return halves;
      });
  std::optional<Halves> halves = co_await cutting;
  if (!halves) co_return;
  // Saved, then held: no save writes the whole text over the first part
  // while the parts are written, nor after.
  const DocumentSet parts({live.docId});
  co_await holdForWriter(parts);
  const OwnHold hold(*this, parts);
  if (!isOpen(live.project)) co_return;  // its binder is no longer the open one
  std::string newId;
  std::exception_ptr failure;
  try {
    newId = co_await binder_.split(live.docId, std::move(halves->first), std::move(halves->second));
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (failure) {
    // Nothing was split (a full disk refused the snapshot, say): the
    // document stays open as it was, and the author is told why.
    const std::string told = failureSentence("split", state().title, failure);
    update([&](EditorState& s) { s.notice = told; });
    update([](EditorState& s) { s.notice.reset(); });
    co_return;
  }
  // The text still to recover goes with its paragraphs, the second part's
  // first: a crash between the two entries leaves the moved words in one.
  if (halves->recovering) {
    data::JournalSafety moved = data::JournalSafety::journal;
    if (halves->secondToRecover) {
      platform::Task<data::JournalSafety> moving = documents_.journal(newId, std::move(*halves->secondToRecover));
      moved = co_await moving;
    }
    if (moved != data::JournalSafety::none && halves->firstToRecover) {
      platform::Task<data::JournalSafety> staying = documents_.journal(live.docId, std::move(*halves->firstToRecover));
      co_await staying;
    } else if (moved != data::JournalSafety::none) {
      platform::Task<void> discarding = documents_.discardJournal(live.docId);
      co_await discarding;
    }
  }
  detach();
  update([](EditorState& s) {
    s.ops.reset();
    s.mapping.reset();
  });
  add(EditorOpenRequested(newId));
}

platform::Task<> EditorBloc::onSpeakerTagged(std::optional<std::string> characterId) {
  if (!live_) co_return;
  const auto ops = live_->ops;
  if (!characterId) {
    editor::SpeakerOps(*ops).clearSpeakerAtCaret();
  } else {
    const auto codex = co_await plan_.codex();
    const auto entry =
        std::find_if(codex.begin(), codex.end(), [&](const CodexEntry& e) { return e.id == *characterId; });
    if (entry == codex.end() || !live_ || live_->ops != ops) co_return;
    editor::SpeakerOps(*ops).tagSpeakerAtCaret(entry->id, colorOf(*entry));
  }
  update([](EditorState& s) { s.editRevision += 1; });
  restartAutosaveTimer();
}

platform::Task<> EditorBloc::onSpeakersGuessed() {
  if (!live_) co_return;
  const auto ops = live_->ops;
  const auto codex = co_await plan_.codex();
  if (!live_ || live_->ops != ops) co_return;
  std::vector<std::u16string> names;
  std::map<std::u16string, const CodexEntry*> byName;
  bool hasCharacters = false;
  for (const auto& entry : codex) {
    if (entry.kind != "character") continue;
    hasCharacters = true;
    std::vector<std::string> all{entry.name};
    all.insert(all.end(), entry.aliases.begin(), entry.aliases.end());
    for (const auto& name : all) {
      const std::u16string wide = platform::toUtf16(name);
      if (byName.count(wide) == 0) names.push_back(wide);
      byName[wide] = &entry;  // a later entry wins a shared name
    }
  }
  std::set<std::u16string> unknown;
  std::vector<kit::RequestPtr> requests;
  int tagged = 0;
  for (const auto& node : ops->document().nodes()) {
    if (!node->isText) continue;
    const std::u16string& text = node->text.text();
    for (auto& name : editor::unknownSpeakers(text, names)) unknown.insert(std::move(name));
    for (const auto& guess : editor::guessSpeakers(text, names)) {
      bool marked = false;
      for (int i = guess.start; i < guess.end && !marked; ++i) marked = editor::speakerAt(node->text, i) != nullptr;
      if (marked) continue;
      const CodexEntry& entry = *byName.at(guess.name);
      requests.push_back(std::make_shared<editor::SetSpeakerRequest>(
          node->id, guess.start, guess.end, std::make_shared<editor::SpeakerAttribution>(entry.id, colorOf(entry))));
      ++tagged;
    }
  }
  if (!requests.empty()) ops->editor().execute(requests);
  std::vector<std::string> unknownNames;
  for (const auto& name : unknown) unknownNames.push_back(platform::toUtf8(name));
  update([&](EditorState& s) {
    s.notice = guessNotice(tagged, unknownNames, hasCharacters);
    s.unknownSpeakers = unknownNames;
    s.editRevision += 1;
  });
  update([](EditorState& s) {
    s.notice.reset();
    s.unknownSpeakers.clear();
  });
  if (tagged > 0) restartAutosaveTimer();
}

platform::Task<> EditorBloc::onSessionTarget(std::optional<long long> target) {
  co_await session_.updateMeta(
      [target](const format::ProjectMeta& meta) {
        format::ProjectMeta changed = meta;
        changed.sessionTarget = target;
        return changed;
      },
      "Session target");
  update([&](EditorState& s) { s.sessionTarget = target; });
}

}  // namespace tavro::bloc
