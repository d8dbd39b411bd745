/*
 * Lets the AI code reach the editor: it converts between the UTF-8 used here and the editor's
 * UTF-16, and turns opening a document, which the editor does through events, into something that
 * can be awaited. accept and insertAtCaret both go through open first and then check which
 * document is showing.
 */
#include "tavro/ai/editor_bloc_ai_port.hpp"

#include <tavro/bloc/write/editor_events.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::ai {

using platform::Task;

bool EditorBlocAiPort::showsReady(const std::string& docId) const {
  return editor_.openDocId() == docId && editor_.state().status == bloc::EditorStatus::ready;
}

// Gives nullopt until the editor is ready, so a document still loading doesn't count as open.
std::optional<std::string> EditorBlocAiPort::openDocId() const {
  if (editor_.state().status != bloc::EditorStatus::ready) return std::nullopt;
  return editor_.openDocId();
}

std::optional<std::pair<std::string, std::string>> EditorBlocAiPort::caretParagraph() const {
  const auto caret = editor_.caretParagraph();
  if (!caret) return std::nullopt;
  return std::pair<std::string, std::string>(caret->first, platform::toUtf8(caret->second));
}

Task<void> EditorBlocAiPort::flush() { return editor_.flushNow(); }

// Returns when the document is ready or when kOpenWait has passed, without saying which.
Task<void> EditorBlocAiPort::open(std::string docId) {
  if (showsReady(docId)) co_return;
  platform::Completer<void> ready;
  // Other events may reach the editor meanwhile; the callers check again.
  platform::Subscription listening = editor_.stream().listen([this, ready, docId](const bloc::EditorState&) mutable {
    if (showsReady(docId)) ready.complete();
  });
  std::unique_ptr<platform::Timer> giveUp = clock_.startTimer(kOpenWait, [ready]() mutable { ready.complete(); });
  editor_.add(bloc::EditorOpenRequested(docId, false, std::nullopt, 0.0));
  Task<void> waiting = ready.task();
  co_await waiting;
}

Task<AcceptOutcome> EditorBlocAiPort::accept(std::string docId, std::string expected, bool force, bool mark,
                                             std::string paraId, std::string text) {
  Task<void> opening = open(docId);
  co_await opening;
  if (editor_.openDocId() != docId) co_return AcceptOutcome::gone;
  const std::u16string was = platform::toUtf16(expected);
  const bloc::AiTarget target = editor_.aiTarget(paraId, was);
  if (target == bloc::AiTarget::gone) co_return AcceptOutcome::gone;
  // Force accepts a paragraph that has changed since the text was made, but can't bring back one
  // that is gone.
  if (target == bloc::AiTarget::changed && !force) co_return AcceptOutcome::changed;
  const bool replaced = editor_.acceptAiText(paraId, was, platform::toUtf16(text), force, mark);
  // The editor can still refuse the replacement after the check above, and that is reported as
  // gone too.
  co_return replaced ? AcceptOutcome::applied : AcceptOutcome::gone;
}

Task<bool> EditorBlocAiPort::insertAtCaret(std::string docId, bool mark, std::string text) {
  Task<void> opening = open(docId);
  co_await opening;
  if (editor_.openDocId() != docId) co_return false;
  co_return editor_.insertAiTextAtCaret(platform::toUtf16(text), mark);
}

}  // namespace tavro::ai
