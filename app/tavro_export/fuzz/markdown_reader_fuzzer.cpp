#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.hpp"
#include "tavro_export/markdown.hpp"
#include "tavro_platform/text/utf16.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = tavro::platform::toUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  tavro::exporting::fuzz::checkDocuments(tavro::exporting::importMarkdown(text, u"fuzz"));
  return 0;
}
