#include "tavro/data/export_service.hpp"

#include "heading_role.hpp"
#include "script_kinds.hpp"

#include <algorithm>
#include <tavro_export/docx.hpp>
#include <tavro_export/epub.hpp>
#include <tavro_export/fountain.hpp>
#include <tavro_export/markdown.hpp>
#include <tavro_export/plain_text.hpp>
#include <tavro_export/zip_writer.hpp>
#include <tavro_format/beneath.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <filesystem>
#include <iterator>
#include <system_error>

namespace tavro::data {

using exporting::ExportBlock;
using exporting::ExportDocument;
using exporting::ExportManuscript;
using format::NodeKind;
using format::ParagraphKind;
using platform::Task;
namespace fs = std::filesystem;

namespace {

// A row per format, in the enum's order.
constexpr ExportFormatInfo kExportFormats[] = {
    {ExportFormat::docx, "docx", "Word (DOCX)", "docx", false},
    {ExportFormat::pdf, "pdf", "PDF", "pdf", false},
    {ExportFormat::epub, "epub", "EPUB", "epub", false},
    {ExportFormat::markdown, "markdown", "Markdown", "md", false},
    {ExportFormat::text, "text", "Plain text", "txt", false},
    {ExportFormat::fountain, "fountain", "Fountain", "fountain", false},
    {ExportFormat::scrivener, "scrivener", "Scrivener project", "scriv.zip", true},
};

constexpr bool rowsInEnumOrder() {
  for (std::size_t i = 0; i < std::size(kExportFormats); ++i) {
    if (static_cast<std::size_t>(kExportFormats[i].format) != i) return false;
  }
  return true;
}
static_assert(std::size(kExportFormats) == kExportFormatCount, "a row for every export format");
static_assert(rowsInEnumOrder(), "the export format rows follow the enum");

}  // namespace

const ExportFormatInfo& exportFormatInfo(ExportFormat format) {
  return kExportFormats[static_cast<std::size_t>(format)];
}
std::string_view exportFormatLabel(ExportFormat format) { return exportFormatInfo(format).label; }
std::string_view exportFormatExtension(ExportFormat format) { return exportFormatInfo(format).extension; }

std::vector<ExportFormat> exportFormatsFor(format::ProjectType type) {
  using enum ExportFormat;
  switch (type) {
    case format::ProjectType::novel: return {docx, epub, pdf, markdown, text, scrivener};
    case format::ProjectType::screenplay:
    case format::ProjectType::stagePlay: return {fountain, pdf, text, scrivener};
    default: return {docx, pdf, epub, markdown, text, scrivener};
  }
}

std::string exportFormatsSummary(format::ProjectType type) {
  const std::vector<ExportFormat> formats = exportFormatsFor(type);
  // A script exports to script formats, which the row names as its sheet offers them.
  if (std::find(formats.begin(), formats.end(), ExportFormat::fountain) != formats.end()) {
    return "Fountain, PDF, text, Scrivener";
  }
  return "Word, PDF, EPUB, Markdown, text";
}

namespace {

std::uint8_t secureRandomByte() {
  std::uint8_t byte = 0;
  exporting::systemRandomBytes(&byte, 1);
  return byte;
}

// A line break inside a paragraph is a line feed in the export; a
// heading's text stays as it stands, on its one line.
std::vector<exporting::ExportRun> exportRuns(const format::Paragraph& paragraph, bool lineBreaks = true) {
  std::vector<exporting::ExportRun> runs;
  for (const auto& run : paragraph.runs()) {
    std::u16string text = run.text;
    if (lineBreaks) std::replace(text.begin(), text.end(), u'\u2028', u'\n');
    runs.push_back({std::move(text), run.italic, run.bold});
  }
  return runs;
}

// A heading keeps its emphasis, as the other paragraphs do; a script's
// first-level heading is its act heading, centred text.
ExportBlock exportBlockOf(const format::Paragraph& paragraph, bool script) {
  switch (paragraph.kind()) {
    case ParagraphKind::body: return exporting::ParagraphBlock{exportRuns(paragraph)};
    case ParagraphKind::heading1:
      if (script) {
        return exporting::scriptBlock(exporting::ScriptElementKind::actHeading, exportRuns(paragraph, false));
      }
      [[fallthrough]];
    case ParagraphKind::heading2:
    case ParagraphKind::heading3:
      return exporting::headingBlock(format::headingLevel(paragraph.kind()), exportRuns(paragraph, false));
    case ParagraphKind::sceneBreak: return exporting::kSceneBreak;
    default: return exporting::scriptBlock(scriptKind(paragraph.kind()), exportRuns(paragraph));
  }
}

// The heading that prints a document's title.
exporting::HeadingBlock titleHeading(int level, const std::u16string& title) {
  return exporting::HeadingBlock{level, title, {}, true};
}

// Leaves out a node whose own flag or any ancestor's flag is off.
bool excluded(const format::Structure& structure, const format::BinderNode& node) {
  if (!node.includeInExport || node.kind == NodeKind::trashRoot) return true;
  for (const auto& ancestor : structure.ancestorsOf(node.id)) {
    const auto* found = structure.find(ancestor);
    if (found && !found->includeInExport) return true;
  }
  return false;
}

std::string utf8(const std::u16string& text) { return platform::toUtf8(text); }

// A document too large to open is named by its title, as Write names it,
// not by its file alone.
Task<format::DocumentText> readNamed(format::ProjectFolder& folder, const format::BinderNode& node) {
  const std::string title = node.title;
  try {
    Task<format::DocumentText> reading = folder.readText(*node.file);
    co_return co_await reading;
  } catch (const format::DocumentTooLargeException& error) {
    throw format::DocumentTooLargeException(error.path(), title, error.excess());
  }
}

// A new hidden folder beside target, made here and so ours to remove.
fs::path stagingFolderBeside(const fs::path& target) {
  for (int attempt = 0;; ++attempt) {
    fs::path staging = target.parent_path() / ("." + target.filename().string() + "." + format::newId(8) + ".part");
    if (fs::create_directory(staging)) return staging;
    if (attempt == 16) throw std::runtime_error("Couldn't make a folder beside " + target.string() + ".");
  }
}

}  // namespace

ExportService::ExportService(ProjectSession& session, PdfFontSource fonts, Clock clock,
                             scriv_export::ScrivExporter::RandomByte random)
    : session_(session),
      fonts_(std::move(fonts)),
      clock_(std::move(clock)),
      random_(random ? std::move(random) : secureRandomByte),
      writer_("export") {}

Task<ExportManuscript> ExportService::compile(bool chaptersOnNewPage, std::vector<std::string> rootIds,
                                              platform::CancellationToken cancel) {
  if (!session_.current()) throw NoProjectOpen();
  const format::ProjectMeta meta = session_.current()->meta;
  const format::Structure structure = session_.current()->structure;
  const bool script = meta.type == format::ProjectType::screenplay || meta.type == format::ProjectType::stagePlay;
  // Reads go through the open project's storage, which stays alive for this
  // export even if the author opens another project meanwhile.
  format::ProjectFolder folder(session_.folder().sharedBackend());

  ExportManuscript manuscript;
  manuscript.title = platform::toUtf16(meta.title);
  if (meta.author) manuscript.author = platform::toUtf16(*meta.author);
  manuscript.projectType = std::string(format::projectTypeWire(meta.type));
  manuscript.sceneSeparator = platform::toUtf16(meta.sceneSeparator);
  manuscript.chaptersOnNewPage = chaptersOnNewPage;

  for (const auto& rootId : rootIds) {
    const format::BinderNode* root = structure.find(rootId);
    if (!root) continue;
    const bool matter = format::isMatterRoot(root->kind);
    bool afterText = false;
    for (const auto& flat : structure.flatten(root)) {
      cancel.throwIfCancelled();
      const format::BinderNode& node = *flat.node;
      if (excluded(structure, node)) continue;
      const int depth = static_cast<int>(flat.depth);
      const std::u16string title = platform::toUtf16(node.title);
      // A text a heading of an imported file titles opens with that
      // heading, as a folder does; a matter page prints its title anyway.
      const std::optional<int> headingLevel = matter && depth == 0 ? std::nullopt : headingRoleLevel(node);
      if (node.kind == NodeKind::folder || headingLevel) {
        ExportBlock heading = script
                                  ? ExportBlock(exporting::ScriptBlock{exporting::ScriptElementKind::actHeading, title})
                                  : ExportBlock(titleHeading(headingLevel.value_or(1), title));
        manuscript.documents.push_back({title, chaptersOnNewPage && depth == 0, depth, {heading}});
        afterText = false;
      }
      if (!node.file) continue;
      Task<format::DocumentText> reading = readNamed(folder, node);
      format::DocumentText text = co_await reading;
      if (text.empty()) continue;
      std::vector<ExportBlock> blocks;
      for (const auto& paragraph : text.paragraphs()) blocks.push_back(exportBlockOf(paragraph, script));
      // A matter page prints its title; a folder there printed its own above.
      if (matter && depth == 0 && node.kind != NodeKind::folder) {
        blocks.insert(blocks.begin(), titleHeading(1, title));
        manuscript.documents.push_back({title, chaptersOnNewPage, 0, std::move(blocks)});
        afterText = false;
      } else if (headingLevel || node.kind == NodeKind::folder) {
        // The text is its heading's document, or its folder's, one chapter
        // with one entry in a contents.
        std::vector<ExportBlock>& titled = manuscript.documents.back().blocks;
        titled.insert(titled.end(), std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
        afterText = true;
      } else {
        if (afterText && !script) blocks.insert(blocks.begin(), exporting::kSceneBreak);
        manuscript.documents.push_back({title, false, depth, std::move(blocks)});
        afterText = true;
      }
    }
  }
  co_return manuscript;
}

Task<std::string> ExportService::exportFile(ExportFormat format, bool chaptersOnNewPage,
                                            std::vector<std::string> rootIds, platform::CancellationToken cancel) {
  if (format == ExportFormat::scrivener) {
    Task<scriv_export::ScrivExportResult> exporting = scrivener();
    scriv_export::ScrivExportResult package = co_await exporting;
    cancel.throwIfCancelled();
    auto now = clock_();
    // Every task is named before its co_await: g++ 12 mishandles temporaries
    // inside a co_await expression.
    Task<std::string> zipping = writer_.run([package = std::move(package), now](const platform::CancellationToken&) {
      exporting::ZipWriter zip(now);
      for (const auto& [path, bytes] : package.files) {
        zip.add(package.packageName + "/" + path, std::string(bytes.begin(), bytes.end()));
      }
      return zip.finish();
    });
    co_return co_await zipping;
  }
  Task<ExportManuscript> compiling = compile(chaptersOnNewPage, std::move(rootIds), cancel);
  ExportManuscript manuscript = co_await compiling;
  cancel.throwIfCancelled();
  auto now = clock_();
  switch (format) {
    case ExportFormat::pdf: {
      std::optional<exporting::PdfFonts> own;
      if (fonts_.own) {
        Task<std::optional<exporting::PdfFonts>> loading = fonts_.own();
        own = co_await loading;
      }
      exporting::StandardPdfFonts standard = fonts_.standard();
      Task<std::string> writing = exporting::exportPdf(writer_, std::move(manuscript), std::move(own), standard, now);
      co_return co_await writing;
    }
    case ExportFormat::docx: {
      Task<std::string> writing =
          writer_.run([manuscript = std::move(manuscript), now](const platform::CancellationToken&) {
            return exporting::exportDocx(manuscript, now);
          });
      co_return co_await writing;
    }
    case ExportFormat::epub: {
      Task<std::string> writing =
          writer_.run([manuscript = std::move(manuscript), now](const platform::CancellationToken&) {
            return exporting::exportEpub(manuscript, now);
          });
      co_return co_await writing;
    }
    case ExportFormat::markdown: co_return utf8(exporting::exportMarkdown(manuscript));
    case ExportFormat::text: co_return utf8(exporting::exportPlainText(manuscript));
    case ExportFormat::fountain: co_return utf8(exporting::exportFountain(manuscript));
    case ExportFormat::scrivener:
    case ExportFormat::count: break;
  }
  throw std::logic_error("unknown export format");
}

std::string ExportService::fileName(ExportFormat format) const {
  std::string name = session_.current() ? session_.current()->meta.title : std::string();
  for (char& c : name) {
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = ' ';
  }
  auto begin = name.find_first_not_of(" \t\r\n");
  auto end = name.find_last_not_of(" \t\r\n");
  name = begin == std::string::npos ? "Manuscript" : name.substr(begin, end - begin + 1);
  return name + "." + std::string(exportFormatExtension(format));
}

Task<scriv_export::ScrivExportResult> ExportService::scrivener() {
  if (!session_.current()) throw NoProjectOpen();
  scriv_export::ScrivExporter exporter(clock_, random_);
  format::ProjectFolder folder(session_.folder().sharedBackend());
  Task<scriv_export::ScrivExportResult> exporting = exporter.exportPackage(folder);
  co_return co_await exporting;
}

Task<std::string> ExportService::writeScrivener(std::string directory) {
  Task<scriv_export::ScrivExportResult> exporting = scrivener();
  scriv_export::ScrivExportResult package = co_await exporting;
  fs::path target = fs::path(directory) / package.packageName;
  if (fs::exists(target)) {
    throw fs::filesystem_error("There is already a project with that name there", target,
                               std::make_error_code(std::errc::file_exists));
  }
  // The package is written beside its place and renamed there at the end,
  // so a failure never leaves half a package in the way of the next try.
  Task<std::string> writing = writer_.run([package = std::move(package), target](const platform::CancellationToken&) {
    fs::path staging = stagingFolderBeside(target);
    try {
      // The package's paths carry names from the project, so each file is
      // made beneath the staging folder, through no link.
      for (const auto& [path, bytes] : package.files) {
        const std::string shown = (staging / path).string();
        format::beneath::FileDescriptor file =
            format::beneath::createFile(staging.string(), path, format::beneath::Existing::refuse);
        format::beneath::writeAll(file.get(), bytes.data(), bytes.size(), shown);
        file.close(shown);
      }
      if (fs::exists(target)) {
        throw fs::filesystem_error("There is already a project with that name there", target,
                                   std::make_error_code(std::errc::file_exists));
      }
      fs::rename(staging, target);
    } catch (...) {
      std::error_code ignored;
      fs::remove_all(staging, ignored);
      throw;
    }
    return target.string();
  });
  co_return co_await writing;
}

}  // namespace tavro::data
