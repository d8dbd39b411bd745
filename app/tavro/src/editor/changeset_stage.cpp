/*
 * Applies change set items in memory and then writes the outcome to the project folder. stage()
 * takes one item at a time and checks it against what earlier items left in the staged texts,
 * entries, mind map and structure. After the last item, stageMarks() moves the staged texts into
 * texts_ and works out the marks files, and write() saves everything, so the calls must come in
 * that order. The current item is kept in current_, which fail() and itemByPath_ use to tie an
 * error or a path to its item.
 */
#include "changeset_stage.hpp"

#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_describe.hpp"
#include "tavro/editor/mark_carry.hpp"

#include <tavro_editor_kit/editor.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/async/own_thread.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/text_file.hpp>

#include <algorithm>

namespace tavro::editor {
namespace {

using format::DocumentText;
using format::Paragraph;
using platform::toUtf16;
using platform::toUtf8;

bool isCodexPath(const std::string& path) { return path.starts_with("codex/"); }

// Paragraphs a document may have for its staging to be indexed on the main
// loop, in a few milliseconds.
constexpr std::size_t kIndexedOnTheLoop = 10'000;

// ECMAScript white space, as the rest of the text handling sees it.
bool isSpace(char16_t unit) {
  switch (unit) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return unit >= 0x2000 && unit <= 0x200A;
  }
}

// Leading white space stays, so a paragraph made from a line keeps its indent.
std::u16string trimmedEnd(std::u16string text) {
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  return text;
}

// Works on UTF-16 because spaces such as U+00A0 or U+3000 take several bytes in UTF-8, while
// isSpace looks at one unit.
std::string trimmed(const std::string& text) {
  std::u16string wide = trimmedEnd(toUtf16(text));
  std::size_t start = 0;
  while (start < wide.size() && isSpace(wide[start])) ++start;
  return toUtf8(std::u16string_view(wide).substr(start));
}

std::u16string folded(const std::string& text) { return platform::toLowerCase(toUtf16(text)); }

// Codex entry ids become file names: letters, digits, "-" and "_" only.
bool isEntryId(const std::string& id) {
  // all_of is true for an empty range, so the empty id needs its own test.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

// The set answers contains() and the vector keeps the order of first adding; both must hold the
// same paths. Adding a path again leaves its place unchanged.
void ChangesetStage::OrderedPaths::add(const std::string& path) {
  if (members_.insert(path).second) paths_.push_back(path);
}

void ChangesetStage::OrderedPaths::remove(const std::string& path) {
  // The vector is searched just when the set held the path. A path added again after this goes to
  // the end.
  if (members_.erase(path)) std::erase(paths_, path);
}

bool ChangesetStage::OrderedPaths::contains(const std::string& path) const { return members_.contains(path); }

ChangesetStage::ChangesetStage(format::ProjectFolder& folder, format::ProjectMeta meta, format::Structure structure)
    : folder_(folder), meta_(std::move(meta)), structure_(std::move(structure)) {}

Task<void> ChangesetStage::stage(ChangesetItem item) {
  // Set before any check runs, since fail() throws with this item and the staging methods record
  // it for the paths they change.
  current_ = item;
  std::optional<std::string> failure;
  std::exception_ptr cause;
  try {
    if (const auto* edit = item.as<TextEditItem>()) {
      auto staging = stageText(*edit);
      co_await staging;
    } else if (const auto* insert = item.as<InsertParagraphsItem>()) {
      auto staging = stageInsert(*insert);
      co_await staging;
    } else if (const auto* update = item.as<CodexUpdateItem>()) {
      auto staging = stageCodexUpdate(*update);
      co_await staging;
    } else if (const auto* entryItem = item.as<CodexEntryItem>()) {
      auto staging = stageCodexEntry(*entryItem);
      co_await staging;
    } else if (const auto* labels = item.as<LabelStatusItem>()) {
      stageLabelStatus(*labels);
    } else if (const auto* idea = item.as<MindMapEditItem>()) {
      auto staging = stageMindMap(*idea);
      co_await staging;
    }
  } catch (const ChangesetApplyException&) {
    // An error from fail() already names its item, so it passes on unchanged.
    throw;
  } catch (const format::StructureException& error) {
    failure = error.message();
  } catch (const std::exception& error) {
    failure = error.what();
    // The original exception travels along as the cause. A StructureException leaves the cause
    // null and passes on its message alone.
    cause = std::current_exception();
  }
  if (failure) throw ChangesetApplyException(*current_, std::move(*failure), cause);
}

// The marks files come from markFiles_, which stageMarks() fills, so a call before that leaves
// them out. The search for each entry path keeps a path from being listed twice.
std::vector<std::string> ChangesetStage::dirtyPaths() const {
  std::vector<std::string> paths = textPaths_.paths();
  for (const auto* group : {&entryPaths_, &deleted_}) {
    for (const std::string& path : group->paths()) {
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
  }
  for (const auto& [name, json] : markFiles_) paths.push_back(format::ProjectFolder::metaJsonPath(name));
  if (mindMapChanged_) paths.push_back(kMindMapPath);
  if (structureChanged_) paths.push_back(kStructurePath);
  return paths;
}

Task<void> ChangesetStage::stageMarks() {
  // Each staged document's paragraphs move into the text to write, a long
  // one's on a thread of its own, as it was indexed.
  for (const std::string& path : textPaths_.paths()) {
    // extract() takes the document out of stagedTexts_, so this method can run just once, after
    // the last item. Each path in textPaths_ has a document there because changeText() adds the
    // path after staged() has loaded it.
    StagedDocument staged = std::move(stagedTexts_.extract(path).mapped());
    if (staged.ids().size() < kIndexedOnTheLoop) {
      texts_.insert_or_assign(path, std::move(staged).takeDocument());
      continue;
    }
    auto moving = platform::onThreadOfItsOwn(
        "changeset-stage", [staged = std::move(staged)]() mutable { return std::move(staged).takeDocument(); });
    texts_.insert_or_assign(path, co_await moving);
  }
  const std::vector<std::string> paths = textPaths_.paths();
  // Only stageText() fills documentOfPath_, so a set without text edits outside the codex ends
  // here, and no marks file is read.
  if (std::none_of(paths.begin(), paths.end(), [&](const std::string& path) { return documentOfPath_.contains(path); }))
    co_return;
  auto reading = readMarkFiles(folder_);
  const auto files = co_await reading;
  // Without a marks file there is nothing to carry, nor any need of copies
  // of the texts before and after.
  if (std::none_of(files.begin(), files.end(), [](const auto& file) { return file.second.has_value(); })) co_return;
  std::vector<TextChange> changes;
  for (const std::string& path : textPaths_.paths()) {
    const auto document = documentOfPath_.find(path);
    // readTexts_ holds the text as it was read and texts_ the text to write; carrying marks over
    // needs both sides.
    if (document != documentOfPath_.end()) changes.push_back({document->second, readTexts_.at(path), texts_.at(path)});
  }
  markFiles_ = carriedMarkFiles(files, changes);
}

// Needs texts_ as stageMarks() leaves it: a path in textPaths_ without a text there makes at()
// throw.
Task<void> ChangesetStage::write() {
  for (const std::string& path : textPaths_.paths()) {
    // Set before each write and cleared after the last one, so when a write throws, writePath_
    // still names the file it stopped at.
    writePath_ = path;
    // Only over the file as it was read: one changed since fails the write.
    const auto base = readBases_.find(path);
    auto writing = folder_.writeTextOver(path, texts_.at(path),
                                         base == readBases_.end() ? std::nullopt : std::optional(base->second));
    co_await writing;
  }
  for (const auto& [name, json] : markFiles_) {
    writePath_ = format::ProjectFolder::metaJsonPath(name);
    auto writing = folder_.writeMetaJson(name, json);
    co_await writing;
  }
  for (const std::string& path : entryPaths_.paths()) {
    writePath_ = path;
    // The entry is there to dereference: keepEntry() stores a value for each path it adds, and a
    // staged deletion takes the path out of entryPaths_ as it empties the entry.
    auto writing = folder_.writeCodexEntry(*entries_.at(path));
    co_await writing;
  }
  for (const std::string& path : deleted_.paths()) {
    writePath_ = path;
    auto deleting = folder_.deleteFile(path);
    co_await deleting;
  }
  if (mindMapChanged_) {
    writePath_ = kMindMapPath;
    auto writing = folder_.writeMindMap(*mindMap_);
    co_await writing;
  }
  if (structureChanged_) {
    writePath_ = kStructurePath;
    auto writing = folder_.writeStructure(structure_);
    co_await writing;
  }
  writePath_.reset();
}

// Null for a path no item was recorded for, such as a marks file, which follows from text changes
// and belongs to no single item.
const ChangesetItem* ChangesetStage::itemFor(const std::string& path) const {
  auto found = itemByPath_.find(path);
  return found == itemByPath_.end() ? nullptr : &found->second;
}

// ---- Per kind ------------------------------------------------------------------

Task<void> ChangesetStage::stageText(TextEditItem edit) {
  auto checking = checkDocument(edit.docId, edit.path);
  co_await checking;
  // The callback refers to edit, which lives in this coroutine's frame because it is taken by
  // value, so the reference holds while the task is suspended.
  auto changing = changeText(edit.path, [&](StagedDocument& document) {
    const Paragraph* paragraph = document.find(edit.para);
    if (!paragraph) fail("the paragraph is gone");
    // The comparison is with the staged text, not the file. After an item turns "cat" into "dog",
    // the next item for that paragraph must expect "dog".
    if (toUtf8(paragraph->plainText()) != edit.expected) fail("the text changed since the search");
    Paragraph edited = paragraph->withRuns(edit.newRuns);
    // Checked before the replacement, so a refused paragraph does not enter the staged document.
    bounded({edited});
    document.replace(edit.para, std::move(edited));
  });
  co_await changing;
  // Codex texts are saved as entries and not through textPaths_, so stageMarks() has no use for
  // their paths.
  if (!isCodexPath(edit.path)) documentOfPath_.emplace(edit.path, edit.docId);
  mark(edit.docId, {edit.para});
}

Task<void> ChangesetStage::stageInsert(InsertParagraphsItem insert) {
  auto checking = checkDocument(insert.docId, insert.path);
  co_await checking;
  // Declared outside the callback because mark() needs the new ids once the change is made.
  std::vector<Paragraph> added;
  auto changing = changeText(insert.path, [&](StagedDocument& document) {
    if (insert.after && !document.find(*insert.after)) fail("the paragraph is gone");
    // The document's ids are passed as taken, so that no new paragraph gets the id of one already
    // there.
    added = paragraphsOf(insert.paragraphs, document.ids());
    if (added.empty()) fail("there is nothing to insert");
    bounded(added);
    document.insert(insert.after, added);
  });
  co_await changing;
  mark(insert.docId, idsOf(added));
}

Task<void> ChangesetStage::stageCodexUpdate(CodexUpdateItem update) {
  // Comes before entryPath(), which may build a file path out of the id.
  if (!isEntryId(update.entryId)) fail("the character or place is gone");
  auto locating = entryPath(update.entryId);
  const std::string path = co_await locating;
  auto reading = entry(path);
  std::optional<format::CodexEntry> stored = co_await reading;
  if (!stored) fail("the character or place is gone");
  if (toUtf8(stored->body.plainText()) != update.expected) fail("the entry changed since");
  // The whole body is replaced, and its paragraphs get new ids. A blank text gives no paragraphs,
  // so the body becomes empty and mark() has nothing to record.
  std::vector<Paragraph> body = paragraphsOf({update.text});
  bounded(body);
  // Collected before the paragraphs are moved into the body on the next line.
  const std::set<std::string> ids = idsOf(body);
  stored->body = DocumentText(std::move(body));
  keepEntry(path, std::move(*stored));
  mark(update.entryId, ids);
}

// Looks up the entry as earlier items left it, then branches on the op. Update and delete need it
// to exist, and create needs it to be absent.
Task<void> ChangesetStage::stageCodexEntry(CodexEntryItem item) {
  if (!isEntryId(item.entryId)) {
    fail(item.op == CodexEntryOp::create ? "the new entry has no valid id" : "the character or place is gone");
  }
  auto locating = entryPath(item.entryId);
  const std::string path = co_await locating;
  auto reading = entry(path);
  std::optional<format::CodexEntry> existing = co_await reading;
  switch (item.op) {
    case CodexEntryOp::delete_: {
      if (!existing) fail("the character or place is gone");
      // The empty value stays in the cache, so a later item finds the entry gone instead of
      // reading the file that is still on disk.
      entries_[path] = std::nullopt;
      // Drops a write staged earlier, which would otherwise have write() save the entry and then
      // delete it.
      entryPaths_.remove(path);
      deleted_.add(path);
      itemByPath_.insert_or_assign(path, *current_);
      co_return;
    }
    case CodexEntryOp::update: {
      if (!existing) fail("the character or place is gone");
      format::CodexEntry changed = *existing;
      if (item.name) {
        const std::string name = trimmed(*item.name);
        if (name.empty()) fail("the new name is empty");
        changed.name = name;
      }
      // The body is compared just when the item brings a new text and says what it expects, so a
      // rename alone goes through even if the description has changed.
      if (item.text && item.expected && toUtf8(existing->body.plainText()) != *item.expected) {
        fail("the entry changed since");
      }
      if (item.text) {
        changed.body = DocumentText(paragraphsOf({*item.text}));
        bounded(changed.body.paragraphs());
      }
      const std::set<std::string> ids = item.text ? changed.body.ids() : std::set<std::string>{};
      keepEntry(path, std::move(changed));
      if (!ids.empty()) mark(item.entryId, ids);
      co_return;
    }
    case CodexEntryOp::create: {
      // An entry deleted by an earlier item counts as absent here, so its id can be used again in
      // the same change set.
      if (existing) fail("that entry already exists");
      const std::string name = trimmed(item.name.value_or(""));
      if (name.empty()) fail("the new entry has no name");
      const std::vector<format::CodexEntry> stored = co_await storedCodex();
      for (const format::CodexEntry& other : stored) {
        // Names are compared without regard to case, so "ANNA" clashes with a stored "Anna". A
        // stored entry that an earlier item deletes no longer holds its name.
        if (folded(other.name) == folded(name) && !deleted_.contains(other.file)) {
          fail("there is already a " + curlyQuoted(name));
        }
      }
      format::CodexEntry created;
      created.id = item.entryId;
      created.kind = item.entryKind.value_or("character");
      created.name = name;
      // The kind must be set first, since only a character gets a colour. The list includes
      // characters staged by earlier items, so their colours are taken into account too.
      if (created.kind == "character") created.color = format::nextCharacterColor(characterColours(stored));
      created.body = DocumentText(paragraphsOf({item.text.value_or("")}));
      bounded(created.body.paragraphs());
      const std::set<std::string> ids = created.body.ids();
      keepEntry(path, std::move(created));
      // If an earlier item deleted this path, the deletion must be withdrawn: write() deletes
      // after it writes entries, and would remove the new one.
      deleted_.remove(path);
      mark(item.entryId, ids);
      co_return;
    }
  }
}

void ChangesetStage::stageLabelStatus(const LabelStatusItem& labels) {
  if (labels.docIds.empty()) fail("no documents named");
  Definitions labelNames, statusNames;
  for (const format::LabelDef& label : meta_.labels) labelNames.emplace_back(label.id, label.name);
  for (const format::StatusDef& status : meta_.statuses) statusNames.emplace_back(status.id, status.name);
  // Label and status are both resolved before any node changes, so an unknown name fails with the
  // structure as it was.
  const std::optional<std::string> label = resolve(labels.label, labelNames, "label");
  const std::optional<std::string> status = resolve(labels.status, statusNames, "status");
  // No value leaves the field alone, an empty string clears it, and anything else is the id to
  // set.
  auto apply = [](std::optional<std::string>& field, const std::optional<std::string>& value) {
    if (!value) return;
    field = value->empty() ? std::nullopt : value;
  };
  for (const std::string& id : labels.docIds) {
    live(id);
    // updateNode returns a structure, which replaces the current one, so each document's change
    // builds on the one before.
    structure_ = structure_.updateNode(id, [&](const format::BinderNode& node) {
      format::BinderNode changed = node;
      apply(changed.label, label);
      apply(changed.status, status);
      return changed;
    });
  }
  structureChanged_ = true;
  itemByPath_.insert_or_assign(kStructurePath, *current_);
}

// The map is read on the first idea; each idea then goes under an idea of
// the map as it stands, which earlier items may have added.
Task<void> ChangesetStage::stageMindMap(MindMapEditItem idea) {
  // Two optionals are nested here: the outer one tells whether the map has been read, the inner
  // one whether the project has a map. A missing map is therefore read once and remembered as
  // missing.
  if (!mindMap_) {
    auto reading = folder_.readMindMap();
    std::optional<format::MindMapNode> stored = co_await reading;
    mindMap_.emplace(std::move(stored));
  }
  std::optional<format::MindMapNode>& root = *mindMap_;
  if (!root) fail("there is no mind map");
  if (trimmed(idea.text).empty()) fail("the idea has no text");
  // The search covers ideas added by earlier items, so two items with the same idea id fail at the
  // second.
  if (idea.ideaId.empty() || root->find(idea.ideaId)) fail("the idea is already in the mind map");
  if (!root->find(idea.parentId)) fail("the idea it goes under is no longer there");
  root = root->addChild(idea.parentId, format::MindMapNode{idea.ideaId, trimmed(idea.text), {}, {}});
  mindMapChanged_ = true;
  itemByPath_.insert_or_assign(kMindMapPath, *current_);
}

// ---- Reading and keeping -----------------------------------------------------

// A long document is indexed on a thread of its own: 150,000 paragraphs
// take the main loop longer than a frame.
Task<StagedDocument*> ChangesetStage::staged(std::string path) {
  auto cached = stagedTexts_.find(path);
  // The pointer leads into stagedTexts_, whose elements stay in place when other documents are
  // added. It ends when stageMarks() extracts the document.
  if (cached != stagedTexts_.end()) co_return &cached->second;
  auto reading = folder_.readTextHashed(path);
  format::HashedText file = co_await reading;
  // The hash of the file as read, which write() hands to writeTextOver() as the base to write
  // over.
  readBases_.emplace(path, format::WriteBase{std::move(file.sha256)});
  DocumentText document = std::move(file.text);
  // 9,999 paragraphs are indexed here and 10,000 go to a thread. The text as read is kept beside
  // the staged one, for stageMarks() to compare.
  if (document.paragraphs().size() < kIndexedOnTheLoop) {
    cached = stagedTexts_.emplace(path, StagedDocument(document)).first;
    readTexts_.emplace(path, std::move(document));
    co_return &cached->second;
  }
  // The document moves into the thread and comes back with the index, so the two threads do not
  // share it. The index is built from it before it is moved into the result.
  auto indexing = platform::onThreadOfItsOwn("changeset-stage", [document = std::move(document)]() mutable {
    StagedDocument staged(document);
    return std::make_pair(std::move(staged), std::move(document));
  });
  auto [staged, read] = co_await indexing;
  cached = stagedTexts_.emplace(path, std::move(staged)).first;
  readTexts_.emplace(path, std::move(read));
  co_return &cached->second;
}

// A missing file, or a codex path with no entry, reads as an empty document.
Task<void> ChangesetStage::changeText(std::string path, std::function<void(StagedDocument&)> change) {
  if (!isCodexPath(path)) {
    auto finding = staged(path);
    StagedDocument* document = co_await finding;
    // A refusal throws out of this call, so the path is listed for writing just when the change
    // went through.
    change(*document);
    itemByPath_.insert_or_assign(path, *current_);
    textPaths_.add(path);
    co_return;
  }
  auto reading = entry(path);
  std::optional<format::CodexEntry> stored = co_await reading;
  // An entry's body is staged in a document made for this one change; the result goes back into
  // the entry and is kept with it.
  StagedDocument body(stored ? stored->body : DocumentText());
  change(body);
  // Tested after the change has run on an empty body, so a complaint of the change itself, such as
  // a paragraph that is gone, comes first.
  if (!stored) fail("the character or place is gone");
  stored->body = body.document();
  keepEntry(path, std::move(*stored));
}

// Gives a copy of the entry, so a caller's changes count just when it hands them to keepEntry().
Task<std::optional<format::CodexEntry>> ChangesetStage::entry(std::string path) {
  auto cached = entries_.find(path);
  if (cached != entries_.end()) co_return cached->second;
  auto reading = folder_.readRaw(path);
  std::optional<std::string> raw = co_await reading;
  std::optional<format::CodexEntry> decoded;
  if (raw) {
    decoded = format::CodexEntry::decode(*raw, path);
    decoded->file = path;
  }
  // A missing file is cached as well, as an empty value, and is not looked for again.
  entries_.emplace(path, decoded);
  co_return decoded;
}

// The codex as first read from the folder. Staged changes do not show in it; callers find those in
// entries_ and deleted_.
Task<std::vector<format::CodexEntry>> ChangesetStage::storedCodex() {
  if (!storedCodex_) storedCodex_ = co_await folder_.readCodex();
  co_return *storedCodex_;
}

// A stored entry may lie in a file not named after its id, so the codex is searched first. The
// path built from the id serves an id that is not stored, such as that of a new entry.
Task<std::string> ChangesetStage::entryPath(std::string entryId) {
  auto reading = storedCodex();
  const std::vector<format::CodexEntry> stored = co_await reading;
  for (const format::CodexEntry& entry : stored) {
    if (entry.id == entryId) co_return entry.file;
  }
  co_return format::ProjectFolder::codexPath(entryId);
}

Task<void> ChangesetStage::checkDocument(std::string docId, std::string path) {
  // Just the pairs that passed are remembered, so many edits to one document look up its path
  // once.
  if (checkedDocuments_.contains({docId, path})) co_return;
  std::optional<std::string> expected;
  if (docId.starts_with("codex:")) {
    // Skips the six characters of the prefix: "codex:anna" leaves "anna".
    const std::string entryId = docId.substr(6);
    if (isEntryId(entryId)) {
      auto locating = entryPath(entryId);
      expected = co_await locating;
    }
  } else if (docId.starts_with("note:")) {
    if (!notes_) notes_ = co_await folder_.readNotesIndex();
    for (const format::PlanNoteRef& note : *notes_) {
      if ("note:" + note.id == docId) expected = note.file;
    }
  } else if (const format::BinderNode* node = structure_.find(docId)) {
    expected = node->file;
  }
  // An optional without a value is unequal to any path, so an unknown document fails here too.
  if (expected != path) fail("the document is not at " + path);
  checkedDocuments_.emplace(std::move(docId), std::move(path));
}

void ChangesetStage::keepEntry(const std::string& path, format::CodexEntry entry) {
  // A new entry has no file yet; setting it here makes the entry agree with the path it is kept
  // under.
  entry.file = path;
  entries_.insert_or_assign(path, std::move(entry));
  entryPaths_.add(path);
  itemByPath_.insert_or_assign(path, *current_);
}

// The colours of the characters as they will be: the stored entries with the
// ones this application staged over them.
std::vector<std::optional<format::Argb>> ChangesetStage::characterColours(
    const std::vector<format::CodexEntry>& stored) const {
  std::map<std::string, const format::CodexEntry*> byPath;
  // The pointers lead into stored and entries_, which both outlive this map, so no entry is
  // copied.
  for (const format::CodexEntry& entry : stored) byPath[entry.file] = &entry;
  for (const auto& [path, entry] : entries_) {
    // entries_ also holds entries that were read and not changed; entryPaths_ tells the staged
    // ones apart.
    if (entry && entryPaths_.contains(path)) byPath[path] = &*entry;
    if (deleted_.contains(path)) byPath.erase(path);
  }
  std::vector<std::optional<format::Argb>> colours;
  for (const auto& [path, entry] : byPath) {
    if (entry->kind == "character") colours.push_back(entry->color);
  }
  return colours;
}

// Makes one paragraph per line and drops blank lines: "One\n\n  Two \n" gives "One" and "  Two". A
// carriage return before the line feed goes with the trailing white space.
std::vector<Paragraph> ChangesetStage::paragraphsOf(const std::vector<std::string>& texts,
                                                    const std::unordered_set<std::string>& taken) {
  std::vector<Paragraph> paragraphs;
  std::unordered_set<std::string> made;
  for (const std::string& text : texts) {
    const std::u16string wide = toUtf16(text);
    std::size_t start = 0;
    // With "a\nb" the start goes 0, 2, 4 and stops past the size of 3. Equality is let in for a
    // text that ends in a line feed, whose last line is empty and dropped.
    while (start <= wide.size()) {
      std::size_t end = wide.find(u'\n', start);
      if (end == std::u16string::npos) end = wide.size();
      std::u16string line = trimmedEnd(wide.substr(start, end - start));
      if (!line.empty()) {
        // taken guards against the ids of the document and made against those of this call, so a
        // clash with either brings a new id.
        std::string id = format::newParagraphId(taken);
        while (!made.insert(id).second) id = format::newParagraphId(taken);
        paragraphs.emplace_back(std::move(id), format::normaliseRuns({format::Run{std::move(line)}}));
      }
      start = end + 1;
    }
  }
  return paragraphs;
}

std::set<std::string> ChangesetStage::idsOf(const std::vector<Paragraph>& paragraphs) {
  std::set<std::string> ids;
  for (const Paragraph& paragraph : paragraphs) ids.insert(paragraph.id());
  return ids;
}

// A paragraph longer than the editor lays out, or holding a character longer
// than it lays out in time, would leave its document unopenable, so the
// whole application is refused, as an edit in the editor is.
void ChangesetStage::bounded(const std::vector<Paragraph>& written) const {
  for (const Paragraph& paragraph : written) {
    if (paragraph.length() > platform::kMaxParagraphLength) {
      fail(kit::ParagraphTooLong::reason(platform::kMaxParagraphLength));
    }
    // A paragraph no longer than the longest allowed character cannot hold one that is too long,
    // so the length test spares short paragraphs the scan.
    if (paragraph.length() > platform::kLongestCharacter && platform::holdsCharacterTooLong(paragraph.plainText())) {
      fail(kit::CharacterTooLong::reason());
    }
    if (text::holdsUnshowable(std::u16string_view(paragraph.plainText()))) fail(kit::UnshowableCharacter::reason());
  }
}

// Records paragraph ids for items that came from the AI; other items leave no trace here. Several
// items for one document add to the same set.
void ChangesetStage::mark(const std::string& docId, const std::set<std::string>& ids) {
  if (!current_->ai || ids.empty()) return;
  aiMarks_[docId].insert(ids.begin(), ids.end());
}

void ChangesetStage::live(const std::string& id) const {
  const format::BinderNode* node = structure_.find(id);
  // The name is worked out before the checks because both messages use it, and a missing node has
  // no title to quote.
  const std::string name = node ? curlyQuoted(node->title) : "that document";
  if (!node || structure_.isInTrash(id)) fail(name + " no longer exists");
  if (format::isRoot(node->kind)) fail(name + " is a top-level folder");
}

// Gives nothing for no value, an empty string for a blank one, which means clear, and otherwise
// the id. With a label "l2" named "Blue", both "l2" and " blue " give "l2".
std::optional<std::string> ChangesetStage::resolve(const std::optional<std::string>& value,
                                                   const Definitions& definitions, const std::string& word) const {
  if (!value) return std::nullopt;
  const std::string wanted = trimmed(*value);
  if (wanted.empty()) return std::string();
  for (const auto& definition : definitions) {
    // Ids are tried before names, so a value that is one label's id and another's name picks the
    // first of these.
    if (definition.first == wanted) return wanted;
  }
  for (const auto& [id, name] : definitions) {
    if (folded(name) == folded(wanted)) return id;
  }
  // fail() throws, so the function does not run off its end without a result.
  fail("there is no " + word + " " + curlyQuoted(wanted));
}

// Dereferences current_, so it may be called just while an item is being staged.
void ChangesetStage::fail(std::string message) const { throw ChangesetApplyException(*current_, std::move(message)); }

}  // namespace tavro::editor
