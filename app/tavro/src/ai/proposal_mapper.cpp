/*
 * Turns the AI's proposals into change set items and collects a short message for each one that no
 * longer fits the project. map() walks the proposals in order: codex changes are matched against a
 * freshly read codex, while new paragraphs go through doc() to find the document and resolve() to
 * find the paragraph they follow. Texts are read through cache_, which map() empties at the start,
 * so proposals for one document within a run see the same text. Nothing is written to the project
 * here.
 */
#include "tavro/ai/proposal_mapper.hpp"

#include "ai_text.hpp"
#include "tavro/ai/project_context.hpp"

#include <tavro_ai/para_id.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::ai {

using platform::Task;

namespace {

// Removal leaves the switch and takes the return at the end, which also gives the function a value
// on every path.
editor::CodexEntryOp entryOpOf(CodexOp op) {
  switch (op) {
    case CodexOp::create: return editor::CodexEntryOp::create;
    case CodexOp::update: return editor::CodexEntryOp::update;
    case CodexOp::remove: break;
  }
  return editor::CodexEntryOp::delete_;
}

}  // namespace

// Finds the paragraph an address means, or nullptr. The pointer leads into the document passed in,
// so it is valid only as long as that document is.
const format::Paragraph* ProposalMapper::resolve(const format::DocumentText& document, const std::string& address) {
  const std::optional<ParaId> parsed = ParaId::tryParse(address);
  if (!parsed) return nullptr;
  const std::vector<std::string> texts = aiParagraphs(document);
  // The index is tried first and trusted only if the text there still matches, because paragraphs
  // may have moved since the address was made. This also picks the right one among paragraphs with
  // equal text.
  if (parsed->index < texts.size() && parsed->matches(texts[parsed->index])) {
    return &document.paragraphs()[parsed->index];
  }
  if (parsed->hasHash()) {
    // The paragraph may have moved, so its hash is looked for everywhere. If paragraph 4 became
    // paragraph 6 with its text unchanged, it is found at 6; among equal texts the first wins. An
    // address without a hash has no second chance.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (paragraphHash(texts[i]) == parsed->hash) return &document.paragraphs()[i];
    }
  }
  return nullptr;
}

// Returns a copy, so a caller's text stays valid when the cache later grows or is cleared.
Task<format::DocumentText> ProposalMapper::cachedText(std::string path) {
  if (auto found = cache_.find(path); found != cache_.end()) co_return found->second;
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<format::DocumentText> textRead = folder->readText(path);
  format::DocumentText text = co_await textRead;
  cache_[path] = text;
  co_return text;
}

// Loads the document behind an id, either a plan note or a binder node with a file. An unknown id
// or a node without a file, such as a pure container, gives nullopt, which map() reports as
// skipped.
Task<std::optional<ProposalMapper::Doc>> ProposalMapper::doc(std::string id) {
  if (isNoteUuid(id)) {
    const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
    Task<std::vector<format::PlanNoteRef>> indexRead = folder->readNotesIndex();
    const std::vector<format::PlanNoteRef> notes = co_await indexRead;
    const std::string noteId = noteIdOf(id);
    for (const format::PlanNoteRef& note : notes) {
      if (note.id != noteId) continue;
      Task<format::DocumentText> textRead = cachedText(note.file);
      format::DocumentText text = co_await textRead;
      co_return Doc{id, note.file, note.title, editor::ChangeLocation::notes, std::move(text)};
    }
    co_return std::nullopt;
  }
  if (!session_.current()) throw data::NoProjectOpen();
  const format::BinderNode* node = session_.current()->structure.find(id);
  if (!node || !node->file) co_return std::nullopt;
  // Path and title are copied before the read below suspends, because the node belongs to the open
  // project and may be gone when the coroutine resumes.
  const std::string path = *node->file;
  const std::string title = node->title;
  Task<format::DocumentText> textRead = cachedText(path);
  format::DocumentText text = co_await textRead;
  co_return Doc{id, path, title, editor::ChangeLocation::manuscript, std::move(text)};
}

Task<MappedProposals> ProposalMapper::map(std::vector<Proposal> proposals, AiModePolicy mode) {
  cache_.clear();
  const bool aiWritten = mode == AiModePolicy::full;
  int counter = 0;
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<format::CodexEntry>> codexRead = folder->readCodex();
  std::map<std::string, format::CodexEntry> codex;
  for (format::CodexEntry& entry : co_await codexRead) codex.emplace(entry.id, std::move(entry));

  MappedProposals mapped;
  // Called only when an item is really added, so the ids run a0, a1, a2 without gaps for skipped
  // proposals.
  const auto nextId = [&counter] { return "a" + std::to_string(counter++); };
  for (const Proposal& proposal : proposals) {
    if (const auto* change = std::get_if<CodexEntryProposal>(&proposal)) {
      const format::CodexEntry* entry = nullptr;
      if (change->uuid) {
        if (auto found = codex.find(*change->uuid); found != codex.end()) entry = &found->second;
      }
      // Updating or removing needs an existing entry; only a create may go on without one.
      if (change->op != CodexOp::create && !entry) {
        mapped.skipped.push_back("A change to a character or place that is no longer there");
        continue;
      }
      const std::optional<std::string> current =
          entry ? std::optional<std::string>(detail::plainText(entry->body)) : std::nullopt;
      // An update that leaves the name alone becomes a plain text change. One that also renames
      // falls through to the general entry item below.
      if (change->op == CodexOp::update && entry && !change->name) {
        const std::string text = change->text.value_or("");
        // A mechanical edit is not marked as AI writing, even in full mode.
        const bool mechanical = isMechanicalEdit(platform::toUtf16(*current), platform::toUtf16(text));
        mapped.items.push_back(editor::ChangesetItem{
            .id = nextId(),
            .location = editor::ChangeLocation::codex,
            .title = entry->name,
            .reason = change->reason,
            .ai = aiWritten && !mechanical,
            .detail = editor::CodexUpdateItem{.entryId = entry->id, .text = text, .expected = *current}});
        continue;
      }
      // A new entry gets its id here, while a known one keeps its own id and kind. The old text is
      // recorded in expected only for an update, and a removal carries no text at all.
      editor::CodexEntryItem item{.op = entryOpOf(change->op),
                                  .entryId = entry ? entry->id : format::newId(8),
                                  .entryKind = entry ? std::optional<std::string>(entry->kind) : change->kind,
                                  .name = change->name,
                                  .text = change->op == CodexOp::remove ? std::nullopt : change->text,
                                  .expected = change->op == CodexOp::update ? current : std::nullopt};
      mapped.items.push_back(editor::ChangesetItem{.id = nextId(),
                                                   .location = editor::ChangeLocation::codex,
                                                   .title = entry ? entry->name : change->name.value_or(""),
                                                   .reason = change->reason,
                                                   .ai = aiWritten && change->op != CodexOp::remove,
                                                   .detail = std::move(item)});
      continue;
    }
    const auto& insert = std::get<InsertParagraphsProposal>(proposal);
    Task<std::optional<Doc>> docRead = doc(insert.uuid);
    const std::optional<Doc> document = co_await docRead;
    const format::Paragraph* anchor =
        document && insert.afterParaId ? resolve(document->text, *insert.afterParaId) : nullptr;
    // A missing address is fine and leaves the after field empty. An address that was given but
    // cannot be resolved skips the proposal, so the paragraphs do not land in an arbitrary place.
    if (!document || (insert.afterParaId && !anchor)) {
      mapped.skipped.push_back("New paragraphs for " + (document ? document->title : std::string("a document")) +
                               " (the place to put them changed)");
      continue;
    }
    mapped.items.push_back(editor::ChangesetItem{
        .id = nextId(),
        .location = document->location,
        .title = document->title,
        .reason = insert.reason,
        .ai = aiWritten,
        .detail =
            editor::InsertParagraphsItem{.docId = insert.uuid,
                                         .path = document->path,
                                         .after = anchor ? std::optional<std::string>(anchor->id()) : std::nullopt,
                                         .paragraphs = insert.paragraphs}});
  }
  co_return mapped;
}

}  // namespace tavro::ai
