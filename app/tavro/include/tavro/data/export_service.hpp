#pragma once

#include "tavro/data/project_session.hpp"

#include <tavro_export/model.hpp>
#include <tavro_export/pdf.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_scriv_export/exporter.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns the open project into a file: the chosen roots of the binder
// compiled into a manuscript and written in one of the export formats, or
// the whole project as a Scrivener package, zipped or as a folder.
namespace tavro::data {

// `count` stays last: every table of formats is sized by it.
enum class ExportFormat { docx, pdf, epub, markdown, text, fountain, scrivener, count };
inline constexpr std::size_t kExportFormatCount = static_cast<std::size_t>(ExportFormat::count);

// What the program says about a format: the name in its chip's key
// ("export.format.<key>"), the chip's label, the file's extension, and
// whether it writes the whole project as a package rather than a manuscript.
struct ExportFormatInfo {
  ExportFormat format;
  std::string_view key;
  std::string_view label;
  std::string_view extension;
  bool wholeProject;
};
const ExportFormatInfo& exportFormatInfo(ExportFormat format);
std::string_view exportFormatLabel(ExportFormat format);
std::string_view exportFormatExtension(ExportFormat format);
// The formats offered for a project type; the first is the default choice.
std::vector<ExportFormat> exportFormatsFor(format::ProjectType type);
// What Manage's Export row says the export offers for a project type.
std::string exportFormatsSummary(format::ProjectType type);

// The fonts the PDF writer embeds: the program's own faces, when they load,
// and the standard faces that stand in for them and set scripts.
struct PdfFontSource {
  std::function<platform::Task<std::optional<exporting::PdfFonts>>()> own;
  std::function<exporting::StandardPdfFonts()> standard;
};

class ExportService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  ExportService(ProjectSession& session, PdfFontSource fonts, Clock clock = std::chrono::system_clock::now,
                scriv_export::ScrivExporter::RandomByte random = {});

  // The manuscript of the given roots, in their order; stops with
  // CancelledError between documents once cancel is.
  platform::Task<exporting::ExportManuscript> compile(bool chaptersOnNewPage, std::vector<std::string> rootIds,
                                                      platform::CancellationToken cancel = {});
  // The file's bytes in the given format.
  platform::Task<std::string> exportFile(ExportFormat format, bool chaptersOnNewPage, std::vector<std::string> rootIds,
                                         platform::CancellationToken cancel = {});
  // The suggested file name: the project title made safe, and the extension.
  std::string fileName(ExportFormat format) const;

  platform::Task<scriv_export::ScrivExportResult> scrivener();
  // Writes the package into directory and gives its path; refuses a folder
  // of the package's name that is already there.
  platform::Task<std::string> writeScrivener(std::string directory);

 private:
  ProjectSession& session_;
  PdfFontSource fonts_;
  Clock clock_;
  scriv_export::ScrivExporter::RandomByte random_;
  platform::Worker writer_;  // the writers run here, away from the window
};

}  // namespace tavro::data
