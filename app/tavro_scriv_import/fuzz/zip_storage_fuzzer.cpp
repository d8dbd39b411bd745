#include "tavro_platform/testing/loop.hpp"
#include "tavro_scriv_import/zip_storage.hpp"

#include <cstddef>
#include <cstdint>

// Any bytes either open as a package or are refused with a message; every
// visible file reads back or is refused as too large.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::scriv;
  std::shared_ptr<ZipScrivStorage> storage;
  try {
    storage = tavro::platform::testing::runUntilDone(
        ZipScrivStorage::open(Bytes(data, data + size), "fuzz.zip", {.maxEntries = 1000, .maxInflatedTotal = 1 << 22}));
  } catch (const ScrivZipException&) {
    return 0;
  }
  for (const std::string& path : tavro::platform::testing::runUntilDone(storage->list())) {
    try {
      tavro::platform::testing::runUntilDone(storage->read(path));
    } catch (const ScrivZipException&) {
    }
  }
  return 0;
}
