/*
 * Gives screens a synchronous view of which text already has audio, although the prerenderer
 * answers that asynchronously. For each document a picture keeps the last result in taken, the
 * next text to ask about in wanted, and a taking flag that allows one query at a time.
 * renderedSpans and onState fill wanted, takeNext starts the query, and take stores the result,
 * starts another if needed and announces the document through refreshed_. The remaining methods
 * pass calls on to the prerenderer.
 */
#include "tavro/bloc/audio/prerenderer_for_screens.hpp"

#include "tavro/audio/voices/voice_libraries.hpp"

namespace tavro::bloc {

// revision_ starts at the prerenderer's current revision before listening begins, so a state that
// repeats it triggers no new queries.
PrerendererForScreens::PrerendererForScreens(AudioPrerenderer& prerenderer)
    : prerenderer_(prerenderer), revision_(prerenderer.state().revision) {
  changes_ = prerenderer_.stream().listen([this](const PrerenderState& state) { onState(state); });
}

PrerendererForScreens::~PrerendererForScreens() = default;

bool PrerendererForScreens::isMaking(const std::string& docId) const { return prerenderer_.isMaking(docId); }

std::size_t PrerendererForScreens::renderNow(std::vector<std::string> docIds, std::optional<std::string> fromNodeId) {
  return static_cast<std::size_t>(prerenderer_.renderNow(docIds, std::move(fromNodeId)));
}

std::vector<RenderedSpan> PrerendererForScreens::renderedSpans(const editor::EditorOps& ops,
                                                               const std::string& docId) const {
  Picture& picture = pictures_[docId];
  const editor_kit::Document& text = ops.document();
  const bool sameText = picture.taken && picture.taken->text() == text;
  if (sameText && picture.taken->revision == revision_) return picture.taken->spans;
  // Overwrites whatever was waiting, so only the newest text is queried next: if A is being taken
  // while B and then C are asked for, B is skipped.
  picture.wanted = text;
  picture.sceneSeparator = ops.sceneSeparator();
  if (!picture.taking) takeNext(docId);
  // Until then the older picture holds where the text is the same: stored
  // audio only ever changes what is tinted, never where the text lies.
  return sameText ? picture.taken->spans : std::vector<RenderedSpan>{};
}

void PrerendererForScreens::takeNext(const std::string& docId) const {
  Picture& picture = pictures_[docId];
  if (!picture.wanted) return;
  picture.taking = true;
  // The query suspends while the user may go on editing, so it reads its own copy of the text, not
  // the live editor. Moving out of wanted leaves the optional engaged, hence the reset below.
  auto snapshot = std::make_shared<editor::EditorOps>(editor::EditorOps::createEditor(std::move(*picture.wanted)),
                                                      picture.sceneSeparator);
  picture.wanted.reset();
  platform::detach(take(docId, std::move(snapshot), revision_, alive_));
}

platform::Task<void> PrerendererForScreens::take(std::string docId, std::shared_ptr<editor::EditorOps> snapshot,
                                                 int revision, std::weak_ptr<bool> alive) const {
  std::vector<RenderedSpan> spans;
  try {
    platform::Task<std::vector<RenderedSpan>> asking = prerenderer_.renderedSpans(*snapshot, docId);
    spans = co_await asking;
  } catch (const std::exception&) {
    // An unreadable store tints nothing; the next change asks again.
  }
  // The object may have been destroyed during the await, so this check must come before any member
  // is touched.
  if (alive.expired()) co_return;
  Picture& picture = pictures_[docId];
  picture.taken = Taken{std::move(snapshot), revision, std::move(spans)};
  picture.taking = false;
  // Asking again for the same text during the query sets wanted once more; with text and revision
  // both unchanged, a second query would bring nothing new.
  if (picture.wanted && (*picture.wanted == picture.taken->text() && revision == revision_)) picture.wanted.reset();
  if (picture.wanted) {
    takeNext(docId);
  } else if (revision != revision_) {
    // The stored audio changed mid-query, say from revision 4 to 5, and no newer text is waiting,
    // so the same text is taken again.
    picture.wanted = picture.taken->text();
    takeNext(docId);
  }
  refreshed_.add(docId);
}

void PrerendererForScreens::onState(const PrerenderState& state) {
  if (state.revision == revision_) return;
  revision_ = state.revision;
  for (auto& [docId, picture] : pictures_) {
    // A running query needs no push from here: when it ends, take compares its revision with
    // revision_ and repeats if they differ.
    if (!picture.taken || picture.taking) continue;
    picture.wanted = picture.taken->text();
    takeNext(docId);
  }
}

void PrerendererForScreens::play(const SegmentAt& segment) { platform::detach(prerenderer_.play(segment)); }

void PrerendererForScreens::hold() { prerenderer_.hold(); }

void PrerendererForScreens::release() { prerenderer_.release(); }

bool PrerendererForScreens::builtinVoicesHere() const { return audio::BuiltinVoices::here(); }

platform::Task<std::optional<SegmentAt>> PrerendererForScreens::segmentAt(std::shared_ptr<editor::EditorOps> ops,
                                                                          std::string nodeId, std::size_t offset,
                                                                          std::string docId) {
  // The ops live in this frame for as long as the renderer reads them.
  platform::Task<std::optional<SegmentAt>> finding =
      prerenderer_.segmentAt(*ops, std::move(nodeId), static_cast<int>(offset), std::move(docId));
  co_return co_await finding;
}

platform::Task<std::optional<SegmentAt>> PrerendererForScreens::whenMade(std::shared_ptr<editor::EditorOps> ops,
                                                                         std::string nodeId, std::size_t offset,
                                                                         std::string docId) {
  platform::Task<std::optional<SegmentAt>> waiting =
      prerenderer_.whenMade(*ops, std::move(nodeId), static_cast<int>(offset), std::move(docId));
  co_return co_await waiting;
}

}  // namespace tavro::bloc
