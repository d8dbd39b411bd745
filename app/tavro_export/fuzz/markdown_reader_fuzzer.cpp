#include <cstddef>
#include <cstdint>

#include "fuzz_checks.hpp"
#include "tavro_export/markdown.hpp"

// Read, written and read again, as checkTextRoundTrip says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::exporting;
  fuzz::checkTextRoundTrip(data, size, importMarkdown, exportMarkdown, true);
  return 0;
}
