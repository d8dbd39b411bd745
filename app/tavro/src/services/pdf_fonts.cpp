#include "tavro/services/pdf_fonts.hpp"

#include <tavro_format/local_fs_backend.hpp>

#include <glib.h>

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

data::PdfFontSource programPdfFonts(std::string dataFolder) {
  data::PdfFontSource source;
  source.own = [dataFolder]() -> platform::Task<std::optional<exporting::PdfFonts>> {
    try {
      platform::Task<PdfFonts> loading = loadPdfFonts(dataFolder);
      PdfFonts fonts = co_await loading;
      auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
      co_return exporting::PdfFonts{text(fonts.regular), text(fonts.italic), text(fonts.bold), text(fonts.boldItalic)};
    } catch (const std::exception& failure) {
      // The PDF is still written, in the standard faces.
      g_warning("%s", failure.what());
    }
    co_return std::nullopt;
  };
  source.standard = [dataFolder] { return exporting::StandardPdfFonts::load(dataFolder + "/fonts/liberation"); };
  return source;
}

}  // namespace tavro::services
