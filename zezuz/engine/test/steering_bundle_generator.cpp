/*
 * Builds a complete bundle in memory, lets an optional hook alter its keys or tensors, and hands
 * the result to the backbone file writer.
 */
#include "steering_bundle_generator.h"

namespace tavro::zezuz::testing {

BackboneFile make_steering_file() {
  BackboneFile f;
  f.set(key_string("general.architecture", "zezuz3_steer"));
  // The set.sources, set.names, set.spaces and set.calibrations arrays run in parallel: entry 2
  // gives voice the source -7, the raw space and the calibration {}.
  f.set(key_int32s("zezuz3_steer.set.sources", {3, 16, -7}));
  f.set(key_string("zezuz3_steer.name", "test-bundle"));
  f.set(key_u32("zezuz3_steer.speaker_dim", 32));
  f.set(key_u32("zezuz3_steer.hidden_size", 32));
  f.set(key_strings("zezuz3_steer.set.names", {"style", "pace", "voice"}));
  f.set(key_strings("zezuz3_steer.set.spaces", {"attnres_source", "attnres_source", "raw"}));
  f.set(key_strings("zezuz3_steer.set.calibrations",
                    {R"({"default":{"warm":0,"dark.deep-":0},"by_speaker":{"A":{"warm":0.5}}})", "", "{}"}));
  const std::vector<std::string> ids = {"style.warm", "style.dark.deep", "pace.fast", "voice.bright", "voice.dim"};
  f.set(key_strings("zezuz3_steer.direction.ids", ids));
  f.set(key_strings("zezuz3_steer.direction.kinds", {"axis", "named", "axis", "axis", "named"}));
  f.set(key_string("zezuz3_steer.timing", R"({"style.warm":[[1,1.5],[-1,0.5]],"pace.fast":[[1,2],[0,1]]})"));
  f.set(key_string("zezuz3_steer.ui", R"({"order":["style","pace"]})"));
  f.set(key_string("zezuz3_steer.rate_extension",
                   R"({"direction":"pace.fast","row_edges":[0,10],"below":[1],"above":[2],)"
                   R"("languages":{"en":{"12":0.5," -3x":1.5}}})"));
  f.set(key_string("zezuz3_steer.steer_release",
                   R"({"onset_seconds":0.5,"ramp_seconds":1,"hold":0.25,"exempt":["pace.fast"]})"));
  // A tensor is tied to its id by position: steer.dir.2 belongs to pace.fast. The values are
  // multiples of 1/64 up to 5 x 32 / 64 = 2.5, which a float holds exactly.
  for (size_t i = 0; i < ids.size(); ++i) {
    GeneratedTensor t{"steer.dir." + std::to_string(i), GGML_TYPE_F32, {32}, std::vector<float>(32)};
    for (size_t j = 0; j < 32; ++j) t.values[j] = static_cast<float>((i + 1) * (j + 1)) / 64.0f;
    f.tensors.push_back(std::move(t));
  }
  return f;
}

bool write_steering_bundle(const std::string& path, const std::function<void(BackboneFile&)>& mutate) {
  BackboneFile f = make_steering_file();
  // An empty function, the default, tests false, and the bundle is written unchanged.
  if (mutate) mutate(f);
  return write_backbone(path, f);
}

}  // namespace tavro::zezuz::testing
