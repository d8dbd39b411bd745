#pragma once

#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>
#include <utility>

// What an AI request needs of the editor: which document is open and
// ready, the caret's paragraph, saving, opening a document, and writing an
// accepted suggestion into it.
namespace tavro::ai {

// What became of accepting a suggestion.
enum class AcceptOutcome { applied, changed, gone };

class EditorAiPort {
 public:
  virtual ~EditorAiPort() = default;

  // The open document's id while it is ready; none while one loads.
  virtual std::optional<std::string> openDocId() const = 0;
  // The caret's paragraph (or the nearest one with text): id and plain text.
  virtual std::optional<std::pair<std::string, std::string>> caretParagraph() const = 0;
  virtual platform::Task<void> flush() = 0;
  // Makes sure the document is open and ready; gives up quietly after a while.
  virtual platform::Task<void> open(std::string docId) = 0;
  virtual platform::Task<AcceptOutcome> accept(std::string docId, std::string expected, bool force, bool mark,
                                               std::string paraId, std::string text) = 0;
  virtual platform::Task<bool> insertAtCaret(std::string docId, bool mark, std::string text) = 0;
};

}  // namespace tavro::ai
