/*
 * Walks each paragraph's units from left to right, copying stretches of text as styled runs and
 * putting a placeholder wherever an atom's span covers them. Three results grow side by side: the
 * text with placeholders, the plain text with the atoms' display text, and the list of inlines.
 * The refusal is judged last, from the record and the decoded units.
 */
#include "paragraph_assembler.hpp"

#include <algorithm>

namespace tavro::rtf {
namespace {

// Atoms of these kinds put their display text into the plain text; the others leave nothing there.
bool showsDisplayText(AtomKind kind) {
  return kind == AtomKind::comment || kind == AtomKind::documentLink || kind == AtomKind::hyperlink ||
         kind == AtomKind::field;
}

constexpr char16_t kPlaceholderOpen = 0x27E6;
constexpr char16_t kPlaceholderClose = 0x27E7;

}  // namespace

// The spans of a paragraph must be in text order, must not overlap and must lie within its record,
// since one position moves forward through them.
std::vector<RtfParagraph> ParagraphAssembler::assemble(
    const std::map<std::int64_t, std::vector<AtomSpan>>& spans) const {
  // Static, so that the reference below can bind to it without a copy.
  static const std::vector<AtomSpan> kNoSpans;
  std::vector<RtfParagraph> paragraphs;
  paragraphs.reserve(body_.records.size());
  for (std::size_t index = 0; index < body_.records.size(); ++index) {
    const ParagraphRecord& record = body_.records[index];
    RtfParagraph paragraph(document_, static_cast<std::int64_t>(index), record);
    const auto found = spans.find(static_cast<std::int64_t>(index));
    const std::vector<AtomSpan>& atomSpans = found == spans.end() ? kNoSpans : found->second;
    // Must run before anything is emitted: it creates the plain text that the loop dereferences
    // when there are spans.
    reserveTexts(paragraph, atomSpans);
    std::int64_t unit = record.firstUnit;
    for (const AtomSpan& span : atomSpans) {
      emitUnits(paragraph, unit, span.firstUnit);
      const RtfAtom& atom = atoms_[static_cast<std::size_t>(span.atom)];
      paragraph.atoms_.push_back(atom);
      paragraph.text_ += atom.placeholder();
      if (showsDisplayText(atom.kind)) *paragraph.plainText_ += atom.displayText;
      paragraph.inlines_.emplace_back(RtfAtomInline{atom});
      // Skips the covered units: for a record [0,20) with a span [5,9), units 0 to 4 and 9 to 19
      // are emitted around the placeholder.
      unit = span.endUnit;
    }
    emitUnits(paragraph, unit, record.endUnit);
    paragraph.refusal_ = refusalOf(paragraph);
    paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

// The texts are sized once, exactly, since a long document is mostly them.
// The plain text is kept apart only where atoms make it differ.
void ParagraphAssembler::reserveTexts(RtfParagraph& paragraph, const std::vector<AtomSpan>& spans) const {
  const ParagraphRecord& record = paragraph.record();
  auto size = static_cast<std::size_t>(record.endUnit - record.firstUnit);
  std::size_t plainSize = size;
  for (const AtomSpan& span : spans) {
    const RtfAtom& atom = atoms_[static_cast<std::size_t>(span.atom)];
    const auto covered = static_cast<std::size_t>(span.endUnit - span.firstUnit);
    // Covered units are taken off before the replacement is added. Of 20 units, 4 covered by
    // ⟦cmt:1⟧, which is 7 long, give 23; with a display text of 4 the plain size stays 20.
    size = size - covered + atom.placeholder().size();
    plainSize = plainSize - covered + (showsDisplayText(atom.kind) ? atom.displayText.size() : 0);
  }
  paragraph.text_.reserve(size);
  // Without spans the plain text stays unset, and emitUnits then fills only the main text.
  if (spans.empty()) return;
  paragraph.plainText_.emplace();
  paragraph.plainText_->reserve(plainSize);
}

// Maximal stretches of one style become one run each.
void ParagraphAssembler::emitUnits(RtfParagraph& paragraph, std::int64_t from, std::int64_t to) const {
  auto u = static_cast<std::size_t>(from);
  const auto end = static_cast<std::size_t>(to);
  // An empty range adds no run, so adjacent spans get no empty text between them.
  while (u < end) {
    const auto [style, runEnd] = body_.units.styleRunAt(u);
    // A style run can reach past the range, into an atom or the next paragraph, so it is cut: a
    // run end of 12 with a range end of 8 stops at 8. The loop relies on the run end lying beyond
    // u.
    const std::size_t stop = std::min(runEnd, end);
    const std::u16string_view text = body_.units.text().substr(u, stop - u);
    paragraph.text_ += text;
    if (paragraph.plainText_) *paragraph.plainText_ += text;
    const RtfCharStyle& charStyle = body_.charStyles[static_cast<std::size_t>(style)];
    paragraph.inlines_.emplace_back(RtfTextRun{std::u16string(text), charStyle});
    u = stop;
  }
}

// The first reason that applies wins, and a refusal of the whole document comes before the
// paragraph's own.
std::optional<RtfRefusal> ParagraphAssembler::refusalOf(const RtfParagraph& paragraph) const {
  const ParagraphRecord& record = paragraph.record();
  if (body_.refusal) {
    return RtfRefusal{RefusalCode::documentRefused, "The document is read-only: " + body_.refusal->message};
  }
  if (record.inTable) {
    return RtfRefusal{RefusalCode::table, "This paragraph is in a table; edit tables on the desktop."};
  }
  if (record.crossesGroups) {
    return RtfRefusal{RefusalCode::crossesGroups,
                      "A linked comment or link runs over this paragraph break; edit it on the desktop."};
  }
  if (record.holdsBinary) return RtfRefusal{RefusalCode::binaryInBody, "The paragraph holds raw binary data."};
  // Checks the decoded units, not the assembled text: that one holds the brackets of the
  // placeholders, so a paragraph with an atom would be refused for them.
  const std::u16string_view text = body_.units.text().substr(
      static_cast<std::size_t>(record.firstUnit), static_cast<std::size_t>(record.endUnit - record.firstUnit));
  for (const char16_t c : text) {
    if (c == kPlaceholderOpen || c == kPlaceholderClose) {
      return RtfRefusal{RefusalCode::placeholderCharacters,
                        "The text contains the characters ⟦ or ⟧, which Tavro reserves for protected items."};
    }
  }
  return std::nullopt;
}

}  // namespace tavro::rtf
