#pragma once

#include "tavro/data/app_database.hpp"
#include "tavro/data/journal_rescue.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/block_encoder.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/document_text.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_text/text_file.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Loads and saves the documents the editor opens: binder documents (their
// node id), plan notes ("note:" + id) and codex bodies ("codex:" + id). The
// journal keeps the newest unsaved text in the database so typing survives
// a crash between saves; saves count the words added each day.
namespace tavro::data {

enum class DocKind { binder, note, codex };
// "DocKind.binder", "DocKind.note", "DocKind.codex".
std::string toString(DocKind kind);

struct LoadedDocument {
  std::string title;
  format::DocumentText text;
  // The content hash of the file's bytes the text was read from, none when
  // there was no file: the base its first save names.
  std::optional<std::string> base;
  // The newest unsaved journal text when it differs from the file.
  std::optional<format::DocumentText> recovery;
  // The text the recovery was typed on, when the file no longer holds it (a
  // writer wrote the file since) and History does: what the recovery adds
  // is its edits from this text, carried onto the file.
  std::optional<format::DocumentText> recoveryBase;
  // The recovery was typed on a text that neither the file nor History
  // holds, so its edits cannot be told apart from that text.
  bool recoveryOnLostText = false;
  // Said once to the author: the unsaved text could not be opened, and
  // where it was kept instead.
  std::optional<std::string> notice;
};

class DocumentNotFound : public std::runtime_error {
 public:
  explicit DocumentNotFound(const std::string& id) : std::runtime_error("Document " + id + " not found"), id_(id) {}
  const std::string& id() const { return id_; }

 private:
  std::string id_;
};

// Something other than a file stands where the document's file is kept (a
// pipe, a device, a link or a folder): nothing is read from it, kept of it
// or written over it. The message names the document by its title beside
// its file and says what is in the way.
class DocumentInTheWay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file as the text a save writes was loaded or last saved: the one text
// the save may write over.
struct SaveBase {
  std::optional<std::string> hash;  // none: there was no file
  // Where the file moved on since (another writer, device or restore wrote
  // it), the text to save with its edits since the base carried onto the
  // file as it now is, so that the text its writer never saw stays. Runs on
  // a worker.
  std::function<format::DocumentText(const format::DocumentText& fileNow, const format::DocumentText& saving)> carry;
};

// What a save wrote.
struct SaveResult {
  std::optional<std::string> base;  // the content hash written: the next save's base
  // The file moved on since the base, so it holds more than the text given.
  bool carried = false;
};

// What a save does to the document's journal entry. An entry that waits for
// the author's choice to recover it is kept unsaved, so it is still offered.
enum class JournalAfterSave { markSaved, keepUnsaved };

class DocumentRepository {
 public:
  // Without a rescue, journal text the database refuses is in no journal.
  DocumentRepository(AppDatabase& database, ProjectSession& session, JournalRescue* rescue = nullptr);

  // A document of more paragraphs than a document opened may have throws
  // format::DocumentTooLargeException naming it. Unsaved text that cannot
  // be opened (too large, or not text) is set aside in the project's
  // folder and its entry discarded: the document opens as its file is, with
  // a notice saying so. Where it cannot be set aside (a full disk, a link
  // in the way), its entry stays where it is, untouched by the document's
  // journal and saves, the notice says where, and each open tries again.
  Task<LoadedDocument> load(std::string id);
  // The editor gives the document's paragraphs as it shares them as well:
  // the file's bytes are then encoded block by block, with the bytes of the
  // paragraphs journalled or saved before taken as they were. With a base,
  // the save writes only over it: a file changed since has the text's edits
  // since the base carried onto it. Without one, it writes over whatever
  // the file is (a caller that has just read it).
  Task<SaveResult> save(std::string id, format::DocumentText document,
                        JournalAfterSave journal = JournalAfterSave::markSaved, format::SharedParagraphs shared = {},
                        std::optional<SaveBase> base = std::nullopt);
  // Puts recovered journal text in place of the document: a snapshot first
  // keeps the project as it was, the journal then holds the text until the
  // file does, so a crash on the way still offers it. Over a base as a save.
  Task<SaveResult> recover(std::string id, format::DocumentText document, std::optional<SaveBase> base = std::nullopt);
  // The content hash of the document's file when it holds this text, as a
  // save that failed once its file was in place leaves it; none otherwise.
  // The journal's entries are then typed on it.
  Task<std::optional<std::string>> hashIfHolding(std::string id, std::shared_ptr<const format::DocumentText> text);
  // Replaces the document's journal entry with this text; when the database
  // refuses it (a full disk), the rescue keeps it. Says how safe it is. The
  // entry says which file the text was typed on: the one given (its content
  // hash), else the document's as last loaded or saved here.
  Task<JournalSafety> journal(std::string id, format::DocumentText document,
                              std::optional<std::string> typedOn = std::nullopt);
  // The same for the editor's shared paragraphs, encoded block by block.
  Task<JournalSafety> journal(std::string id, format::SharedParagraphs paragraphs,
                              std::optional<std::string> typedOn = std::nullopt);
  Task<void> discardJournal(std::string id);
  // The next save of the open project's document takes a session snapshot again.
  void endSession(const std::string& id);
  void endAllSessions() { snapshotted_.clear(); }
  // Words added today in the open project.
  Task<std::int64_t> wordsToday();

  static bool isBinderId(const std::string& id) { return id.find(':') == std::string::npos; }

 private:
  // A document of the project it was resolved in: every step of a read or
  // a write that began there ends there, whose folder it holds, though
  // another project opens meanwhile.
  struct Handle {
    std::string title;
    std::string path;
    DocKind kind;
    std::optional<format::BinderNode> node;  // binder documents only, as resolved
    std::shared_ptr<format::ProjectFolder> folder;
    std::string project;
    std::optional<format::CodexEntry> entry;  // codex documents only, as last read
  };

  // What a codex entry whose file is gone, or has a link, a pipe or a
  // folder in its place, resolves to. Opening it finds it gone, or says
  // what is there; the text typed into it while open is journalled and
  // saved into the entry as it was last read, which the save writes anew,
  // as a scene's save writes its missing file, or names what is in the way.
  enum class GoneEntry { notFound, asLastRead };
  Task<Handle> resolve(std::string id, GoneEntry gone = GoneEntry::asLastRead);
  // load's document once resolved.
  Task<LoadedDocument> loadResolved(std::string id, Handle handle);
  // The document's text, what its file holds that no text may show, and
  // the content hash of the bytes it came from.
  struct Read {
    format::DocumentText text;
    text::UnshowableFound unshowable;
    std::optional<std::string> sha256;
  };
  Task<Read> read(Handle handle);
  // Over the base when given; gives the content hash written.
  Task<std::string> write(Handle handle, format::DocumentText document, format::SharedParagraphs shared,
                          std::optional<format::WriteBase> base);
  // The text to save written over its base, carried onto the file as it is
  // whenever it moved on; gives the hash written and whether it carried.
  // Without a base, over whatever the file is.
  Task<SaveResult> writeOverBase(Handle handle, format::DocumentText document, format::SharedParagraphs shared,
                                 std::optional<SaveBase> base);
  // The document's bytes for its path, made on any thread.
  using Encoding = std::function<std::string(const std::string& path)>;
  Task<JournalSafety> journalEncoded(std::string id, Encoding bytesOf, std::optional<std::string> typedOn);
  // Before a binder document changed outside is overwritten: its outside
  // version becomes a sibling node.
  Task<void> keepOtherVersion(Handle handle);
  // Throws DocumentInTheWay when what stands at the document's path is
  // neither a file nor nothing.
  Task<void> requireNothingInTheWay(Handle handle);
  Task<void> countWords(std::string project, std::string id, std::int64_t count);
  std::string projectId() const;
  std::string today() const;

  // The text the rescue kept for the document, newer than the database's.
  Task<std::optional<std::string>> rescued(std::string project, std::string path);
  Task<void> dropRescued(std::string project, std::string path);

  // Unsaved text found at a load, and where it is kept.
  struct Unsaved {
    enum class Place { rescue, rescueHeld, journal };
    Place place;
    std::shared_ptr<const std::string> content;
    std::int64_t row = 0;                // the journal's entry
    std::optional<std::string> typedOn;  // the journal's entry's, when it says
  };
  // The content hash of the document's file as it is now, none past what is hashed.
  Task<std::optional<std::string>> fileHash(Handle handle);
  // The text unsaved text was typed on, when the file no longer holds it:
  // History's copy, or none with lost set when History has none.
  Task<std::optional<format::DocumentText>> textTypedOn(Handle handle, std::string hash, bool& lost);
  // Every unsaved text of the document: the rescue's first, the newest.
  Task<std::vector<Unsaved>> unsavedTexts(std::string project, std::string path);
  // Sets aside unsaved text that cannot be opened, or holds it where it is
  // when that fails; says which to the author.
  Task<std::string> keepUnopenable(Handle handle, Unsaved unsaved, std::string why);
  // Forgets unsaved text set aside.
  Task<void> forget(std::string project, std::string path, Unsaved unsaved);
  // Keeps unsaved text that could not be set aside out of reach of the
  // document's journal and saves; where it is, for the author.
  Task<std::string> hold(std::string project, std::string path, Unsaved unsaved);
  // The document's journal entries but those held.
  std::vector<Condition> unheldEntriesOf(const std::string& project, const std::string& path) const;

  AppDatabase& database_;
  ProjectSession& session_;
  JournalRescue* rescue_;
  // Documents whose text the rescue holds, as this process saw it.
  std::set<std::pair<std::string, std::string>> rescuedPaths_;
  // Per project and document path, the journal entries holding unsaved text
  // that could not be opened nor set aside: a later open finds them again.
  std::map<std::pair<std::string, std::string>, std::set<std::int64_t>> heldEntries_;
  // Per project and document id: two projects hold the same ids whenever
  // one is a duplicate or a restored copy of the other.
  using DocumentKey = std::pair<std::string, std::string>;
  std::set<DocumentKey> snapshotted_;
  std::map<DocumentKey, std::int64_t> wordCounts_;
  // Per project and document path, the content hash of the file as last
  // loaded or saved: the text the editor's edits are typed on.
  std::map<std::pair<std::string, std::string>, std::string> typedOn_;
  // Per project and codex id, the entry as last read from its file.
  std::map<DocumentKey, format::CodexEntry> codexRead_;
  // The blocks last journalled or saved, shared with the encodings running.
  std::shared_ptr<format::BlockEncoder> encoder_ = std::make_shared<format::BlockEncoder>();
};

}  // namespace tavro::data
