/*
 * Turns the bytes of an RTF file into paragraphs in three steps: decoding, the scan for atoms, and
 * assembly. Each step reads what the one before it left in the object, so their order is fixed. A
 * refusal by the decoder does not stop construction; it stays in the decoded body.
 */
#include "tavro_rtf/document.hpp"

#include "decoder.hpp"
#include "dialect.hpp"
#include "paragraph_assembler.hpp"
#include "tavro_rtf/utf.hpp"

#include <algorithm>

namespace tavro::rtf {

struct RtfDocument::Body : DecodedBody {};

RtfDocument::RtfDocument(std::vector<std::uint8_t> bytes, const RtfReadLimits& limits) : bytes_(std::move(bytes)) {
  // Decodes the member, because the parameter has already been moved from.
  body_ = std::make_unique<Body>(Body{decodeDocument(bytes_, limits)});
  const auto spans = scanDialect(*body_, atoms_);
  // The assembler only refers to atoms_, so the scan must have filled it by now.
  paragraphs_ = ParagraphAssembler(*this, *body_, atoms_).assemble(spans);
}

RtfDocument::~RtfDocument() = default;

std::unique_ptr<const RtfDocument> RtfDocument::parse(std::vector<std::uint8_t> bytes, const RtfReadLimits& limits) {
  return std::unique_ptr<const RtfDocument>(new RtfDocument(std::move(bytes), limits));
}

std::unique_ptr<const RtfDocument> RtfDocument::parse(std::string_view bytes) {
  return parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

const std::optional<RtfRefusal>& RtfDocument::refusal() const { return body_->refusal; }
const DecodedUnits& RtfDocument::units() const { return body_->units; }

// Gives the offset of the opening brace: a byte order mark and one newline before it give 4.
std::optional<std::size_t> findRtfStart(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  constexpr std::string_view kOpening = "{\\rtf";
  if (bytes.size() - i < kOpening.size()) return std::nullopt;
  if (!std::equal(kOpening.begin(), kOpening.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
    return std::nullopt;
  }
  // The word must be rtf itself, not a longer one.
  const std::size_t after = i + kOpening.size();
  // Setting bit 0x20 folds capitals to lower case: "{\rtf1" passes, "{\rtfx" and "{\rtfX" do not.
  if (after < bytes.size() && (bytes[after] | 0x20) >= 'a' && (bytes[after] | 0x20) <= 'z') return std::nullopt;
  return i;
}
const CodePageState& RtfDocument::codePages() const { return body_->codePages; }

std::string RtfParagraph::toString() const {
  return "RtfParagraph(" + std::to_string(index_) + ", [" + std::to_string(record_.startByte) + "," +
         std::to_string(record_.endByte) + "), \"" + toUtf8(text_) + "\")";
}

}  // namespace tavro::rtf
