#pragma once

#include "decoder.hpp"
#include "tavro_rtf/document.hpp"

#include <map>
#include <vector>

namespace tavro::rtf {

// Builds each paragraph from its decoded units, with the atoms the dialect
// scan found in place of the units they cover, and judges its refusal.
class ParagraphAssembler {
 public:
  ParagraphAssembler(const RtfDocument& document, const DecodedBody& body, const std::vector<RtfAtom>& atoms)
      : document_(document), body_(body), atoms_(atoms) {}

  std::vector<RtfParagraph> assemble(const std::map<std::int64_t, std::vector<AtomSpan>>& spans) const;

 private:
  void reserveTexts(RtfParagraph& paragraph, const std::vector<AtomSpan>& spans) const;
  void emitUnits(RtfParagraph& paragraph, std::int64_t from, std::int64_t to) const;
  std::optional<RtfRefusal> refusalOf(const RtfParagraph& paragraph) const;

  const RtfDocument& document_;
  const DecodedBody& body_;
  const std::vector<RtfAtom>& atoms_;
};

}  // namespace tavro::rtf
