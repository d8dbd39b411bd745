#pragma once

#include "tavro_format/bytes.hpp"
#include "tavro_format/document_text.hpp"

#include <string>

// Encoding an imported document for its file, checked by decoding it again.
namespace tavro::scriv {

struct EncodedText {
  format::Bytes bytes;
  // True when the bold and italic had to go for the text to survive the
  // file format; the import then tells the author.
  bool reducedToPlain = false;
};

// Fountain for ".fountain" paths, Markdown otherwise. When the document does
// not come back with the same text and paragraphs, its paragraphs are
// reduced to plain runs and tried again; when even that does not come back
// equal, throws WriteVerificationException (path, "text mismatch").
EncodedText encodeImportedText(const std::string& path, const format::DocumentText& document);

}  // namespace tavro::scriv
