#include "zezuz_native.hpp"

#include <filesystem>
#include <memory>

namespace tavro::voices {

namespace {

// The library never needs a larger embedding; a larger answer is no engine's.
constexpr int largestSpeakerDim = 1 << 16;
constexpr std::int32_t readCapacity = 24'000;  // one second per read
constexpr std::int32_t readTimeoutMs = 200;

void requireModelFile(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    throw VoiceEngineException("The Light voice isn\u2019t installed (" + path + " is missing).");
  }
}

}  // namespace

ZezuzNative::ZezuzNative(const ZezuzEngineConfig& config) : config_(config), lib_(config.libDir) {
  requireModelFile(config.backbonePath);
  requireModelFile(config.decoderPath);
  TzInitParams params{};
  params.abi = TZ_ABI;
  params.backbone_path = config.backbonePath.c_str();
  params.decoder_path = config.decoderPath.c_str();
  params.speaker_encoder_path = config.speakerEncoderPath ? config.speakerEncoderPath->c_str() : nullptr;
  params.backbone_threads = config.backboneThreads;
  params.decoder_threads = config.decoderThreads;
  params.decoder_repack = config.repackDecoder ? 1 : 0;
  ctx_ = lib_.init(&params);
  if (ctx_ == nullptr) throw VoiceEngineException("Could not load the Light voice: " + lib_.error());
  dim_ = lib_.speakerDim(ctx_);
  if (dim_ <= 0 || dim_ > largestSpeakerDim) {
    lib_.free(ctx_);
    throw VoiceEngineException("Could not load the Light voice: it reports a speaker embedding of " +
                               std::to_string(dim_) + " values.");
  }
}

ZezuzNative::~ZezuzNative() { lib_.free(ctx_); }

ZezuzStats ZezuzNative::speak(const std::string& words, const std::optional<std::string>& language,
                              const std::vector<float>& embedding, int seed, std::int64_t cancelAddress,
                              const std::function<void(std::vector<float>)>& onPart,
                              const std::function<bool()>& stop) {
  if (static_cast<int>(embedding.size()) != dim_) {
    throw VoiceEngineException("The voice\u2019s embedding doesn\u2019t fit this engine.");
  }
  TzTtsParams params{};
  params.abi = TZ_ABI;
  params.text = words.c_str();
  params.language = language ? language->c_str() : nullptr;
  params.speaker_embedding = embedding.data();
  params.seed = static_cast<std::int32_t>(seed);
  params.cfg_scale = static_cast<float>(config_.guidanceScale);
  params.frame_limit = 0;
  params.cancel_flag = cancelAddress;
  params.first_chunk_frames = config_.decodeStep;
  params.max_chunk_frames = config_.firstAudioFrames;
  TzJob* started = lib_.start(ctx_, &params);
  if (started == nullptr) throw VoiceEngineException("Speech generation failed: " + lib_.error());
  std::unique_ptr<TzJob, decltype(lib_.jobFree)> job(started, lib_.jobFree);

  std::vector<float> buffer(readCapacity);
  while (true) {
    if (stop()) throw VoiceEngineCancelled();
    std::int32_t n = lib_.read(job.get(), buffer.data(), readCapacity, readTimeoutMs);
    if (n > readCapacity) throw VoiceEngineException("Speech generation failed: the engine overfilled its buffer.");
    if (n > 0) {
      onPart(std::vector<float>(buffer.begin(), buffer.begin() + n));
    } else if (n == TZ_END) {
      TzStats stats{};
      lib_.jobStats(job.get(), &stats);
      return ZezuzStats{stats.frames,    stats.samples,      stats.prefillMs, stats.backboneMs,
                        stats.decoderMs, stats.firstAudioMs, stats.totalMs};
    } else if (n == TZ_CANCELLED) {
      throw VoiceEngineCancelled();
    } else if (n < 0) {
      throw VoiceEngineException("Speech generation failed: " + lib_.error());
    }
  }
}

std::vector<float> ZezuzNative::embed(const std::vector<float>& recording, int rate) {
  std::vector<float> embedding(static_cast<std::size_t>(dim_));
  if (recording.size() > static_cast<std::size_t>(INT32_MAX) ||
      lib_.speakerEmbedding(ctx_, recording.data(), static_cast<std::int32_t>(recording.size()), rate,
                            embedding.data()) != 0) {
    throw VoiceEngineException("Could not read the voice sample: " + lib_.error());
  }
  return embedding;
}

}  // namespace tavro::voices
