#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.hpp"
#include "tavro_export/docx.hpp"

// Any bytes give documents or a format error, never a crash; the documents
// read make the same file when written, read and written again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::exporting;
  std::vector<ImportedDocument> documents;
  try {
    documents = importDocx(std::string_view(reinterpret_cast<const char*>(data), size), u"fuzz");
  } catch (const ImportFormatError&) {
    return 0;
  }
  fuzz::checkDocuments(documents);
  const auto read = [](const std::string& written) { return importDocx(written, u"fuzz"); };
  const auto write = [](const ExportManuscript& manuscript) {
    return exportDocx(manuscript, std::chrono::system_clock::time_point{});
  };
  fuzz::checkRoundTrip(documents, read, write, true);
  return 0;
}
