#pragma once

#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_export/model.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One chosen file (Markdown, plain text, DOCX or Fountain) turned into
// documents: a new project, or a new folder at the end of the open
// project's draft. A failed import leaves nothing of itself behind.
namespace tavro::data {

// How far an import got, 0 to 1, given on the loop.
using ImportProgress = std::function<void(double)>;
// What of the file its reader left out by its format's rules, a sentence
// for the author each, given on the loop once the file is read.
using ImportNotices = std::function<void(std::string)>;

struct ImportResult {
  std::vector<std::string> nodeIds;  // the new text nodes, in import order
};

class ImportService {
 public:
  // New projects are written through a LocalFsBackend unless told otherwise.
  // Files are read into documents on reader, a worker of the service's own
  // unless one is given, so that inflating a .docx or parsing a long file
  // never holds up the loop.
  ImportService(ProjectSession& session, ProjectRepository& projects, ProjectSession::BackendFactory backends = {},
                std::shared_ptr<platform::Worker> reader = nullptr);

  // Text files larger than this are refused before they are decoded: a
  // novel in plain text is a few megabytes.
  static constexpr std::size_t kMaxTextBytes = 16u << 20;

  // The file's documents by its extension; ImportFormatError for a file
  // that is not one of the four kinds, a text file past kMaxTextBytes, or
  // one that its reader refuses.
  static std::vector<exporting::ImportedDocument> parse(const std::string& name,
                                                        const std::vector<std::uint8_t>& bytes);
  // The same documents handed to sink as they are read: a Markdown or
  // Fountain file's a block at a time, its bytes let go once decoded.
  static void read(const std::string& name, std::vector<std::uint8_t> bytes, exporting::ImportSink& sink);
  // Fountain files make screenplays; everything else novels.
  static format::ProjectType typeFor(const std::string& name);
  static format::DocumentText toText(const std::vector<exporting::ExportBlock>& blocks);
  // One block's paragraph, as toText makes it.
  static format::Paragraph toParagraph(const exporting::ExportBlock& block, std::string id);

  // A cancelled import throws platform::CancelledError and leaves nothing
  // of itself: no project, no document.
  platform::Task<ProjectSummary> importAsNewProject(std::string name, std::vector<std::uint8_t> bytes,
                                                    format::ProjectType type, platform::CancellationToken cancel = {},
                                                    ImportProgress progress = {}, ImportNotices noticed = {});
  platform::Task<ImportResult> importIntoCurrent(std::string name, std::vector<std::uint8_t> bytes,
                                                 platform::CancellationToken cancel = {}, ImportProgress progress = {},
                                                 ImportNotices noticed = {});

 private:
  ProjectSession& session_;
  ProjectRepository& projects_;
  ProjectSession::BackendFactory backends_;
  std::shared_ptr<platform::Worker> reader_;
};

// The accepted extensions, in the order the file picker lists them.
const std::vector<std::string>& importExtensions();

}  // namespace tavro::data
