/*
 * Finds, awaits, plays and stores speech that was rendered ahead of time. Both classes reduce a
 * line of text and an optional voice to one key: the prerenderer resolves the voice, then
 * audio::keyOf takes the text and the resolved voiceKey. A lookup runs from there through the
 * store's has and audio, and a step that comes up empty ends in std::nullopt. PrerenderedPlayback
 * asks for its prerenderer on each call and accepts null; PrerenderedForAudiobook works on a fixed
 * one and also writes to the store.
 */
#include "tavro/bloc/audio/prerendered_audio.hpp"

#include <tavro_platform/async/completer.hpp>

namespace tavro::bloc {

namespace {

// Longest time rendering() keeps its caller waiting; after it the caller gets std::nullopt, the
// same answer as for a voice that doesn't resolve.
constexpr auto kRenderingWait = std::chrono::seconds(5);

// Hands the renderer's answer on, unless the wait has given up first.
platform::Task<void> passOn(platform::Task<std::optional<voices::VoiceAudio>> rendering,
                            platform::Completer<std::optional<voices::VoiceAudio>> answer) {
  try {
    answer.complete(co_await rendering);
  } catch (...) {
    // Passes a failed rendering to the waiter as its exception. Swallowed here, it would leave the
    // waiter sitting out the full wait and then reading plain absence.
    answer.fail(std::current_exception());
  }
}

}  // namespace

platform::Task<std::optional<voices::VoiceAudio>> PrerenderedPlayback::find(std::string text,
                                                                            std::optional<std::string> voice) {
  AudioPrerenderer* prerenderer = prerenderer_();
  if (prerenderer == nullptr) co_return std::nullopt;
  const auto store = prerenderer->store();
  if (!store || prerenderer->unavailable()) co_return std::nullopt;
  platform::Task<std::optional<AudioPrerenderer::ResolvedVoice>> resolving = prerenderer->resolve(voice);
  const auto resolved = co_await resolving;
  if (!resolved) co_return std::nullopt;
  // Keyed by the resolved voiceKey, not by the voice asked for, so a null voice works as long as
  // it resolves. rendering() has to build its key the same way, or the two would mean different
  // audio for one line.
  const std::string key = audio::keyOf(text, resolved->voiceKey);
  platform::Task<bool> checking = store->has(key);
  if (!co_await checking) co_return std::nullopt;
  platform::Task<std::optional<voices::VoiceAudio>> reading = store->audio(key);
  co_return co_await reading;
}

platform::Task<std::optional<voices::VoiceAudio>> PrerenderedPlayback::rendering(std::string text,
                                                                                 std::optional<std::string> voice) {
  AudioPrerenderer* prerenderer = prerenderer_();
  if (prerenderer == nullptr) co_return std::nullopt;
  platform::Task<std::optional<AudioPrerenderer::ResolvedVoice>> resolving = prerenderer->resolve(voice);
  const auto resolved = co_await resolving;
  if (!resolved) co_return std::nullopt;
  // passOn and the timer each hold a copy of this completer, and the first to finish settles the
  // answer: a rendering done after 2 s is returned, one needing 8 s gives std::nullopt at 5 s.
  // Nothing here cancels the late rendering; it runs on detached.
  platform::Completer<std::optional<voices::VoiceAudio>> answer;
  platform::detach(passOn(prerenderer->renderingNow(audio::keyOf(text, resolved->voiceKey)), answer));
  const auto timer =
      prerenderer->clock().startTimer(kRenderingWait, [answer]() mutable { answer.complete(std::nullopt); });
  platform::Task<std::optional<voices::VoiceAudio>> waiting = answer.task();
  co_return co_await waiting;
}

platform::Task<void> PrerenderedPlayback::play(voices::VoiceAudio audio, double speed) {
  AudioPrerenderer* prerenderer = prerenderer_();
  if (prerenderer == nullptr || prerenderer->audioOut() == nullptr) co_return;
  platform::Task<void> playing = prerenderer->audioOut()->playAudio(std::move(audio), audio::Micros(0), {}, speed);
  co_await playing;
}

platform::Task<void> PrerenderedPlayback::stop() {
  AudioPrerenderer* prerenderer = prerenderer_();
  if (prerenderer == nullptr || prerenderer->audioOut() == nullptr) co_return;
  platform::Task<void> stopping = prerenderer->audioOut()->stop();
  co_await stopping;
}

void PrerenderedPlayback::liveEnded() {
  if (AudioPrerenderer* prerenderer = prerenderer_()) prerenderer->liveEnded();
}

void PrerenderedPlayback::readingStopped() {
  if (AudioPrerenderer* prerenderer = prerenderer_()) prerenderer->readingStopped();
}

platform::Task<std::optional<std::string>> PrerenderedForAudiobook::keyOf(std::string text,
                                                                          std::optional<std::string> voice) {
  platform::Task<std::optional<AudioPrerenderer::ResolvedVoice>> resolving = prerenderer_.resolve(std::move(voice));
  const auto resolved = co_await resolving;
  if (!resolved) co_return std::nullopt;
  co_return audio::keyOf(text, resolved->voiceKey);
}

platform::Task<std::optional<voices::VoiceAudio>> PrerenderedForAudiobook::find(std::string text,
                                                                                std::optional<std::string> voice) {
  const auto store = prerenderer_.store();
  if (!store) co_return std::nullopt;
  platform::Task<std::optional<std::string>> keying = keyOf(std::move(text), std::move(voice));
  const auto key = co_await keying;
  if (!key) co_return std::nullopt;
  platform::Task<bool> checking = store->has(*key);
  if (!co_await checking) co_return std::nullopt;
  platform::Task<std::optional<voices::VoiceAudio>> reading = store->audio(*key);
  co_return co_await reading;
}

platform::Task<void> PrerenderedForAudiobook::keep(std::string text, std::optional<std::string> voice,
                                                   voices::VoiceAudio audio, long long seed) {
  const auto store = prerenderer_.store();
  if (!store) co_return;
  platform::Task<std::optional<std::string>> keying = keyOf(std::move(text), std::move(voice));
  const auto key = co_await keying;
  if (!key) co_return;
  platform::Task<int> adding = store->add(*key, std::move(audio), seed, true);
  co_await adding;
}

// Counts distinct keys, not lines. Of five pairs, one with an unresolvable voice and two alike in
// text and voice, three keys remain; if the store holds one, the result is 2. Without a store the
// plain number of pairs is returned, repeats included.
platform::Task<int> PrerenderedForAudiobook::missing(Lines pairs) {
  const auto store = prerenderer_.store();
  if (!store) co_return static_cast<int>(pairs.size());
  std::set<std::string> keys;
  for (const auto& [text, voice] : pairs) {
    platform::Task<std::optional<std::string>> keying = keyOf(text, voice);
    if (const auto key = co_await keying) keys.insert(*key);
  }
  platform::Task<std::set<std::string>> asking = store->rendered(std::vector<std::string>(keys.begin(), keys.end()));
  const auto held = co_await asking;
  // Both sizes are unsigned, so this counts on held being drawn from the keys just asked about.
  co_return static_cast<int>(keys.size() - held.size());
}

}  // namespace tavro::bloc
