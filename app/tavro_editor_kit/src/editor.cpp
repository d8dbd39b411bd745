/*
 * Runs edit requests against a document and keeps what undo and redo need. execute() opens a
 * transaction and hands each request to the first handler that answers it; the command it gives
 * changes the document through the EditContext methods, which journal the primitive steps. Closing
 * the outermost transaction runs the reactions, records the edit in the undo stack, merged into
 * the previous one if the policy says so, and then tells the listeners. undo() and redo() replay
 * journals rather than commands, so they depend on the document changing only through those steps.
 */
#include "tavro_editor_kit/editor.hpp"

#include "tavro_editor_kit/log.hpp"

#include <tavro_platform/text/character_length.hpp>
#include <tavro_text/text_file.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace tavro::editor_kit {
namespace {

// One primitive change of the document or the selection, kept so that it can
// be reverted and replayed exactly.
struct JournalStep {
  // A replace fills before and after, an insert only after, a remove only before. A select uses
  // only the two selections, and its index means nothing.
  enum class Kind { replace, insert, remove, select };
  Kind kind = Kind::replace;
  std::size_t index = 0;
  NodePtr before;
  NodePtr after;
  std::optional<DocumentSelection> selectionBefore;
  std::optional<DocumentSelection> selectionAfter;
};

// One entry of the undo or redo stack. The transaction is what merge policies look at; the journal
// is what gets replayed.
struct HistoryStep {
  HistoryTransaction transaction;
  std::vector<JournalStep> journal;
  // Whether a change of transient attributions alone was left out of the
  // journal.
  bool leftOutTransient = false;

  // Steps that only move the selection do not clear the redo stack, and undo passes through them
  // to reach a content step.
  bool changesContent() const {
    return std::any_of(journal.begin(), journal.end(),
                       [](const JournalStep& step) { return step.kind != JournalStep::Kind::select; });
  }
};

template <class Listener>
struct Registered {
  ListenerId id;
  Listener listener;
};

}  // namespace

// Holds all of the editor's data and is the context that commands write through. Commands run by
// nested transactions add to the same open step.
struct Editor::State final : EditContext {
  Editor& editor;
  Document current;
  std::optional<DocumentSelection> selectionValue;
  AttributionSet styles;
  EditorOptions options;
  std::vector<RequestHandler> handlers;
  std::vector<HistoryStep> undoStack;
  std::vector<HistoryStep> redoStack;
  // Number of transactions open inside one another. Only the outermost one records and notifies.
  int depth = 0;
  HistoryStep open;
  // The selection that listeners last knew of, compared in notify() to tell whether it moved.
  std::optional<DocumentSelection> selectionAtStart;
  SelectionReason lastReason = SelectionReason::userInteraction;
  std::vector<Registered<DocumentListener>> documentListeners;
  std::vector<Registered<SelectionListener>> selectionListeners;
  ListenerId nextListenerId = 1;

  State(Editor& owner, Document initial, EditorOptions chosen)
      : editor(owner), current(std::move(initial)), options(std::move(chosen)) {
    handlers = options.handlers;
    // Appended after the caller's handlers. run() stops at the first answer, so a caller's handler
    // takes precedence over a standard one.
    for (auto& handler : standardRequestHandlers()) handlers.push_back(std::move(handler));
    if (!options.mergePolicy) options.mergePolicy = standardMergePolicy();
    if (options.clock == nullptr) options.clock = &platform::systemClock();
  }

  // EditContext
  const Document& document() const override { return current; }
  const std::optional<DocumentSelection>& selection() const override { return selectionValue; }
  const AttributionSet& composerStyles() const override { return styles; }

  // Sends no event itself, unlike insertNode() and removeNode(); a command that changes a node has
  // to call report() for listeners to hear of it.
  void replaceNode(NodePtr node) override {
    const auto index = current.indexOf(node->id);
    if (!index) throw std::invalid_argument("replacing a node that is not in the document");
    // Such a change goes into the document but not the journal, so undo never steps through it.
    if (differsInTransientOnly(*current.nodes()[*index], *node)) {
      open.leftOutTransient = true;
      current.replaceAt(*index, std::move(node));
      return;
    }
    open.journal.push_back({JournalStep::Kind::replace, *index, current.nodes()[*index], node, {}, {}});
    current.replaceAt(*index, std::move(node));
  }
  void insertNode(std::size_t index, NodePtr node) override {
    if (current.nodeById(node->id) != nullptr) throw std::invalid_argument("a node with this id exists");
    // An index past the end appends.
    index = std::min(index, current.size());
    open.journal.push_back({JournalStep::Kind::insert, index, nullptr, node, {}, {}});
    // Reported before the insertion because the next line moves the node away.
    report(NodeInsertion{node->id, index});
    current.insertAt(index, std::move(node));
  }
  void removeNode(const std::string& id) override {
    const auto index = current.indexOf(id);
    if (!index) throw std::invalid_argument("removing a node that is not in the document");
    // Keeps the node alive for the journal and the event once the document has let go of it.
    const NodePtr removed = current.nodes()[*index];
    open.journal.push_back({JournalStep::Kind::remove, *index, removed, nullptr, {}, {}});
    current.removeAt(*index);
    report(NodeRemoval{id, removed, *index});
  }
  void setSelection(std::optional<DocumentSelection> selection, SelectionReason reason) override {
    // Setting the same selection again leaves no journal step and no event, and keeps the earlier
    // reason.
    if (selection == selectionValue) return;
    open.journal.push_back({JournalStep::Kind::select, 0, nullptr, nullptr, selectionValue, selection});
    report(SelectionChange{selectionValue, selection, reason});
    selectionValue = std::move(selection);
    lastReason = reason;
  }
  void report(EditEvent event) override { open.transaction.changes.push_back(std::move(event)); }

  bool isTransient(const Attribution& attribution) const {
    const auto& ids = options.transientAttributions;
    return std::find(ids.begin(), ids.end(), attribution.id()) != ids.end();
  }
  Node withoutTransient(Node node) const {
    // The range ends at length() - 1, and empty text has no last character to name.
    if (!node.text.empty()) {
      node.text.removeAttributions([this](const Attribution& a) { return isTransient(a); }, 0, node.text.length() - 1);
    }
    return node;
  }
  bool differsInTransientOnly(const Node& before, const Node& after) const {
    // Typing changes the text: no copies needed to see that.
    return !options.transientAttributions.empty() && before.text.text() == after.text.text() && before != after &&
           withoutTransient(before) == withoutTransient(after);
  }
  // The node undo or redo gives back, with the transient attributions the
  // document holds now when its text is unchanged, and none otherwise.
  NodePtr givenBack(const NodePtr& node, const Node* now) const {
    // Journaled nodes may carry transient attributions from the time they were recorded. Those are
    // stripped, and the current ones are copied over only while the text matches, since their
    // offsets would not fit other text.
    if (options.transientAttributions.empty()) return node;
    Node restored = withoutTransient(*node);
    if (now != nullptr && now->text.text() == restored.text.text()) {
      for (const auto& span : now->text.spans()) {
        if (isTransient(*span.attribution)) restored.text.addAttribution(span.attribution, span.start, span.end);
      }
    }
    // Hands back the journaled pointer when nothing changed, so document comparison can stay with
    // pointers.
    if (restored == *node) return node;
    return std::make_shared<const Node>(std::move(restored));
  }

  // Only the outermost call resets the open step and takes the time; nested calls just count up.
  void start() {
    if (depth++ > 0) return;
    open = HistoryStep{};
    open.transaction.firstChangeAt = options.clock->now();
    selectionAtStart = selectionValue;
  }

  void run(const RequestPtr& request) {
    if (depth == 0) throw std::logic_error("requests run inside a transaction");
    for (const auto& handler : handlers) {
      if (auto command = handler(editor, *request)) {
        // Stored before it runs, so a command that throws halfway is still listed with the journal
        // steps it left.
        open.transaction.commands.push_back(command);
        command->execute(*this);
        return;
      }
    }
    throw std::invalid_argument("no handler answers this edit request");
  }

  // A nested end only counts down, whatever its failed flag. Whoever closes the outermost
  // transaction decides how the edit finishes.
  void end(bool failed) {
    if (depth == 0) throw std::logic_error("no transaction is open");
    if (depth > 1) {
      --depth;
      return;
    }
    if (!failed) {
      try {
        // Reactions run while depth is still 1, so the edits they make nest and join this same
        // undo step. They are skipped after a failure.
        for (const auto& reaction : options.reactions) {
          // A fresh copy for each reaction: its own edits append to the open list, which could
          // reallocate under it, and the next reaction should see them too.
          const std::vector<EditEvent> changes = open.transaction.changes;
          reaction->react(editor, changes);
        }
      } catch (...) {
        // What was done before the reaction failed still stands, so it is recorded and announced
        // before the exception goes on.
        finish(false);
        throw;
      }
    }
    finish(failed);
  }

  // Records the edit in the history and tells the listeners.
  void finish(bool quietly) {
    // Cleared before listeners are called, so that a listener may start an edit or undo;
    // requireNoTransaction() would refuse otherwise.
    depth = 0;
    HistoryStep step = std::move(open);
    open = HistoryStep{};
    step.transaction.lastChangeAt = options.clock->now();
    // Copied because record() takes the step away, while the listeners still need its events.
    std::vector<EditEvent> changes = step.transaction.changes;
    const bool transientOnly = step.journal.empty() && step.leftOutTransient;
    // Transactions that ran no command leave no history entry, nor do changes of transient
    // attributions alone. Listeners are told of both.
    if (!step.transaction.commands.empty() && !transientOnly) record(std::move(step));
    notify(changes, quietly);
  }

  void record(HistoryStep step) {
    // New content makes the undone steps impossible to replay, as their indexes refer to the old
    // document. A mere caret move keeps them.
    if (step.changesContent()) redoStack.clear();
    if (!undoStack.empty() &&
        options.mergePolicy->decide(step.transaction, undoStack.back().transaction) == MergeDecision::merge) {
      auto& previous = undoStack.back();
      auto append = [](auto& into, auto& from) {
        into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
      };
      // Appending keeps the merged journal in the order things happened, which replaying it
      // backwards relies on. The first time stays and the last one moves on, so the next pause is
      // measured from the newest edit.
      append(previous.transaction.commands, step.transaction.commands);
      append(previous.transaction.changes, step.transaction.changes);
      append(previous.journal, step.journal);
      previous.transaction.lastChangeAt = step.transaction.lastChangeAt;
      return;
    }
    undoStack.push_back(std::move(step));
  }

  void notify(const std::vector<EditEvent>& changes, bool quietly) {
    std::vector<EditEvent> documentChanges;
    for (const auto& change : changes) {
      if (!isSelectionChange(change)) documentChanges.push_back(change);
    }
    // Compares the two ends, not the events: a selection that moved and came back during the edit
    // is not announced.
    const bool selectionMoved = selectionValue != selectionAtStart;
    // Updated here because undo() and redo() never call start(), so their next comparison starts
    // from this value.
    selectionAtStart = selectionValue;
    auto guarded = [&](auto&& call) {
      // When not quiet, a listener's exception goes to the caller and the listeners after it are
      // not called.
      if (!quietly) return call();
      // Already unwinding from a failed step: a second failure must not escape.
      try {
        call();
      } catch (const std::exception& error) {
        logWarning(std::string("listener failed: ") + error.what());
      } catch (...) {
        logWarning("listener failed");
      }
    };
    if (!documentChanges.empty()) {
      // Walks a copy so that listeners may add or remove listeners while being called. The check
      // on the live list then skips one that an earlier listener removed.
      for (const auto& entry : copyOf(documentListeners)) {
        if (stillRegistered(documentListeners, entry.id)) guarded([&] { entry.listener(documentChanges); });
      }
    }
    if (selectionMoved) {
      const SelectionNotice notice{selectionValue, lastReason};
      for (const auto& entry : copyOf(selectionListeners)) {
        if (stillRegistered(selectionListeners, entry.id)) guarded([&] { entry.listener(notice); });
      }
    }
  }

  template <class Listener>
  static std::vector<Registered<Listener>> copyOf(const std::vector<Registered<Listener>>& listeners) {
    return listeners;
  }
  template <class Listener>
  static bool stillRegistered(const std::vector<Registered<Listener>>& listeners, ListenerId id) {
    return std::any_of(listeners.begin(), listeners.end(), [&](const auto& entry) { return entry.id == id; });
  }

  // Applies a journal straight to the document, forwards for redo and backwards for undo,
  // collecting the events for notify(). Each index is right only once the steps before it in that
  // direction have been applied.
  void replay(const HistoryStep& step, bool forward, std::vector<EditEvent>& changes) {
    auto apply = [&](const JournalStep& journal) {
      using Kind = JournalStep::Kind;
      // Redoing an insertion and undoing a removal both insert; the other two pairings remove.
      const bool inserting = (journal.kind == Kind::insert) == forward;
      switch (journal.kind) {
        case Kind::replace: {
          const NodePtr node =
              givenBack(forward ? journal.after : journal.before, current.nodes()[journal.index].get());
          current.replaceAt(journal.index, node);
          // A run of replacements of one node, such as merged typing, yields a single event.
          const bool repeated = !changes.empty() && std::holds_alternative<NodeChange>(changes.back()) &&
                                std::get<NodeChange>(changes.back()).nodeId == node->id;
          if (!repeated) changes.push_back(NodeChange{node->id});
          break;
        }
        case Kind::insert:
        case Kind::remove: {
          const NodePtr& node = journal.kind == Kind::insert ? journal.after : journal.before;
          if (inserting) {
            current.insertAt(journal.index, givenBack(node, nullptr));
            changes.push_back(NodeInsertion{node->id, journal.index});
          } else {
            current.removeAt(journal.index);
            changes.push_back(NodeRemoval{node->id, node, journal.index});
          }
          break;
        }
        case Kind::select: selectionValue = forward ? journal.selectionAfter : journal.selectionBefore; break;
      }
    };
    if (forward) {
      std::for_each(step.journal.begin(), step.journal.end(), apply);
    } else {
      std::for_each(step.journal.rbegin(), step.journal.rend(), apply);
    }
  }

  // Where the open edit's journal, reports and commands end, so that what
  // one execution adds to them can be taken back.
  struct Mark {
    std::size_t journal = 0;
    std::size_t changes = 0;
    std::size_t commands = 0;
  };
  // Sizes rather than iterators, which growth of the vectors would invalidate.
  Mark mark() const { return {open.journal.size(), open.transaction.changes.size(), open.transaction.commands.size()}; }

  // Whether a paragraph changed since the mark is now longer than the
  // options allow and longer than it was at the mark, or holds a character
  // longer than they allow where it held none. Only the paragraphs changed
  // are looked at, and as they are now: a paste grows a paragraph before it
  // splits it. Throws the refusal; the caller takes the edit back.
  void refuseOverrun(const Mark& from) const {
    std::unordered_map<std::string, NodePtr> before;
    for (std::size_t i = from.journal; i < open.journal.size(); ++i) {
      const JournalStep& step = open.journal[i];
      const NodePtr& node = step.before ? step.before : step.after;
      // try_emplace keeps the first entry, the node as it was at the mark. For an inserted node
      // that is null, which counts as empty text below.
      if (node) before.try_emplace(node->id, step.before);
    }
    const auto textOf = [](const Node* node) { return node ? std::u16string_view(node->text.text()) : u""; };
    for (const auto& [id, was] : before) {
      const std::u16string_view now = textOf(current.nodeById(id));
      // With a limit of 10, cutting a paragraph from 15 to 12 passes and growing it from 15 to 16
      // is refused, so text already too long can still be shortened. The size counts UTF-16 units.
      // A node since removed reads as empty and passes.
      if (now.size() > options.maxParagraphLength && now.size() > textOf(was.get()).size()) {
        throw ParagraphTooLong(options.maxParagraphLength);
      }
      if (options.refuseLongCharacters && platform::holdsCharacterTooLong(now) &&
          !platform::holdsCharacterTooLong(textOf(was.get()))) {
        throw CharacterTooLong();
      }
      if (text::holdsUnshowable(now) && !text::holdsUnshowable(textOf(was.get()))) throw UnshowableCharacter();
    }
  }

  // Takes back, exactly, what was done since the mark.
  void revertTo(const Mark& to) {
    using Kind = JournalStep::Kind;
    // Runs from the last step back, since each index describes the document as it was when that
    // step was made.
    for (std::size_t i = open.journal.size(); i > to.journal; --i) {
      const JournalStep& step = open.journal[i - 1];
      switch (step.kind) {
        case Kind::replace: current.replaceAt(step.index, step.before); break;
        case Kind::insert: current.removeAt(step.index); break;
        case Kind::remove: current.insertAt(step.index, step.before); break;
        case Kind::select: selectionValue = step.selectionBefore; break;
      }
    }
    // The reports and commands go as well, so neither the history nor the listeners learn of the
    // reverted steps.
    open.journal.resize(to.journal);
    open.transaction.changes.resize(to.changes);
    open.transaction.commands.resize(to.commands);
  }

  // Replaying history under an open edit would shift nodes that its journal refers to by index.
  void requireNoTransaction(const char* what) const {
    if (depth > 0) throw std::logic_error(std::string(what) + " inside an open transaction");
  }
};

Editor::Editor(Document document, EditorOptions options)
    : state_(std::make_unique<State>(*this, std::move(document), std::move(options))) {}

Editor::~Editor() = default;

const Document& Editor::document() const { return state_->current; }

std::size_t Editor::maxParagraphLength() const { return state_->options.maxParagraphLength; }
const std::optional<DocumentSelection>& Editor::selection() const { return state_->selectionValue; }
const AttributionSet& Editor::composerStyles() const { return state_->styles; }
// Composer styles stay outside the journal: undo does not bring them back, and no listener hears
// of a change.
void Editor::setComposerStyles(AttributionSet styles) { state_->styles = std::move(styles); }

void Editor::toggleComposerStyle(const AttributionPtr& style) {
  // Removal doubles as the test for presence, so the style is added only if nothing was removed.
  if (!removeFromSet(state_->styles, *style)) state_->styles.push_back(style);
}

namespace {

// 200000 as "200,000".
std::string withThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right so that earlier insertions do not shift later ones: 1234567 becomes
  // 1234,567 and then 1,234,567. Stopping above 0 avoids a leading comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace

ParagraphLimitReached::ParagraphLimitReached(std::size_t limit)
    : EditRefused("Nothing was added: the document would hold more than " + withThousands(limit) +
                      " paragraphs, more than Tavro opens as one document. Add them in a new scene or "
                      "chapter instead.",
                  limit) {}

ParagraphTooLong::ParagraphTooLong(std::size_t limit)
    : EditRefused("Nothing was changed: " + reason(limit) + ".", limit) {}

std::string ParagraphTooLong::reason(std::size_t limit) {
  return "a paragraph would hold more than " + withThousands(limit) +
         " characters, more than Tavro lays out as one paragraph. Break the text into shorter paragraphs first";
}

CharacterTooLong::CharacterTooLong()
    : EditRefused("Nothing was changed: " + reason() + ".", platform::kLongestCharacter) {}

std::string CharacterTooLong::reason() { return "a paragraph would hold " + platform::characterTooLongPhrase(); }

UnshowableCharacter::UnshowableCharacter() : EditRefused("Nothing was changed: " + reason() + ".", 0) {}

std::string UnshowableCharacter::reason() {
  return "the text holds " + text::unshowablePhrase(1) + ", which no text can show";
}

// Runs the requests as one edit. The paragraph limit is checked before anything is touched; the
// limits on the text itself can only be checked on the result, which is taken back if refused.
void Editor::execute(const std::vector<RequestPtr>& requests) {
  const std::size_t limit = state_->options.maxParagraphs;
  // Each split or node insertion counts as one new paragraph. Requests in the same batch that
  // remove paragraphs are not offset against them.
  const std::size_t added =
      static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const RequestPtr& request) {
        return dynamic_cast<const SplitParagraphRequest*>(request.get()) != nullptr ||
               dynamic_cast<const InsertNodeRequest*>(request.get()) != nullptr;
      }));
  const std::size_t held = document().size();
  // The first comparison guards the unsigned subtraction, which would wrap if the document already
  // held more than the limit. With 6 allowed and 5 held, adding 1 passes and adding 2 throws.
  if (added > 0 && (held > limit || added > limit - held)) throw ParagraphLimitReached(limit);
  Transaction transaction(*this);
  // Taken after the transaction opens, as an outer one may already have steps that a refusal must
  // leave alone.
  const State::Mark before = state_->mark();
  for (const auto& request : requests) state_->run(request);
  try {
    state_->refuseOverrun(before);
  } catch (const EditRefused&) {
    state_->revertTo(before);
    throw;
  }
  transaction.commit();
}

void Editor::startTransaction() { state_->start(); }
void Editor::endTransaction() { state_->end(false); }

// Remembers how many exceptions are in flight, so a transaction opened during unwinding is not
// taken for a failed one.
Editor::Transaction::Transaction(Editor& editor) : editor_(&editor), uncaught_(std::uncaught_exceptions()) {
  editor.startTransaction();
}

// Closes a transaction that was not committed. Nothing may escape a destructor, so failures are
// only logged.
Editor::Transaction::~Transaction() {
  if (editor_ == nullptr) return;
  try {
    // More exceptions in flight than at the start means this scope is being left by a throw:
    // reactions are skipped and listeners are called quietly.
    editor_->state_->end(std::uncaught_exceptions() > uncaught_);
  } catch (const std::exception& error) {
    logWarning(std::string("closing a transaction failed: ") + error.what());
  } catch (...) {
    logWarning("closing a transaction failed");
  }
}

void Editor::Transaction::commit() {
  // Let go of first, so that if ending throws, the destructor does not end the transaction a
  // second time.
  Editor* editor = std::exchange(editor_, nullptr);
  if (editor != nullptr) editor->endTransaction();
}

// A stack holding only selection moves does not count as undoable.
bool Editor::canUndo() const {
  const auto& stack = state_->undoStack;
  return std::any_of(stack.rbegin(), stack.rend(), [](const HistoryStep& step) { return step.changesContent(); });
}

bool Editor::canRedo() const { return !state_->redoStack.empty(); }

void Editor::undo() {
  state_->requireNoTransaction("undo");
  if (!canUndo()) return;
  std::vector<EditEvent> changes;
  auto& undoStack = state_->undoStack;
  // Takes back caret moves until one content step is undone. With typing and then a caret move on
  // the stack, both go to the redo stack, the typing on top.
  while (!undoStack.empty()) {
    HistoryStep step = std::move(undoStack.back());
    undoStack.pop_back();
    state_->replay(step, false, changes);
    const bool content = step.changesContent();
    state_->redoStack.push_back(std::move(step));
    if (content) break;
  }
  state_->lastReason = SelectionReason::contentChange;
  state_->notify(changes, false);
}

void Editor::redo() {
  state_->requireNoTransaction("redo");
  auto& redoStack = state_->redoStack;
  if (redoStack.empty()) return;
  std::vector<EditEvent> changes;
  // The content step, then the caret moves that followed it.
  do {
    HistoryStep step = std::move(redoStack.back());
    redoStack.pop_back();
    state_->replay(step, true, changes);
    state_->undoStack.push_back(std::move(step));
  } while (!redoStack.empty() && !redoStack.back().changesContent());
  state_->lastReason = SelectionReason::contentChange;
  state_->notify(changes, false);
}

// Counts steps that only move the selection too, so it can be above zero while canUndo() is false.
std::size_t Editor::historySize() const { return state_->undoStack.size(); }

ListenerId Editor::addDocumentListener(DocumentListener listener) {
  const ListenerId id = state_->nextListenerId++;
  state_->documentListeners.push_back({id, std::move(listener)});
  return id;
}

void Editor::removeDocumentListener(ListenerId id) {
  std::erase_if(state_->documentListeners, [&](const auto& entry) { return entry.id == id; });
}

ListenerId Editor::addSelectionListener(SelectionListener listener) {
  // Both kinds of listener draw from one counter, so an id is never used twice within an editor.
  const ListenerId id = state_->nextListenerId++;
  state_->selectionListeners.push_back({id, std::move(listener)});
  return id;
}

void Editor::removeSelectionListener(ListenerId id) {
  std::erase_if(state_->selectionListeners, [&](const auto& entry) { return entry.id == id; });
}

}  // namespace tavro::editor_kit
