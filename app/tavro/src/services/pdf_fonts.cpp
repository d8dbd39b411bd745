#include "tavro/services/pdf_fonts.hpp"

#include <tavro_format/local_fs_backend.hpp>

#include <stdexcept>

namespace tavro::services {

namespace {

platform::Task<std::vector<std::uint8_t>> readFont(format::LocalFsBackend& fonts, std::string name) {
  platform::Task<std::optional<format::Bytes>> reading = fonts.read(name);
  std::optional<format::Bytes> bytes = co_await reading;
  if (!bytes) throw std::runtime_error("The font file " + name + " is missing from " + fonts.root() + ".");
  co_return std::move(*bytes);
}

}  // namespace

platform::Task<PdfFonts> loadPdfFonts(std::string dataFolder) {
  format::LocalFsBackend fonts(dataFolder + "/fonts");
  PdfFonts loaded;
  // Each read is a named task before its co_await: g++ 12 mishandles the
  // string made from the literal inside the co_await expression.
  platform::Task<std::vector<std::uint8_t>> regular = readFont(fonts, "Literata_400Regular.ttf");
  loaded.regular = co_await regular;
  platform::Task<std::vector<std::uint8_t>> italic = readFont(fonts, "Literata_400Regular_Italic.ttf");
  loaded.italic = co_await italic;
  platform::Task<std::vector<std::uint8_t>> bold = readFont(fonts, "Literata_700Bold.ttf");
  loaded.bold = co_await bold;
  platform::Task<std::vector<std::uint8_t>> boldItalic = readFont(fonts, "Literata_700Bold_Italic.ttf");
  loaded.boldItalic = co_await boldItalic;
  co_return loaded;
}

}  // namespace tavro::services
