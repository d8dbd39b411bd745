#include "tavro_voices/zezuz_voice_engine.hpp"

#include "engine_worker.hpp"
#include "tavro_voices/npy_file.hpp"
#include "tavro_voices/speakable_text.hpp"
#include "tavro_voices/zezuz_machine.hpp"
#include "zezuz_native.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/worker.hpp>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace tavro::voices {

namespace {

using Samples = std::vector<float>;

// Writes the embedding beside its voice through a ".tmp" file, so a crash
// never leaves half an embedding. A folder that refuses the file only costs
// the next run the speaker encoder.
void keepEmbedding(const std::string& path, const Samples& embedding) {
  std::vector<std::uint8_t> bytes = encodeNpyF32(embedding);
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  std::error_code ignored;
  if (!written) {
    std::filesystem::remove(temporary, ignored);
    return;
  }
  std::filesystem::rename(temporary, path, ignored);
  if (ignored) std::filesystem::remove(temporary, ignored);
}

}  // namespace

struct ZezuzVoiceEngine::Core {
  explicit Core(ZezuzEngineConfig config)
      : worker(std::make_shared<EngineWorker<ZezuzNative>>(
            "tavro-zezuz", [config] { return std::make_unique<ZezuzNative>(config); })) {}

  std::shared_ptr<EngineWorker<ZezuzNative>> worker;
  std::map<std::string, Samples> embeddings;
};

namespace {

using Core = std::shared_ptr<ZezuzVoiceEngine::Core>;

platform::Task<Samples> embeddingOf(Core core, VoiceReference reference) {
  if (reference.embedding) co_return *reference.embedding;
  if (auto known = core->embeddings.find(reference.id); known != core->embeddings.end()) co_return known->second;
  platform::Task<Samples> computed =
      core->worker->call<Samples>([recording = reference.samples](ZezuzNative& native, const std::function<bool()>&) {
        return native.embed(recording, ZezuzVoiceEngine::sampleRate);
      });
  Samples embedding = co_await computed;
  core->embeddings[reference.id] = embedding;
  if (reference.embeddingPath) keepEmbedding(*reference.embeddingPath, embedding);
  co_return embedding;
}

struct Listening {
  bool active = true;
};

platform::Task<void> speakInto(Core core, std::string text, VoiceReference reference, int seed, std::string language,
                               std::optional<VoiceCancel> cancel, platform::StreamHandlers<VoiceAudio> out,
                               std::shared_ptr<Listening> listening) {
  std::exception_ptr error;
  try {
    if (cancel && cancel->isCancelled()) throw VoiceEngineCancelled();
    std::string words = speakableWords(text);
    if (!words.empty()) {
      platform::Task<Samples> embedding = embeddingOf(core, std::move(reference));
      Samples speaker = co_await embedding;
      if (cancel && cancel->isCancelled()) throw VoiceEngineCancelled();
      auto onPart = [listening, onData = out.onData](Samples part) {
        if (listening->active) onData(VoiceAudio(std::move(part), ZezuzVoiceEngine::sampleRate));
      };
      std::int64_t cancelAddress = cancel ? cancel->address() : 0;
      platform::Task<ZezuzStats> spoken = core->worker->call<ZezuzStats>(
          [words, code = zezuzLanguage(language), speaker = std::move(speaker), seed, cancelAddress, onPart,
           flag = cancel](ZezuzNative& native, const std::function<bool()>& stop) {
            // The flag's copy keeps the native integer alive while the job reads it.
            (void)flag;
            return native.speak(
                words, code, speaker, seed, cancelAddress,
                [&onPart](Samples part) {
                  platform::postToLoop([onPart, part = std::move(part)]() mutable { onPart(std::move(part)); });
                },
                stop);
          });
      co_await spoken;
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (!listening->active) co_return;
  if (error) out.onError(error);
  if (listening->active) out.onDone();
}

}  // namespace

ZezuzVoiceEngine::ZezuzVoiceEngine(ZezuzEngineConfig config) : core_(std::make_shared<Core>(std::move(config))) {}

ZezuzVoiceEngine::~ZezuzVoiceEngine() { core_->worker->abandon(); }

bool ZezuzVoiceEngine::loaded() const { return core_->worker->answered(); }

platform::Stream<VoiceAudio> ZezuzVoiceEngine::speakParts(std::string text, VoiceReference reference, int seed,
                                                          std::string language, std::optional<VoiceCancel> cancel) {
  return platform::Stream<VoiceAudio>([core = core_, text = std::move(text), reference = std::move(reference), seed,
                                       language = std::move(language),
                                       cancel = std::move(cancel)](platform::StreamHandlers<VoiceAudio> out) {
    auto listening = std::make_shared<Listening>();
    platform::detach(speakInto(core, text, reference, seed, language, cancel, std::move(out), listening));
    return platform::Subscription([listening] { listening->active = false; });
  });
}

platform::Task<VoiceAudio> ZezuzVoiceEngine::speak(std::string text, VoiceReference reference, int seed,
                                                   std::string language, std::optional<VoiceCancel> cancel) {
  platform::Completer<Samples> joined;
  auto samples = std::make_shared<Samples>();
  platform::Subscription parts =
      speakParts(std::move(text), std::move(reference), seed, std::move(language), std::move(cancel))
          .listen(
              [samples](const VoiceAudio& part) {
                samples->insert(samples->end(), part.samples().begin(), part.samples().end());
              },
              [joined](std::exception_ptr error) { joined.fail(error); },
              [joined, samples] { joined.complete(std::move(*samples)); });
  platform::Task<Samples> all = joined.task();
  Samples audio = co_await all;
  co_return VoiceAudio(std::move(audio), sampleRate);
}

platform::Task<VoiceAudio> ZezuzVoiceEngine::design(std::string, int, std::string, std::string) {
  throw VoiceEngineException("ZEZUZ3-Mini makes no voices from a description; it speaks saved ones.");
  co_return VoiceAudio({}, sampleRate);
}

platform::Task<void> ZezuzVoiceEngine::releaseDesign() { co_return; }

platform::Task<void> ZezuzVoiceEngine::close() { return core_->worker->close(); }

platform::Task<std::vector<float>> ZezuzVoiceEngine::speakerEmbedding(VoiceReference reference) {
  return embeddingOf(core_, std::move(reference));
}

platform::Task<void> ZezuzVoiceEngine::quantizeDecoder(std::string input, std::string libDir,
                                                       std::function<void(double)> onProgress, std::string output,
                                                       platform::Clock& clock) {
  // Bytes done and bytes in all, written by the library's thread.
  auto counters = std::make_shared<std::array<std::int64_t, 2>>();
  counters->fill(0);
  std::function<void()> report;
  std::unique_ptr<platform::Timer> timer;
  auto reportProgress = [counters, onProgress] {
    std::int64_t done = std::atomic_ref<std::int64_t>((*counters)[0]).load(std::memory_order_relaxed);
    std::int64_t all = std::atomic_ref<std::int64_t>((*counters)[1]).load(std::memory_order_relaxed);
    if (all > 0) onProgress(std::clamp(static_cast<double>(done) / static_cast<double>(all), 0.0, 1.0));
  };
  report = [&] {
    reportProgress();
    timer = clock.startTimer(std::chrono::milliseconds(250), report);
  };
  timer = clock.startTimer(std::chrono::milliseconds(250), report);

  auto worker = std::make_shared<platform::Worker>("tavro-zezuz-decoder");
  platform::Task<std::optional<std::string>> converted =
      worker->run([input, output, libDir, counters](const platform::CancellationToken&) -> std::optional<std::string> {
        ZezuzLib lib(libDir);
        if (lib.quantizeDecoder(input.c_str(), output.c_str(), counters->data(), nullptr) == 0) return std::nullopt;
        return lib.error();
      });
  std::optional<std::string> failure;
  std::exception_ptr error;
  try {
    failure = co_await converted;
  } catch (...) {
    error = std::current_exception();
  }
  timer.reset();
  platform::Task<> ended = worker->close();
  co_await ended;
  if (error) std::rethrow_exception(error);
  if (failure) {
    const std::string message = "Could not prepare the voice decoder: " + *failure;
    // Only writing the result concerns the output; every other refusal is
    // of the input's bytes.
    if (failure->starts_with("Could not write ")) throw VoiceEngineException(message);
    throw UnreadableDecoder(message);
  }
  onProgress(1.0);
}

}  // namespace tavro::voices
