#pragma once

#include "tavro_format/codex_entry.hpp"
#include "tavro_format/document_text.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/mind_map.hpp"
#include "tavro_format/project_meta.hpp"
#include "tavro_format/snapshots.hpp"
#include "tavro_format/storage_backend.hpp"
#include "tavro_format/structure.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/async/cancellation.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The project on disk: every file of the format by path, read and decoded,
// and written only through the verified write. Writes to one folder run one
// at a time in call order, whichever ProjectFolder object makes them.
namespace tavro::format {

// One entry of "plan/notes.json".
struct PlanNoteRef {
  std::string id;
  std::string title;
  std::string file;
  bool styleReference = false;

  // Throws for a "file" outside the plan notes folder.
  static PlanNoteRef fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const PlanNoteRef&) const = default;
};

struct CreatedProject;

// A file's text and the content hash of the very bytes it was read from,
// none when there was no file: the base a later write names.
struct HashedText {
  DocumentText text;
  std::optional<std::string> sha256;
};

// The file a write may replace, as its writer read or last wrote it: its
// content hash, none when there was no file.
struct WriteBase {
  std::optional<std::string> sha256;
};

// A document's file bytes, with the text that reading them back must give.
struct EncodedText {
  std::string bytes;
  std::u16string readBack;
};

// A document's file made a paragraph at a time, the same bytes as
// ProjectFolder::encodeText gives for the whole document, for a long
// document that is never to be held whole as paragraphs.
class TextEncoder {
 public:
  explicit TextEncoder(const std::string& path);
  void add(Paragraph paragraph);
  EncodedText finish() &&;

 private:
  void endBlock();
  // Where the next bytes go: the bytes are made in pieces of 32 MB (large
  // enough for the allocator to hand each back to the system when it goes)
  // and joined once, so that a long file's bytes are never held in a string
  // grown to twice their size.
  std::string& piece();

  bool fountain_;
  bool empty_ = true;
  bool blockWritten_ = false;
  EncodedText text_;
  std::vector<std::string> pieces_;
  std::vector<Paragraph> block_;  // a script's paragraphs that join the first
};

class ProjectFolder {
 public:
  explicit ProjectFolder(std::shared_ptr<StorageBackend> backend, SnapshotStore::WallClock clock = utcNow);

  StorageBackend& backend() { return *backend_; }
  // For work that must finish in this project even if another opens meanwhile.
  std::shared_ptr<StorageBackend> sharedBackend() const { return backend_; }
  SnapshotStore& snapshots() { return snapshots_; }

  Task<ProjectMeta> readMeta();
  Task<void> writeMeta(ProjectMeta meta);
  // Nodes naming a file outside the document folders are left out, with
  // the nodes below them; readStructureSkipping names them too.
  Task<Structure> readStructure();
  struct StructureRead {
    Structure structure;
    std::vector<BinderNodeLeftOut> skipped;
  };
  Task<StructureRead> readStructureSkipping();
  Task<void> writeStructure(Structure structure);
  // An empty document when the file is missing.
  Task<DocumentText> readText(std::string path);
  Task<HashedText> readTextHashed(std::string path);
  Task<void> writeText(std::string path, DocumentText document);
  // writeText over a base, as writeEncodedTextOver writes.
  Task<std::string> writeTextOver(std::string path, DocumentText document, std::optional<WriteBase> base);
  // writeText with the document's bytes encoded already (encodeText's, or a
  // BlockEncoder's); what is read back is checked against the document.
  Task<void> writeEncodedText(std::string path, DocumentText document, std::string encoded);
  // The same over a base: the file is replaced only while it is still that
  // base (or gone, when it is written anew), else FileChangedSinceBaseException
  // is thrown with nothing written. No other write of this folder comes
  // between the look and the write. Without a base, whatever the file is.
  // Gives the content hash written.
  Task<std::string> writeEncodedTextOver(std::string path, DocumentText document, std::string encoded,
                                         std::optional<WriteBase> base);
  // The same for a TextEncoder's document. Cancelled while it is staged or
  // checked, the write throws platform::CancelledError before the file is
  // replaced, and leaves nothing staged.
  Task<void> writeEncodedText(std::string path, EncodedText encoded, platform::CancellationToken cancel = {});
  Task<std::optional<std::string>> readRaw(std::string path);
  // The raw text with the content hash of its bytes.
  struct HashedRaw {
    std::optional<std::string> text;
    std::optional<std::string> sha256;
  };
  Task<HashedRaw> readRawHashed(std::string path);
  // Sorted by lower-case name; an entry that cannot be read is left out, and
  // so is a second file holding an id already read (the file named by the id
  // is the entry).
  Task<std::vector<CodexEntry>> readCodex();
  // The same, with a sentence for each entry left out, naming its file.
  struct CodexRead {
    std::vector<CodexEntry> entries;
    std::vector<std::string> skipped;
  };
  Task<CodexRead> readCodexSkipping();
  // The entry readCodex lists with this id, whatever its file is named;
  // throws DocumentTooLargeException when the file named by the id holds a
  // body no document may hold.
  Task<std::optional<CodexEntry>> readCodexEntry(std::string id);
  // Written to the entry's file, codex/<id>.md for a new one.
  Task<void> writeCodexEntry(CodexEntry entry);
  // The same over a base, as writeEncodedTextOver writes.
  Task<std::string> writeCodexEntryOver(CodexEntry entry, std::optional<WriteBase> base);
  Task<std::vector<PlanNoteRef>> readNotesIndex();
  Task<void> writeNotesIndex(std::vector<PlanNoteRef> notes);
  Task<std::optional<MindMapNode>> readMindMap();
  // Nothing deletes the file.
  Task<void> writeMindMap(std::optional<MindMapNode> root);
  Task<std::optional<nlohmann::json>> readMetaJson(std::string name);
  Task<void> writeMetaJson(std::string name, nlohmann::json object);
  Task<void> deleteFile(std::string path);
  // Restores a snapshot's files (SnapshotStore::restore) in this folder's
  // queue of writes, and records what it wrote as Tavro's own, so that the
  // restored files are never taken for changes made outside.
  Task<SnapshotManifest> restoreSnapshot(std::string id, std::optional<std::set<std::string>> paths = std::nullopt);
  // Tracked paths whose content differs from the written record.
  Task<std::vector<std::string>> externalChanges();
  Task<void> acknowledgeExternalChanges();

  static Task<CreatedProject> create(std::shared_ptr<StorageBackend> backend, std::string title, ProjectType type,
                                     SnapshotStore::WallClock clock = utcNow);
  static bool isFountain(const std::string& path);
  static std::string encodeText(const std::string& path, const DocumentText& document);
  // Throws DocumentTooLargeException past most paragraphs, having decoded
  // no more than that many, and at a paragraph longer than
  // platform::kMaxParagraphLength. Bytes in UTF-16 are read as rawText
  // reads them; a NUL, which no shown text may hold, is shown as U+FFFD.
  static DocumentText decodeText(const std::string& path, std::string_view text,
                                 std::size_t most = kMaxDocumentParagraphs);
  // The file's bytes as readRaw gives them: UTF-16 (by its byte-order mark,
  // or plainly so without one) as UTF-8; refused when they are not valid in
  // their encoding.
  static std::string rawText(const std::string& path, std::string_view bytes);
  static std::string codexPath(const std::string& id);
  static std::string metaJsonPath(const std::string& name);

  static constexpr const char* writtenRecordPath = ".tavro/local/written.json";
  static constexpr const char* structurePath = "structure.json";

 private:
  // Throws WriteVerificationException when the text read back fails.
  using Check = std::function<void(const std::string& readBack)>;

  // Cancelled before the staged file replaces the old one, the write throws
  // platform::CancelledError and leaves nothing staged.
  // Gives the content hash of what it wrote.
  Task<std::string> writeVerified(std::string path, std::string text, Check check,
                                  platform::CancellationToken cancel = {}, std::optional<WriteBase> base = std::nullopt);
  // With a base, writes only over it (requireBase); leaves the hash written in hashWritten.
  Task<void> writeVerifiedNow(std::string path, std::string text, Check check, platform::CancellationToken cancel,
                              std::optional<WriteBase> base, std::shared_ptr<std::string> hashWritten);
  Task<std::string> writeEncodedNow(std::string path, EncodedText encoded, platform::CancellationToken cancel,
                                    std::optional<WriteBase> base);
  // Throws FileChangedSinceBaseException unless the file is the base or gone.
  Task<void> requireBase(std::string path, WriteBase base);
  Task<void> writeJson(std::string path, nlohmann::json object, std::function<bool(const nlohmann::json&)> matches,
                       std::string reason);
  Task<nlohmann::json> readJson(std::string path);
  Task<void> deleteFileNow(std::string path);
  Task<void> recoverInterruptedWrite();
  Task<FileHashes> written();
  Task<void> saveWritten(FileHashes record);
  // Runs operation after every earlier queued operation on this folder.
  Task<void> exclusive(std::function<Task<void>()> operation);

  std::shared_ptr<StorageBackend> backend_;
  SnapshotStore snapshots_;
  bool leftoversSwept_ = false;
};

struct CreatedProject {
  std::unique_ptr<ProjectFolder> folder;
  ProjectMeta meta;
  std::string firstTextId;
};

}  // namespace tavro::format
