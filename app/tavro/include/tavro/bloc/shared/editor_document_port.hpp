#pragma once

#include "tavro/bloc/shared/taken_documents.hpp"

#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>
#include <utility>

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
  // The open document saved, and each of `documents` held from its file,
  // open now or opened later, until given back (WriterTurn); those given
  // back `written` are shown again as stored, with the edits made meanwhile
  // on top where the editor can carry them.
  virtual platform::Task<void> hold(const DocumentSet& /*documents*/) { return flush(); }
  virtual void giveBack(const DocumentSet& /*documents*/, const DocumentSet& written) {
    if (written.isEveryDocument()) {
      if (const std::optional<std::string> open = openDocId()) reload(*open);
    }
    for (const std::string& id : written.ids()) reload(id);
  }
};

// The one road for whatever writes files the editor may have open: taken
// before the writing with every document it will write, it saves the open
// document and keeps the editor from writing any of them, whether open now
// or opened while it runs; given back after, with the documents written,
// the one shown shows its file as it now is, and no key typed meanwhile is
// lost or written over the new text. An unused turn is given back
// unchanged when it ends.
class WriterTurn {
 public:
  WriterTurn(EditorDocumentPort& editor, DocumentSet documents) : editor_(editor), documents_(std::move(documents)) {}
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;
  ~WriterTurn() { giveBack(DocumentSet()); }

  platform::Task<void> take() {
    platform::Task<void> holding = editor_.hold(documents_);
    co_await holding;
    held_ = true;
  }
  const DocumentSet& documents() const { return documents_; }
  // `written`: those of its documents the writer wrote.
  void giveBack(const DocumentSet& written) {
    if (!held_) return;
    held_ = false;
    editor_.giveBack(documents_, written);
  }

 private:
  EditorDocumentPort& editor_;
  const DocumentSet documents_;
  bool held_ = false;
};

}  // namespace tavro::bloc
