#include "tavro_scriv_import/comments.hpp"

#include <cstddef>
#include <cstdint>

// Any bytes give a comments map; nothing else may come out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavro::scriv::parseComments(tavro::scriv::Bytes(data, data + size));
  return 0;
}
