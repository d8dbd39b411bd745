#include "tavro/ui/write/dictation_actions.hpp"

#include "tavro/ui/write/widget_watch.hpp"

#include <memory>

namespace tavro::ui::write {

namespace {

bloc::DictationStartLinks startLinks(Gtk::Widget& caller, const DictationActionLinks& links) {
  auto watch = std::make_shared<WidgetWatch>(caller);
  auto& editor = links.editor;
  auto& binder = links.binder;
  return {[&editor] { return editor.flushNow(); },
          [&binder](std::optional<std::string> afterId, std::optional<std::string> parentId) {
            return binder.createDocument(std::move(parentId), std::move(afterId));
          },
          [&editor](const std::string& docId) { editor.add(bloc::EditorOpenRequested(docId)); },
          links.dictation,
          links.voiceTarget,
          [watch] { return watch->shown(); },
          links.go};
}

}  // namespace

platform::Task<void> dictateNewScene(Gtk::Widget& caller, DictationActionLinks links,
                                     std::optional<std::string> afterId, std::optional<std::string> parentId) {
  platform::Task<void> dictating =
      bloc::dictateNewScene(startLinks(caller, links), std::move(afterId), std::move(parentId));
  co_await dictating;
}

void dictateInto(Gtk::Widget& caller, DictationActionLinks links, const std::string& docId) {
  bloc::dictateInto(startLinks(caller, links), docId);
}

}  // namespace tavro::ui::write
