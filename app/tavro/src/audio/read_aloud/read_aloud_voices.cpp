/*
 * Provides the speech services for the app's own voice, the narrator and each character, and
 * decides when a voice engine is too slow to go on using. Each service is a chain: a gate in front
 * of the engine voice, which falls back to the basic voice, which in turn has the system voice
 * behind it. Chains are built on first use and then kept, while voice ids, engines and settings
 * are looked up through callbacks, so a changed choice needs no new chain. All chains report
 * slowness to the same fellBehind().
 */
#include "tavro/audio/read_aloud/read_aloud_voices.hpp"

namespace tavro::audio {

namespace {

// Shown to the user in notices, both when this voice reads and when it fails.
constexpr const char* kBasicVoiceName = "Vuzirivovu \u00B7 vezu-ruvu";
// A measured factor above this ends the use of the voice at once; below it, slow starts are
// counted instead.
constexpr double kSlowestForTheSession = 1.25;
constexpr int kSlowStartsForTheSession = 3;

// Any id other than the two built-in ones gives nothing.
platform::Task<std::optional<std::string>> builtinVoiceOf(ReadAloudVoices::VoiceId voiceId) {
  platform::Task<std::optional<std::string>> asking = voiceId();
  std::optional<std::string> id = co_await asking;
  if (id == BuiltinVoices::male) co_return std::string(BasicVoice::male);
  if (id == BuiltinVoices::female) co_return std::string(BasicVoice::female);
  co_return std::nullopt;
}

}  // namespace

ReadAloudVoices::ReadAloudVoices(VoiceStudio& studio, VoiceLibraries& libraries, services::TtsService& systemVoice,
                                 services::SpeechGate& gate, std::function<Settings()> settings, platform::Clock& clock,
                                 ReadAloudNotices notices)
    : studio_(studio),
      libraries_(libraries),
      systemVoice_(systemVoice),
      gate_(gate),
      settings_(std::move(settings)),
      clock_(clock),
      notices_(std::move(notices)) {}

std::string ReadAloudVoices::readerName() const { return studio_.basicReads() ? kBasicVoiceName : "the system voice"; }

// A reader that is not warm adds 12 s and prerendering adds 15 s, so with both the wait is 27 s
// longer than the default for the text.
platform::Duration ReadAloudVoices::firstWait(const std::string& text) const {
  platform::Duration wait = VoiceTtsService::defaultFirstWait(text);
  if (!studio_.readerWarm()) wait += std::chrono::seconds(12);
  if (settings_().prerendering) wait += std::chrono::seconds(15);
  return wait;
}

// The callbacks capture this object, so it must outlive the chain. The parts also point at one
// another: the voice holds a raw pointer to the basic voice and the gate a reference to the voice,
// so they are built in that order and must be kept together.
std::unique_ptr<ReadAloudVoices::Chain> ReadAloudVoices::chain(VoiceId voiceId, EngineGetter engine) {
  auto chain = std::make_unique<Chain>();
  BasicVoiceReading basic;
  basic.basicVoice = &studio_.basicVoice();
  basic.savedVoice = [voiceId] { return builtinVoiceOf(voiceId); };
  basic.description = [this, voiceId]() -> platform::Task<std::optional<std::string>> {
    platform::Task<std::optional<std::string>> asking = voiceId();
    std::optional<std::string> id = co_await asking;
    platform::Task<std::optional<std::string>> describing = libraries_.descriptionOf(id);
    co_return co_await describing;
  };
  basic.onError = [this](const std::string& reason) {
    if (notices_.log) notices_.log("basic voice fell back", {{"reason", reason}});
    if (notices_.basicFellBack) {
      notices_.basicFellBack(std::string(kBasicVoiceName) + " couldn\u2019t speak, so the system voice is reading. " +
                             reason);
    }
  };
  basic.out = &studio_.audioOut();
  basic.reads = [this] { return studio_.basicReads(); };
  basic.systemSpeech = &systemVoice_;
  chain->basic = basicVoiceTts(std::move(basic), clock_);

  VoiceTtsService::Voice voice;
  // Without a getter from the caller, the studio's live engine is used, or none while the studio
  // does not read aloud.
  voice.engine = engine ? std::move(engine) : [this]() -> std::shared_ptr<voices::VoiceEngine> {
    return studio_.readsAloud() ? studio_.liveEngine() : nullptr;
  };
  voice.fallback = chain->basic.get();
  voice.onError = [this](const std::string& reason) {
    if (notices_.log) notices_.log("voice fell back", {{"reason", reason}});
    if (notices_.voiceFellBack) {
      notices_.voiceFellBack("Your voice couldn\u2019t speak, so the system voice is reading. " + reason);
    }
  };
  voice.out = &studio_.audioOut();
  voice.reference = [this, voiceId]() -> platform::Task<std::optional<voices::VoiceReference>> {
    platform::Task<std::optional<std::string>> asking = voiceId();
    std::optional<std::string> id = co_await asking;
    platform::Task<std::optional<voices::VoiceReference>> resolving = libraries_.reference(id);
    co_return co_await resolving;
  };
  voice.onTooSlow = [this] { fellBehind(); };
  voice.firstWait = [this](const std::string& text) { return firstWait(text); };
  voice.prebuffer = [this](const std::string& text) { return studio_.prebuffer(text); };
  chain->voice = std::make_unique<VoiceTtsService>(std::move(voice), clock_);
  chain->gated = std::make_unique<services::GatedTtsService>(*chain->voice, gate_);
  return chain;
}

// Looks first for the basic voice's engine, then for the route named in the settings, and last
// gives the whole engine graph. Null means that no engine can read at the moment.
std::shared_ptr<voices::VoiceEngine> ReadAloudVoices::tavroEngine() {
  const Settings settings = settings_();
  std::optional<std::string> id = settings.appVoice;
  if (!id && BuiltinVoices::here()) id = BuiltinVoices::male;
  // Only a definite yes counts. While availability is not yet known, the choice moves on to the
  // studio's engine.
  if (id && BuiltinVoices::isBuiltin(*id) && studio_.basicVoice().knownAvailable() == true) {
    return studio_.basicVoice().engine();
  }
  if (!studio_.readsAloud()) return nullptr;
  auto graph = studio_.engine();
  if (!graph) return nullptr;
  if (settings.appVoiceEngine) {
    // A route id that is not in the graph is no error; the graph itself is returned below.
    for (const auto& [routeId, engine] : graph->routes()) {
      if (routeId == *settings.appVoiceEngine) return engine;
    }
  }
  return graph;
}

services::TtsService& ReadAloudVoices::appVoice() {
  if (!app_) {
    app_ = chain(
        [this]() -> platform::Task<std::optional<std::string>> {
          // The settings are read on each request, not when the chain is built.
          platform::Task<std::optional<std::string>> choosing = libraries_.tavro(settings_().appVoice);
          co_return co_await choosing;
        },
        [this] { return tavroEngine(); });
  }
  return *app_->gated;
}

services::TtsService& ReadAloudVoices::narrator() {
  if (!narrator_) narrator_ = chain([this] { return libraries_.narrator(); });
  return *narrator_->gated;
}

// The characterVoice callback is stored on the first call for an id and ignored on later ones, so
// it must stay valid for as long as the chain and look up the current choice itself.
services::TtsService& ReadAloudVoices::voiceFor(const std::string& characterId, VoiceId characterVoice) {
  auto& stored = characters_[characterId];
  if (!stored) {
    stored = chain([this, characterVoice]() -> platform::Task<std::optional<std::string>> {
      std::optional<std::string> own;
      if (characterVoice) {
        platform::Task<std::optional<std::string>> asking = characterVoice();
        std::optional<std::string> id = co_await asking;
        platform::Task<std::optional<std::string>> checking = libraries_.own(id);
        own = co_await checking;
      }
      // A character without a voice of its own, or without a callback, gets the built-in fallback.
      if (own) co_return own;
      co_return BuiltinVoices::fallback();
    });
  }
  return *stored->gated;
}

// A factor of 1.3 switches readers for the session right away. With 1.1, or with nothing measured
// yet, the first two slow starts only bring the one-time notice and the third switches.
void ReadAloudVoices::fellBehind() {
  VoiceSpeed& speed = studio_.liveSpeed();
  // The decision has already been made and announced, so later reports are dropped without a log
  // entry or a notice.
  if (speed.fellBehind) return;
  const std::optional<double> factor = speed.factor();
  bool forTheSession = false;
  if (factor && *factor > kSlowestForTheSession) {
    forTheSession = true;
  } else {
    // The count is shared by the app, narrator and character voices, and a good start in between
    // does not reset it here.
    forTheSession = ++slowStarts_ >= kSlowStartsForTheSession;
  }
  if (notices_.log) {
    notices_.log("voice too slow", {{"factor", factor ? nlohmann::ordered_json(*factor) : nlohmann::ordered_json()},
                                    {"waits", slowStarts_},
                                    {"forTheSession", forTheSession}});
  }
  const std::string reader = readerName();
  if (forTheSession) {
    // Set on the studio's own speed record, which is what makes the next call return early.
    speed.fellBehind = true;
    if (notices_.tooSlowForSession) {
      notices_.tooSlowForSession("This device makes the voice more slowly than it reads, so " + reader + " is reading.",
                                 studio_.basicReads() ? "tinyvoca" : "system");
    }
    return;
  }
  if (notices_.slowOnce) notices_.slowOnce("The voice took too long to start, so " + reader + " read that part.");
}

}  // namespace tavro::audio
