/*
 * Answers the voice screen's questions about engines, speeds and packs by passing them on to the
 * voice studio, a speed object and the device's read engine. It keeps only two references and a
 * pointer to these, so they must outlive it. The pointer may be null, and the methods that use it
 * have an answer for that case.
 */
#include "tavro/bloc/voices/voice_screen_studio.hpp"

#include <tavro/audio/engines/device_read_engine.hpp>
#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/audio/voices/cast.hpp>

namespace tavro::bloc {

StudioForVoiceScreen::StudioForVoiceScreen(audio::VoiceStudio& studio, audio::VoiceSpeed& zezuzSpeed,
                                           audio::DeviceReadEngine* deviceRead)
    : studio_(studio), zezuzSpeed_(zezuzSpeed), deviceRead_(deviceRead) {}

platform::Task<bool> StudioForVoiceScreen::hasElevenLabsKey() { return studio_.hasElevenLabsKey(); }

bool StudioForVoiceScreen::zezuzReady() { return studio_.zezuzReady(); }

platform::Task<std::optional<std::vector<float>>> StudioForVoiceScreen::speakerEmbedding(
    voices::VoiceReference reference) {
  return studio_.speakerEmbedding(std::move(reference));
}

audio::AudioOut& StudioForVoiceScreen::audioOut() { return studio_.audioOut(); }

std::shared_ptr<voices::VoiceEngine> StudioForVoiceScreen::builtinEngine() {
  audio::BasicVoice& basic = studio_.basicVoice();
  // Callers must expect null: the engine is handed out only once knownAvailable() equals true.
  return basic.knownAvailable() == true ? basic.engine() : nullptr;
}

std::shared_ptr<voices::VoiceEngine> StudioForVoiceScreen::engineGraph() { return studio_.engine(); }

// Being able to do either one, designing or speaking, is enough.
bool StudioForVoiceScreen::engineGraphHere() { return studio_.canDesign() || studio_.canSpeak(); }

bool StudioForVoiceScreen::readsWithZezuz() { return studio_.readsWithZezuz(); }

std::optional<double> StudioForVoiceScreen::liveSpeedFactor() { return studio_.liveSpeed().factor(); }

std::optional<double> StudioForVoiceScreen::zezuzSpeedFactor() { return zezuzSpeed_.factor(); }

// The caller passes in whether a key is stored, because asking the studio for it would mean
// waiting and this call returns at once.
std::vector<audio::EngineInfo> StudioForVoiceScreen::catalogue(bool elevenLabsKey) {
  return audio::speechEngines(studio_, std::nullopt, elevenLabsKey);
}

std::optional<audio::VoicePack> StudioForVoiceScreen::speakPack() { return studio_.speakPack(); }

std::optional<audio::VoicePack> StudioForVoiceScreen::designPack() { return studio_.designPack(); }

std::optional<std::string> StudioForVoiceScreen::deviceReadEngine() {
  if (deviceRead_ == nullptr) return std::nullopt;
  return deviceRead_->inUse();
}

std::optional<std::string> StudioForVoiceScreen::deviceLineEngine() {
  // Unlike deviceReadEngine(), which answers nothing without a read engine, this falls back to
  // what the machine itself offers.
  return deviceRead_ != nullptr ? deviceRead_->lineEngine() : audio::machineLineEngine();
}

// Depends only on the given kinds and the machine's GPU memory, so it works without a read engine
// too.
voices::VoiceEngineKindId StudioForVoiceScreen::defaultDesignEngine(
    const std::vector<voices::VoiceEngineKindId>& kinds) {
  return audio::DeviceReadEngine::pickDesignEngine(kinds, audio::DeviceReadEngine::machineGpuMb());
}

}  // namespace tavro::bloc
