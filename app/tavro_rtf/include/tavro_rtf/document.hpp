#pragma once

#include "tavro_rtf/model.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::rtf {

class RtfDocument;

// Where the document group "{\rtf" begins: after a UTF-8 byte-order mark
// and white space, which some writers put first. None where the bytes are
// not RTF. The decoder and every check of a file's readability use this.
std::optional<std::size_t> findRtfStart(std::span<const std::uint8_t> bytes);

// One paragraph: its text as styled runs and atoms. Read-only once built.
class RtfParagraph {
 public:
  const RtfDocument& document() const { return *document_; }
  std::int64_t index() const { return index_; }
  const ParagraphRecord& record() const { return record_; }
  // Each atom replaced by its placeholder.
  const std::u16string& text() const { return text_; }
  // Comments, links and fields replaced by what a reader sees; other atoms left out.
  const std::u16string& plainText() const { return plainText_ ? *plainText_ : text_; }
  const std::vector<RtfAtom>& atoms() const { return atoms_; }
  const std::vector<RtfInline>& inlines() const { return inlines_; }
  const std::optional<RtfRefusal>& refusal() const { return refusal_; }
  std::string toString() const;

 private:
  friend class ParagraphAssembler;
  RtfParagraph(const RtfDocument& document, std::int64_t index, const ParagraphRecord& record)
      : document_(&document), index_(index), record_(record) {}

  const RtfDocument* document_;
  std::int64_t index_;
  ParagraphRecord record_;
  std::u16string text_;
  // Only where it differs from the text, which it mostly does not.
  std::optional<std::u16string> plainText_;
  std::vector<RtfAtom> atoms_;
  std::vector<RtfInline> inlines_;
  std::optional<RtfRefusal> refusal_;
};

// One decoded RTF file. Never fails on bad input: faults become refusals on
// the document or its paragraphs, and what could be read is still there.
// Not copyable: its paragraphs and styles refer back to it. The tokens are
// not kept: once decoded, nothing needs them, and on a long text they would
// weigh more than the text itself.
class RtfDocument {
 public:
  static std::unique_ptr<const RtfDocument> parse(std::vector<std::uint8_t> bytes, const RtfReadLimits& limits = {});
  static std::unique_ptr<const RtfDocument> parse(std::string_view bytes);

  RtfDocument(const RtfDocument&) = delete;
  RtfDocument& operator=(const RtfDocument&) = delete;
  ~RtfDocument();

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The first document-level refusal.
  const std::optional<RtfRefusal>& refusal() const;
  // Never empty.
  const std::vector<RtfParagraph>& paragraphs() const { return paragraphs_; }
  const std::vector<RtfAtom>& atoms() const { return atoms_; }
  const DecodedUnits& units() const;
  const CodePageState& codePages() const;

 private:
  struct Body;
  RtfDocument(std::vector<std::uint8_t> bytes, const RtfReadLimits& limits);

  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Body> body_;
  std::vector<RtfAtom> atoms_;
  std::vector<RtfParagraph> paragraphs_;
};

}  // namespace tavro::rtf
