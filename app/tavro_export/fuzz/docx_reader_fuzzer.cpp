#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.hpp"
#include "tavro_export/docx.hpp"

// Any bytes give documents or a format error, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tavro::exporting::fuzz::checkDocuments(
        tavro::exporting::importDocx(std::string_view(reinterpret_cast<const char*>(data), size), u"fuzz"));
  } catch (const tavro::exporting::ImportFormatError&) {
  }
  return 0;
}
