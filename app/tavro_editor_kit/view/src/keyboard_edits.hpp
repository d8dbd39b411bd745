#pragma once

#include "tavro_editor_kit/editor.hpp"

#include <string>
#include <vector>

// What the editing keys do to the editor, each as one edit.
namespace tavro::editor_kit::view::edits {

// Replaces the selection by the text, carrying the composer's styles.
void typeText(Editor& editor, const std::u16string& text);
// Enter: the text after the caret moves into a new plain paragraph.
void splitAtCaret(Editor& editor);
// Backspace and Delete: the selection, else one character, else the break
// between two paragraphs.
void deleteBackward(Editor& editor);
void deleteForward(Editor& editor);
// Ctrl+Backspace, Ctrl+Delete and their Shift forms: the selection, else
// the text between the caret and `to`, on either side of it.
void deleteToward(Editor& editor, const DocumentPosition& to);
// What Ctrl+Shift+Delete deletes to: the end of the caret's paragraph, or
// the start of the next when the caret is at the end already; backward, the
// paragraph's start or the end of the one before.
std::optional<DocumentPosition> paragraphEdge(const Editor& editor, bool forward);
// Typing with Insert's overwrite on: as many characters after a caret as are
// typed give way to them, short of the paragraph's end.
void overwriteText(Editor& editor, const std::u16string& text);
// The selection given up, the caret where its moving end was.
void selectNone(Editor& editor);
// A stretch of copied text with the formatting styles over it (bold,
// italics and the like; marks of the application's own stay behind).
struct CopiedRun {
  std::u16string text;
  AttributionSet styles;
};
// One paragraph's share of a copied selection.
using CopiedLine = std::vector<CopiedRun>;

// Replaces the selection by plain text; each line after the first starts a
// new paragraph.
void pasteText(Editor& editor, const std::u16string& text);
// Replaces the selection by copied lines, each run with its styles; each
// line after the first starts a new paragraph.
void pasteLines(Editor& editor, const std::vector<CopiedLine>& lines);
void deleteSelection(Editor& editor);
void selectAll(Editor& editor);
// Over a selection the attribution is toggled in the text; at a caret, for
// the next typed text.
void toggleStyle(Editor& editor, const AttributionPtr& style);
// Ctrl+Down: to the end of the paragraph, or of the next one when the caret
// is there already; Ctrl+Up: to its start, or the previous one's. With
// extend the selection's base stays.
void moveByParagraph(Editor& editor, bool forward, bool extend);
// Ctrl+End and Ctrl+Home: to the end of the document's last paragraph, or
// the start of its first. With extend the selection's base stays.
void moveToDocumentEdge(Editor& editor, bool forward, bool extend);
// The selected text, paragraphs separated by line feeds.
std::u16string selectedText(const Editor& editor);
// The selection's paragraphs, with their styles.
std::vector<CopiedLine> selectedLines(const Editor& editor);
// The lines' text, separated by line feeds.
std::u16string textOf(const std::vector<CopiedLine>& lines);

}  // namespace tavro::editor_kit::view::edits
