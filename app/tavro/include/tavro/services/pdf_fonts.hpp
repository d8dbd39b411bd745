#pragma once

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

}  // namespace tavro::services
