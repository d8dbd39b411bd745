#pragma once

#include "tavro/bloc/write/editor_events.hpp"

#include <optional>
#include <string>
#include <vector>

// The events the editor's state holder sends itself.
namespace tavro::bloc::detail {

struct JournalDue : EditorEvent {};
struct AutosaveDue : EditorEvent {};
struct ResumeDue : EditorEvent {};

// A reopen for a writer that gave the text back rewritten (an Apply, a
// restore, the recovery of journal text): nothing to save first, and the
// edits made while it held the text are carried onto the file's new text.
struct WriterGaveBack : EditorOpenRequested {
  using EditorOpenRequested::EditorOpenRequested;
};

struct AiTextAccepted : EditorEvent {
  AiTextAccepted(std::vector<std::string> paragraphIds, std::optional<std::u16string> replacedText,
                 std::vector<std::u16string> lines)
      : paragraphIds(std::move(paragraphIds)), replacedText(std::move(replacedText)), lines(std::move(lines)) {}
  std::vector<std::string> paragraphIds;
  std::optional<std::u16string> replacedText;
  std::vector<std::u16string> lines;
};

}  // namespace tavro::bloc::detail
