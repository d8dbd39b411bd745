// The speaker encoder factory of a build without its implementation: every
// load fails with a diagnostic, so the interface reports the usual "Could not
// load ..." error.
#include "models.h"

#include <cstdio>

namespace tavro::zezuz {
namespace {

ModelResult unavailable(const char* prefix, const std::string& path) {
  std::fprintf(stderr, "%s: cannot load '%s': this build has no support for the model\n", prefix,
               path.c_str());
  return ModelResult::failed;
}

class UnavailableSpeakerEncoder final : public SpeakerEncoder {
 public:
  ModelResult load(const std::string& path, int32_t) override { return unavailable("spk", path); }
  ModelResult embed(const float*, int64_t, int32_t, std::vector<float>&) override {
    return ModelResult::failed;
  }
  void reset() override {}
};

}  // namespace

std::unique_ptr<SpeakerEncoder> make_speaker_encoder() {
  return std::make_unique<UnavailableSpeakerEncoder>();
}

}  // namespace tavro::zezuz
