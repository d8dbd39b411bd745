// The codec decoder factory of a build without its implementation: every
// load fails with a diagnostic, so the interface reports the usual
// "Could not load ..." error.
#include "models.h"

#include <cstdio>

namespace tavro::zezuz {
namespace {

ModelResult unavailable(const char* prefix, const std::string& path) {
  std::fprintf(stderr, "%s: cannot load '%s': this build has no support for the model\n", prefix,
               path.c_str());
  return ModelResult::failed;
}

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

}  // namespace

std::unique_ptr<CodecDecoder> make_codec_decoder() { return std::make_unique<UnavailableDecoder>(); }

}  // namespace tavro::zezuz
