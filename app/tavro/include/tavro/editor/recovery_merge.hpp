#pragma once

#include <tavro_format/document_text.hpp>

#include <cstddef>

// Journal text found after a crash meets the text saved since: recovering it
// must keep both. Paragraphs are matched by their ids against the text the
// document had when the journal was offered.
namespace tavro::editor {

// The journal's text (recovered) merged into the text saved or typed since
// (saved), both grown from base. A paragraph that only one side changed takes
// that side's version; one both changed is merged word by word, each side's
// additions kept, the journal's first; a paragraph only the journal has is
// put back after the paragraph it followed there; one only the journal
// deleted goes. Nothing either side added is lost. When saved is still base,
// the result is the journal's text exactly.
format::DocumentText mergeRecovery(const format::DocumentText& base, const format::DocumentText& recovered,
                                   const format::DocumentText& saved);

// The journal's text to recover (recovered, grown from whole) for one part
// of whole split in two: its edits of the paragraphs this part holds, and
// the paragraphs it added among them; none the other part holds, nor the
// ones it added among those.
format::DocumentText recoveryOfPart(const format::DocumentText& whole, const format::DocumentText& recovered,
                                    const format::DocumentText& part, const format::DocumentText& otherPart);

// The words the journal holds that the file does not: the words of each
// journal paragraph's additions, word by word against the file's paragraph
// of the same id. With the text the journal was typed on, when the file has
// moved on from it, only the words typed since it that the file lacks: not
// those the file holds already, nor those a writer replaced in the file.
std::size_t unsavedWords(const format::DocumentText& file, const format::DocumentText& journal,
                         const format::DocumentText* typedOn = nullptr);

}  // namespace tavro::editor
