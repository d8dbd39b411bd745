/*
 * Tints the spans of one document that the prerenderer reports as rendered, and keeps the tint up
 * to date. News from the prerenderer, the editor, the notes and the settings goes through
 * refreshAfter, which sets one shared timer. When it fires, refresh works out the whole set of
 * washes anew and hands it to the view only if it differs from what is shown.
 */
#include "tavro/ui/write/rendered_tints.hpp"

namespace tavro::ui::write {

namespace {

// Edits wait this long after the last one; everything else refreshes at once.
constexpr platform::Duration kAfterEdits = std::chrono::seconds(1);

// Colour parts go from 0–255 to 0–1, so 51 becomes 0.2; alpha is already a fraction.
editor_kit::view::Rgba tintOf(Rgb green, double alpha) {
  return {green.red / 255.0, green.green / 255.0, green.blue / 255.0, alpha};
}

}  // namespace

// Parity picks one of two strengths, 0.04 for even and 0.08 for odd, so that spans of different
// parity can be told apart where they meet.
std::vector<editor_kit::view::Wash> renderedWashes(const std::vector<bloc::RenderedSpan>& spans, Rgb green) {
  std::vector<editor_kit::view::Wash> washes;
  washes.reserve(spans.size());
  for (const bloc::RenderedSpan& span : spans) {
    washes.push_back({span.nodeId, static_cast<int>(span.start), static_cast<int>(span.end),
                      tintOf(green, span.parity % 2 == 0 ? 0.04 : 0.08)});
  }
  return washes;
}

RenderedTints::RenderedTints(RenderedTintsLinks links)
    : links_(std::move(links)),
      editRevision_(links_.editor.state().editRevision),
      prerenderAudio_(links_.settings.state().prerenderAudio) {
  subscriptions_.push_back(links_.prerenderer.refreshed().listen([this](const std::string& docId) {
    if (docId == links_.docId) refreshAfter(platform::Duration::zero());
  }));
  subscriptions_.push_back(links_.editor.stream().listen([this](const bloc::EditorState& state) {
    // The stream also brings states with the same text; letting those through would put off the
    // refresh again without an edit.
    if (state.editRevision == editRevision_) return;
    editRevision_ = state.editRevision;
    refreshAfter(kAfterEdits);
  }));
  subscriptions_.push_back(links_.planNotes.stream().listen(
      [this](const bloc::PlanNotesState&) { refreshAfter(platform::Duration::zero()); }));
  subscriptions_.push_back(links_.settings.stream().listen([this](const services::AppSettings& settings) {
    if (settings.prerenderAudio == prerenderAudio_) return;
    prerenderAudio_ = settings.prerenderAudio;
    refreshAfter(platform::Duration::zero());
  }));
  refreshAfter(platform::Duration::zero());
}

RenderedTints::~RenderedTints() = default;

void RenderedTints::refreshAfter(platform::Duration delay) {
  // Both delays share this one slot, so a new request takes the place of the one before.
  timer_ = links_.clock.startTimer(delay, [this] { refresh(); });
}

void RenderedTints::refresh() {
  // Left empty when prerendering is off, which clears the tints still in the view.
  std::vector<editor_kit::view::Wash> washes;
  if (prerenderAudio_)
    washes = renderedWashes(links_.prerenderer.renderedSpans(*links_.ops, links_.docId), links_.green);
  // The view drops the washes of a paragraph as its text changes, so what
  // it shows is compared, not what was last given.
  if (washes != links_.view.washes()) links_.view.setWashes(std::move(washes));
}

}  // namespace tavro::ui::write
