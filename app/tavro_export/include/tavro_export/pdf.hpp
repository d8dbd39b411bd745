#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tavro_export/model.hpp"
#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/worker.hpp"

// PDF in manuscript form: a title page, then the text on US Letter pages
// with a running header. Text is shaped, set in its own direction, and
// where the manuscript's font lacks a character a fallback face draws it.
// Every font is embedded as a subset with a map back to Unicode, so the
// text extracts.
namespace tavro::exporting {

// The bytes of four TrueType files; only the regular one must be present.
struct PdfFonts {
  std::string regular;
  std::string italic;
  std::string bold;
  std::string boldItalic;
};

// The fonts that take the roles of the standard serif and typewriter faces:
// Liberation Serif and Liberation Mono, shipped in the program's data folder.
struct StandardPdfFonts {
  PdfFonts serif;
  PdfFonts mono;
  // Reads the eight Liberation files from the folder.
  static StandardPdfFonts load(const std::filesystem::path& folder);
};

// Drops invisible characters and control characters and replaces what
// canShow refuses by the substitution table's text where canShow takes all
// of it; anything else stays, for the fallback faces to draw.
std::u16string substituteForFont(std::u16string_view text, const std::function<bool(char32_t)>& canShow);
// The substitution for fonts limited to printable Latin-1.
std::u16string latin1Fallback(std::u16string_view text);

// Lays out and writes the PDF on the calling thread. Scripts ignore fonts.
std::string renderPdf(const ExportManuscript& manuscript, const std::optional<PdfFonts>& fonts,
                      const StandardPdfFonts& standard, std::chrono::system_clock::time_point now);

// The same on the worker thread.
platform::Task<std::string> exportPdf(platform::Worker& worker, ExportManuscript manuscript,
                                      std::optional<PdfFonts> fonts, StandardPdfFonts standard,
                                      std::chrono::system_clock::time_point now);

}  // namespace tavro::exporting
