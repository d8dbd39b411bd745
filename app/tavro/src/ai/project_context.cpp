/*
 * Gathers what the AI is told about a project: style text, premise, synopses, plan notes, mind
 * map, codex entries and the paragraphs before a given one. The free functions at the top hold the
 * rules shared with the request and mapping code, such as which notes count as style and which
 * nodes are kept out. The AppContextSource methods apply them to the project open in the session,
 * reading manuscript text through reader_ and plan material through the held folder. Methods that
 * go through structure() throw NoProjectOpen when no project is open. Only the codex is remembered
 * between calls, in codex_.
 */
#include "tavro/ai/project_context.hpp"

#include "ai_text.hpp"

#include <tavro/data/steps_repository.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/mind_map.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace tavro::ai {

using detail::isBlank;
using detail::trimmed;
using platform::Task;

bool isNoteUuid(std::string_view id) { return id.starts_with("note:"); }
// Drops five characters without checking the prefix, so call isNoteUuid first. "note:ab12" gives
// "ab12"; the min keeps substr from throwing on a shorter id, so "abc" gives an empty string.
std::string noteIdOf(std::string_view id) { return std::string(id.substr(std::min<std::size_t>(5, id.size()))); }
bool isCodexUuid(std::string_view id) { return id.starts_with("codex:"); }
std::string codexIdOf(std::string_view id) { return std::string(id.substr(std::min<std::size_t>(6, id.size()))); }

// Blank paragraphs keep their place, so position i here is paragraph i of the document.
// ProposalMapper::resolve and runSceneWrite index back into the paragraphs with these positions
// and would hit the wrong one if blanks were dropped.
std::vector<std::string> aiParagraphs(const format::DocumentText& document) {
  std::vector<std::string> texts;
  texts.reserve(document.paragraphs().size());
  for (const format::Paragraph& paragraph : document.paragraphs()) texts.push_back(detail::paragraphText(paragraph));
  return texts;
}

// A node is kept out by its own flag or by that of any ancestor. An unknown id gives false, so the
// result does not tell whether the node exists.
bool keptOutOfAi(const format::Structure& structure, const std::string& nodeId) {
  const format::BinderNode* node = structure.find(nodeId);
  if (!node) return false;
  if (node->keepOutOfAi) return true;
  for (const std::string& ancestor : structure.ancestorsOf(nodeId)) {
    if (const format::BinderNode* above = structure.find(ancestor); above && above->keepOutOfAi) return true;
  }
  return false;
}

// A narrower scope holds only for a document that exists and lies in the draft; a note, an unknown
// id or no id widens the request to the book. Inside the draft, a kind that is neither book nor
// scene becomes chapter.
Scope resolveScope(const format::Structure& structure, ScopeKind kind, const std::optional<std::string>& docId,
                   bool includePlan) {
  const bool inDraft = docId && structure.find(*docId) && structure.isInDraft(*docId);
  if (inDraft && kind != ScopeKind::book) {
    return Scope{kind == ScopeKind::scene ? ScopeKind::scene : ScopeKind::chapter, includePlan};
  }
  return Scope{ScopeKind::book, includePlan};
}

// Picks notes by their styleReference flag, by the id stored under notes.style in the steps
// metadata, or by the title "style". The folder is taken by reference, so the caller must keep it
// alive until the task ends.
Task<std::vector<format::PlanNoteRef>> styleNotes(format::ProjectFolder& folder) {
  Task<std::vector<format::PlanNoteRef>> indexRead = folder.readNotesIndex();
  std::vector<format::PlanNoteRef> notes = co_await indexRead;
  Task<std::optional<nlohmann::json>> stepsRead = folder.readMetaJson(data::StepsRepository::kMetaName);
  const std::optional<nlohmann::json> steps = co_await stepsRead;
  std::optional<std::string> styleId;
  bool namesNote = false;
  if (steps && steps->is_object() && steps->contains("notes") && (*steps)["notes"].is_object()) {
    const nlohmann::json& named = (*steps)["notes"];
    if (named.contains("style")) {
      // The key alone switches off the title match, even when its value is not a string. With
      // {"notes": {"style": null}}, a note titled "Style" counts only if it is flagged.
      namesNote = true;
      if (named["style"].is_string()) styleId = named["style"].get<std::string>();
    }
  }
  std::vector<format::PlanNoteRef> style;
  for (format::PlanNoteRef& note : notes) {
    const bool byTitle = !namesNote && detail::lowerTrimmed(note.title) == "style";
    if (note.styleReference || (styleId && note.id == *styleId) || byTitle) style.push_back(std::move(note));
  }
  co_return style;
}

// Holds the folder by shared_ptr because the reads suspend and styleNotes keeps only a reference
// to it.
Task<std::optional<std::string>> styleText(std::shared_ptr<format::ProjectFolder> folder) {
  Task<std::vector<format::PlanNoteRef>> notesRead = styleNotes(*folder);
  const std::vector<format::PlanNoteRef> notes = co_await notesRead;
  std::vector<std::string> texts;
  for (const format::PlanNoteRef& note : notes) {
    Task<format::DocumentText> textRead = folder->readText(note.file);
    std::string text = trimmed(detail::plainText(co_await textRead));
    if (!text.empty()) texts.push_back(std::move(text));
  }
  if (texts.empty()) co_return std::nullopt;
  co_return detail::joined(texts, "\n\n");
}

std::optional<std::string> mindMapOutline(const format::MindMapNode& root) {
  std::string text;
  for (const auto& [node, depth] : root.flatten()) {
    if (isBlank(node->text)) continue;
    text += std::string(depth * 2, ' ') + "- " + trimmed(node->text) + "\n";
  }
  // The last line break has to go before the test below, which takes a remaining one as proof of a
  // second line. A map with a single line of text counts as having no outline.
  text = detail::trimmedEnd(text);
  if (text.empty() || text.find('\n') == std::string::npos) return std::nullopt;
  return text;
}

// The reference points into the open project, so use it before a co_await rather than after one:
// the project may be closed in between.
const format::Structure& AppContextSource::structure() const {
  if (!session_.current()) throw data::NoProjectOpen();
  return session_.current()->structure;
}

Task<std::optional<std::string>> AppContextSource::humanisingBlock(std::string family) {
  if (!humanising_ || !rules_) co_return std::nullopt;
  const ModelFamily chosen = family == "claude" ? ModelFamily::claude
                             : family == "gpt"  ? ModelFamily::gpt
                                                : ModelFamily::other;
  co_return rules_->systemBlock(chosen);
}

Task<std::optional<std::string>> AppContextSource::styleReference() { return styleText(session_.heldFolder()); }

// The draft's own synopsis wins, and the root text of the mind map is the fallback. runSceneWrite
// repeats this order to tell whether the premise came from the plan, so change both together.
Task<std::optional<std::string>> AppContextSource::premise() {
  const format::Structure& binder = structure();
  const std::string synopsis = trimmed(binder.draft().synopsis);
  if (!synopsis.empty()) co_return synopsis;
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::optional<format::MindMapNode>> mapRead = folder->readMindMap();
  const std::optional<format::MindMapNode> map = co_await mapRead;
  if (map && !isBlank(map->text)) co_return trimmed(map->text);
  co_return std::nullopt;
}

Task<std::vector<std::string>> AppContextSource::synopses(std::string docId) {
  const format::Structure& binder = structure();
  std::vector<std::string> lines;
  if (docId.find(':') != std::string::npos || !binder.find(docId)) co_return lines;
  // ancestorsOf lists the parent first; the chain runs from the root down.
  std::vector<std::string> chain = binder.ancestorsOf(docId);
  std::reverse(chain.begin(), chain.end());
  chain.push_back(docId);
  for (const std::string& id : chain) {
    const format::BinderNode* node = binder.find(id);
    // The draft root is skipped because premise() already supplies its synopsis. The keptOutOfAi
    // check covers ancestors too, so a scene under a kept-out chapter adds no line.
    if (!node || node->kind == format::NodeKind::draftRoot || keptOutOfAi(binder, id) || isBlank(node->synopsis)) {
      continue;
    }
    lines.push_back(node->title + ": " + trimmed(node->synopsis));
  }
  co_return lines;
}

// Style notes are left out here because styleReference() delivers them separately.
Task<std::vector<std::pair<std::string, std::string>>> AppContextSource::planNotes() {
  const std::shared_ptr<format::ProjectFolder> held = session_.heldFolder();
  format::ProjectFolder& folder = *held;
  Task<std::vector<format::PlanNoteRef>> styleRead = styleNotes(folder);
  std::set<std::string> styleIds;
  for (const format::PlanNoteRef& note : co_await styleRead) styleIds.insert(note.id);
  Task<std::vector<format::PlanNoteRef>> indexRead = folder.readNotesIndex();
  const std::vector<format::PlanNoteRef> notes = co_await indexRead;
  std::vector<std::pair<std::string, std::string>> result;
  for (const format::PlanNoteRef& note : notes) {
    if (styleIds.contains(note.id)) continue;
    Task<format::DocumentText> textRead = folder.readText(note.file);
    std::string text = trimmed(detail::plainText(co_await textRead));
    if (!text.empty()) result.emplace_back(note.title, std::move(text));
  }
  co_return result;
}

Task<std::optional<std::string>> AppContextSource::mindMap() {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::optional<format::MindMapNode>> mapRead = folder->readMindMap();
  const std::optional<format::MindMapNode> map = co_await mapRead;
  if (!map) co_return std::nullopt;
  co_return mindMapOutline(*map);
}

Task<std::vector<std::string>> AppContextSource::paragraphsBefore(std::string docId, std::string paraId, int count) {
  Task<format::DocumentText> documentRead = reader_(docId);
  const format::DocumentText document = co_await documentRead;
  const auto& paragraphs = document.paragraphs();
  std::vector<std::string> texts;
  std::size_t index = 0;
  while (index < paragraphs.size() && paragraphs[index].id() != paraId) ++index;
  if (index == paragraphs.size() || index == 0) co_return texts;
  // The window is counted before blank paragraphs are dropped, so fewer than count texts may come
  // back. With the paragraph at index 5 and a count of 3 it covers 2 to 4; at index 2 it covers 0
  // and 1. A count of zero or less gives nothing.
  const std::size_t from = index > static_cast<std::size_t>(std::max(count, 0)) ? index - count : 0;
  for (std::size_t i = from; i < index; ++i) {
    std::string text = detail::paragraphText(paragraphs[i]);
    if (!isBlank(text)) texts.push_back(std::move(text));
  }
  co_return texts;
}

// An unknown id and an empty paragraph both give an empty string.
Task<std::string> AppContextSource::paragraph(std::string docId, std::string paraId) {
  Task<format::DocumentText> documentRead = reader_(docId);
  const format::DocumentText document = co_await documentRead;
  for (const format::Paragraph& paragraph : document.paragraphs()) {
    if (paragraph.id() == paraId) co_return detail::paragraphText(paragraph);
  }
  co_return std::string();
}

// The folder is read only while codex_ is unset; later calls share the same read-only list, so
// they do not see entries changed on disk since. The returned pointer keeps the list alive for the
// caller.
Task<std::shared_ptr<const std::vector<format::CodexEntry>>> AppContextSource::readCodex() {
  if (!codex_) {
    const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
    Task<std::vector<format::CodexEntry>> codexRead = folder->readCodex();
    codex_ = std::make_shared<const std::vector<format::CodexEntry>>(co_await codexRead);
  }
  co_return codex_;
}

// Kept-out entries are included with their flag, which leaves the filtering to the caller.
Task<std::vector<NamedEntry>> AppContextSource::codex() {
  Task<std::shared_ptr<const std::vector<format::CodexEntry>>> codexRead = readCodex();
  const auto entries = co_await codexRead;
  std::vector<NamedEntry> named;
  named.reserve(entries->size());
  for (const format::CodexEntry& entry : *entries) {
    named.push_back(NamedEntry{entry.id, entry.name, entry.aliases, entry.keepOutOfAi, entry.kind == "character"});
  }
  co_return named;
}

Task<std::string> AppContextSource::codexText(std::string entryId) {
  Task<std::shared_ptr<const std::vector<format::CodexEntry>>> codexRead = readCodex();
  const auto entries = co_await codexRead;
  for (const format::CodexEntry& entry : *entries) {
    if (entry.id != entryId) continue;
    std::string body = trimmed(detail::plainText(entry.body));
    // An entry without a description still gives the model something, for example "Mara
    // (character)".
    co_return body.empty() ? entry.name + " (" + entry.kind + ")" : body;
  }
  co_return std::string();
}

}  // namespace tavro::ai
