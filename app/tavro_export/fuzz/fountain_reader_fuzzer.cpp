#include <cstddef>
#include <cstdint>

#include "fuzz_checks.hpp"
#include "tavro_export/fountain.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavro::exporting::fuzz::checkTextReader(data, size, tavro::exporting::importFountain);
  return 0;
}
