#pragma once

#include "tavro_format/document_text.hpp"
#include "tavro_scriv/storage.hpp"
#include "tavro_scriv_import/comments.hpp"
#include "tavro_scriv_import/script_layout.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Turning the RTF of one Scrivener document into the project's text model,
// with what cannot live in the text (notes, comments, pictures, objects)
// counted or carried beside it.
namespace tavro::scriv {

enum class CarriedNoteKind { annotation, footnote, comment, linkedFootnote };

// "Annotation", "Footnote", "Comment" or "Footnote".
std::u16string labelOf(CarriedNoteKind kind);

// A note taken out of the text, to be kept with the document's notes.
struct CarriedNote {
  CarriedNoteKind kind = CarriedNoteKind::annotation;
  std::u16string text;
  std::u16string anchoredTo;
  // True when the note belongs to a marked span; false when anchoredTo is
  // only the text just before the note.
  bool anchored = false;

  bool operator==(const CarriedNote&) const = default;
  // " on “span”: text", " after “…context”: text", or ": text".
  std::u16string line() const;
  std::string toString() const;
};

// A paragraph that needed special handling, with the reason and a snippet
// of its text.
struct OddParagraph {
  std::string reason;
  std::u16string snippet;

  bool operator==(const OddParagraph&) const = default;
};

struct ConvertedText {
  std::vector<std::pair<format::ParagraphKind, std::vector<format::Run>>> paragraphs;
  std::vector<CarriedNote> notes;
  std::int64_t images = 0;   // each left as the text "[image]"
  std::int64_t objects = 0;  // left out of the text
  std::vector<OddParagraph> oddParagraphs;
  // Why the file as a whole could not be read cleanly.
  std::optional<std::string> refusalReason;
  // The text went on past ConvertOptions::mostParagraphs, and the
  // conversion stopped there, or past the paragraphs the RTF reader holds
  // at all, and it read none.
  bool tooManyParagraphs = false;
  // A paragraph went on past ConvertOptions::longestParagraph, and the
  // reading stopped there: nothing of the text is kept.
  bool paragraphTooLong = false;

  bool isEmpty() const { return paragraphs.empty(); }
  // The paragraphs with fresh ids that do not repeat within the document.
  format::DocumentText toDocument() const;
};

struct ConvertOptions {
  ScrivComments comments;
  // Notes become bracketed text in place, and comments are dropped.
  bool notesInline = false;
  std::optional<ScriptStyle> script;
  // A text of more paragraphs is not converted further.
  std::size_t mostParagraphs = std::numeric_limits<std::size_t>::max();
  // A paragraph of more UTF-16 code units is read no further.
  std::size_t longestParagraph = std::numeric_limits<std::size_t>::max();
};

class ScrivRtfConverter {
 public:
  // Never fails: what a damaged file still holds is converted.
  static ConvertedText convert(const Bytes& rtf, const ConvertOptions& options = {});
};

}  // namespace tavro::scriv
