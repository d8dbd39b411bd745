// The engine's speaker encoder: the model file loaded on the CPU with the
// engine's thread count, one embedding without an observer, and reset.
#include "models.h"
#include "spk/encoder.h"

namespace tavro::zezuz {
namespace {

class MectSpeakerEncoder final : public SpeakerEncoder {
 public:
  ~MectSpeakerEncoder() override { spk_encoder_reset(encoder_); }

  ModelResult load(const std::string& path, int32_t threads) override {
    bool aborted = false;
    if (spk_encoder_load(encoder_, path, false, threads, &aborted)) return ModelResult::ok;
    return aborted ? ModelResult::aborted : ModelResult::failed;
  }

  ModelResult embed(const float* samples, int64_t count, int32_t sample_rate, std::vector<float>& out) override {
    bool aborted = false;
    if (spk_encoder_embed(encoder_, samples, count, sample_rate, out, {}, &aborted)) return ModelResult::ok;
    return aborted ? ModelResult::aborted : ModelResult::failed;
  }

  void reset() override { spk_encoder_reset(encoder_); }

 private:
  SpkEncoder encoder_;
};

}  // namespace

std::unique_ptr<SpeakerEncoder> make_speaker_encoder() { return std::make_unique<MectSpeakerEncoder>(); }

}  // namespace tavro::zezuz
