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
};

}  // namespace tavro::bloc
