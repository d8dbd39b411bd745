#pragma once

#include "tavro_editor_kit/command.hpp"
#include "tavro_editor_kit/document.hpp"
#include "tavro_editor_kit/edit_event.hpp"
#include "tavro_editor_kit/merge_policy.hpp"
#include "tavro_editor_kit/reaction.hpp"
#include "tavro_editor_kit/requests.hpp"

#include <tavro_platform/async/clock.hpp>

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::editor_kit {

struct EditorOptions {
  // The application's handlers, asked before the standard ones.
  std::vector<RequestHandler> handlers;
  std::vector<ReactionPtr> reactions;
  MergePolicyPtr mergePolicy = standardMergePolicy();
  // Ids of attributions that only decorate the open editor (a highlight that
  // moves on its own). Changing them alone is no undo step and keeps Redo;
  // undo and redo leave them as they are on text they give back unchanged
  // and drop them from any other text they give back.
  std::vector<std::string> transientAttributions;
  // Stamps history steps, for merging rapid typing; it must outlive the
  // editor.
  const platform::Clock* clock = &platform::systemClock();
  // The most paragraphs the document may come to hold: an edit that would
  // split it into more is refused whole, before any of it is done.
  std::size_t maxParagraphs = std::numeric_limits<std::size_t>::max();
  // The longest text, in UTF-16 code units, a paragraph may come to hold:
  // an edit that would leave one longer than that, and longer than it was,
  // is refused whole and what it did is taken back.
  std::size_t maxParagraphLength = std::numeric_limits<std::size_t>::max();
  // Whether an edit that would leave a paragraph holding a character longer
  // than platform::kLongestCharacter, where it held none, is refused whole
  // and what it did taken back.
  bool refuseLongCharacters = false;
};

// An edit refused whole because it would take the document past one of
// the editor's bounds, the limit; nothing of it was done. The message is a
// sentence for the author.
class EditRefused : public std::length_error {
 public:
  EditRefused(const std::string& sentence, std::size_t limit) : std::length_error(sentence), limit_(limit) {}
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
};

// Refused for the editor's most paragraphs.
class ParagraphLimitReached : public EditRefused {
 public:
  explicit ParagraphLimitReached(std::size_t limit);
};

// Refused for the editor's longest paragraph.
class ParagraphTooLong : public EditRefused {
 public:
  explicit ParagraphTooLong(std::size_t limit);
  // Why, with no stop at its end, for a refusal that says what was left
  // unchanged its own way.
  static std::string reason(std::size_t limit);
};

// Refused for a character longer than the view lays out in time.
class CharacterTooLong : public EditRefused {
 public:
  CharacterTooLong();
  // Why, with no stop at its end.
  static std::string reason();
};

// Refused for a character no shown text may hold (a NUL), which the view
// cannot show and beside which keys would land unseen.
class UnshowableCharacter : public EditRefused {
 public:
  UnshowableCharacter();
  // Why, with no stop at its end.
  static std::string reason();
};

using DocumentListener = std::function<void(const std::vector<EditEvent>& changes)>;
using SelectionListener = std::function<void(const SelectionNotice& notice)>;
using ListenerId = std::uint64_t;

// The editor: a document, its composer (selection and the styles for the
// next typed text), the request pipeline, reactions and the undo history.
//
// An edit is one outermost transaction. When it closes, the reactions run in
// order (their requests join the edit), the edit becomes one undo step (or
// joins the previous one when the merge policy says so), and then document
// listeners and, when the selection changed, selection listeners are told.
class Editor {
 public:
  explicit Editor(Document document, EditorOptions options = {});
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  const Document& document() const;
  const std::optional<DocumentSelection>& selection() const;
  // The longest text a paragraph may come to hold (EditorOptions).
  std::size_t maxParagraphLength() const;
  // The styles that the next typed text carries.
  const AttributionSet& composerStyles() const;
  void setComposerStyles(AttributionSet styles);
  void toggleComposerStyle(const AttributionPtr& style);

  // Runs the requests as one edit, or as part of the open transaction. Each
  // request goes to the first handler that answers it; a request nobody
  // answers throws std::invalid_argument. Requests that would split or add
  // more paragraphs to the document than the options allow throw
  // ParagraphLimitReached, and none of them runs; requests that would
  // leave a paragraph longer than the options allow throw ParagraphTooLong,
  // and ones that would leave it holding a character longer than they allow
  // throw CharacterTooLong, and ones that would bring into a paragraph a
  // character no shown text may hold throw UnshowableCharacter; what they
  // did is taken back.
  void execute(const std::vector<RequestPtr>& requests);
  void execute(RequestPtr request) { execute(std::vector<RequestPtr>{std::move(request)}); }

  // Groups several executions into one edit. Prefer Transaction, which closes
  // on every path.
  void startTransaction();
  void endTransaction();

  class Transaction {
   public:
    explicit Transaction(Editor& editor);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Closes now, letting failures of reactions or listeners through.
    void commit();

   private:
    Editor* editor_;
    int uncaught_;
  };

  bool canUndo() const;
  bool canRedo() const;
  // Undoes back to and including the newest step that changed content.
  void undo();
  void redo();
  std::size_t historySize() const;

  ListenerId addDocumentListener(DocumentListener listener);
  void removeDocumentListener(ListenerId id);
  ListenerId addSelectionListener(SelectionListener listener);
  void removeSelectionListener(ListenerId id);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavro::editor_kit
