#pragma once

#include <tavro/data/export_service.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The Literata files that PDF export embeds, from the program's data folder.
namespace tavro::services {

struct PdfFonts {
  std::vector<std::uint8_t> regular;
  std::vector<std::uint8_t> italic;
  std::vector<std::uint8_t> bold;
  std::vector<std::uint8_t> boldItalic;
};

// Reads the four files one after another from "<dataFolder>/fonts"; a
// missing file fails the call with its name.
platform::Task<PdfFonts> loadPdfFonts(std::string dataFolder);

// What the export's PDF writer embeds, from the program's data folder: the
// Literata faces when all four load, else none, and the standard faces.
data::PdfFontSource programPdfFonts(std::string dataFolder);

}  // namespace tavro::services
