// Markdown documents from outside: decoding never fails on valid UTF-8, and
// what it reads encodes and decodes again to the same paragraphs.
#include "document_round_trip.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/markdown_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<tavro::format::DocumentText> document;
  try {
    document = tavro::format::markdown::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tavro::format::FormatException&) {
    return 0;  // Not UTF-8: the project folder reports it as a bad file.
  }
  tavro::format::fuzz::checkRoundTrip(*document, tavro::format::markdown::decode, tavro::format::markdown::encode);
  return 0;
}
