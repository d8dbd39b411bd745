// NPY decoding of arbitrary bytes: none or the values, never a read out of
// bounds.
#include "tavro_voices/npy_file.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)tavro::voices::decodeNpyF32({data, size});
  return 0;
}
