#include "tavro_rtf/utf.hpp"
#include "tavro_scriv/scrivx_reader.hpp"
#include "tavro_scriv/text_decoding.hpp"
#include "tavro_scriv/xml_tree.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkRanges(const tavro::scriv::SpanElement& element, std::int64_t size, int depth) {
  if (element.start() < 0 || element.end() > size || element.start() >= element.end()) std::abort();
  if (depth > 2000) std::abort();
  for (const auto& child : element.elements()) checkRanges(*child, size, depth + 1);
}

}  // namespace

// Any bytes either fail with the tree's own exception or give a tree whose
// ranges lie inside the text; a binder read never fails any other way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = tavro::scriv::decodeText({data, size});
  try {
    const auto document = tavro::scriv::SpanDocument::parse(decoded.text);
    // Ranges count UTF-16 code units of the text.
    checkRanges(*document.root, static_cast<std::int64_t>(tavro::rtf::fromUtf8(decoded.text).size()), 0);
    (void)document.root->text();
    tavro::scriv::ScrivxParser::parse(document, "x.scrivx", tavro::scriv::ScrivLayout::data, std::nullopt,
                                      std::nullopt);
  } catch (const tavro::scriv::SpanXmlException&) {
  } catch (const tavro::scriv::ScrivxException&) {
  }
  return 0;
}
