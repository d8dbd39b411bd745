/*
 * Encodes imported text for its target file and proves the result by decoding it again. If the
 * text does not survive, it retries with each paragraph reduced to a single unformatted run, and
 * throws if that fails too.
 */
#include "tavro_scriv_import/text_encoding.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/fountain_codec.hpp>
#include <tavro_format/markdown_codec.hpp>

namespace tavro::scriv {
namespace {

// Must choose the codec by the same suffix test as decodeFor, or the round trip would compare two
// different formats.
std::string encodeFor(const std::string& path, const format::DocumentText& document) {
  return path.ends_with(".fountain") ? format::fountain::encode(document) : format::markdown::encode(document);
}

format::DocumentText decodeFor(const std::string& path, const std::string& text) {
  return path.ends_with(".fountain") ? format::fountain::decode(text) : format::markdown::decode(text);
}

format::DocumentText plainRuns(const format::DocumentText& document) {
  std::vector<format::Paragraph> paragraphs;
  for (const format::Paragraph& paragraph : document.paragraphs()) {
    paragraphs.push_back(paragraph.withRuns({format::Run{paragraph.plainText()}}));
  }
  return format::DocumentText(std::move(paragraphs));
}

}  // namespace

EncodedText encodeImportedText(const std::string& path, const format::DocumentText& document) {
  const std::string encoded = encodeFor(path, document);
  const format::DocumentText decoded = decodeFor(path, encoded);
  // Compares text and paragraph count; run formatting is not part of the check.
  if (decoded.plainText() == document.plainText() && decoded.paragraphs().size() == document.paragraphs().size()) {
    return EncodedText{format::bytesOf(encoded), false};
  }
  const format::DocumentText plain = plainRuns(document);
  const std::string plainEncoded = encodeFor(path, plain);
  if (decodeFor(path, plainEncoded).plainText() != plain.plainText()) {
    // Throwing here means no bytes are returned whose text differs from the source.
    throw format::WriteVerificationException(path, "text mismatch");
  }
  // The true flag marks that the plain fallback was used.
  return EncodedText{format::bytesOf(plainEncoded), true};
}

}  // namespace tavro::scriv
