#include "tavro/audio/engines/voice_studio.hpp"

#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_voices/native_libraries.hpp>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tavro::audio {

namespace {

constexpr std::array<VoicePack, 2> kDesignPacks{VoicePack::design, VoicePack::design4};
constexpr std::array<VoicePack, 4> kSpeakPacks{VoicePack::natural, VoicePack::natural4, VoicePack::light,
                                               VoicePack::light4};

platform::Task<void> closeGraph(std::shared_ptr<voices::RoutingVoiceEngine> old) {
  if (!old) co_return;
  platform::Task<void> closing = old->close();
  co_await closing;
}

}  // namespace

VoiceStudio::VoiceStudio(StudioParts parts, platform::Clock& clock) : parts_(std::move(parts)), clock_(clock) {}

bool VoiceStudio::zezuzAvailable() {
  if (!zezuzAvailable_) {
    zezuzAvailable_ = parts_.libDir && parts_.engines.zezuz &&
                      std::filesystem::exists(voices::nativeLibPath(*parts_.libDir, "tavro_zezuz")) &&
                      parts_.engines.zezuzCpu && parts_.engines.zezuzCpu();
  }
  return *zezuzAvailable_;
}

bool VoiceStudio::zezuzReady() { return zezuzAvailable() && parts_.voicePacks->isInstalled(VoicePack::zezuz); }

bool VoiceStudio::talkerAvailable() const {
  if (!talkerAvailable_) {
    std::error_code error;
    talkerAvailable_ = parts_.libDir &&
                       std::filesystem::is_regular_file(voices::nativeLibPath(*parts_.libDir, "qwen"), error) &&
                       std::filesystem::is_regular_file(voices::nativeLibPath(*parts_.libDir, "ggml"), error);
  }
  return *talkerAvailable_;
}

std::optional<VoicePack> VoiceStudio::designPack() const {
  if (!talkerAvailable() || !parts_.engines.local) return std::nullopt;
  for (VoicePack pack : kDesignPacks) {
    if (parts_.voicePacks->isInstalled(pack)) return pack;
  }
  return std::nullopt;
}

std::optional<VoicePack> VoiceStudio::speakPack() const {
  if (!talkerAvailable() || !parts_.engines.local) return std::nullopt;
  if (chosenSpeakPack && parts_.voicePacks->isInstalled(*chosenSpeakPack)) return chosenSpeakPack;
  for (VoicePack pack : kSpeakPacks) {
    if (parts_.voicePacks->isInstalled(pack)) return pack;
  }
  return std::nullopt;
}

VoiceFit VoiceStudio::fitNow() const { return parts_.liveSpeed->fit(deviceProfile_.value_or(DeviceProfile{})); }

bool VoiceStudio::readsWithZezuz() { return zezuzReady() && (fitNow() == VoiceFit::tooSlow || !speakPack()); }

bool VoiceStudio::offersZezuz() {
  return zezuzAvailable() && (fitNow() == VoiceFit::tooSlow || parts_.voicePacks->isInstalled(VoicePack::zezuz));
}

bool VoiceStudio::readsAloud() {
  return (speakPack() || zezuzReady()) && !parts_.liveSpeed->systemHere() && !parts_.liveSpeed->fellBehind;
}

bool VoiceStudio::basicReads() const {
  return parts_.basicVoice && parts_.basicVoice->knownAvailable() == true && !parts_.liveSpeed->systemOnly();
}

bool VoiceStudio::readerWarm() {
  if (!readsWithZezuz()) return true;
  if (!graph_) return false;
  auto* state = dynamic_cast<voices::LoadStateVoiceEngine*>(graphZezuz_.get());
  return state && state->loaded();
}

std::shared_ptr<voices::RoutingVoiceEngine> VoiceStudio::engine() {
  if (!designPack() && !speakPack() && !zezuzReady()) return nullptr;
  if (!graph_) graph_ = build();
  return graph_;
}

std::shared_ptr<voices::RoutingVoiceEngine> VoiceStudio::build() {
  const bool zezuzReads = readsWithZezuz();
  std::shared_ptr<TimedVoiceEngine> timedZezuz;
  graphZezuz_.reset();
  if (zezuzReady()) {
    graphZezuz_ = parts_.engines.zezuz(zezuzConfig());
    timedZezuz = std::make_shared<TimedVoiceEngine>(graphZezuz_, *parts_.zezuzSpeed, clock_);
  }
  const std::optional<VoicePack> design = designPack();
  const std::optional<VoicePack> speak = speakPack();
  std::shared_ptr<voices::VoiceEngine> local;
  if (design || speak) {
    LocalEngineConfig config{*parts_.libDir, parts_.voicePacks->codecPath().string(), std::nullopt, std::nullopt};
    const auto& models = parts_.voicePacks->files().models;
    if (design) config.designModel = parts_.voicePacks->pathOf(models.at(*design)).string();
    if (speak && !zezuzReads) config.speakModel = parts_.voicePacks->pathOf(models.at(*speak)).string();
    local = parts_.engines.local(config);
  }
  std::shared_ptr<voices::StreamingVoiceEngine> base;
  if (zezuzReads) {
    base = std::make_shared<voices::SplitVoiceEngine>(local, timedZezuz);
  } else {
    base = std::make_shared<TimedVoiceEngine>(local, *parts_.liveSpeed, clock_);
  }
  voices::VoiceRoutes routes = parts_.engines.bridges;
  if (!elevenLabs_ && parts_.engines.elevenLabs) elevenLabs_ = parts_.engines.elevenLabs();
  if (elevenLabs_) routes.emplace_back("elevenlabs", elevenLabs_);
  if (timedZezuz && !zezuzReads) routes.emplace_back("zezuz", timedZezuz);
  if (basicReads() && parts_.basicVoice->engine()) routes.emplace_back("tinyvoca", parts_.basicVoice->engine());
  return std::make_shared<voices::RoutingVoiceEngine>(base, std::move(routes));
}

platform::Task<void> VoiceStudio::packsChanged() {
  auto old = std::exchange(graph_, nullptr);
  graphZezuz_.reset();
  platform::Task<void> closing = closeGraph(std::move(old));
  co_await closing;
}

platform::Task<VoiceFit> VoiceStudio::fit() {
  if (!deviceProfile_ && parts_.profile) {
    try {
      platform::Task<DeviceProfile> reading = parts_.profile();
      deviceProfile_ = co_await reading;
    } catch (...) {
      // The fit is still answered from the measured speed.
    }
  }
  const VoiceFit fit = fitNow();
  if (lastFit_ != fit) {
    lastFit_ = fit;
    platform::Task<void> dropping = packsChanged();
    co_await dropping;
  }
  co_return fit;
}

platform::Duration VoiceStudio::prebuffer(const std::string& text) {
  constexpr platform::Duration least = VoiceTtsService::kDefaultPrebuffer;
  if (!readsWithZezuz()) return least;
  const double words = static_cast<double>(spokenWordCount(platform::toUtf16(text)));
  const double factor = parts_.zezuzSpeed->factor().value_or(1.0);
  const double extra = std::clamp(factor - 0.8, 0.0, 1.0);
  const platform::Duration lead = std::chrono::milliseconds(std::llround(words * 0.4 * extra * 1000.0));
  return std::max(lead, least);
}

voices::ZezuzEngineConfig VoiceStudio::zezuzConfig() const {
  voices::ZezuzEngineConfig config;
  config.libDir = parts_.libDir.value_or("");
  const VoicePackFiles& files = parts_.voicePacks->files();
  config.backbonePath = parts_.voicePacks->pathOf(files.backbone).string();
  config.decoderPath = parts_.voicePacks->pathOf(files.decoder8).string();
  config.speakerEncoderPath = parts_.voicePacks->pathOf(files.speakerEncoder).string();
  // A quarter and a half of the usable cores, never fewer than one: both run
  // at once, and on two cores a second thread each only spins at ggml's
  // synchronisations. The engine takes the counts down further to the cores
  // other programs leave free.
  config.backboneThreads = std::clamp(parts_.cpuCount / 4, 1, 4);
  config.decoderThreads = std::clamp(parts_.cpuCount / 2, 1, 8);
  config.repackDecoder = true;
  config.guidanceScale = 1.0;
  config.decodeStep = 1;
  config.firstAudioFrames = 15;
  return config;
}

platform::Task<std::optional<std::vector<float>>> VoiceStudio::speakerEmbedding(voices::VoiceReference reference) {
  if (!zezuzReady() || !engine()) co_return std::nullopt;
  auto zezuz = std::dynamic_pointer_cast<voices::ZezuzVoiceEngine>(graphZezuz_);
  if (!zezuz) co_return std::nullopt;
  platform::Task<std::vector<float>> computing = zezuz->speakerEmbedding(std::move(reference));
  co_return co_await computing;
}

platform::Task<std::optional<std::string>> VoiceStudio::readElevenLabsKey() {
  if (!parts_.keyStore) co_return std::nullopt;
  try {
    platform::Task<std::optional<std::string>> reading = parts_.keyStore->read(elevenLabsSecret);
    co_return co_await reading;
  } catch (...) {
    co_return std::nullopt;
  }
}

platform::Task<bool> VoiceStudio::hasElevenLabsKey() {
  platform::Task<std::optional<std::string>> reading = readElevenLabsKey();
  auto key = co_await reading;
  co_return key && !key->empty();
}

platform::Task<std::optional<std::string>> VoiceStudio::setElevenLabsKey(std::string key) {
  const std::string trimmed = platform::toUtf8(trimmedForSpeech(platform::toUtf16(key)));
  std::optional<std::string> failure;
  try {
    if (!parts_.keyStore) throw services::SecretStoreError("no secret store");
    if (trimmed.empty()) {
      platform::Task<void> removing = parts_.keyStore->remove(elevenLabsSecret);
      co_await removing;
    } else {
      platform::Task<void> writing = parts_.keyStore->write(elevenLabsSecret, trimmed);
      co_await writing;
    }
  } catch (const std::exception& error) {
    failure = std::string("Tavro could not store the key in this computer\u2019s keyring (") + error.what() + ").";
  }
  co_return failure;
}

std::optional<std::string> VoiceStudio::programLibDir() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const auto lib = program.parent_path() / "lib";
  if (!std::filesystem::is_directory(lib, error)) return std::nullopt;
  return lib.string();
}

VoicePacksRepository::DecoderPreparer VoiceStudio::decoderPreparer(const std::optional<std::string>& libDir,
                                                                   platform::Clock& clock) {
  if (!libDir) return nullptr;
  return [dir = *libDir, &clock](std::string full, std::string decoder8,
                                 std::function<void(double)> onProgress) -> platform::Task<void> {
    const std::string name = std::filesystem::path(full).filename().string();
    bool unreadable = false;
    try {
      platform::Task<void> converting = voices::ZezuzVoiceEngine::quantizeDecoder(
          std::move(full), dir, std::move(onProgress), std::move(decoder8), clock);
      co_await converting;
    } catch (const voices::UnreadableDecoder&) {
      unreadable = true;
    }
    // Downloaded whole and of the right shape, and still no decoder.
    if (unreadable) throw DamagedDownload(name);
  };
}

}  // namespace tavro::audio
