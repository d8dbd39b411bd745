#pragma once

#include <tavro_voice_grammar/commands.hpp>

#include <optional>
#include <string>

// Spoken edits of the text near the caret, carried out on a flat copy of
// the document so that they need no editor: the caller writes the result
// back in one step.
namespace tavro::voice {

// Paragraphs separated by "\n", line breaks inside a paragraph as U+2028.
// Offsets are UTF-16 code units; a selection is in force only when both
// ends are present and differ.
struct FlatDoc {
  std::u16string text;
  int caret = 0;
  std::optional<int> selStart;
  std::optional<int> selEnd;
  bool operator==(const FlatDoc&) const = default;
};

enum class EditStatus {
  applied,
  notFound,      // the command found nothing to work on
  notTextLocal,  // carried out elsewhere, not on the text
};

struct EditResult {
  FlatDoc doc;
  EditStatus status = EditStatus::applied;
  std::u16string message;
  bool destructive = false;  // text was removed or overwritten: offer an undo
  bool operator==(const EditResult&) const = default;
};

EditResult applyCommand(const FlatDoc& doc, const Command& command, const std::optional<std::u16string>& lastInserted,
                        std::u16string_view sceneSeparator);

// The short confirmation the author sees for a command.
std::u16string commandLabel(const Command& command);

}  // namespace tavro::voice
