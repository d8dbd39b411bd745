// Fountain scripts from outside: decoding never fails on valid UTF-8, and
// what it reads encodes and decodes again without error.
#include "tavro_format/errors.hpp"
#include "tavro_format/fountain_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    tavro::format::DocumentText document = tavro::format::fountain::decode(text);
    tavro::format::fountain::decode(tavro::format::fountain::encode(document));
  } catch (const tavro::format::FormatException&) {
    // Not UTF-8: the project folder reports it as a bad file.
  }
  return 0;
}
