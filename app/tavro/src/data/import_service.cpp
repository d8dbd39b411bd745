#include "tavro/data/import_service.hpp"

#include "tavro/services/file_service.hpp"

#include <tavro_export/docx.hpp>
#include <tavro_export/fountain.hpp>
#include <tavro_export/markdown.hpp>
#include <tavro_export/plain_text.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <set>

namespace tavro::data {

using exporting::ExportBlock;
using exporting::ImportedDocument;
using exporting::ImportFormatError;
using format::BinderNode;
using format::NodeKind;
using format::ParagraphKind;
using platform::Task;

namespace {

std::string stem(const std::string& name) {
  auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool isScript(format::ProjectType type) {
  return type == format::ProjectType::screenplay || type == format::ProjectType::stagePlay;
}

ParagraphKind kindOf(exporting::ScriptElementKind kind) {
  using exporting::ScriptElementKind;
  switch (kind) {
    case ScriptElementKind::sceneHeading: return ParagraphKind::sceneHeading;
    case ScriptElementKind::action: return ParagraphKind::action;
    case ScriptElementKind::character: return ParagraphKind::character;
    case ScriptElementKind::dialogue: return ParagraphKind::dialogue;
    case ScriptElementKind::parenthetical: return ParagraphKind::parenthetical;
    case ScriptElementKind::transition: return ParagraphKind::transition;
    case ScriptElementKind::shot: return ParagraphKind::shot;
    case ScriptElementKind::actHeading: return ParagraphKind::heading1;
  }
  return ParagraphKind::action;
}

struct WrittenDocuments {
  std::vector<BinderNode> nodes;
  std::vector<std::string> files;
};

// Writes each document to a new text file and makes its binder node. Each
// document's file is made on the reader a paragraph at a time, its blocks
// going as they are written, so that a long file is never held as
// paragraphs, nor in two forms, while it is written and checked.
Task<void> writeDocuments(std::shared_ptr<platform::Worker> reader, format::ProjectFolder& folder,
                          std::vector<ImportedDocument> documents, format::ProjectType type, WrittenDocuments& written) {
  for (auto& document : documents) {
    BinderNode node = BinderNode::make(format::newId(8), NodeKind::text, platform::toUtf8(document.title));
    node.file = "text/" + node.id + (isScript(type) ? ".fountain" : ".md");
    node.status = "todo";
    Task<format::EncodedText> encoding =
        reader->run([path = *node.file, blocks = std::move(document.blocks)](const platform::CancellationToken&) mutable {
          format::TextEncoder encoder(path);
          format::ParagraphIds taken;
          for (ExportBlock& block : blocks) {
            encoder.add(ImportService::toParagraph(block, taken.fresh()));
            block = exporting::SceneBreakBlock{};
          }
          std::vector<ExportBlock>().swap(blocks);
          return std::move(encoder).finish();
        });
    format::EncodedText text = co_await encoding;
    Task<void> writing = folder.writeEncodedText(*node.file, std::move(text));
    co_await writing;
    written.files.push_back(*node.file);
    written.nodes.push_back(std::move(node));
  }
}

// The file's documents, read on the reader; a file with none is refused.
// The task holds the reader, so that it outlives a service that goes first.
Task<std::vector<ImportedDocument>> readDocuments(std::shared_ptr<platform::Worker> reader, std::string name,
                                                  std::vector<std::uint8_t> bytes) {
  Task<std::vector<ImportedDocument>> reading =
      reader->run([name = std::move(name), bytes = std::move(bytes)](const platform::CancellationToken&) {
        std::vector<ImportedDocument> documents = ImportService::parse(name, bytes);
        if (documents.empty()) throw ImportFormatError("Nothing to import in this file");
        return documents;
      });
  co_return co_await reading;
}

// A line feed inside a run is the paragraph's line break.
std::vector<format::Run> paragraphRuns(const std::vector<exporting::ExportRun>& runs) {
  std::vector<format::Run> out;
  for (const auto& run : runs) {
    std::u16string text = run.text;
    std::replace(text.begin(), text.end(), u'\n', u'\u2028');
    out.push_back({std::move(text), run.italic, run.bold});
  }
  return out;
}

}  // namespace

ImportService::ImportService(ProjectSession& session, ProjectRepository& projects,
                             ProjectSession::BackendFactory backends, std::shared_ptr<platform::Worker> reader)
    : session_(session), projects_(projects), backends_(std::move(backends)), reader_(std::move(reader)) {
  if (!backends_) {
    backends_ = [](const std::string& path) { return std::make_shared<format::LocalFsBackend>(path); };
  }
  if (!reader_) reader_ = std::make_shared<platform::Worker>("file-import");
}

const std::vector<std::string>& importExtensions() {
  static const std::vector<std::string> extensions = {"md", "markdown", "txt", "docx", "fountain"};
  return extensions;
}

std::vector<ImportedDocument> ImportService::parse(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string extension = services::extensionOf(name);
  const std::u16string fallback = platform::toUtf16(stem(name));
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (extension != "docx" && bytes.size() > kMaxTextBytes) {
    throw ImportFormatError("This file is larger than " + std::to_string(kMaxTextBytes >> 20) +
                            " MB, more than Tavro imports as text.");
  }
  // Malformed UTF-8 reads as U+FFFD rather than failing the import.
  if (extension == "md" || extension == "markdown") return exporting::importMarkdown(platform::toUtf16(raw), fallback);
  if (extension == "txt") return exporting::importPlainText(platform::toUtf16(raw), fallback);
  if (extension == "docx") return exporting::importDocx(raw, fallback);
  if (extension == "fountain") return exporting::importFountain(platform::toUtf16(raw), fallback);
  throw ImportFormatError("Tavro can import .md, .txt, .docx and .fountain files");
}

format::ProjectType ImportService::typeFor(const std::string& name) {
  return services::extensionOf(name) == "fountain" ? format::ProjectType::screenplay : format::ProjectType::novel;
}

format::Paragraph ImportService::toParagraph(const ExportBlock& block, std::string id) {
  if (const auto* paragraph = std::get_if<exporting::ParagraphBlock>(&block)) {
    return format::Paragraph(std::move(id), paragraphRuns(paragraph->runs));
  }
  if (const auto* heading = std::get_if<exporting::HeadingBlock>(&block)) {
    const ParagraphKind kinds[] = {ParagraphKind::heading1, ParagraphKind::heading2, ParagraphKind::heading3};
    return format::Paragraph(std::move(id), std::vector<format::Run>{{heading->text}},
                             kinds[std::clamp(heading->level, 1, 3) - 1]);
  }
  if (const auto* element = std::get_if<exporting::ScriptBlock>(&block)) {
    // An element over several lines (dialogue, action) stays one paragraph.
    return format::Paragraph(std::move(id), paragraphRuns(exporting::scriptRuns(*element)), kindOf(element->kind));
  }
  return format::Paragraph(std::move(id), std::vector<format::Run>{}, ParagraphKind::sceneBreak);
}

format::DocumentText ImportService::toText(const std::vector<ExportBlock>& blocks) {
  format::ParagraphIds taken;
  std::vector<format::Paragraph> paragraphs;
  paragraphs.reserve(blocks.size());
  for (const auto& block : blocks) paragraphs.push_back(toParagraph(block, taken.fresh()));
  return format::DocumentText(std::move(paragraphs));
}

Task<ProjectSummary> ImportService::importAsNewProject(std::string name, std::vector<std::uint8_t> bytes,
                                                       format::ProjectType type) {
  Task<std::vector<ImportedDocument>> parsing = readDocuments(reader_, name, std::move(bytes));
  std::vector<ImportedDocument> documents = co_await parsing;
  Task<ProjectSummary> creating = projects_.create(stem(name), type);
  ProjectSummary created = co_await creating;
  std::exception_ptr failure;
  try {
    format::ProjectFolder folder(backends_(created.path));
    Task<format::Structure> reading = folder.readStructure();
    format::Structure structure = co_await reading;
    const std::set<std::string> templateFiles = structure.filesUnder(structure.draft().id);

    // The imported text is safely written before the template's goes.
    WrittenDocuments written;
    Task<void> writing = writeDocuments(reader_, folder, std::move(documents), type, written);
    co_await writing;
    const std::string draftId = structure.draft().id;
    structure = structure.updateNode(draftId, [&](const BinderNode& draft) {
      BinderNode filled = draft;
      filled.children = written.nodes;
      return filled;
    });
    Task<void> saving = folder.writeStructure(structure);
    co_await saving;
    for (const auto& file : templateFiles) {
      Task<void> deleting = folder.deleteFile(file);
      co_await deleting;
    }
    Task<void> resuming = projects_.saveResume(created.id, written.nodes.front().id);
    co_await resuming;
    Task<std::optional<ProjectSummary>> rereading = projects_.get(created.id);
    std::optional<ProjectSummary> summary = co_await rereading;
    if (summary) co_return *summary;
    throw std::runtime_error("The new project vanished from the library.");
  } catch (...) {
    failure = std::current_exception();
  }
  // A project that could not be filled is not left half made.
  Task<void> discarding = projects_.discard(created.id);
  co_await discarding;
  std::rethrow_exception(failure);
}

Task<ImportResult> ImportService::importIntoCurrent(std::string name, std::vector<std::uint8_t> bytes) {
  Task<std::vector<ImportedDocument>> parsing = readDocuments(reader_, name, std::move(bytes));
  std::vector<ImportedDocument> documents = co_await parsing;
  if (!session_.current()) throw NoProjectOpen();
  const format::ProjectType type = session_.current()->meta.type;
  format::ProjectFolder folder(session_.folder().sharedBackend());

  BinderNode imported = BinderNode::make(format::newId(8), NodeKind::folder, "Imported: " + stem(name));
  WrittenDocuments written;
  std::exception_ptr failure;
  try {
    Task<void> writing = writeDocuments(reader_, folder, std::move(documents), type, written);
    co_await writing;
    imported.children = written.nodes;
    Task<format::Structure> changing = session_.mutateStructure(
        [&](const format::Structure& structure) { return structure.insert(imported, structure.draft().id); },
        format::SnapshotReason::import_, "Import " + name);
    co_await changing;
    ImportResult result;
    for (const auto& node : written.nodes) result.nodeIds.push_back(node.id);
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  // Files no binder node points at would only be clutter.
  for (const auto& file : written.files) {
    try {
      Task<void> deleting = folder.deleteFile(file);
      co_await deleting;
    } catch (...) {
    }
  }
  std::rethrow_exception(failure);
}

}  // namespace tavro::data
