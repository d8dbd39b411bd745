/*
 * Carries out what dictation asks of the app, from titles and new scenes to notes, synopsis and
 * undo, by way of the collaborators in links_. The kind of the open document is read from its id:
 * one without a colon belongs to the binder, one starting with "note:" to the plan. Undo, redo and
 * opening a document go to the editor as events, so they may still be waiting when the call
 * returns.
 */
#include "tavro/bloc/dictation/app_voice_target.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/utf.hpp>

#include <set>
#include <sstream>

namespace tavro::bloc {

namespace voice_target {

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string upperFirst(const std::string& text) {
  if (text.empty()) return text;
  const std::u16string wide = platform::toUtf16(text);
  // A character outside the basic plane takes two UTF-16 units. Cutting at the decoded length
  // keeps such a pair together.
  const std::size_t first = text::decodeUtf16(wide, 0).length;
  return platform::toUtf8(platform::toUpperCase(std::u16string_view(wide).substr(0, first)) + wide.substr(first));
}

// The first five words, without the punctuation that ends them.
std::string titleFrom(const std::string& text) {
  std::istringstream words(trim(text));
  std::string title;
  std::string word;
  for (int count = 0; count < 5 && words >> word; ++count) title += (title.empty() ? "" : " ") + word;
  static const std::vector<std::string> kEnds = {".", ",", ";", ":", "!", "?", "\u2026"};
  // One pass tries the marks in list order, so several passes may be needed. "Well!?" loses "?" in
  // the first pass, "!" in the second, and the third cuts nothing and ends the loop.
  for (bool cut = true; cut && !title.empty();) {
    cut = false;
    for (const auto& end : kEnds) {
      // The size test comes first because the subtraction would wrap for a title shorter than the
      // mark, and compare would then throw.
      if (title.size() >= end.size() && title.compare(title.size() - end.size(), end.size(), end) == 0) {
        title.erase(title.size() - end.size());
        cut = true;
      }
    }
  }
  return title;
}

// Climbs from the node to its ancestors. The trash root itself counts as in the trash, and an id
// the structure doesn't know gives false.
bool inTrash(const format::Structure& structure, const std::string& id) {
  std::optional<std::string> at = id;
  while (at) {
    const format::BinderNode* node = structure.find(*at);
    if (!node) return false;
    if (node->kind == format::NodeKind::trashRoot) return true;
    at = structure.parentOf(*at);
  }
  return false;
}

}  // namespace voice_target

std::shared_ptr<editor::EditorOps> AppVoiceTarget::ops() const {
  const EditorState& state = links_.editor.state();
  return state.status == EditorStatus::ready ? state.ops : nullptr;
}

platform::Task<void> AppVoiceTarget::speak(std::string text) {
  if (voice_target::blank(text)) co_return;
  const double rate = links_.readAloudRate ? links_.readAloudRate() : 1.0;
  platform::Task<void> speaking = links_.tts().speak(std::move(text), rate);
  co_await speaking;
}

void AppVoiceTarget::readAloud(const std::string& text) { platform::detach(speak(text)); }

bool AppVoiceTarget::isScript() const {
  const auto& open = links_.project.current();
  if (!open) return false;
  return open->meta.type == format::ProjectType::screenplay || open->meta.type == format::ProjectType::stagePlay;
}

platform::Task<std::optional<std::string>> AppVoiceTarget::tagSpeaker(std::string name) {
  platform::Task<std::optional<format::CodexEntry>> finding = links_.plan.findByName(std::move(name));
  const std::optional<format::CodexEntry> entry = co_await finding;
  if (!entry) co_return std::nullopt;
  links_.editor.add(EditorSpeakerTagged(entry->id));
  co_return entry->id;
}

platform::Task<void> AppVoiceTarget::addToNames(std::string word) {
  platform::Task<void> adding = links_.names.addManual(std::move(word));
  co_await adding;
}

platform::Task<void> AppVoiceTarget::addCharacter(std::string name) {
  platform::Task<std::string> creating = links_.plan.createCodexEntry("character", std::move(name));
  co_await creating;
}

std::optional<std::string> AppVoiceTarget::openBinderDocId() const {
  std::optional<std::string> docId = openDocId();
  // An id with a colon names something other than a binder document, so callers that write notes
  // or a synopsis stop here.
  if (!docId || docId->find(':') != std::string::npos) return std::nullopt;
  return docId;
}

platform::Task<void> AppVoiceTarget::setTitle(std::string title) {
  const std::optional<std::string> docId = openDocId();
  if (!docId || voice_target::blank(title)) co_return;
  // A binder document is renamed through the binder. For "note:n7" the five-character prefix is
  // cut and the plan renames "n7". Any other id with a colon is left alone.
  if (docId->find(':') == std::string::npos) {
    platform::Task<void> renaming = links_.binder.rename(*docId, voice_target::trim(title));
    co_await renaming;
  } else if (docId->starts_with("note:")) {
    platform::Task<void> renaming = links_.plan.renameNote(docId->substr(5), std::move(title));
    co_await renaming;
  }
}

platform::Task<void> AppVoiceTarget::newScene() {
  if (!links_.project.current()) co_return;
  platform::Task<void> flushing = links_.editor.flushNow();
  co_await flushing;
  // The project is looked up again because it may have been closed or replaced while the flush was
  // waiting.
  const auto& open = links_.project.current();
  if (!open) co_return;
  const format::Structure& structure = open->structure;
  std::optional<std::string> afterId;
  std::optional<std::string> parentId;
  const std::optional<std::string> docId = openBinderDocId();
  // The scene goes right after the open document, unless that one is in the trash or not in the
  // structure; then a place in the draft is picked.
  if (docId && structure.find(*docId) && !voice_target::inTrash(structure, *docId)) {
    afterId = docId;
  } else {
    const format::BinderNode& draft = structure.draft();
    parentId = draft.id;
    for (const auto& child : draft.children) {
      // There is no break, so the last folder directly under the draft wins. With folder A, a
      // document and folder B, the parent is B; without folders it stays the draft.
      if (child.kind == format::NodeKind::folder) parentId = child.id;
    }
  }
  platform::Task<std::string> creating = links_.binder.createDocument(parentId, afterId);
  const std::string created = co_await creating;
  links_.editor.add(EditorOpenRequested(created));
}

void AppVoiceTarget::undo() { links_.editor.add(EditorUndoRequested()); }

void AppVoiceTarget::redo() { links_.editor.add(EditorRedoRequested()); }

platform::Task<void> AppVoiceTarget::appendToNotes(std::string text) {
  const std::optional<std::string> docId = openBinderDocId();
  if (!docId) co_return;
  platform::Task<format::DocumentText> reading = links_.binder.readNotes(*docId);
  const format::DocumentText notes = co_await reading;
  std::set<std::string> taken;
  // The ids in use are collected so that the new paragraph gets one of its own.
  for (const auto& paragraph : notes.paragraphs()) taken.insert(paragraph.id());
  std::vector<format::Paragraph> paragraphs = notes.paragraphs();
  paragraphs.emplace_back(format::newParagraphId(taken),
                          std::vector<format::Run>{format::Run{platform::toUtf16(voice_target::upperFirst(text))}});
  platform::Task<void> writing = links_.binder.writeNotes(*docId, format::DocumentText(std::move(paragraphs)));
  co_await writing;
}

platform::Task<void> AppVoiceTarget::appendToSynopsis(std::string text) {
  const std::optional<std::string> docId = openBinderDocId();
  if (!docId) co_return;
  platform::Task<void> updating = links_.binder.update(
      *docId,
      [text](const format::BinderNode& node) {
        format::BinderNode next = node;
        // Only the text that begins an empty synopsis gets a capital. Later text is joined with
        // one blank and keeps its case.
        next.synopsis = node.synopsis.empty() ? voice_target::upperFirst(text) : node.synopsis + " " + text;
        return next;
      },
      "Synopsis");
  co_await updating;
}

void AppVoiceTarget::onTextInserted(const std::string& text) {
  const std::optional<std::string> docId = openDocId();
  // Only the document waiting for a title gets one. The mark is cleared before the title is built,
  // so the first insertion uses it up, even if it holds just punctuation and gives no title.
  if (!docId || docId != pendingTitleDocId) return;
  pendingTitleDocId.reset();
  const std::string title = voice_target::titleFrom(text);
  if (!title.empty()) platform::detach(links_.binder.rename(*docId, title));
}

void AppVoiceTarget::openCheatSheet() {
  if (links_.openCheatSheet) links_.openCheatSheet();
}

}  // namespace tavro::bloc
