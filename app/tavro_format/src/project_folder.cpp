#include "tavro_format/project_folder.hpp"

#include "codec_text.hpp"
#include "json_fields.hpp"
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/ids.hpp"
#include "tavro_format/markdown_codec.hpp"
#include "tavro_format/paths.hpp"
#include "tavro_format/sha256.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_text/text_file.hpp>
#include <tavro_text/utf.hpp>

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace tavro::format {
namespace {

using nlohmann::json;
namespace fields = json_fields;

// Arguments of a co_await are named values, never temporaries made in the
// expression: g++ 12 may destroy such temporaries twice.
const std::string metaPath = "project.json";
const std::string notesIndexPath = "plan/notes.json";
const std::string mindMapPath = "plan/mindmap.json";
const std::string writtenPath = ProjectFolder::writtenRecordPath;
const std::string codexFolder = "codex";
const std::string localFolder = ".tavro/local";
// Every folder that the project's files, its record and its snapshots are
// written into; "audio/" belongs to the audio store.
const std::vector<std::string> writtenFolders = {"",      "text", "notes",        "plan",           "plan/notes",
                                                 "codex", "meta", ".tavro/local", ".tavro/objects", ".tavro/snapshots"};

FileHashes hashesFromJson(const json& object) {
  FileHashes record;
  for (const auto& [path, hash] : object.items()) {
    if (!hash.is_string())
      throw FormatException(std::string(ProjectFolder::writtenRecordPath) + " holds a value that is no hash.");
    record[path] = hash.get<std::string>();
  }
  return record;
}

// A Markdown file directly in the codex folder.
bool isCodexFile(const std::string& path) {
  const std::string prefix = codexFolder + "/";
  return path.starts_with(prefix) && path.ends_with(".md") && path.find('/', prefix.size()) == std::string::npos &&
         isSafeRelativePath(path);
}

// Two files holding one id (a copy made by hand) would be two rows that open,
// change and delete one file: the file named by the id holds the entry, or
// else the first by name, and the other is named.
std::vector<CodexEntry> oneFilePerId(std::vector<CodexEntry> entries, std::vector<std::string>& skipped) {
  std::map<std::string, std::size_t> holder;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto [at, first] = holder.emplace(entries[i].id, i);
    if (!first && entries[i].file == ProjectFolder::codexPath(entries[i].id)) at->second = i;
  }
  std::vector<CodexEntry> kept;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CodexEntry& held = entries[holder.at(entries[i].id)];
    if (&held == &entries[i]) continue;
    skipped.push_back(entries[i].file + ": a second file for entry " + entries[i].id + ", kept in " + held.file);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (holder.at(entries[i].id) == i) kept.push_back(std::move(entries[i]));
  }
  return kept;
}

std::string lowerCase(const std::string& text) {
  std::unique_ptr<gchar, decltype(&g_free)> lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())),
                                                  g_free);
  return lower.get();
}

// The decoders name the field that is wrong but not the file it came from;
// a reader adds the file, so a damaged project says where to look.
template <typename Decode>
auto decodeNamingFile(const std::string& path, const json& object, Decode decode) {
  try {
    return decode(object);
  } catch (const FormatException& error) {
    throw FormatException(path + ": " + error.what());
  }
}

// Whether the bytes start with a UTF-16 byte-order mark.
bool startsAsUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

// A document's bytes in UTF-16, as another program may save a scene, read
// as the UTF-8 the codecs read; none when they are not UTF-16.
std::optional<std::string> fromUtf16(const std::string& path, std::string_view bytes) {
  if (!startsAsUtf16(bytes) && !text::holdsUnshowable(bytes)) return std::nullopt;
  text::DecodedTextFile file = text::decodeTextFile(bytes);
  if (file.encoding != text::TextEncoding::utf16LittleEndian && file.encoding != text::TextEncoding::utf16BigEndian) {
    return std::nullopt;
  }
  if (file.replaced > 0) throw FormatException(path + " is not valid UTF-16.");
  return std::move(file.utf8);
}

// The paragraph with each character no shown text may hold shown as U+FFFD.
Paragraph shown(Paragraph&& paragraph) {
  const auto& held = paragraph.runs();
  if (std::none_of(held.begin(), held.end(),
                   [](const Run& run) { return text::holdsUnshowable(std::u16string_view(run.text)); })) {
    return std::move(paragraph);
  }
  std::vector<Run> runs = paragraph.runs();
  for (Run& run : runs) text::replaceUnshowable(run.text);
  return paragraph.withRuns(std::move(runs));
}

void requireDocumentPath(const std::string& path) {
  if (!isDocumentPath(path)) throw std::invalid_argument("Not a document path: " + path);
}

}  // namespace

PlanNoteRef PlanNoteRef::fromJson(const json& object) {
  fields::requireObject(object, "a plan note");
  PlanNoteRef note{fields::requiredString(object, "id"), fields::requiredString(object, "title"),
                   fields::requiredString(object, "file"),
                   fields::optionalBool(object, "styleReference").value_or(false)};
  if (!isDocumentPath(note.file))
    throw FormatException("The plan note " + quotedPart(note.id) + " names a file outside the notes.");
  return note;
}

json PlanNoteRef::toJson() const {
  json object = {{"id", id}, {"title", title}, {"file", file}};
  if (styleReference) object["styleReference"] = true;
  return object;
}

ProjectFolder::ProjectFolder(std::shared_ptr<StorageBackend> backend, SnapshotStore::WallClock clock)
    : backend_(std::move(backend)), snapshots_(*backend_, std::move(clock)) {}

bool ProjectFolder::isFountain(const std::string& path) { return path.ends_with(".fountain"); }

std::string ProjectFolder::encodeText(const std::string& path, const DocumentText& document) {
  return isFountain(path) ? fountain::encode(document) : markdown::encode(document);
}

DocumentText ProjectFolder::decodeText(const std::string& path, std::string_view bytes, std::size_t most) {
  const std::optional<std::string> utf8 = fromUtf16(path, bytes);
  const std::string_view text = utf8 ? std::string_view(*utf8) : bytes;
  std::vector<Paragraph> paragraphs;
  const auto take = [&](Paragraph&& paragraph) {
    if (paragraphs.size() >= most) throw DocumentTooLargeException(path);
    if (paragraph.length() > platform::kMaxParagraphLength) {
      throw DocumentTooLargeException(path, "", DocumentTooLargeException::Excess::paragraphLength);
    }
    if (paragraph.length() > platform::kLongestCharacter && platform::holdsCharacterTooLong(paragraph.plainText())) {
      throw DocumentTooLargeException(path, "", DocumentTooLargeException::Excess::characterLength);
    }
    paragraphs.push_back(shown(std::move(paragraph)));
  };
  if (isFountain(path)) {
    fountain::decodeEach(text, take);
  } else {
    markdown::decodeEach(text, take);
  }
  return DocumentText(std::move(paragraphs));
}

std::string ProjectFolder::rawText(const std::string& path, std::string_view bytes) {
  if (std::optional<std::string> utf8 = fromUtf16(path, bytes)) return std::move(*utf8);
  if (!text::isValidUtf8(bytes)) throw FormatException(path + " is not valid UTF-8.");
  return std::string(bytes);
}

std::string ProjectFolder::codexPath(const std::string& id) { return "codex/" + id + ".md"; }

std::string ProjectFolder::metaJsonPath(const std::string& name) { return "meta/" + name + ".json"; }

// --- The queue per folder -------------------------------------------------

namespace {

bool sameBytes(const Bytes& back, const std::string& written) {
  return back.size() == written.size() && (back.empty() || std::memcmp(back.data(), written.data(), back.size()) == 0);
}

// The end of the queue of one folder: completes when the last queued
// operation has finished, whether it succeeded or not.
struct QueueTail {
  platform::Completer<void> done;
};

std::map<std::string, std::shared_ptr<QueueTail>>& queues() {
  static std::map<std::string, std::shared_ptr<QueueTail>> byFolder;
  return byFolder;
}

std::string queueKey(const StorageBackend& backend) {
  if (auto root = backend.localRoot()) return "folder:" + *root;
  return "object:" + std::to_string(reinterpret_cast<std::uintptr_t>(&backend));
}

}  // namespace

Task<void> ProjectFolder::exclusive(std::function<Task<void>()> operation) {
  const std::string key = queueKey(*backend_);
  std::shared_ptr<QueueTail> previous = queues()[key];
  auto mine = std::make_shared<QueueTail>();
  queues()[key] = mine;
  if (previous) {
    Task<void> turn = previous->done.task();
    co_await turn;
  }
  std::exception_ptr error;
  try {
    Task<void> recovering = recoverInterruptedWrite();
    co_await recovering;
    Task<void> running = operation();
    co_await running;
  } catch (...) {
    error = std::current_exception();
  }
  mine->done.complete();
  auto stored = queues().find(key);
  if (stored != queues().end() && stored->second == mine) queues().erase(stored);
  if (error) std::rethrow_exception(error);
}

// --- The verified write -----------------------------------------------------
// Calls that take a lambda are made before their co_await, for the same
// reason as the named paths above.

Task<std::string> ProjectFolder::writeVerified(std::string path, std::string text, Check check,
                                               platform::CancellationToken cancel, std::optional<WriteBase> base) {
  auto hashWritten = std::make_shared<std::string>();
  // The operation runs once: its text is moved on, not copied.
  Task<void> pending = exclusive([this, path = std::move(path), text = std::move(text), check = std::move(check),
                                  cancel = std::move(cancel), base = std::move(base), hashWritten]() mutable {
    return writeVerifiedNow(std::move(path), std::move(text), std::move(check), std::move(cancel), std::move(base),
                            hashWritten);
  });
  co_await pending;
  co_return std::move(*hashWritten);
}

Task<void> ProjectFolder::requireBase(std::string path, WriteBase base) {
  Task<std::optional<FileDigest>> looking = backend_->digest(path);
  const std::optional<FileDigest> now = co_await looking;
  // A file gone is written anew from the text as its writer has it.
  if (!now) co_return;
  if (!base.sha256 || now->sha256.empty() || now->sha256 != *base.sha256) throw FileChangedSinceBaseException(path);
}

// The new bytes are staged, fsynced, read back and parsed back before they
// replace anything; a failed check or write leaves the old file as it was
// and removes what this write staged. Copying, comparing, checking and
// hashing a long text go through the backend's compute, off the main loop.
// Once in place, the file is checked by its digest, which the backend reads
// a chunk at a time rather than as a second copy of a long file.
Task<void> ProjectFolder::writeVerifiedNow(std::string path, std::string text, Check check,
                                           platform::CancellationToken cancel, std::optional<WriteBase> base,
                                           std::shared_ptr<std::string> hashWritten) {
  if (base) {
    Task<void> looking = requireBase(path, std::move(*base));
    co_await looking;
  }
  // A stop is seen before each step that stages, reads or checks a long file.
  cancel.throwIfCancelled();
  // The text is kept as it came for the comparisons and the check, and
  // staged from one copy, so that a long file is held at most twice.
  struct Prepared {
    Bytes toStage;
    std::string hash;
  };
  auto kept = std::make_shared<const std::string>(std::move(text));
  Task<Prepared> preparing = computed(*backend_, [kept] {
    Bytes toStage = bytesOf(*kept);
    std::string hash = sha256Hex(toStage);
    return Prepared{std::move(toStage), std::move(hash)};
  });
  Prepared prepared = co_await preparing;
  const std::shared_ptr<const std::string> bytes = kept;
  kept.reset();
  cancel.throwIfCancelled();
  const std::string staged = co_await backend_->writeStaged(path, std::move(prepared.toStage));
  std::optional<std::string> stagedRecord;
  bool replaced = false;
  std::exception_ptr failure;
  try {
    cancel.throwIfCancelled();
    std::optional<Bytes> stagedBack = co_await backend_->read(staged);
    Task<bool> checking = computed(*backend_, [bytes, check, back = std::move(stagedBack)]() mutable {
      if (!back || !sameBytes(*back, *bytes)) return false;
      // The bytes read back are these: the check reads the kept text.
      back.reset();
      check(*bytes);
      return true;
    });
    if (!co_await checking) throw WriteVerificationException(path, "read-back bytes differ");
    // The new record is staged before the rename, so that a crash between
    // the rename and the record's own rename can be finished at the next
    // start (recoverInterruptedWrite).
    FileHashes record = co_await written();
    record[path] = prepared.hash;
    Bytes recordBytes = bytesOf(encodeDeterministicJson(json(record)));
    stagedRecord = co_await backend_->writeStaged(writtenPath, std::move(recordBytes));
    cancel.throwIfCancelled();
    co_await backend_->commitStaged(staged, path);
    replaced = true;
    // Replaced, the file is seen through to its record: a stop from here on
    // is the caller's to honour once the write is whole.
    const std::optional<FileDigest> back = co_await backend_->digest(path);
    if (back != FileDigest{prepared.hash, bytes->size()}) {
      throw WriteVerificationException(path, "read-back bytes differ");
    }
    co_await backend_->commitStaged(*stagedRecord, writtenPath);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    *hashWritten = std::move(prepared.hash);
    co_return;
  }
  // Best effort: the failure that matters is the one that stopped the write.
  try {
    if (!replaced) co_await backend_->remove(staged);
    if (stagedRecord) co_await backend_->remove(*stagedRecord);
  } catch (...) {
  }
  std::rethrow_exception(failure);
}

// A staged record left by a crash is put in place when the files already
// hold what it records, and dropped otherwise. The other files that crashed
// writes staged are never used again and go, once old, at the first use.
Task<void> ProjectFolder::recoverInterruptedWrite() {
  const std::string prefix = writtenPath + ".";
  std::vector<std::string> localFiles = co_await backend_->listStaged(localFolder);
  for (const std::string& candidate : localFiles) {
    if (!candidate.starts_with(prefix) || !isStagedPath(candidate)) continue;
    std::optional<Bytes> candidateBytes = co_await backend_->read(candidate);
    FileHashes current = co_await written();
    bool complete = false;
    try {
      Task<FileHashes> parsing = computed(*backend_, [candidate, bytes = candidateBytes.value_or(Bytes{})] {
        return hashesFromJson(parseJsonObject(stringOf(bytes), candidate));
      });
      FileHashes staged = co_await parsing;
      complete = true;
      // Each file is hashed by the backend, streamed where its thread does
      // the file work, never read whole here.
      for (const std::string& path : SnapshotStore::changedPaths(current, staged)) {
        auto recorded = staged.find(path);
        Task<std::optional<FileDigest>> hashing = backend_->digest(path);
        std::optional<FileDigest> file = co_await hashing;
        bool matches =
            recorded == staged.end() ? !file : file && !file->sha256.empty() && file->sha256 == recorded->second;
        complete = complete && matches;
      }
    } catch (const FormatException&) {
      complete = false;
    }
    if (complete) {
      co_await backend_->commitStaged(candidate, writtenPath);
    } else {
      co_await backend_->remove(candidate);
    }
  }
  if (!leftoversSwept_) {
    leftoversSwept_ = true;
    co_await backend_->removeLeftoverStaged(writtenFolders);
  }
}

Task<FileHashes> ProjectFolder::written() {
  std::optional<Bytes> bytes = co_await backend_->read(writtenPath);
  if (!bytes) co_return FileHashes{};
  Task<FileHashes> parsing = computed(
      *backend_, [bytes = std::move(*bytes)] { return hashesFromJson(parseJsonObject(stringOf(bytes), writtenPath)); });
  co_return co_await parsing;
}

Task<void> ProjectFolder::saveWritten(FileHashes record) {
  Bytes bytes = bytesOf(encodeDeterministicJson(json(record)));
  co_await backend_->write(writtenPath, std::move(bytes));
}

Task<json> ProjectFolder::readJson(std::string path) {
  std::optional<Bytes> bytes = co_await backend_->read(path);
  if (!bytes) throw FormatException("Missing " + path);
  Task<json> parsing =
      computed(*backend_, [path, bytes = std::move(*bytes)] { return parseJsonObject(stringOf(bytes), path); });
  co_return co_await parsing;
}

Task<void> ProjectFolder::writeJson(std::string path, json object, std::function<bool(const json&)> matches,
                                    std::string reason) {
  auto shared = std::make_shared<const json>(std::move(object));
  Task<std::string> encoding = computed(*backend_, [shared] { return encodeDeterministicJson(*shared); });
  std::string text = co_await encoding;
  Task<std::string> pending =
      writeVerified(path, std::move(text), [path, matches = std::move(matches), reason](const std::string& back) {
        if (!matches(parseJsonObject(back, path))) throw WriteVerificationException(path, reason);
      });
  co_await pending;
}

// --- Files ------------------------------------------------------------------

Task<ProjectMeta> ProjectFolder::readMeta() {
  json object = co_await readJson(metaPath);
  co_return decodeNamingFile(metaPath, object, ProjectMeta::fromJson);
}

Task<void> ProjectFolder::writeMeta(ProjectMeta meta) {
  json object = meta.toJson();
  Task<void> pending = writeJson(
      metaPath, std::move(object), [meta](const json& back) { return ProjectMeta::fromJson(back) == meta; },
      "meta mismatch");
  co_await pending;
}

Task<Structure> ProjectFolder::readStructure() {
  Task<StructureRead> reading = readStructureSkipping();
  co_return (co_await reading).structure;
}

Task<ProjectFolder::StructureRead> ProjectFolder::readStructureSkipping() {
  json object = co_await readJson(structurePath);
  StructureRead read;
  read.structure = decodeNamingFile(structurePath, object,
                                    [&read](const json& file) { return Structure::fromJson(file, &read.skipped); });
  co_return read;
}

// A long binder's copy and its JSON are made through compute too.
Task<void> ProjectFolder::writeStructure(Structure structure) {
  using Prepared = std::pair<std::shared_ptr<const Structure>, json>;
  auto given = std::make_shared<const Structure>(std::move(structure));
  Task<Prepared> preparing = computed(*backend_, [given] {
    for (const BinderNode& root : given->roots()) requireTextsWithinBound(root);
    auto withMatter = std::make_shared<const Structure>(Structure::withMatter(given->roots()));
    return Prepared{withMatter, withMatter->toJson()};
  });
  Prepared prepared = co_await preparing;
  Task<void> pending = writeJson(
      structurePath, std::move(prepared.second),
      [withMatter = prepared.first](const json& back) { return Structure::fromJson(back) == *withMatter; },
      "structure mismatch");
  co_await pending;
}

Task<DocumentText> ProjectFolder::readText(std::string path) {
  Task<HashedText> reading = readTextHashed(std::move(path));
  co_return (co_await reading).text;
}

Task<HashedText> ProjectFolder::readTextHashed(std::string path) {
  std::optional<Bytes> bytes = co_await backend_->read(path);
  if (!bytes) co_return HashedText();
  Task<HashedText> decoding = computed(*backend_, [path, bytes = std::move(*bytes)] {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // UTF-16 is read by decodeText; other bytes are checked here, uncopied.
    if (!text::isValidUtf8(text) && !startsAsUtf16(text)) throw FormatException(path + " is not valid UTF-8.");
    return HashedText{decodeText(path, text), sha256Hex(bytes)};
  });
  co_return co_await decoding;
}

Task<void> ProjectFolder::writeText(std::string path, DocumentText document) {
  Task<std::string> writing = writeTextOver(std::move(path), std::move(document), std::nullopt);
  co_await writing;
}

Task<std::string> ProjectFolder::writeTextOver(std::string path, DocumentText document,
                                               std::optional<WriteBase> base) {
  requireDocumentPath(path);
  auto shared = std::make_shared<DocumentText>(std::move(document));
  Task<std::string> encoding = computed(*backend_, [path, shared] { return encodeText(path, *shared); });
  std::string text = co_await encoding;
  Task<std::string> writing = writeEncodedTextOver(std::move(path), std::move(*shared), std::move(text), std::move(base));
  co_return co_await writing;
}

Task<void> ProjectFolder::writeEncodedText(std::string path, DocumentText document, std::string encoded) {
  Task<std::string> writing =
      writeEncodedTextOver(std::move(path), std::move(document), std::move(encoded), std::nullopt);
  co_await writing;
}

Task<std::string> ProjectFolder::writeEncodedTextOver(std::string path, DocumentText document, std::string encoded,
                                                      std::optional<WriteBase> base) {
  requireDocumentPath(path);
  auto shared = std::make_shared<DocumentText>(std::move(document));
  // The document goes once the text to compare is made, off the loop too, as
  // freeing a novel's paragraphs takes a while.
  Task<std::u16string> expecting = computed(*backend_, [path, shared] {
    std::u16string text = isFountain(path) ? fountain::readBackText(*shared) : shared->plainText();
    *shared = DocumentText();
    return text;
  });
  std::u16string expected = co_await expecting;
  Task<std::string> writing =
      writeEncodedNow(std::move(path), EncodedText{std::move(encoded), std::move(expected)}, {}, std::move(base));
  co_return co_await writing;
}

// The check reads back a paragraph at a time and compares its characters
// with the document's as they come, so that a long document is never held
// whole while it is checked. A file that would not read the same each time
// (two paragraphs with one id, or one with none, get fresh ids) is refused:
// it does read the same each time when all its ids come from the file.
Task<void> ProjectFolder::writeEncodedText(std::string path, EncodedText encoded, platform::CancellationToken cancel) {
  Task<std::string> writing = writeEncodedNow(std::move(path), std::move(encoded), std::move(cancel), std::nullopt);
  co_await writing;
}

Task<std::string> ProjectFolder::writeEncodedNow(std::string path, EncodedText encoded, platform::CancellationToken cancel,
                                                 std::optional<WriteBase> base) {
  requireDocumentPath(path);
  auto expected = std::make_shared<const std::u16string>(std::move(encoded.readBack));
  Check check = [path, expected, cancel](const std::string& back) {
    const std::u16string_view want = *expected;
    std::size_t at = 0, read = 0;
    bool first = true, same = true;
    // The check of a long file is most of its write: a stop is seen within
    // a few thousand paragraphs.
    cancel.throwIfCancelled();
    const auto compare = [&](const std::vector<Run>& runs) {
      if (++read % 4096 == 0) cancel.throwIfCancelled();
      if (!same) return;
      if (!first) {
        same = at < want.size() && want[at] == u'\n';
        ++at;
      }
      first = false;
      if (!same) return;
      for (const Run& run : runs) {
        same = same && want.substr(at).starts_with(run.text);
        at += run.text.size();
      }
    };
    const std::size_t fresh =
        isFountain(path) ? fountain::readEachText(back, compare) : markdown::readEachText(back, compare);
    if (fresh > 0) throw WriteVerificationException(path, "parse mismatch");
    if (!same || at != want.size()) throw WriteVerificationException(path, "text mismatch");
  };
  Task<std::string> pending = writeVerified(path, std::move(encoded.bytes), std::move(check), cancel, std::move(base));
  co_return co_await pending;
}

TextEncoder::TextEncoder(const std::string& path) : fountain_(ProjectFolder::isFountain(path)) {}

std::string& TextEncoder::piece() {
  constexpr std::size_t kPiece = 32u << 20;
  if (pieces_.empty() || pieces_.back().size() >= kPiece) {
    pieces_.emplace_back();
    pieces_.back().reserve(kPiece + 4096);
  }
  return pieces_.back();
}

void TextEncoder::add(Paragraph paragraph) {
  if (!empty_) text_.readBack += u'\n';
  if (fountain_) {
    text_.readBack += fountain::readBackText(paragraph);
  } else {
    for (const Run& run : paragraph.runs()) text_.readBack += run.text;
  }
  if (!fountain_) {
    std::string& bytes = piece();
    if (!empty_) bytes += "\n\n";
    markdown::appendBlock(bytes, paragraph);
  } else {
    if (!block_.empty() && !fountain::joinsPrevious(block_.back().kind(), paragraph.kind())) endBlock();
    block_.push_back(std::move(paragraph));
  }
  empty_ = false;
}

void TextEncoder::endBlock() {
  std::vector<const Paragraph*> lines;
  lines.reserve(block_.size());
  for (const Paragraph& paragraph : block_) lines.push_back(&paragraph);
  std::string& bytes = piece();
  if (blockWritten_) bytes += "\n\n";
  bytes += fountain::encodeBlock(lines);
  blockWritten_ = true;
  block_.clear();
}

EncodedText TextEncoder::finish() && {
  if (!block_.empty()) endBlock();
  if (!empty_) piece() += '\n';
  text_.readBack.shrink_to_fit();
  std::size_t size = 0;
  for (const std::string& bytes : pieces_) size += bytes.size();
  text_.bytes.reserve(size);
  for (std::string& bytes : pieces_) {
    text_.bytes += bytes;
    std::string().swap(bytes);
  }
  pieces_.clear();
  return std::move(text_);
}

Task<std::optional<std::string>> ProjectFolder::readRaw(std::string path) {
  Task<HashedRaw> reading = readRawHashed(std::move(path));
  co_return (co_await reading).text;
}

Task<ProjectFolder::HashedRaw> ProjectFolder::readRawHashed(std::string path) {
  std::optional<Bytes> bytes = co_await backend_->read(path);
  if (!bytes) co_return HashedRaw();
  Task<HashedRaw> checking = computed(*backend_, [path, bytes = std::move(*bytes)] {
    return HashedRaw{rawText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                     sha256Hex(bytes)};
  });
  co_return co_await checking;
}

Task<std::vector<CodexEntry>> ProjectFolder::readCodex() {
  Task<CodexRead> reading = readCodexSkipping();
  co_return (co_await reading).entries;
}

// One damaged entry (a file edited by hand, a bad colour) costs only itself:
// the rest of the cast still loads.
Task<ProjectFolder::CodexRead> ProjectFolder::readCodexSkipping() {
  CodexRead read;
  std::vector<CodexEntry> entries;
  std::vector<std::string> paths = co_await backend_->list(codexFolder);
  for (const std::string& path : paths) {
    if (!path.ends_with(".md")) continue;
    std::optional<Bytes> bytes = co_await backend_->read(path);
    if (!bytes) continue;  // gone since the listing
    // Decoded here, outside any wait: an entry is a few lines.
    try {
      CodexEntry entry = CodexEntry::decode(
          rawText(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())), path);
      entry.file = path;
      entries.push_back(std::move(entry));
    } catch (const DocumentTooLargeException& tooLarge) {
      read.skipped.push_back(path + " holds " + DocumentTooLargeException::held(tooLarge.excess()));
    } catch (const FormatException& unreadable) {
      read.skipped.push_back(path + ": " + unreadable.what());
    }
  }
  entries = oneFilePerId(std::move(entries), read.skipped);
  std::vector<std::pair<std::string, CodexEntry>> keyed;
  for (CodexEntry& entry : entries) keyed.emplace_back(lowerCase(entry.name), std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return codec_text::lessByUtf16(a.first, b.first); });
  std::vector<CodexEntry> sorted;
  for (auto& [key, entry] : keyed) sorted.push_back(std::move(entry));
  read.entries = std::move(sorted);
  co_return read;
}

Task<std::optional<CodexEntry>> ProjectFolder::readCodexEntry(std::string id) {
  const std::string named = codexPath(id);
  if (isCodexFile(named)) {
    Task<std::optional<std::string>> reading = readRaw(named);
    std::optional<std::string> text = co_await reading;
    std::optional<CodexEntry> entry;
    try {
      if (text) entry = CodexEntry::decode(*text, named);
    } catch (const DocumentTooLargeException&) {
      // The entry is there, named by its id, and cannot be opened: it is
      // named as such, never taken for gone.
      throw;
    } catch (const FormatException&) {
      // Left out of the listing as well; another file may hold the id.
    }
    if (entry && entry->id == id) {
      entry->file = named;
      co_return entry;
    }
  }
  Task<std::vector<CodexEntry>> listing = readCodex();
  for (CodexEntry& entry : co_await listing) {
    if (entry.id == id) co_return std::move(entry);
  }
  co_return std::nullopt;
}

Task<void> ProjectFolder::writeCodexEntry(CodexEntry entry) {
  Task<std::string> writing = writeCodexEntryOver(std::move(entry), std::nullopt);
  co_await writing;
}

Task<std::string> ProjectFolder::writeCodexEntryOver(CodexEntry entry, std::optional<WriteBase> base) {
  const std::string path = entry.file.empty() ? codexPath(entry.id) : entry.file;
  if (!isCodexFile(path)) throw std::invalid_argument("Not a codex entry file: " + path);
  std::string text = entry.encode();
  Task<std::string> pending = writeVerified(
      path, std::move(text),
      [path, entry](const std::string& back) {
        if (CodexEntry::decode(back, path) != entry) throw WriteVerificationException(path, "codex mismatch");
      },
      {}, std::move(base));
  co_return co_await pending;
}

Task<std::vector<PlanNoteRef>> ProjectFolder::readNotesIndex() {
  std::vector<PlanNoteRef> notes;
  bool exists = co_await backend_->exists(notesIndexPath);
  if (!exists) co_return notes;
  json object = co_await readJson(notesIndexPath);
  if (const json* list = fields::optionalArray(object, "notes")) {
    for (const json& note : *list) notes.push_back(PlanNoteRef::fromJson(note));
  }
  co_return notes;
}

Task<void> ProjectFolder::writeNotesIndex(std::vector<PlanNoteRef> notes) {
  json list = json::array();
  for (const PlanNoteRef& note : notes) list.push_back(note.toJson());
  json object = {{"notes", std::move(list)}};
  Task<void> pending = writeJson(
      notesIndexPath, std::move(object),
      [notes](const json& back) {
        std::vector<PlanNoteRef> read;
        if (const json* list = fields::optionalArray(back, "notes")) {
          for (const json& note : *list) read.push_back(PlanNoteRef::fromJson(note));
        }
        return read == notes;
      },
      "notes mismatch");
  co_await pending;
}

Task<std::optional<MindMapNode>> ProjectFolder::readMindMap() {
  bool exists = co_await backend_->exists(mindMapPath);
  if (!exists) co_return std::nullopt;
  json object = co_await readJson(mindMapPath);
  co_return MindMapNode::fromJson(object);
}

Task<void> ProjectFolder::writeMindMap(std::optional<MindMapNode> root) {
  if (!root) {
    co_await deleteFile(mindMapPath);
    co_return;
  }
  json object = root->toJson();
  Task<void> pending = writeJson(
      mindMapPath, std::move(object), [map = *root](const json& back) { return MindMapNode::fromJson(back) == map; },
      "mind map mismatch");
  co_await pending;
}

namespace {
std::string checkedMetaJsonPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || !isSafeRelativePath(name)) {
    throw std::invalid_argument("Not a side file name: " + name);
  }
  return ProjectFolder::metaJsonPath(name);
}
}  // namespace

Task<std::optional<json>> ProjectFolder::readMetaJson(std::string name) {
  std::string path = checkedMetaJsonPath(name);
  bool exists = co_await backend_->exists(path);
  if (!exists) co_return std::nullopt;
  json object = co_await readJson(path);
  co_return object;
}

Task<void> ProjectFolder::writeMetaJson(std::string name, json object) {
  std::string path = checkedMetaJsonPath(name);
  if (!object.is_object()) throw std::invalid_argument("A side file holds a JSON object.");
  auto shared = std::make_shared<const json>(std::move(object));
  Task<std::string> encoding = computed(*backend_, [shared] { return encodeDeterministicJson(*shared); });
  std::string expected = co_await encoding;
  Task<std::string> pending = writeVerified(path, expected, [path, expected](const std::string& back) {
    if (encodeDeterministicJson(parseJsonObject(back, path)) != expected) {
      throw WriteVerificationException(path, "sidecar mismatch");
    }
  });
  co_await pending;
}

Task<void> ProjectFolder::deleteFile(std::string path) {
  Task<void> pending = exclusive([this, path = std::move(path)] { return deleteFileNow(path); });
  co_await pending;
}

Task<void> ProjectFolder::deleteFileNow(std::string path) {
  co_await backend_->remove(path);
  FileHashes record = co_await written();
  record.erase(path);
  co_await saveWritten(std::move(record));
}

Task<SnapshotManifest> ProjectFolder::restoreSnapshot(std::string id, std::optional<std::set<std::string>> paths) {
  auto before = std::make_shared<SnapshotManifest>();
  Task<void> pending = exclusive([this, id = std::move(id), paths = std::move(paths), before]() -> Task<void> {
    Task<SnapshotManifest> restoring = snapshots_.restore(id, paths);
    *before = co_await restoring;
    FileHashes record = co_await written();
    if (record.empty()) co_return;  // nothing is recorded, so nothing counts as changed outside
    std::set<std::string> touched;
    if (paths) {
      touched = *paths;
    } else {
      Task<std::optional<SnapshotManifest>> reading = snapshots_.get(id);
      std::optional<SnapshotManifest> restored = co_await reading;
      for (const auto& [path, hash] : restored.value().files) touched.insert(path);
      for (const auto& [path, hash] : before->files) touched.insert(path);
    }
    Task<FileHashes> hashing = snapshots_.currentHashes(std::vector<std::string>(touched.begin(), touched.end()));
    FileHashes now = co_await hashing;
    for (const std::string& path : touched) {
      auto hash = now.find(path);
      if (hash == now.end()) {
        record.erase(path);
      } else {
        record[path] = hash->second;
      }
    }
    co_await saveWritten(std::move(record));
  });
  co_await pending;
  co_return *before;
}

Task<std::vector<std::string>> ProjectFolder::externalChanges() {
  // Runs in the queue only to finish a write that a crash interrupted.
  std::function<Task<void>()> nothing = []() -> Task<void> { co_return; };
  Task<void> recovered = exclusive(std::move(nothing));
  co_await recovered;
  FileHashes record = co_await written();
  if (record.empty()) co_return std::vector<std::string>{};
  FileHashes current = co_await snapshots_.currentHashes();
  co_return SnapshotStore::changedPaths(record, current);
}

Task<void> ProjectFolder::acknowledgeExternalChanges() {
  Task<void> pending = exclusive([this]() -> Task<void> {
    FileHashes current = co_await snapshots_.currentHashes();
    co_await saveWritten(std::move(current));
  });
  co_await pending;
}

Task<CreatedProject> ProjectFolder::create(std::shared_ptr<StorageBackend> backend, std::string title, ProjectType type,
                                           SnapshotStore::WallClock clock) {
  UtcTime now = clock();
  auto folder = std::make_unique<ProjectFolder>(std::move(backend), std::move(clock));
  ProjectMeta meta = ProjectMeta::createNew(newId(12), std::move(title), type, now);
  ProjectTemplate projectTemplate = ProjectTemplate::build(type);
  co_await folder->writeMeta(meta);
  co_await folder->writeStructure(projectTemplate.structure);
  for (const auto& [path, document] : projectTemplate.texts) co_await folder->writeText(path, document);
  std::vector<PlanNoteRef> noNotes;
  co_await folder->writeNotesIndex(noNotes);
  co_return CreatedProject{std::move(folder), std::move(meta), projectTemplate.firstTextId};
}

}  // namespace tavro::format
