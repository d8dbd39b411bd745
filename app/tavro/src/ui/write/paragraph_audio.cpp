#include "tavro/ui/write/paragraph_audio.hpp"

#include "tavro/ui/write/performances_dialog.hpp"

#include <tavro_platform/text/utf16.hpp>

namespace tavro::ui::write {

namespace {

constexpr const char* kPlayKey = "write.ctx.audio.play";
constexpr const char* kAuditionKey = "write.ctx.audio.audition";
constexpr const char* kMakeKey = "write.ctx.audio.make";

}  // namespace

platform::Task<ParagraphAudio> paragraphAudioAt(const PronunciationLinks& links) {
  ParagraphAudio audio;
  if (!links.prerenderer || !links.settings || !links.settings->state().prerenderAudio) co_return audio;
  const bloc::EditorState& state = links.editor.state();
  if (!state.ops || !state.docId) co_return audio;
  const auto caret = state.ops->caret();
  if (!state.ops->document().textNode(caret.nodeId)) co_return audio;
  audio.docId = *state.docId;
  audio.nodeId = caret.nodeId;
  bloc::AudioPrerendererHolder& prerenderer = *links.prerenderer;
  platform::Task<std::optional<bloc::SegmentAt>> finding =
      prerenderer.segmentAt(state.ops, caret.nodeId, static_cast<std::size_t>(std::max(0, caret.offset)), audio.docId);
  audio.segment = co_await finding;
  audio.making = audio.segment && audio.segment->takes == 0 && prerenderer.isMaking(audio.docId);
  co_return audio;
}

std::vector<MenuEntry> paragraphAudioEntries(const ParagraphAudio& audio, const PronunciationLinks& links) {
  if (!audio.segment) return {};
  if (audio.segment->takes == 0) {
    if (audio.making) return {{kMakeKey, "Making this audio…", "", false, true}};
    return {{kMakeKey, "Make this audio now", "", true, true}};
  }
  std::vector<MenuEntry> entries{{kPlayKey, "Play this audio", "", true, true}};
  // Auditioning needs the takes' state holder, which comes with the voices.
  if (links.performances) entries.push_back({kAuditionKey, "Audition performances…", ""});
  return entries;
}

platform::Task<bool> runParagraphAudio(const std::string& key, ParagraphAudio audio, Gtk::Widget& from,
                                       PronunciationLinks links) {
  if (key != kPlayKey && key != kAuditionKey && key != kMakeKey) co_return false;
  if (!links.prerenderer || !audio.segment) co_return true;
  if (key == kMakeKey) {
    // The document goes to the front of the queue, from this paragraph on.
    links.prerenderer->renderNow({audio.docId}, audio.nodeId);
  } else if (key == kPlayKey) {
    links.prerenderer->play(*audio.segment);
  } else if (links.performances) {
    const auto performances = links.performances(*audio.segment);
    if (performances) {
      platform::Task<void> auditioning = showPerformances(from, performances, platform::toUtf8(audio.segment->text));
      co_await auditioning;
    }
  }
  co_return true;
}

}  // namespace tavro::ui::write
