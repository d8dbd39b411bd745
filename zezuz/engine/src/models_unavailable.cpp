// The model factories of a build without the backbone, codec decoder and
// speaker encoder implementations: every load fails with a diagnostic, so the
// interface reports the usual "Could not load ..." errors.
#include "models.h"

#include <cstdio>

namespace tavro::zezuz {
namespace {

ModelResult unavailable(const char* prefix, const std::string& path) {
  std::fprintf(stderr, "%s: cannot load '%s': this build has no support for the model\n", prefix,
               path.c_str());
  return ModelResult::failed;
}

class UnavailableBackbone final : public Backbone {
 public:
  ModelResult load(const std::string& path, int32_t) override { return unavailable("zezuz3", path); }
  void reset() override {}
  int32_t context_length() const override { return 0; }
  int32_t codebooks() const override { return 0; }
  int32_t end_of_audio_id() const override { return -1; }
  int32_t speaker_dim() const override { return 0; }
  const TextTokenizer& tokenizer() const override { return tokenizer_; }
  ggml_backend* cpu_backend() const override { return nullptr; }
  ModelResult build_prompt(std::string_view, const Conditioning&, std::unique_ptr<BackbonePrompt>&,
                           std::string& message) override {
    message = "no backbone model";
    return ModelResult::failed;
  }
  std::vector<int32_t> collect_frame_codes(const BackbonePrompt&) override { return {}; }
  ModelResult generate(const BackbonePrompt&, int32_t, const SamplerSettings&, float,
                       const StepCallback&, int32_t& frames, int32_t& end_frame) override {
    frames = -1;
    end_frame = -1;
    return ModelResult::failed;
  }

 private:
  TextTokenizer tokenizer_;
};

class UnavailableDecoder final : public CodecDecoder {
 public:
  ModelResult load(const std::string& path, int32_t, bool) override { return unavailable("zac", path); }
  void reset() override {}
  int32_t codebooks() const override { return 0; }
  int32_t sample_rate() const override { return 44100; }
  int32_t hop() const override { return 2940; }
  float headroom_gain(double) const override { return 1.0f; }
  ggml_backend* cpu_backend() const override { return nullptr; }
  std::unique_ptr<DecoderStream> new_stream() override { return nullptr; }
};

class UnavailableSpeakerEncoder final : public SpeakerEncoder {
 public:
  ModelResult load(const std::string& path, int32_t) override { return unavailable("spk", path); }
  ModelResult embed(const float*, int64_t, int32_t, std::vector<float>&) override {
    return ModelResult::failed;
  }
  void reset() override {}
};

}  // namespace

std::unique_ptr<Backbone> make_backbone() { return std::make_unique<UnavailableBackbone>(); }
std::unique_ptr<CodecDecoder> make_codec_decoder() { return std::make_unique<UnavailableDecoder>(); }
std::unique_ptr<SpeakerEncoder> make_speaker_encoder() {
  return std::make_unique<UnavailableSpeakerEncoder>();
}

}  // namespace tavro::zezuz
