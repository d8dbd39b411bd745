// Fountain scripts from outside: decoding never fails on valid UTF-8, and
// what it reads encodes and decodes again to the same paragraphs (a
// parenthetical still in brackets, "((beat))" read as "(beat)", reads back
// without them, as readBackText says and the project folder's check expects).
#include "document_round_trip.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/fountain_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<tavro::format::DocumentText> document;
  try {
    document = tavro::format::fountain::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tavro::format::FormatException&) {
    return 0;  // Not UTF-8: the project folder reports it as a bad file.
  }
  tavro::format::fuzz::checkRoundTrip(
      *document, tavro::format::fountain::decode, tavro::format::fountain::encode,
      [](const tavro::format::Paragraph& paragraph) { return tavro::format::fountain::readBackText(paragraph); });
  return 0;
}
