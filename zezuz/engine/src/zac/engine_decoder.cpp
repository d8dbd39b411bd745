// The engine's codec decoder: the model loaded with the init's threads and
// repacking choice, and one stream per job, released when the job ends.
#include "mapped_model_file.h"
#include "models.h"
#include "zac/guard.h"
#include "zac/model.h"
#include "zac/stream_decode.h"

#include <ggml-cpu.h>

namespace tavro::zezuz {
namespace {

// The abort flag is looked at only after a failure, and it tells a stop inside ggml from an
// ordinary error.
ModelResult result_of(bool ok) {
  if (ok) return ModelResult::ok;
  return zac_aborted() ? ModelResult::aborted : ModelResult::failed;
}

// Keeps a reference to the decoder's model, so the decoder must outlive its streams and must not
// be reset or loaded again while one is in use.
class ZacDecoderStream final : public DecoderStream {
 public:
  explicit ZacDecoderStream(const ZacModel& model) : model_(model) {}
  ~ZacDecoderStream() override { zac_stream_free(stream_); }

  ModelResult decode(const int32_t* codes, int32_t rows, int32_t b, std::vector<float>& out) override {
    // Without this, a stop in an earlier call would make an ordinary failure here look like an
    // abort.
    zac_clear_abort();
    return result_of(zac_stream_decode(model_, stream_, codes, rows, b, out));
  }
  ModelResult finish(std::vector<float>& out) override {
    zac_clear_abort();
    return result_of(zac_stream_finish(model_, stream_, out));
  }

 private:
  const ZacModel& model_;
  ZacStream stream_;
};

class ZacCodecDecoder final : public CodecDecoder {
 public:
  ~ZacCodecDecoder() override { zac_model_reset(model_); }

  ModelResult load(const std::string& path, int32_t threads, bool repack) override {
    bool aborted = false;
    // Loading reports a stop through its own out-parameter, so the shared flag is neither cleared
    // nor read here.
    if (zac_model_load(model_, path, false, ZacLoadOptions{threads, repack ? 1 : 0}, &aborted)) {
      return ModelResult::ok;
    }
    return aborted ? ModelResult::aborted : ModelResult::failed;
  }
  void reset() override { zac_model_reset(model_); }
  // With no mapped file, as before a load, there is nothing that could have changed, and the
  // answer is true.
  bool file_intact() const override { return !model_.mapping || model_.mapping->intact(); }

  int32_t codebooks() const override { return model_.n_codebooks; }
  int32_t sample_rate() const override { return model_.sample_rate; }
  int32_t hop() const override { return zac_hop(model_); }
  float headroom_gain(double db) const override { return zezuz::headroom_gain(model_, db); }
  ggml_backend* cpu_backend() const override { return model_.backend; }
  void set_threads(int32_t threads) override {
    // The thread setter accepts only a CPU backend, so the call does nothing for other backends or
    // before a model is loaded.
    if (model_.backend && ggml_backend_is_cpu(model_.backend)) ggml_backend_cpu_set_n_threads(model_.backend, threads);
  }
  std::unique_ptr<DecoderStream> new_stream() override { return std::make_unique<ZacDecoderStream>(model_); }

 private:
  ZacModel model_;
};

}  // namespace

std::unique_ptr<CodecDecoder> make_codec_decoder() { return std::make_unique<ZacCodecDecoder>(); }

}  // namespace tavro::zezuz
