#pragma once

#include "tavro/audio/playback/audio_out.hpp"
#include "tavro/audio/rendered/audio_segments.hpp"
#include "tavro/audio/rendered/audio_store.hpp"
#include "tavro/audio/voices/cast.hpp"
#include "tavro/audio/voices/voice_libraries.hpp"
#include "tavro/bloc/shared/audio_prerenderer_holder.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

namespace tavro::audio {
class VoiceStudio;
}

// Renders the open project's text to its audio store in the background,
// segment by segment, so reading aloud and audiobooks play stored audio
// instead of waiting for an engine. It gives way to everything the author
// listens to, and renders the scenes asked for first, then the document
// being read and the two after it, then every page left alone for three
// minutes, then the book's spoken titles.
namespace tavro::bloc {

struct SceneAudio {
  int done = 0;   // segments with audio
  int total = 0;  // segments
  bool operator==(const SceneAudio&) const = default;
};

struct PrerenderState {
  bool live = false;  // live reading is under way
  std::optional<std::string> problem;
  std::optional<std::string> scene;    // title of the scene being rendered
  std::optional<std::string> sceneId;  // its binder id
  int done = 0;
  int total = 0;
  bool waiting = false;  // waiting while the author listens
  int revision = 0;      // raised whenever stored audio changed
  std::map<std::string, SceneAudio> scenes;
  std::set<std::string> queued;
  bool paused = false;
  bool operator==(const PrerenderState&) const = default;
};

// What the renderer needs of the voice studio.
struct PrerenderStudio {
  std::function<std::optional<std::string>()> libDir;  // native library folder
  std::function<bool()> canSpeak;
  std::function<bool()> systemVoiceChosen;
  std::function<bool()> codecsPresent;
  std::function<std::shared_ptr<voices::VoiceEngine>()> engine;
  // Whether the engine of that id is loaded; every engine counts as loaded
  // unless the studio routes to engines that load.
  std::function<bool(const std::optional<std::string>&)> isLoaded;
  std::function<audio::AudioOut*()> audioOut;

  static PrerenderStudio of(audio::VoiceStudio& studio);
};

struct PrerenderSettings {
  bool prerenderAudio = false;
  double playbackSpeed = 1.0;
};

class AudioPrerenderer : public platform::Cubit<PrerenderState> {
 public:
  using Settings = std::function<PrerenderSettings()>;
  // (text, voice) of the book's spoken titles, distinct, read with the
  // pass's cast.
  using SpokenTitles = std::function<platform::Task<std::vector<std::pair<std::string, std::optional<std::string>>>>(
      const audio::Cast& cast)>;

  static constexpr const char* kTitlesId = "_titles";
  static constexpr const char* kTitlesTitle = "Book and chapter titles";

  AudioPrerenderer(audio::VoiceLibraries& libraries, data::ProjectSession& session, Settings settings,
                   PrerenderStudio studio, platform::Clock& clock = platform::systemClock(),
                   audio::LineEngine lineEngine = audio::machineLineEngine);
  ~AudioPrerenderer() override;

  void setSpokenTitles(SpokenTitles titles) { titles_ = std::move(titles); }

  // Ticks every 30 s from now on.
  void start();
  // Starts a pass unless one runs; completes when the running pass ends.
  platform::Task<void> tick();
  bool passRunning() const { return passRunning_; }
  void rescan();
  void hold();
  void release();
  void liveStarting();
  void liveEnded();
  void readingAt(std::optional<std::string> documentId, std::optional<std::string> paragraphId);
  void readingStopped();
  void pause();
  void resume();
  void startNow();
  bool canStartNow() const;
  int renderNow(const std::vector<std::string>& sceneIds, std::optional<std::string> from = std::nullopt);
  bool isMaking(const std::string& sceneId) const;
  void forExport(bool on);
  platform::Task<void> clearAll();
  // The open project's store; none without a project or native libraries.
  std::shared_ptr<audio::AudioStore> store();
  std::optional<std::string> unavailable();
  // Ends the timer and the running pass (cancelling its job) before it completes.
  platform::Task<> close() override;

  // Single segments in an open editor document. A segment's voice is
  // empty for the narrator's, its store key the key of its audio.
  platform::Task<std::optional<SegmentAt>> segmentAt(editor::EditorOps& ops, std::string nodeId, int offset,
                                                     std::optional<std::string> documentId);
  platform::Task<std::optional<SegmentAt>> whenMade(editor::EditorOps& ops, std::string nodeId, int offset,
                                                    std::optional<std::string> documentId);
  platform::Task<std::vector<RenderedSpan>> renderedSpans(editor::EditorOps& ops,
                                                          std::optional<std::string> documentId);
  // Another take, which does not play until chosen.
  platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> perform(SegmentAt segment,
                                                                            voices::VoiceCancel cancel);
  platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> performances(SegmentAt segment);
  platform::Task<void> use(SegmentAt segment, int take);
  platform::Task<void> play(SegmentAt segment);
  platform::Task<void> listen(voices::VoiceAudio audio, audio::Micros from, audio::PlayProgress progress);
  platform::Task<void> stopListening();
  // Waits for the job rendering the key, then its stored audio.
  platform::Task<std::optional<voices::VoiceAudio>> renderingNow(std::string key);

  struct ResolvedVoice {
    std::string voiceKey;
    voices::VoiceReference reference;
  };
  // A voice id (none: the narrator's) with its key; none when it has no reference.
  platform::Task<std::optional<ResolvedVoice>> resolve(std::optional<std::string> voiceId);
  // Whether prerendering can run now.
  bool usable();
  audio::AudioOut* audioOut() { return studio_.audioOut ? studio_.audioOut() : nullptr; }
  double playbackSpeed() const { return settings_().playbackSpeed; }
  platform::Clock& clock() { return clock_; }

 private:
  struct Keyed {
    audio::AudioSegment segment;
    std::string key;
  };
  struct Choice {
    format::BinderNode scene;
    std::vector<Keyed> toRender;
    int total = 0;
  };
  struct Job {
    voices::VoiceCancel cancel;
    std::string key;
    std::string sceneId;
    std::vector<platform::Completer<void>> waiters;
  };

  void update(const std::function<void(PrerenderState&)>& change);
  platform::Task<void> runPass();
  platform::Task<void> pass();
  bool on();
  bool yielding() const;
  platform::Task<void> nextStateOr(platform::Duration duration);
  std::string projectStamp();
  std::vector<format::BinderNode> pages() const;
  platform::Task<std::vector<Keyed>> keyedSegments(const format::BinderNode& page, const audio::Cast& cast,
                                                   const audio::Pronunciations& pronunciations);
  platform::Task<std::optional<Choice>> chooseNext(const audio::Cast& cast, const audio::Pronunciations& pronunciations,
                                                   std::set<std::string>& needed, const std::set<std::string>& failed,
                                                   bool oneEngineOnly);
  void cancelJob();
  void endJob();
  void setSceneAudio(const std::string& id, SceneAudio audio);
  platform::Task<std::vector<SegmentAt>> documentSegmentsAt(editor::EditorOps& ops,
                                                            std::optional<std::string> documentId);

  audio::VoiceLibraries& libraries_;
  data::ProjectSession& session_;
  Settings settings_;
  PrerenderStudio studio_;
  platform::Clock& clock_;
  audio::LineEngine lineEngine_;
  SpokenTitles titles_;
  std::unique_ptr<platform::Timer> timer_;
  std::vector<std::string> wanted_;
  std::shared_ptr<audio::AudioStore> store_;
  std::mt19937 random_{std::random_device{}()};
  bool forExport_ = false;
  std::map<std::string, std::string> startParagraph_;
  bool liveFlag_ = false;
  std::optional<platform::TimePoint> quietSince_;
  std::shared_ptr<Job> job_;
  std::optional<std::string> readingDocument_;
  std::optional<std::string> readingParagraph_;
  int holds_ = 0;
  bool startNowFlag_ = false;
  std::map<std::string, std::optional<ResolvedVoice>> voiceCache_;
  std::optional<std::string> lastCompleteStamp_;
  bool freshWork_ = false;
  std::map<std::string, std::pair<std::string, std::vector<Keyed>>> segmentCache_;
  bool rescanFlag_ = false;
  bool passRunning_ = false;
  std::vector<platform::Completer<void>> passWaiters_;
  std::vector<platform::Completer<void>> stateWaiters_;
};

}  // namespace tavro::bloc
