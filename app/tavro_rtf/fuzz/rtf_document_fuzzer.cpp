#include "tavro_rtf/document.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes give a document with at least one paragraph whose atoms and runs
// stay inside the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = tavro::rtf::RtfDocument::parse(std::vector<std::uint8_t>(data, data + size));
  if (document->paragraphs().empty()) std::abort();
  for (const auto& atom : document->atoms()) {
    if (atom.start < 0 || atom.end > static_cast<std::int64_t>(size) || atom.start > atom.end) std::abort();
  }
  for (const auto& paragraph : document->paragraphs()) {
    const auto& record = paragraph.record();
    if (record.firstUnit > record.endUnit) std::abort();
  }
  return 0;
}
