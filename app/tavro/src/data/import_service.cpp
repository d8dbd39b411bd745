#include "tavro/data/import_service.hpp"

#include "tavro/services/file_service.hpp"

#include "heading_role.hpp"
#include "own_documents.hpp"
#include "white_space.hpp"

#include <tavro_export/docx.hpp>
#include <tavro_export/fountain.hpp>
#include <tavro_export/markdown.hpp>
#include <tavro_export/plain_text.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/text/hidden_characters.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/text_file.hpp>

#include <algorithm>
#include <optional>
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

// The file's name without its extension, as a title the author can read:
// controls (a line feed, an escape sequence's ESC) become spaces, marks of
// direction go, and a name that shows nothing but dots, if anything, is
// "Untitled".
std::u16string titleOf(const std::string& name) {
  const std::u16string title = platform::readableLine(platform::toUtf16(stem(name)));
  const std::u16string_view trimmed = trimWhiteSpace(title);
  return platform::showsNoName(trimmed) ? u"Untitled" : std::u16string(trimmed);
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
    case ScriptElementKind::count: break;
  }
  return ParagraphKind::action;
}

// A line feed inside a run is the paragraph's line break.
std::vector<format::Run> paragraphRuns(std::vector<exporting::ExportRun>&& runs) {
  std::vector<format::Run> out;
  out.reserve(runs.size());
  for (auto& run : runs) {
    std::replace(run.text.begin(), run.text.end(), u'\n', u'\u2028');
    out.push_back({std::move(run.text), run.italic, run.bold});
  }
  return out;
}

// The block's runs as a script element holds them, moved out of it.
std::vector<exporting::ExportRun> takeScriptRuns(exporting::ScriptBlock&& element) {
  if (!element.runs.empty()) return std::move(element.runs);
  std::vector<exporting::ExportRun> runs;
  runs.push_back({std::move(element.text)});
  return runs;
}

// toParagraph's paragraph, made of the block's own texts.
format::Paragraph paragraphOf(ExportBlock&& block, std::string id) {
  if (auto* paragraph = std::get_if<exporting::ParagraphBlock>(&block)) {
    return format::Paragraph(std::move(id), paragraphRuns(std::move(paragraph->runs)));
  }
  if (auto* heading = std::get_if<exporting::HeadingBlock>(&block)) {
    const ParagraphKind kinds[] = {ParagraphKind::heading1, ParagraphKind::heading2, ParagraphKind::heading3};
    return format::Paragraph(std::move(id), std::vector<format::Run>{{std::move(heading->text)}},
                             kinds[std::clamp(heading->level, 1, 3) - 1]);
  }
  if (auto* element = std::get_if<exporting::ScriptBlock>(&block)) {
    // An element over several lines (dialogue, action) stays one paragraph.
    const ParagraphKind kind = kindOf(element->kind);
    return format::Paragraph(std::move(id), paragraphRuns(takeScriptRuns(std::move(*element))), kind);
  }
  return format::Paragraph(std::move(id), std::vector<format::Run>{}, ParagraphKind::sceneBreak);
}

struct WrittenDocuments {
  std::vector<BinderNode> nodes;
  std::vector<std::string> files;
};

// One document of the file: its binder node and its file's bytes.
struct EncodedDocument {
  BinderNode node;
  format::EncodedText text;
};

// The file read by its reader is read into its documents' bytes at once:
// each block is made a paragraph and encoded as the reader hands it over,
// so that a long file is never held as blocks or as paragraphs. Cancelling
// stops it at the reader's next checkpoint or the next thousand blocks.
// The documents of a file, and what its reader left out of them.
struct ReadFile {
  std::vector<EncodedDocument> documents;
  std::vector<std::string> notices;
};

class EncodingSink final : public exporting::ImportSink {
 public:
  EncodingSink(format::ProjectType type, platform::CancellationToken cancel, std::function<void(double)> read)
      : script_(isScript(type)), cancel_(std::move(cancel)), read_(std::move(read)) {}

  // A document a heading of the file started keeps that heading in its
  // role, so that exports print it.
  void begin(std::u16string title, int level, bool headed) override {
    finishDocument();
    cancel_.throwIfCancelled();
    BinderNode node = BinderNode::make(format::newId(8), NodeKind::text, platform::toUtf8(title));
    node.file = "text/" + node.id + (script_ ? ".fountain" : ".md");
    node.status = "todo";
    if (headed) node.role = headingRole(level);
    encoder_.emplace(*node.file);
    ids_ = format::ParagraphIds();
    node_ = std::move(node);
  }

  void add(ExportBlock block) override {
    if (++blocks_ % 1024 == 0) cancel_.throwIfCancelled();
    encoder_->add(paragraphOf(std::move(block), ids_.fresh()));
  }

  void reached(std::size_t read, std::size_t of) override {
    cancel_.throwIfCancelled();
    if (read_ && of > 0) read_(static_cast<double>(read) / static_cast<double>(of));
  }

  void checkpoint() override { cancel_.throwIfCancelled(); }

  void leftOut(std::u16string notice) override { notices_.push_back(platform::toUtf8(notice)); }

  ReadFile finish() && {
    finishDocument();
    return {std::move(documents_), std::move(notices_)};
  }

 private:
  void finishDocument() {
    if (!encoder_) return;
    documents_.push_back({std::move(*node_), std::move(*encoder_).finish()});
    encoder_.reset();
    node_.reset();
  }

  bool script_;
  platform::CancellationToken cancel_;
  std::function<void(double)> read_;
  std::vector<EncodedDocument> documents_;
  std::vector<std::string> notices_;
  std::optional<BinderNode> node_;
  std::optional<format::TextEncoder> encoder_;
  format::ParagraphIds ids_;
  std::size_t blocks_ = 0;
};

// Reading is the first half of an import's progress, writing the second.
void reportOnLoop(const ImportProgress& progress, double done) {
  if (progress) platform::postToLoop([progress, done] { progress(done); });
}

// The file's documents, read and encoded on the reader; a file with none is
// refused. What the reader left out is told to noticed, on the loop. The
// task holds the reader, so that it outlives a service that goes first.
Task<std::vector<EncodedDocument>> readDocuments(std::shared_ptr<platform::Worker> reader, std::string name,
                                                 std::vector<std::uint8_t> bytes, format::ProjectType type,
                                                 platform::CancellationToken cancel, ImportProgress progress,
                                                 ImportNotices noticed) {
  Task<ReadFile> reading = reader->run([name = std::move(name), bytes = std::move(bytes), type, cancel,
                                        progress](const platform::CancellationToken&) mutable {
    EncodingSink sink(type, cancel, [&progress](double read) { reportOnLoop(progress, read / 2); });
    ImportService::read(name, std::move(bytes), sink);
    ReadFile file = std::move(sink).finish();
    if (file.documents.empty()) throw ImportFormatError("Nothing to import in this file");
    return file;
  });
  ReadFile file = co_await reading;
  if (noticed) {
    for (std::string& notice : file.notices) noticed(std::move(notice));
  }
  co_return std::move(file.documents);
}

// Writes each document's file, checked, and gives its binder node.
Task<void> writeDocuments(format::ProjectFolder& folder, std::vector<EncodedDocument> documents,
                          WrittenDocuments& written, platform::CancellationToken cancel, ImportProgress progress) {
  std::size_t total = 0, done = 0;
  for (const auto& document : documents) total += document.text.bytes.size();
  for (auto& document : documents) {
    cancel.throwIfCancelled();
    done += document.text.bytes.size();
    Task<void> writing = folder.writeEncodedText(*document.node.file, std::move(document.text), cancel);
    co_await writing;
    written.files.push_back(*document.node.file);
    written.nodes.push_back(std::move(document.node));
    if (progress && total > 0) progress(0.5 + 0.5 * static_cast<double>(done) / static_cast<double>(total));
  }
  cancel.throwIfCancelled();
}

// The text of a text file as its reader takes it: in the encoding its
// byte-order mark or its bytes plainly give, with what is not of that
// encoding and each character no text may show imported as U+FFFD. Each of
// these but a UTF-16 file, which is read as it was written, is told to the
// author by tell, naming the file and where.
std::string readableText(const std::string& name, std::string_view bytes,
                         const std::function<void(std::u16string)>& tell) {
  text::DecodedTextFile file = text::decodeTextFile(bytes);
  const std::string quoted = "“" + name + "”";
  const auto told = [&](const std::string& notice) {
    if (tell) tell(platform::toUtf16(notice));
  };
  if (file.encoding == text::TextEncoding::windows1252) {
    told(quoted + " is not UTF-8 text, so it was read as " + text::encodingName(file.encoding) + " text.");
  }
  if (file.replaced > 0) {
    told(file.replaced == 1 ? "1 character of " + quoted + " is not valid " + text::encodingName(file.encoding) +
                                  " and was imported as “\uFFFD”."
                            : std::to_string(file.replaced) + " characters of " + quoted + " are not valid " +
                                  text::encodingName(file.encoding) + " and were imported as “\uFFFD”.");
  }
  const text::UnshowableFound found = text::findUnshowable(file.utf8);
  if (found.count == 0) return std::move(file.utf8);
  told(quoted + " holds " + text::unshowablePhrase(found.count) + ", the first on line " +
       std::to_string(found.firstLine) + ", which no text can show: each was imported as “\uFFFD”.");
  std::u16string shown = platform::toUtf16(file.utf8);
  text::replaceUnshowable(shown);
  return platform::toUtf8(shown);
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

void ImportService::read(const std::string& name, std::vector<std::uint8_t> bytes, exporting::ImportSink& sink) {
  const std::string extension = services::extensionOf(name);
  const bool markdown = extension == "md" || extension == "markdown";
  const bool plain = extension == "txt";
  if (extension == "docx") {
    exporting::importDocxTo(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), titleOf(name),
                            sink);
    return;
  }
  if (!markdown && !plain && extension != "fountain") {
    for (ImportedDocument& document : parse(name, bytes)) {
      sink.begin(std::move(document.title), document.level, document.headed);
      for (ExportBlock& block : document.blocks) sink.add(std::move(block));
    }
    return;
  }
  if (bytes.size() > kMaxTextBytes) {
    throw ImportFormatError("This file is larger than " + std::to_string(kMaxTextBytes >> 20) +
                            " MB, more than Tavro imports as text.");
  }
  const std::u16string fallback = titleOf(name);
  std::string raw = readableText(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 [&sink](std::u16string notice) { sink.leftOut(std::move(notice)); });
  std::vector<std::uint8_t>().swap(bytes);
  const bool fountain = !markdown && !plain;
  if ((markdown && isOwnMarkdown(raw)) || (fountain && isOwnFountain(raw))) {
    exporting::ImportBuilder builder(fallback, &sink);
    (markdown ? readOwnMarkdown : readOwnFountain)(raw, fallback, builder);
    std::move(builder).build();
    return;
  }
  // The text goes once it is made UTF-16.
  const std::u16string source = platform::toUtf16(raw);
  std::string().swap(raw);
  if (markdown) {
    exporting::importMarkdownTo(source, fallback, sink);
  } else if (plain) {
    exporting::importPlainTextTo(source, fallback, sink);
  } else {
    exporting::importFountainTo(source, fallback, sink);
  }
}

std::vector<ImportedDocument> ImportService::parse(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string extension = services::extensionOf(name);
  const std::u16string fallback = titleOf(name);
  const std::string_view bytesRead(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (extension != "docx" && bytes.size() > kMaxTextBytes) {
    throw ImportFormatError("This file is larger than " + std::to_string(kMaxTextBytes >> 20) +
                            " MB, more than Tavro imports as text.");
  }
  if (extension == "docx") return exporting::importDocx(bytesRead, fallback);
  const std::string raw = readableText(name, bytesRead, {});
  const bool markdown = extension == "md" || extension == "markdown";
  if ((markdown && isOwnMarkdown(raw)) || (extension == "fountain" && isOwnFountain(raw))) {
    exporting::ImportBuilder builder(fallback);
    (markdown ? readOwnMarkdown : readOwnFountain)(raw, fallback, builder);
    return std::move(builder).build();
  }
  if (markdown) return exporting::importMarkdown(platform::toUtf16(raw), fallback);
  if (extension == "txt") return exporting::importPlainText(platform::toUtf16(raw), fallback);
  if (extension == "fountain") return exporting::importFountain(platform::toUtf16(raw), fallback);
  throw ImportFormatError("Tavro can import .md, .txt, .docx and .fountain files");
}

format::ProjectType ImportService::typeFor(const std::string& name) {
  return services::extensionOf(name) == "fountain" ? format::ProjectType::screenplay : format::ProjectType::novel;
}

format::Paragraph ImportService::toParagraph(const ExportBlock& block, std::string id) {
  return paragraphOf(ExportBlock(block), std::move(id));
}

format::DocumentText ImportService::toText(const std::vector<ExportBlock>& blocks) {
  format::ParagraphIds taken;
  std::vector<format::Paragraph> paragraphs;
  paragraphs.reserve(blocks.size());
  for (const auto& block : blocks) paragraphs.push_back(toParagraph(block, taken.fresh()));
  return format::DocumentText(std::move(paragraphs));
}

Task<ProjectSummary> ImportService::importAsNewProject(std::string name, std::vector<std::uint8_t> bytes,
                                                       format::ProjectType type, platform::CancellationToken cancel,
                                                       ImportProgress progress, ImportNotices noticed) {
  Task<std::vector<EncodedDocument>> parsing =
      readDocuments(reader_, name, std::move(bytes), type, cancel, progress, std::move(noticed));
  std::vector<EncodedDocument> documents = co_await parsing;
  cancel.throwIfCancelled();
  Task<ProjectSummary> creating = projects_.create(platform::toUtf8(titleOf(name)), type);
  ProjectSummary created = co_await creating;
  std::exception_ptr failure;
  try {
    format::ProjectFolder folder(backends_(created.path));
    Task<format::Structure> reading = folder.readStructure();
    format::Structure structure = co_await reading;
    const std::set<std::string> templateFiles = structure.filesUnder(structure.draft().id);

    // The imported text is safely written before the template's goes.
    WrittenDocuments written;
    Task<void> writing = writeDocuments(folder, std::move(documents), written, cancel, progress);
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
    // Text from outside has no backup yet, as any the author writes.
    Task<void> marking = projects_.markChanged(created.id);
    co_await marking;
    Task<std::optional<ProjectSummary>> rereading = projects_.get(created.id);
    std::optional<ProjectSummary> summary = co_await rereading;
    if (summary) co_return *summary;
    throw std::runtime_error("The new project vanished from the library.");
  } catch (...) {
    failure = std::current_exception();
  }
  // A project that could not be filled, or whose import was stopped, is not
  // left half made.
  Task<void> discarding = projects_.discard(created.id);
  co_await discarding;
  std::rethrow_exception(failure);
}

Task<ImportResult> ImportService::importIntoCurrent(std::string name, std::vector<std::uint8_t> bytes,
                                                    platform::CancellationToken cancel, ImportProgress progress,
                                                    ImportNotices noticed) {
  if (!session_.current()) throw NoProjectOpen();
  // The documents go into the project they were read for, or nowhere: one
  // closed or replaced meanwhile stops the import.
  const std::shared_ptr<format::ProjectFolder> into = session_.heldFolder();
  const format::ProjectType type = session_.current()->meta.type;
  Task<std::vector<EncodedDocument>> parsing =
      readDocuments(reader_, name, std::move(bytes), type, cancel, progress, std::move(noticed));
  std::vector<EncodedDocument> documents = co_await parsing;
  if (!session_.stillOpen(into)) throw NoProjectOpen();
  format::ProjectFolder folder(into->sharedBackend());

  BinderNode imported =
      BinderNode::make(format::newId(8), NodeKind::folder, "Imported: " + platform::toUtf8(titleOf(name)));
  WrittenDocuments written;
  std::exception_ptr failure;
  try {
    Task<void> writing = writeDocuments(folder, std::move(documents), written, cancel, progress);
    co_await writing;
    imported.children = written.nodes;
    Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn(into);
    const ProjectSession::ChangeTurn turn = co_await waiting;
    Task<format::Structure> changing = session_.mutateStructure(
        turn, [&](const format::Structure& structure) { return structure.insert(imported, structure.draft().id); },
        format::SnapshotReason::import_, "Import " + name);
    co_await changing;
    ImportResult result;
    for (const auto& node : written.nodes) result.nodeIds.push_back(node.id);
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  // Files no binder node points at would only be clutter. Once the binder
  // names them, a failure after it was written leaves them the project's;
  // a binder that cannot be read keeps them too.
  bool named = true;
  try {
    Task<format::Structure> reading = folder.readStructure();
    const format::Structure structure = co_await reading;
    named = structure.find(imported.id) != nullptr;
  } catch (...) {
  }
  if (!named) {
    for (const auto& file : written.files) {
      try {
        Task<void> deleting = folder.deleteFile(file);
        co_await deleting;
      } catch (...) {
      }
    }
  }
  std::rethrow_exception(failure);
}

}  // namespace tavro::data
