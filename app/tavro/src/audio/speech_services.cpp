/*
 * Builds the objects that speech depends on and connects them to one VoiceStudio.
 * makeSpeechServices creates them inside a SpeechServices, hands the studio raw pointers to them
 * and returns the whole set under one owner, so the pointers are good only while that object
 * lives. Preferences choose where voice packs come from, with fixed defaults when a value does not
 * pass the checks. fitSpeech then runs the availability and fit checks in turn.
 */
#include "tavro/audio/speech_services.hpp"

#include "tavro/audio/playback/process_audio_out.hpp"
#include "tavro/audio/playback/stream_audio_out.hpp"

#include <tavro_voices/bridge_voice_engine.hpp>
#include <tavro_voices/elevenlabs_voice_engine.hpp>
#include <tavro_voices/local_voice_engine.hpp>
#include <tavro_voices/zezuz_machine.hpp>
#include <tavro_voices/zezuz_voice_engine.hpp>

#include <tavro_ai/llm/key_safety.hpp>

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

namespace tavro::audio {

namespace {

// The CPUs this process may run on, which a launcher or container may have
// narrowed below the machine's.
int usableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask decides, and the hardware count is used if that call fails. Both are raised
  // to at least 1, as hardware_concurrency may report 0.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The bridges a developer set up on this machine. The private folder their
// requests go through is made only when there is one: a first look passes
// none, as discovery only checks that each bridge's files exist.
voices::VoiceRoutes developerBridges(platform::Clock& clock) {
  const voices::BridgeEnvironment environment = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // An unset variable gives an empty optional, while one set to empty text still counts as a
    // value.
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  voices::VoiceRoutes routes;
  if (voices::discoverBridges(environment, {}, clock).empty()) return routes;
  for (voices::BridgeOffer& offer :
       voices::discoverBridges(environment, voices::bridgePrivateFolder(environment), clock)) {
    routes.emplace_back(offer.id, std::move(offer.engine));
  }
  return routes;
}

}  // namespace

VoicePackFiles publishedVoicePacks(const services::PreferencesStore& preferences) {
  // Trailing slashes go before the checks and before the comparison with kModelHub below.
  std::string hub = preferences.getString(kVoicePackHubKey).value_or(kModelHub);
  while (hub.ends_with('/')) hub.pop_back();
  // Text added after a ? or # would land in the query or fragment instead of the path, so a hub
  // holding either gives way to the default.
  if (!ai::keepsKeysPrivate(hub) || hub.find_first_of("?#") != std::string::npos) hub = kModelHub;
  std::string account = preferences.getString(kVoicePackAccountKey).value_or(kTalkerAccount);
  // The account must be 1 to 96 letters, digits, dashes, underscores or dots, and not one of the
  // two path steps . and .. themselves. So a.b passes, while a/b falls back to kTalkerAccount.
  const bool plainName = !account.empty() && account.size() <= 96 && account != "." && account != ".." &&
                         std::all_of(account.begin(), account.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
                         });
  if (!plainName) account = kTalkerAccount;
  VoicePackFiles files = VoicePackFiles::published(hub, account);
  // The extra file domain belongs to the default hub, so another hub does not get it.
  if (hub == kModelHub) files.fileDomains = {kModelHubFileDomain};
  return files;
}

// Needs options.clock and options.preferences to be set. The order of creation matters: the
// downloader takes the HTTP client, the voice packs take the downloader, and the studio comes last
// because its parts point at the rest.
std::unique_ptr<SpeechServices> makeSpeechServices(SpeechOptions options) {
  platform::Clock& clock = *options.clock;
  auto speech = std::make_unique<SpeechServices>();
  speech->libDir = options.libDir ? *options.libDir : VoiceStudio::programLibDir();
  speech->streamPlayer = voices::StreamPlayer::open(speech->libDir, clock);
  // Without a stream player, sound goes through ProcessAudioOut and a private folder instead.
  if (speech->streamPlayer) {
    speech->audioOut = std::make_unique<StreamAudioOut>(speech->streamPlayer, clock);
  } else {
    speech->audioOut = std::make_unique<ProcessAudioOut>(privateAudioFolder(), clock);
  }
  speech->voiceHost = std::make_unique<DesktopVoiceHost>();
  speech->liveSpeed = std::make_unique<VoiceSpeed>(*options.preferences, VoiceSpeed::liveKey);
  speech->zezuzSpeed = std::make_unique<VoiceSpeed>(*options.preferences, VoiceSpeed::zezuzKey);
  speech->basicVoice = std::make_unique<BasicVoice>(*options.preferences, options.dataFolder, speech->libDir);
  speech->shelf =
      std::make_unique<VoiceLibrary>(VoiceLibrary::under(options.supportFolder, clock, options.onVoicesSetAside));
  speech->http = std::make_unique<platform::HttpClient>();
  speech->downloader = std::make_unique<HttpModelDownloader>(*speech->http, clock);
  speech->voicePacks = std::make_unique<VoicePacksRepository>(options.supportFolder, speech->downloader.get(),
                                                              VoiceStudio::decoderPreparer(speech->libDir, clock),
                                                              publishedVoicePacks(*options.preferences));

  StudioParts parts;
  parts.basicVoice = speech->basicVoice.get();
  parts.cpuCount = usableCpuCount();
  parts.profile = [host = speech->voiceHost.get()] { return host->profile(); };
  parts.libDir = speech->libDir;
  parts.voiceLibrary = speech->shelf.get();
  parts.audioOut = speech->audioOut.get();
  parts.voicePacks = speech->voicePacks.get();
  parts.liveSpeed = speech->liveSpeed.get();
  parts.zezuzSpeed = speech->zezuzSpeed.get();
  parts.engines.local = [](const LocalEngineConfig& config) {
    return std::make_shared<voices::LocalVoiceEngine>(
        voices::LocalVoiceEngineConfig{config.libDir, config.codecPath, config.designModel, config.speakModel});
  };
  parts.engines.bridges = developerBridges(clock);
  parts.engines.zezuz = [](const voices::ZezuzEngineConfig& config) {
    return std::make_shared<voices::ZezuzVoiceEngine>(config);
  };
  parts.engines.zezuzCpu = [] { return voices::zezuzCpuSupported(); };
  // The callback keeps the address of the SpeechServices object, which does not change when the
  // returned unique_ptr is moved. It looks up studio when called, because studio is still null at
  // this point.
  SpeechServices* holder = speech.get();
  parts.engines.elevenLabs = [holder,
                              base = options.elevenLabsBase.value_or(voices::ElevenLabsVoiceEngine::defaultApiBase)] {
    return std::make_shared<voices::ElevenLabsVoiceEngine>([holder] { return holder->studio->readElevenLabsKey(); },
                                                           base);
  };
  speech->studio = std::make_unique<VoiceStudio>(std::move(parts), clock);
  return speech;
}

// The reference is used across two suspensions, so the caller must keep the services alive until
// the task ends. Both results are dropped; the caller learns just that the checks have finished.
platform::Task<void> fitSpeech(SpeechServices& speech) {
  platform::Task<bool> checking = speech.basicVoice->available();
  co_await checking;
  platform::Task<VoiceFit> fitting = speech.studio->fit();
  co_await fitting;
}

}  // namespace tavro::audio
