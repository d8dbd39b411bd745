#include "paragraph_assembler.hpp"

namespace tavro::rtf {
namespace {

bool showsDisplayText(AtomKind kind) {
  return kind == AtomKind::comment || kind == AtomKind::documentLink || kind == AtomKind::hyperlink ||
         kind == AtomKind::field;
}

constexpr char16_t kPlaceholderOpen = 0x27E6;
constexpr char16_t kPlaceholderClose = 0x27E7;

}  // namespace

std::vector<RtfParagraph> ParagraphAssembler::assemble(
    const std::map<std::int64_t, std::vector<AtomSpan>>& spans) const {
  std::vector<RtfParagraph> paragraphs;
  paragraphs.reserve(body_.records.size());
  for (std::size_t index = 0; index < body_.records.size(); ++index) {
    const ParagraphRecord& record = body_.records[index];
    RtfParagraph paragraph(document_, static_cast<std::int64_t>(index), record);
    std::int64_t unit = record.firstUnit;
    const auto found = spans.find(static_cast<std::int64_t>(index));
    if (found != spans.end()) {
      for (const AtomSpan& span : found->second) {
        emitUnits(paragraph, unit, span.firstUnit);
        const RtfAtom& atom = atoms_[static_cast<std::size_t>(span.atom)];
        paragraph.atoms_.push_back(atom);
        paragraph.text_ += atom.placeholder();
        if (showsDisplayText(atom.kind)) paragraph.plainText_ += atom.displayText;
        paragraph.inlines_.emplace_back(RtfAtomInline{atom});
        unit = span.endUnit;
      }
    }
    emitUnits(paragraph, unit, record.endUnit);
    paragraph.refusal_ = refusalOf(paragraph);
    paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

// Maximal stretches of one style become one run each.
void ParagraphAssembler::emitUnits(RtfParagraph& paragraph, std::int64_t from, std::int64_t to) const {
  std::int64_t u = from;
  while (u < to) {
    const std::int32_t style = body_.units[static_cast<std::size_t>(u)].style;
    RtfTextRun run{{}, body_.charStyles[static_cast<std::size_t>(style)]};
    for (; u < to && body_.units[static_cast<std::size_t>(u)].style == style; ++u) {
      run.text += body_.units[static_cast<std::size_t>(u)].unit;
    }
    paragraph.text_ += run.text;
    paragraph.plainText_ += run.text;
    paragraph.inlines_.emplace_back(std::move(run));
  }
}

std::optional<RtfRefusal> ParagraphAssembler::refusalOf(const RtfParagraph& paragraph) const {
  const ParagraphRecord& record = paragraph.record();
  if (body_.refusal) {
    return RtfRefusal{RefusalCode::documentRefused, "The document is read-only: " + body_.refusal->message};
  }
  if (record.inTable) {
    return RtfRefusal{RefusalCode::table, "This paragraph is in a table; edit tables on the desktop."};
  }
  if (record.startDepth != record.endDepth || record.lowestDepth < record.startDepth) {
    return RtfRefusal{RefusalCode::crossesGroups,
                      "A linked comment, link or formatting group runs over this paragraph break; edit it on "
                      "the desktop."};
  }
  if (record.holdsBinary) return RtfRefusal{RefusalCode::binaryInBody, "The paragraph holds raw binary data."};
  for (std::int64_t u = record.firstUnit; u < record.endUnit; ++u) {
    const char16_t c = body_.units[static_cast<std::size_t>(u)].unit;
    if (c == kPlaceholderOpen || c == kPlaceholderClose) {
      return RtfRefusal{RefusalCode::placeholderCharacters,
                        "The text contains the characters ⟦ or ⟧, which Tavro reserves for protected items."};
    }
  }
  return std::nullopt;
}

}  // namespace tavro::rtf
