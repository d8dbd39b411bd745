#include "tavro/data/document_repository.hpp"

#include "in_the_way.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>

#include <tavro_platform/sql/sql_database.hpp>

#include <glib.h>

#include <algorithm>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

namespace {

constexpr int kSqliteFull = 13;  // SQLITE_FULL
constexpr std::string_view notePrefix = "note:";
constexpr std::string_view codexPrefix = "codex:";

// Said once as the document opens: where its file holds characters that no
// text may show, and what the page shows and a save writes in their place.
std::optional<std::string> unshowableNotice(const std::string& title, const std::string& path,
                                            const text::UnshowableFound& found) {
  if (found.count == 0) return std::nullopt;
  return "“" + title + "” (" + path + ") holds " + text::unshowablePhrase(found.count) + ", the first on line " +
         std::to_string(found.firstLine) +
         ", which no text can show: each is shown as “\uFFFD”, and saving writes “\uFFFD” in its place.";
}

std::vector<Condition> entriesOf(const std::string& projectId, const std::string& path) {
  return {equals("project_id", projectId), equals("doc_path", path)};
}

}  // namespace

std::string toString(DocKind kind) {
  switch (kind) {
    case DocKind::binder: return "DocKind.binder";
    case DocKind::note: return "DocKind.note";
    case DocKind::codex: return "DocKind.codex";
  }
  return "DocKind.binder";
}

DocumentRepository::DocumentRepository(AppDatabase& database, ProjectSession& session, JournalRescue* rescue)
    : database_(database), session_(session), rescue_(rescue) {}

std::string DocumentRepository::projectId() const {
  if (!session_.current()) throw NoProjectOpen();
  return session_.current()->id();
}

void DocumentRepository::endSession(const std::string& id) {
  if (session_.current()) snapshotted_.erase({session_.current()->id(), id});
}

std::string DocumentRepository::today() const { return localDate(session_.repository().clock().wallNow()); }

// ---- Resolving ids ----------------------------------------------------------------

Task<DocumentRepository::Handle> DocumentRepository::resolve(std::string id, GoneEntry gone) {
  std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  std::string project = projectId();
  if (id.starts_with(notePrefix)) {
    const std::string noteId = id.substr(notePrefix.size());
    Task<std::vector<format::PlanNoteRef>> reading = folder->readNotesIndex();
    for (const format::PlanNoteRef& note : co_await reading) {
      if (note.id == noteId) {
        co_return Handle{note.title, note.file, DocKind::note, std::nullopt, std::move(folder), std::move(project), {}};
      }
    }
    throw DocumentNotFound(id);
  }
  if (id.starts_with(codexPrefix)) {
    const std::string entryId = id.substr(codexPrefix.size());
    Task<std::optional<format::CodexEntry>> reading = folder->readCodexEntry(entryId);
    std::optional<format::CodexEntry> entry;
    std::exception_ptr unreadable;
    try {
      entry = co_await reading;
    } catch (...) {
      unreadable = std::current_exception();
    }
    const std::pair<std::string, std::string> key{project, entryId};
    const auto read = gone == GoneEntry::asLastRead ? codexRead_.find(key) : codexRead_.end();
    // A link, a pipe or a folder put in the file's place (or the folder's)
    // stops neither the journal nor the save, which names it: the entry is
    // the one last read, as when its file is gone.
    if (unreadable && (read == codexRead_.end() || !standsInTheWay(unreadable))) std::rethrow_exception(unreadable);
    if (entry) {
      codexRead_[key] = *entry;
    } else if (read != codexRead_.end()) {
      entry = read->second;
    }
    if (!entry) throw DocumentNotFound(id);
    Handle handle{entry->name, entry->file, DocKind::codex, std::nullopt, std::move(folder), std::move(project), {}};
    handle.entry = std::move(entry);
    co_return handle;
  }
  const format::BinderNode* node = session_.current()->structure.find(id);
  if (!node || !node->file) throw DocumentNotFound(id);
  co_return Handle{node->title, *node->file, DocKind::binder, *node, std::move(folder), std::move(project), {}};
}

Task<DocumentRepository::Read> DocumentRepository::read(Handle handle) {
  format::ProjectFolder& folder = *handle.folder;
  Task<format::ProjectFolder::HashedRaw> reading = folder.readRawHashed(handle.path);
  format::ProjectFolder::HashedRaw raw = co_await reading;
  if (!raw.text && handle.kind == DocKind::codex) throw format::FormatException("Missing " + handle.path);
  if (!raw.text) co_return Read{};
  Task<Read> decoding = format::computed(
      folder.backend(), [codex = handle.kind == DocKind::codex, path = handle.path, text = std::move(*raw.text),
                         sha256 = std::move(raw.sha256)]() mutable {
        return Read{codex ? format::CodexEntry::decode(text, path).body : format::ProjectFolder::decodeText(path, text),
                    text::findUnshowable(text), std::move(sha256)};
      });
  co_return co_await decoding;
}

Task<std::string> DocumentRepository::write(Handle handle, format::DocumentText document,
                                            format::SharedParagraphs shared, std::optional<format::WriteBase> base) {
  format::ProjectFolder& folder = *handle.folder;
  if (handle.kind == DocKind::codex) {
    Task<std::optional<std::string>> reading = folder.readRaw(handle.path);
    std::optional<std::string> text = co_await reading;
    std::optional<format::CodexEntry> onDisk;
    try {
      if (text) onDisk = format::CodexEntry::decode(*text, handle.path);
    } catch (const format::FormatException&) {
      if (!handle.entry) throw;
    }
    // A file another program removed, or wrote over with text that is no
    // entry (which the snapshot of the outside change keeps), is written
    // anew from the entry as last read, as a scene's is.
    if (!onDisk && !handle.entry) throw format::FormatException("Missing " + handle.path);
    format::CodexEntry entry = onDisk ? std::move(*onDisk) : *handle.entry;
    entry.file = handle.path;
    entry.body = std::move(document);
    Task<std::string> writing = folder.writeCodexEntryOver(std::move(entry), std::move(base));
    co_return co_await writing;
  }
  if (shared.empty()) {
    Task<std::string> writing = folder.writeTextOver(handle.path, std::move(document), std::move(base));
    co_return co_await writing;
  }
  Task<std::string> encoding = format::computed(
      folder.backend(), [encoder = encoder_, path = handle.path, shared = std::move(shared)]() mutable {
        std::string bytes = encoder->encode(path, shared);
        shared.clear();  // the paragraphs no longer needed are freed off the loop
        return bytes;
      });
  std::string encoded = co_await encoding;
  Task<std::string> writing =
      folder.writeEncodedTextOver(handle.path, std::move(document), std::move(encoded), std::move(base));
  co_return co_await writing;
}

// ---- Loading and saving -------------------------------------------------------------

Task<LoadedDocument> DocumentRepository::load(std::string id) {
  Task<Handle> resolving = resolve(id, GoneEntry::notFound);
  Handle handle = co_await resolving;
  // A document too large to open, or its unsaved text, is named by its title.
  try {
    Task<LoadedDocument> loading = loadResolved(std::move(id), handle);
    co_return co_await loading;
  } catch (const format::DocumentTooLargeException& error) {
    throw format::DocumentTooLargeException(error.path(), handle.title, error.excess());
  }
}

Task<LoadedDocument> DocumentRepository::loadResolved(std::string id, Handle handle) {
  Task<Read> reading = read(handle);
  // Counting and comparing a long document take a while: the backend's
  // compute does both, and the text is handed back whole.
  Read read = co_await reading;
  auto document = std::make_shared<format::DocumentText>(std::move(read.text));
  format::StorageBackend& backend = handle.folder->backend();
  Task<std::int64_t> counting =
      format::computed(backend, [document] { return static_cast<std::int64_t>(document->wordCount()); });
  wordCounts_[{handle.project, id}] = co_await counting;

  // The hash of the very bytes read: a writer may write the file meanwhile.
  const std::optional<std::string> hash = std::move(read.sha256);
  const std::pair<std::string, std::string> place{handle.project, handle.path};
  if (hash) {
    typedOn_[place] = *hash;
  } else {
    typedOn_.erase(place);
  }

  Task<std::vector<Unsaved>> finding = unsavedTexts(handle.project, handle.path);
  std::vector<Unsaved> unsaved = co_await finding;
  struct Journalled {
    std::optional<format::DocumentText> text;  // when it opens and differs from the file
    std::optional<std::string> unopenable;     // why, when it cannot be opened
  };
  Task<std::vector<Journalled>> decoding = format::computed(backend, [document, path = handle.path, unsaved] {
    std::vector<Journalled> all(unsaved.size());
    for (std::size_t i = 0; i < unsaved.size(); ++i) {
      try {
        format::DocumentText text = format::ProjectFolder::decodeText(path, *unsaved[i].content);
        if (text != *document) all[i].text = std::move(text);
      } catch (const format::DocumentTooLargeException& error) {
        all[i].unopenable = "it holds " + format::DocumentTooLargeException::held(error.excess());
      } catch (const format::FormatException&) {
        all[i].unopenable = "it is not readable text";
      }
    }
    return all;
  });
  std::vector<Journalled> journalled = co_await decoding;
  // The newest text that opens is offered when it differs from the file;
  // every text that does not open is set aside, or kept where it is.
  std::optional<format::DocumentText> recovery;
  std::optional<std::string> typedOn;
  bool offered = false;
  std::optional<std::string> notice = unshowableNotice(handle.title, handle.path, read.unshowable);
  for (std::size_t i = 0; i < unsaved.size(); ++i) {
    // An entry without a byte holds no words to recover: offered, it would
    // only empty the document.
    if (unsaved[i].content->empty()) continue;
    if (!journalled[i].unopenable) {
      if (!offered) {
        recovery = std::move(journalled[i].text);
        typedOn = unsaved[i].typedOn;
      }
      offered = true;
      continue;
    }
    Task<std::string> keeping = keepUnopenable(handle, unsaved[i], *journalled[i].unopenable);
    const std::string told = co_await keeping;
    notice = notice ? *notice + " " + told : told;
  }
  LoadedDocument loaded{handle.title, std::move(*document), hash, std::move(recovery), std::nullopt,
                        false,        std::move(notice)};
  // An entry that says nothing of its text's file was typed on this one.
  if (!loaded.recovery || !typedOn || typedOn == hash) co_return loaded;
  Task<std::optional<format::DocumentText>> looking = textTypedOn(handle, *typedOn, loaded.recoveryOnLostText);
  loaded.recoveryBase = co_await looking;
  // Nothing typed on that text: the entry holds only what a writer wrote over.
  if (loaded.recoveryBase == loaded.recovery) {
    loaded.recovery.reset();
    loaded.recoveryBase.reset();
  }
  co_return loaded;
}

Task<std::optional<std::string>> DocumentRepository::fileHash(Handle handle) {
  Task<std::optional<format::FileDigest>> digesting = handle.folder->backend().digest(handle.path);
  const std::optional<format::FileDigest> digest = co_await digesting;
  if (!digest || digest->sha256.empty()) co_return std::nullopt;
  co_return digest->sha256;
}

Task<std::optional<format::DocumentText>> DocumentRepository::textTypedOn(Handle handle, std::string hash, bool& lost) {
  // Every writer keeps the project as it was in History before it writes.
  Task<std::optional<format::Bytes>> getting = handle.folder->snapshots().objects().get(std::move(hash));
  std::optional<format::Bytes> bytes = co_await getting;
  lost = !bytes;
  if (!bytes) co_return std::nullopt;
  Task<std::optional<format::DocumentText>> decoding =
      format::computed(handle.folder->backend(), [kind = handle.kind, path = handle.path, bytes = std::move(*bytes)]() {
        const std::string text = format::stringOf(bytes);
        try {
          return std::optional(kind == DocKind::codex ? format::CodexEntry::decode(text, path).body
                                                      : format::ProjectFolder::decodeText(path, text));
        } catch (const format::FormatException&) {
          return std::optional<format::DocumentText>();
        }
      });
  std::optional<format::DocumentText> text = co_await decoding;
  lost = !text;
  co_return text;
}

Task<SaveResult> DocumentRepository::save(std::string id, format::DocumentText document, JournalAfterSave journal,
                                          format::SharedParagraphs shared, std::optional<SaveBase> base) {
  Task<Handle> resolving = resolve(id);
  Handle handle = co_await resolving;
  // The text is the project's it was written in: it goes to that project's
  // file, though another project opened since.
  format::ProjectFolder& folder = *handle.folder;
  const std::string project = handle.project;

  Task<std::vector<std::string>> checking = folder.externalChanges();
  std::vector<std::string> changedOutside = co_await checking;
  if (std::find(changedOutside.begin(), changedOutside.end(), handle.path) != changedOutside.end()) {
    // A pipe, a link or a folder in the file's place is named, not kept.
    Task<void> looking = requireNothingInTheWay(handle);
    co_await looking;
    if (handle.kind == DocKind::binder) {
      Task<void> keeping = keepOtherVersion(handle);
      co_await keeping;
    } else {
      // A note or codex body has no sibling to keep it in: the snapshot does.
      Task<format::SnapshotManifest> snapshot = folder.snapshots().create(format::SnapshotReason::externalChange,
                                                                          handle.title + " changed on another device");
      co_await snapshot;
    }
  }

  if (snapshotted_.insert({project, id}).second) {
    Task<format::SnapshotManifest> snapshot = folder.snapshots().create(format::SnapshotReason::session, handle.title);
    co_await snapshot;
  }
  // Counting the words of a long document takes a while: the backend's
  // compute does it, and the text moves on to the write once it is done.
  auto counted = std::make_shared<format::DocumentText>(std::move(document));
  Task<std::int64_t> counting =
      format::computed(folder.backend(), [counted] { return static_cast<std::int64_t>(counted->wordCount()); });
  const std::int64_t words = co_await counting;
  const std::pair<std::string, std::string> place{project, handle.path};
  SaveResult result;
  std::exception_ptr failure;
  try {
    Task<SaveResult> writing = writeOverBase(handle, std::move(*counted), std::move(shared), std::move(base));
    result = co_await writing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) rethrowNamingWhatIsInTheWay(handle.title, handle.path, failure);
  if (result.base) {
    typedOn_[place] = *result.base;
  } else {
    typedOn_.erase(place);
  }

  // The text is in its file. A library whose disk is full cannot record
  // that (the entries flushed, the project changed, the words of the day):
  // the save has taken place all the same, and the next one records it.
  try {
    if (journal == JournalAfterSave::markSaved) {
      JournalEntriesCompanion saved;
      saved.flushed = true;
      Task<std::int64_t> marking = database_.journalEntries().update(saved, unheldEntriesOf(project, handle.path));
      co_await marking;
      Task<void> dropping = dropRescued(project, handle.path);
      co_await dropping;
    } else {
      // The entry kept holds the text saved, with the edits still to
      // recover on top: it is typed on the file as now written.
      JournalEntriesCompanion retyped;
      retyped.typedOn = result.base;
      Task<std::int64_t> marking = database_.journalEntries().update(retyped, unheldEntriesOf(project, handle.path));
      co_await marking;
    }
    Task<void> changing = session_.repository().markChanged(project);
    co_await changing;
    if (handle.kind == DocKind::binder) {
      Task<void> counting = countWords(project, id, words);
      co_await counting;
    }
  } catch (const platform::SqlError& error) {
    if (error.code() != kSqliteFull) throw;
    g_message("%s was saved, but the library could not record it: %s", handle.path.c_str(), error.what());
  }
  co_return result;
}

Task<SaveResult> DocumentRepository::writeOverBase(Handle handle, format::DocumentText document,
                                                   format::SharedParagraphs shared, std::optional<SaveBase> base) {
  SaveResult result;
  if (!base) {
    Task<std::string> writing = write(handle, std::move(document), std::move(shared), std::nullopt);
    result.base = co_await writing;
    co_return result;
  }
  Task<std::optional<std::string>> looking = fileHash(handle);
  const std::optional<std::string> now = co_await looking;
  // A file gone is written anew from the text; one moved on since the base
  // gets the text's edits carried onto it as it now is.
  std::optional<Read> file;
  if (now && now != base->hash) {
    try {
      Task<Read> reading = read(handle);
      file = co_await reading;
    } catch (const format::FormatException&) {
      // What stands there now is no text to carry the edits onto (no entry,
      // not text, too long): it is written over, as the snapshot of the
      // change outside keeps it.
    }
    if (!file) base->hash = now;
  }
  if (file) {
    auto saving = std::make_shared<const format::DocumentText>(std::move(document));
    Task<format::DocumentText> carrying = format::computed(
        handle.folder->backend(),
        [carry = base->carry, fileNow = std::make_shared<const format::DocumentText>(std::move(file->text)),
         saving = std::move(saving)] { return carry(*fileNow, *saving); });
    document = co_await carrying;
    base->hash = std::move(file->sha256);
    shared = {};  // the paragraphs shared are those of the text before the carry
    result.carried = true;
  }
  // The write looks again, with no other write of the folder between: a
  // file written since the look above fails this save, whose next pass
  // carries its edits onto it.
  Task<std::string> writing = write(handle, std::move(document), std::move(shared), format::WriteBase{base->hash});
  result.base = co_await writing;
  co_return result;
}

Task<SaveResult> DocumentRepository::recover(std::string id, format::DocumentText document,
                                             std::optional<SaveBase> base) {
  Task<Handle> resolving = resolve(id);
  Handle handle = co_await resolving;
  Task<format::SnapshotManifest> snapshot = handle.folder->snapshots().create(
      format::SnapshotReason::restore, handle.title + " before recovering unsaved text");
  co_await snapshot;
  // A journal that cannot be written leaves the old entry, and the file
  // the text saved since, so recovering still loses nothing.
  Task<JournalSafety> journalling = journal(id, document, base ? base->hash : std::nullopt);
  co_await journalling;
  Task<SaveResult> saving =
      save(std::move(id), std::move(document), JournalAfterSave::markSaved, {}, std::move(base));
  co_return co_await saving;
}

Task<std::optional<std::string>> DocumentRepository::hashIfHolding(std::string id,
                                                                   std::shared_ptr<const format::DocumentText> text) {
  Task<Handle> resolving = resolve(id);
  Handle handle = co_await resolving;
  Task<Read> reading = read(handle);
  Read file = co_await reading;
  if (!file.sha256) co_return std::nullopt;
  // Compared, and freed, by the backend: a novel's text takes a while.
  Task<bool> comparing = format::computed(
      handle.folder->backend(),
      [text = std::move(text), fileText = std::make_shared<format::DocumentText>(std::move(file.text))]() mutable {
        const bool same = *fileText == *text;
        fileText.reset();
        return same;
      });
  if (!co_await comparing) co_return std::nullopt;
  typedOn_[{handle.project, handle.path}] = *file.sha256;
  co_return file.sha256;
}

Task<void> DocumentRepository::keepOtherVersion(Handle handle) {
  // The sibling joins the binder of the document's own project, or none: a
  // project opened meanwhile stops the save, whose text the journal keeps.
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn(handle.folder);
  const ProjectSession::ChangeTurn turn = co_await waiting;
  const format::ProjectType type = session_.current(turn).meta.type;
  const format::BinderNode& node = *handle.node;
  format::ProjectFolder& folder = turn.folder();
  std::optional<format::DocumentText> outside;
  try {
    Task<format::DocumentText> reading = folder.readText(*node.file);
    outside = co_await reading;
  } catch (const format::FormatException&) {
    // Text no document may hold (a paragraph past the bound, bytes that are
    // not UTF-8): it is kept as it is, below, to be named in its place.
  }
  const std::string id = format::newId(8);
  const std::string path = format::ProjectTemplate::textPath(id, type);
  Task<format::SnapshotManifest> snapshot =
      folder.snapshots().create(format::SnapshotReason::externalChange, node.title + " changed on another device");
  co_await snapshot;
  if (outside) {
    Task<void> writing = folder.writeText(path, std::move(*outside));
    co_await writing;
  } else {
    Task<std::optional<format::Bytes>> copying = folder.backend().read(*node.file);
    std::optional<format::Bytes> bytes = co_await copying;
    Task<void> writing = folder.backend().write(path, std::move(bytes).value_or(format::Bytes()));
    co_await writing;
  }

  format::BinderNode sibling = format::BinderNode::make(id, format::NodeKind::text, node.title + " (other device)");
  sibling.file = path;
  Task<format::Structure> inserting = session_.mutateStructure(
      turn, [sibling, after = node.id](const format::Structure& s) { return s.insertAfter(sibling, after); },
      format::SnapshotReason::externalChange, std::nullopt, false);
  co_await inserting;
  Task<void> acknowledging = folder.acknowledgeExternalChanges();
  co_await acknowledging;
}

Task<void> DocumentRepository::requireNothingInTheWay(Handle handle) {
  // The digest opens the path as a read does, refusing what is not a file,
  // and holds no copy of a long one.
  std::exception_ptr failure;
  try {
    Task<std::optional<format::FileDigest>> looking = handle.folder->backend().digest(handle.path);
    co_await looking;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) rethrowNamingWhatIsInTheWay(handle.title, handle.path, failure);
}

// ---- Journal ----------------------------------------------------------------------

Task<JournalSafety> DocumentRepository::journal(std::string id, format::DocumentText document,
                                                std::optional<std::string> typedOn) {
  auto shared = std::make_shared<const format::DocumentText>(std::move(document));
  return journalEncoded(
      std::move(id),
      [shared = std::move(shared)](const std::string& path) { return format::ProjectFolder::encodeText(path, *shared); },
      std::move(typedOn));
}

Task<JournalSafety> DocumentRepository::journal(std::string id, format::SharedParagraphs paragraphs,
                                                std::optional<std::string> typedOn) {
  auto shared = std::make_shared<const format::SharedParagraphs>(std::move(paragraphs));
  return journalEncoded(
      std::move(id),
      [encoder = encoder_, shared = std::move(shared)](const std::string& path) { return encoder->encode(path, *shared); },
      std::move(typedOn));
}

Task<JournalSafety> DocumentRepository::journalEncoded(std::string id, Encoding bytesOf,
                                                       std::optional<std::string> typedOn) {
  Task<Handle> resolving = resolve(id);
  Handle handle = co_await resolving;
  const std::string& project = handle.project;
  format::StorageBackend& backend = handle.folder->backend();
  const auto& statements = database_.journalEntries().statements();
  // One transaction: a crash between the delete and the insert must not
  // lose the newest unsaved text. A long text is encoded, and its statement
  // made, by the backend's compute: copies of a 50 MB text cost the main
  // loop a frame each.
  auto encode = std::make_shared<Encoding>(std::move(bytesOf));
  if (!typedOn) {
    const auto known = typedOn_.find({project, handle.path});
    if (known != typedOn_.end()) typedOn = known->second;
  }
  Task<std::vector<SqlStatement>> encoding = format::computed(
      backend, [&statements, project, path = handle.path, encode, replaced = unheldEntriesOf(project, handle.path),
                createdAt = toDbTime(session_.repository().clock().wallNow()), typedOn = std::move(typedOn)] {
        // Built in place: a braced list would copy the text once more.
        std::vector<SqlStatement> replace;
        replace.reserve(2);
        replace.push_back(statements.remove(replaced));
        replace.push_back(statements.insert(
            presentSlots(JournalEntriesCompanion::insert(project, path, (*encode)(path), createdAt, typedOn))));
        return replace;
      });
  std::vector<SqlStatement> replace = co_await encoding;
  bool refused = false;  // by the database, its disk full or failing
  try {
    Task<void> replacing = database_.transaction(std::move(replace));
    co_await replacing;
  } catch (const std::exception&) {
    refused = true;
  }
  if (!refused) {
    // Freeing a long text holds the main loop for a frame: the backend does it.
    platform::detach(format::computed(backend, [encode = std::move(encode)]() mutable {
      encode.reset();
      return true;
    }));
    Task<void> dropping = dropRescued(project, handle.path);
    co_await dropping;
    co_return JournalSafety::journal;
  }
  if (!rescue_) co_return JournalSafety::none;
  Task<std::string> encodingAgain =
      format::computed(backend, [path = handle.path, encode = std::move(encode)]() mutable { return (*encode)(path); });
  std::string content = co_await encodingAgain;
  const std::int64_t createdAt = toDbTime(session_.repository().clock().wallNow()).time_since_epoch().count();
  rescuedPaths_.insert({project, handle.path});
  Task<JournalSafety> keeping =
      rescue_->keep(JournalRescue::Entry{project, handle.path, std::move(content), createdAt});
  co_return co_await keeping;
}

Task<std::optional<std::string>> DocumentRepository::rescued(std::string project, std::string path) {
  if (!rescue_) co_return std::nullopt;
  Task<std::optional<JournalRescue::Entry>> finding = rescue_->find(std::move(project), std::move(path));
  std::optional<JournalRescue::Entry> entry = co_await finding;
  if (!entry) co_return std::nullopt;
  rescuedPaths_.insert({entry->projectId, entry->docPath});
  co_return std::move(entry->content);
}

Task<void> DocumentRepository::dropRescued(std::string project, std::string path) {
  // Only what the rescue was seen to hold: a journal write costs no more
  // than the database's while the disk has room.
  if (!rescue_ || rescuedPaths_.erase({project, path}) == 0) co_return;
  Task<void> dropping = rescue_->drop(std::move(project), std::move(path));
  co_await dropping;
}

Task<void> DocumentRepository::discardJournal(std::string id) {
  Task<Handle> resolving = resolve(id);
  Handle handle = co_await resolving;
  Task<std::int64_t> removing = database_.journalEntries().remove(unheldEntriesOf(handle.project, handle.path));
  co_await removing;
  Task<void> dropping = dropRescued(handle.project, handle.path);
  co_await dropping;
}

std::vector<Condition> DocumentRepository::unheldEntriesOf(const std::string& project, const std::string& path) const {
  std::vector<Condition> where = entriesOf(project, path);
  const auto held = heldEntries_.find({project, path});
  if (held != heldEntries_.end()) {
    for (const std::int64_t row : held->second) where.push_back(differs("id", row));
  }
  return where;
}

// ---- Words per day ------------------------------------------------------------------

Task<void> DocumentRepository::countWords(std::string project, std::string id, std::int64_t count) {
  const DocumentKey key{std::move(project), std::move(id)};
  auto known = wordCounts_.find(key);
  const std::int64_t previous = known == wordCounts_.end() ? count : known->second;
  wordCounts_[key] = count;
  const std::int64_t added = count - previous;
  if (added <= 0) co_return;
  Task<void> adding = database_.custom(
      "INSERT INTO writing_days (project_id, day, words_added) VALUES (?, ?, ?) ON CONFLICT(project_id, day) DO "
      "UPDATE SET words_added = words_added + excluded.words_added",
      {key.first, today(), added});
  co_await adding;
}

Task<std::int64_t> DocumentRepository::wordsToday() {
  Query query{{equals("project_id", projectId()), equals("day", today())}, std::nullopt, std::nullopt};
  Task<std::optional<WritingDay>> selecting = database_.writingDays().selectSingle(query);
  std::optional<WritingDay> day = co_await selecting;
  co_return day ? day->wordsAdded : 0;
}

}  // namespace tavro::data
