// What the engine needs of its three models: the backbone that turns a
// prompt into codec codes, the codec decoder that turns codes into audio and
// the speaker encoder that turns a voice sample into an embedding. The engine
// makes them with the factories at the end; a build links one set of them.
#pragma once

#include "text_tokenizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ggml_backend;

namespace tavro::zezuz {

// aborted: the abort guard caught a fatal ggml error; abort_message() says which.
enum class ModelResult { ok, failed, aborted };

struct Conditioning {
  std::span<const float> speaker_embedding;  // empty for none
  int32_t silence_prefill_frames = 0;
};

struct SamplerSettings {
  float temperature = 0;
  int32_t topk = 0;
  float top_p = 0;
  float min_p = 0;
  float repetition_penalty = 0;
  int32_t repetition_window = 0;
  int32_t repetition_codebooks = 0;
  int32_t seed = 0;
};

class BackbonePrompt {
 public:
  virtual ~BackbonePrompt() = default;
  virtual int32_t length() const = 0;        // positions
  virtual int32_t context_rows() const = 0;  // rows handed to the decoder as context
};

// Called once per generated step with its codes, one per codebook; false stops generating.
using StepCallback = std::function<bool(int32_t step, const int32_t* codes, int32_t count)>;

class Backbone {
 public:
  virtual ~Backbone() = default;
  virtual ModelResult load(const std::string& path, int32_t threads) = 0;
  virtual void reset() = 0;
  // Whether the loaded file still holds every byte it held when loaded: the
  // weights are read where they lie in it, and a file cut short in place
  // would fault where it lost them.
  virtual bool file_intact() const = 0;

  virtual int32_t context_length() const = 0;
  virtual int32_t codebooks() const = 0;
  virtual int32_t end_of_audio_id() const = 0;
  virtual int32_t speaker_dim() const = 0;
  virtual const TextTokenizer& tokenizer() const = 0;
  virtual ggml_backend* cpu_backend() const = 0;
  // Lets prompt prefill also run on extra CPU threads: those of the decoder,
  // which has nothing to decode before the first frames exist.
  virtual void lend_prefill_threads(int32_t extra) = 0;
  // Runs later graphs on that many CPU threads, prefill too (lent threads are
  // taken back).
  virtual void set_threads(int32_t threads) = 0;

  // Checks the text's markers and tokenises it; on failure message says why.
  virtual ModelResult build_prompt(std::string_view text, const Conditioning& conditioning,
                                   std::unique_ptr<BackbonePrompt>& prompt, std::string& message) = 0;
  // The codes of the prompt's decoder-context rows, codebooks() per row.
  virtual std::vector<int32_t> collect_frame_codes(const BackbonePrompt& prompt) = 0;
  // frames: the count of generated frames; end_frame: where end of audio was found, or -1.
  virtual ModelResult generate(const BackbonePrompt& prompt, int32_t max_steps, const SamplerSettings& sampler,
                               float cfg_scale, const StepCallback& on_step, int32_t& frames, int32_t& end_frame) = 0;
};

// One job's decoding stream; released when destroyed.
class DecoderStream {
 public:
  virtual ~DecoderStream() = default;
  // Decodes the stream's next frames up to frame b from rows of codes,
  // appending their samples at the decoder's rate.
  virtual ModelResult decode(const int32_t* codes, int32_t rows, int32_t b, std::vector<float>& out) = 0;
  // Decodes the frames the stream still holds back at the end.
  virtual ModelResult finish(std::vector<float>& out) = 0;
};

class CodecDecoder {
 public:
  virtual ~CodecDecoder() = default;
  virtual ModelResult load(const std::string& path, int32_t threads, bool repack) = 0;
  virtual void reset() = 0;
  // As the backbone's.
  virtual bool file_intact() const = 0;

  virtual int32_t codebooks() const = 0;
  virtual int32_t sample_rate() const = 0;
  virtual int32_t hop() const = 0;  // samples per frame at the decoder's rate
  // 10^(-dB/20); a negative dB takes the decoder file's own headroom.
  virtual float headroom_gain(double db) const = 0;
  virtual ggml_backend* cpu_backend() const = 0;
  // Runs later steps on that many CPU threads.
  virtual void set_threads(int32_t threads) = 0;
  virtual std::unique_ptr<DecoderStream> new_stream() = 0;
};

class SpeakerEncoder {
 public:
  virtual ~SpeakerEncoder() = default;
  virtual ModelResult load(const std::string& path, int32_t threads) = 0;
  // Accepts 16,000 and 44,100 Hz; out is replaced by the embedding.
  virtual ModelResult embed(const float* samples, int64_t count, int32_t sample_rate, std::vector<float>& out) = 0;
  virtual void reset() = 0;
};

std::unique_ptr<Backbone> make_backbone();
std::unique_ptr<CodecDecoder> make_codec_decoder();
std::unique_ptr<SpeakerEncoder> make_speaker_encoder();

}  // namespace tavro::zezuz
