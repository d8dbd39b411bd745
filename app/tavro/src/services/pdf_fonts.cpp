#include "tavro/services/pdf_fonts.hpp"

#include <tavro_format/local_fs_backend.hpp>

#include <stdexcept>

namespace tavro::services {

namespace {

platform::Task<std::vector<std::uint8_t>> readFont(format::LocalFsBackend& fonts, std::string name) {
  std::optional<format::Bytes> bytes = co_await fonts.read(name);
  if (!bytes) throw std::runtime_error("The font file " + name + " is missing from " + fonts.root() + ".");
  co_return std::move(*bytes);
}

}  // namespace

platform::Task<PdfFonts> loadPdfFonts(std::string dataFolder) {
  format::LocalFsBackend fonts(dataFolder + "/fonts");
  PdfFonts loaded;
  loaded.regular = co_await readFont(fonts, "Literata_400Regular.ttf");
  loaded.italic = co_await readFont(fonts, "Literata_400Regular_Italic.ttf");
  loaded.bold = co_await readFont(fonts, "Literata_700Bold.ttf");
  loaded.boldItalic = co_await readFont(fonts, "Literata_700Bold_Italic.ttf");
  co_return loaded;
}

}  // namespace tavro::services
