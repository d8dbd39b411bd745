#pragma once

#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

// What features that change documents on disk need of the editor: which
// document it shows, to show one again as stored, and to save now.
namespace tavro::bloc {

class EditorDocumentPort {
 public:
  virtual ~EditorDocumentPort() = default;
  // Saves the open document now and waits until it is saved or failed.
  virtual platform::Task<void> flush() = 0;
  virtual std::optional<std::string> openDocId() const = 0;
  // Opens the document again when it is the one open, to show it as stored.
  virtual void reload(const std::string& docId) = 0;
  // Whether the open document's newest text is in no file or journal, as
  // after a save and a journal write that both failed: it then stays open
  // as it is, and its next save writes it over what was stored meanwhile.
  virtual bool holdsTextOnlyHere() const { return false; }

 private:
  friend class WriterTurn;
  // The open document saved and then held from its file until given back
  // (WriterTurn); given back rewritten, shown again as stored, with the
  // edits made meanwhile on top where the editor can carry them.
  virtual platform::Task<void> hold() { return flush(); }
  virtual void giveBack(const std::optional<std::string>& rewritten) {
    if (rewritten) reload(*rewritten);
  }
};

// The one road for whatever writes files the editor may have open: taken
// before the writing, it saves the open document and keeps the editor from
// writing it again; given back after, with the document written when it
// was, it shows that document as its file now is, and no key typed
// meanwhile is lost or written over the new text. An unused turn is given
// back unchanged when it ends.
class WriterTurn {
 public:
  explicit WriterTurn(EditorDocumentPort& editor) : editor_(editor) {}
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;
  ~WriterTurn() { giveBack(std::nullopt); }

  platform::Task<void> take() {
    platform::Task<void> holding = editor_.hold();
    co_await holding;
    held_ = true;
  }
  // `rewritten`: the document the writer wrote, when the editor may show it.
  void giveBack(const std::optional<std::string>& rewritten) {
    if (!held_) return;
    held_ = false;
    editor_.giveBack(rewritten);
  }

 private:
  EditorDocumentPort& editor_;
  bool held_ = false;
};

}  // namespace tavro::bloc
