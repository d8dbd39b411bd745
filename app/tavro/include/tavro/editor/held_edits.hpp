#pragma once

#include <tavro_editor_kit/editor.hpp>

#include <optional>
#include <vector>

// The edits made to a document while another writer rewrote its file, put
// onto the editor that shows the file as rewritten.
namespace tavro::editor {

namespace kit = editor_kit;

// Puts the edits that turned `before` into `after` onto `onto`, whose text
// another writer changed since `before`, as one edit: each paragraph the
// edits changed takes them at the same places of its new text (an edit
// inside a word the writer changed lands after that word), paragraphs the
// edits made or removed are made or removed, and the caret and selection
// go where they were in `after`. Paragraphs the edits left alone keep the
// writer's text.
void carryEdits(const std::vector<kit::NodePtr>& before, const kit::Document& after,
                const std::optional<kit::DocumentSelection>& selection, kit::Editor& onto);

}  // namespace tavro::editor
