/*
 * Starts dictation in a new scene or an existing one: the document is opened first, then dictation
 * gets its mode and starts in it. A new scene is created only after the flush has finished.
 */
#include "tavro/bloc/write/dictation_start.hpp"

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

namespace {

void startDictating(const DictationStartLinks& links, const std::string& docId) {
  links.open(docId);
  links.dictation.setMode(true);
  links.dictation.start();
}

}  // namespace

platform::Task<void> dictateNewScene(DictationStartLinks links, std::optional<std::string> afterId,
                                     std::optional<std::string> parentId) {
  platform::Task<void> flushing = links.flush();
  co_await flushing;
  platform::Task<std::string> creating = links.create(std::move(afterId), std::move(parentId));
  const std::string docId = co_await creating;
  links.voiceTarget.awaitTitleFor(docId);
  startDictating(links, docId);
  // The awaits above take time; if the author has left meanwhile, dictation still starts but the
  // page stays.
  if (links.stillShown()) links.go("/write");
}

void dictateInto(const DictationStartLinks& links, const std::string& docId) {
  startDictating(links, docId);
  links.go("/write");
}

}  // namespace tavro::bloc
