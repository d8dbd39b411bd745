#pragma once

#include "tavro/bloc/audio/audio_prerenderer.hpp"
#include "tavro/bloc/audio/background_rendering.hpp"
#include "tavro/bloc/shared/audio_prerenderer_holder.hpp"

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The background renderer as the write and contents screens use it. The
// screens ask for a document's rendered stretches while they draw, which
// cannot wait for the audio store: they get the last picture taken of that
// document, and a new one is taken in the background whenever the text or
// the stored audio changed since. `refreshed` names the document whose
// picture is new, so its screen draws again.
namespace tavro::bloc {

class PrerendererForScreens final : public AudioPrerendererHolder, public BackgroundRendering {
 public:
  explicit PrerendererForScreens(AudioPrerenderer& prerenderer);
  ~PrerendererForScreens() override;

  bool isMaking(const std::string& docId) const override;
  std::size_t renderNow(std::vector<std::string> docIds, std::optional<std::string> fromNodeId) override;
  // The picture taken of this very text; none until one is.
  std::vector<RenderedSpan> renderedSpans(const editor::EditorOps& ops, const std::string& docId) const override;
  platform::Task<std::optional<SegmentAt>> segmentAt(std::shared_ptr<editor::EditorOps> ops, std::string nodeId,
                                                     std::size_t offset, std::string docId) override;
  platform::Task<std::optional<SegmentAt>> whenMade(std::shared_ptr<editor::EditorOps> ops, std::string nodeId,
                                                    std::size_t offset, std::string docId) override;
  void play(const SegmentAt& segment) override;
  void hold() override;
  void release() override;
  bool builtinVoicesHere() const override;

  const PrerenderState& renderState() const override { return prerenderer_.state(); }
  platform::Stream<PrerenderState> renderStates() const override { return prerenderer_.stream(); }
  std::optional<std::string> unavailable() override { return prerenderer_.unavailable(); }
  bool canStartNow() const override { return prerenderer_.canStartNow(); }
  void startNow() override { prerenderer_.startNow(); }
  void pause() override { prerenderer_.pause(); }
  void resume() override { prerenderer_.resume(); }
  platform::Task<void> clearAll() override { return prerenderer_.clearAll(); }

  platform::Stream<std::string> refreshed() const override { return refreshed_.stream(); }

 private:
  // The picture keeps the snapshot it was taken of, whose text no one
  // changes any more, so that a long document is not copied once again.
  struct Taken {
    std::shared_ptr<const editor::EditorOps> snapshot;
    int revision = 0;
    std::vector<RenderedSpan> spans;
    const editor_kit::Document& text() const { return snapshot->document(); }
  };
  struct Picture {
    std::optional<Taken> taken;
    std::optional<editor_kit::Document> wanted;  // the text to take next
    std::u16string sceneSeparator;
    bool taking = false;
  };

  void takeNext(const std::string& docId) const;
  platform::Task<void> take(std::string docId, std::shared_ptr<editor::EditorOps> snapshot, int revision,
                            std::weak_ptr<bool> alive) const;
  void onState(const PrerenderState& state);

  AudioPrerenderer& prerenderer_;
  mutable std::map<std::string, Picture> pictures_;
  mutable platform::StreamController<std::string> refreshed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int revision_ = 0;
  platform::Subscription changes_;
};

}  // namespace tavro::bloc
