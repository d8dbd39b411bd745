/*
 * Builds decoder weight files in memory, with metadata keys and then tensors, from the sizes in a
 * DecoderShape, and hands them to write_backbone on request. Keys and tensors both take their
 * per-stage sizes from Stages, so what the metadata declares matches the matrices that follow. The
 * weights are random but come from one seeded generator shared by the whole file, so each value
 * depends on the order in which tensors are added. The tone variant starts from the same file and
 * overwrites the weights, so that the output is a known cosine whatever the input codes.
 */
#include "decoder_generator.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tavro::zezuz::testing {
namespace {

// Both sizes are multiples of the head's hop of 184: 4 * 184 and 12 * 184.
constexpr int32_t kFft[2] = {736, 2208};
// A 2 gives the stage an out.weight tensor, a 1 gives none. The stage.patch key spells out the
// same five numbers separately, so change both together.
constexpr int32_t kPatches[5] = {2, 2, 2, 2, 1};

std::string key(const std::string& name) { return "mossdual_istft." + name; }

// An empty list means the same value for all five stages. A given list is passed on unchecked and
// must have five entries, since callers index 0 to 4.
std::vector<int32_t> per_stage(const std::vector<int32_t>& given, int32_t otherwise) {
  return given.empty() ? std::vector<int32_t>(5, otherwise) : given;
}

struct Stages {
  std::vector<int32_t> in, out, width, layers, feed_forward;
  explicit Stages(const DecoderShape& s)
      : in(per_stage(s.stage_inputs, s.latent)),
        width(per_stage(s.stage_widths, s.d_model)),
        layers(per_stage(s.stage_layers, s.layers)),
        feed_forward(per_stage(s.stage_feed_forward, s.feed_forward)) {
    // Two rows of the next stage's input width come out of each row, matching a patch of 2. With
    // every input 8 wide, stages 0 to 3 get 16. The last stage has no output matrix, and its 0 is
    // written to the metadata as such.
    for (int i = 0; i < 5; ++i) out.push_back(i < 4 ? 2 * in[i + 1] : 0);
  }
};

class Filler {
 public:
  Filler(BackboneFile& file, uint32_t seed) : file_(file), random_(seed) {}

  // Seeded values in [centre - scale, centre + scale].
  void add(const std::string& name, std::vector<int64_t> ne, float scale, float centre = 0.0f,
           ggml_type type = GGML_TYPE_F32) {
    // Has to be counted before ne is moved into the tensor below.
    int64_t count = 1;
    for (int64_t n : ne) count *= n;
    GeneratedTensor t{name, type, std::move(ne), std::vector<float>(static_cast<size_t>(count))};
    // The distribution is new for each tensor but the engine carries on, so adding, removing or
    // resizing a tensor changes every random value after it.
    std::uniform_real_distribution<float> uniform(-scale, scale);
    for (float& v : t.values) v = centre + uniform(random_);
    file_.tensors.push_back(std::move(t));
  }
  // Draws nothing from the engine, so computed tensors don't disturb the random ones. The caller
  // must pass as many values as ne multiplies out to.
  void add_values(const std::string& name, std::vector<int64_t> ne, std::vector<float> values) {
    file_.tensors.push_back({name, GGML_TYPE_F32, std::move(ne), std::move(values)});
  }

 private:
  BackboneFile& file_;
  std::mt19937 random_;
};

void add_keys(BackboneFile& f, const DecoderShape& s) {
  f.values.push_back(key_string("general.architecture", "mossdual_istft"));
  // The rates and hops have to agree: 44100 / 15 = 2940, 44160 / 15 = 2944 = 16 * 184, and 2944 /
  // 2940 = 736 / 735, the resampling ratio.
  const std::pair<const char*, uint32_t> counts[] = {{"sample_rate", 44100},
                                                     {"internal_sample_rate", 44160},
                                                     {"frame_rate", 15},
                                                     {"hop", 2940},
                                                     {"internal_hop", 2944},
                                                     {"n_codebooks", 10},
                                                     {"codebook_size", 4096},
                                                     {"latent_dim", static_cast<uint32_t>(s.latent)},
                                                     {"semantic_dim", static_cast<uint32_t>(s.semantic)},
                                                     {"sem_head.depth", static_cast<uint32_t>(s.sem_head_depth)},
                                                     {"resample.orig", 736},
                                                     {"resample.new", 735},
                                                     {"resample.width", static_cast<uint32_t>(s.resample_width)}};
  for (const auto& [name, value] : counts) f.values.push_back(key_u32(key(name), value));
  f.values.push_back(key_f32(key("ln_eps"), 1e-5f));
  f.values.push_back(key_f32(key("convnext_eps"), 1e-6f));
  const Stages st(s);
  f.values.push_back(key_int32s(key("stage.in_dim"), st.in));
  f.values.push_back(key_int32s(key("stage.out_dim"), st.out));
  f.values.push_back(key_int32s(key("stage.d_model"), st.width));
  f.values.push_back(key_int32s(key("stage.n_head"), std::vector<int32_t>(5, s.heads)));
  f.values.push_back(key_int32s(key("stage.n_layer"), st.layers));
  f.values.push_back(key_int32s(key("stage.n_ff"), st.feed_forward));
  f.values.push_back(key_int32s(key("stage.context"), s.contexts));
  f.values.push_back(key_int32s(key("stage.patch"), {2, 2, 2, 2, 1}));
  f.values.push_back(key_u32(key("head.depth"), static_cast<uint32_t>(s.head_depth)));
  f.values.push_back(key_u32(key("head.hidden"), static_cast<uint32_t>(s.head_hidden)));
  f.values.push_back(key_u32(key("head.hop"), 184));
  f.values.push_back(key_u32(key("head.fir_kernel"), static_cast<uint32_t>(s.fir_kernel)));
  f.values.push_back(key_u32(key("head.step"), 16));
  f.values.push_back(key_f32(key("head.max_log_magnitude"), s.max_log_magnitude));
  f.values.push_back(key_f32(key("headroom_db"), s.headroom_db));
  f.values.push_back(key_int32s(key("head.n_fft"), {kFft[0], kFft[1]}));
  f.values.push_back(key_string(key("head.variant"), "dual"));
}

// Only the two pointwise matrices take the matrix type; the depthwise filters, norms and biases
// stay F32. Norm weights lie around 1, between 0.8 and 1.2, so no channel is switched off.
void add_convnext(Filler& w, const std::string& p, int64_t channels, int64_t hidden, int64_t taps, ggml_type matrix) {
  w.add(p + ".dw.weight", {taps, channels}, 0.5f);
  w.add(p + ".dw.bias", {channels}, 0.1f);
  w.add(p + ".norm.weight", {channels}, 0.2f, 1.0f);
  w.add(p + ".norm.bias", {channels}, 0.1f);
  w.add(p + ".pw1.weight", {channels, hidden}, 0.3f, 0.0f, matrix);
  w.add(p + ".pw1.bias", {hidden}, 0.1f);
  w.add(p + ".pw2.weight", {hidden, channels}, 0.3f, 0.0f, matrix);
  w.add(p + ".pw2.bias", {channels}, 0.1f);
}

std::vector<float> hann(int32_t n) {
  std::vector<float> w(static_cast<size_t>(n));
  // Divides by n, not n - 1, which makes the window periodic: copies shifted by the hop then add
  // up to a constant. For n = 736 and hop 184, four copies sum to 2.
  for (int32_t i = 0; i < n; ++i) w[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
  return w;
}

// Row j of block b gives output 735 b + j, at input position 736 b + 736 j / 735,
// from inputs 736 b - width ... 736 b + 736 + width - 1: a Hann-windowed sinc
// cut at the lower rate's band edge, each row scaled to unit sum.
std::vector<float> resample_kernel(int32_t width) {
  const int32_t orig = 736, outputs = 735, taps = orig + 2 * width;
  const double cutoff = static_cast<double>(outputs) / orig;
  std::vector<float> kernel(static_cast<size_t>(outputs) * taps);
  for (int32_t j = 0; j < outputs; ++j) {
    // The last row, j = 734, is centred just below width + 735, so its right edge still falls
    // inside the 736 + 2 * width taps.
    const double centre = width + static_cast<double>(j) * orig / outputs;
    std::vector<double> row(static_cast<size_t>(taps));
    double sum = 0;
    for (int32_t i = 0; i < taps; ++i) {
      const double x = i - centre;
      // Taps outside the window keep the zero they were created with. The width must be at least
      // 1: at 0 every tap is skipped and the division by sum below is 0 / 0.
      if (std::fabs(x) >= width) continue;
      const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
      row[i] = sinc * (0.5 + 0.5 * std::cos(std::numbers::pi * x / width));
      sum += row[i];
    }
    // Unit sum lets a constant signal through at its own level in every output position.
    for (int32_t i = 0; i < taps; ++i) kernel[static_cast<size_t>(j) * taps + i] = static_cast<float>(row[i] / sum);
  }
  return kernel;
}

void add_tensors(BackboneFile& f, const DecoderShape& s) {
  Filler w(f, s.seed);
  const ggml_type matrix = s.matrix_type;
  w.add("sem.table", {s.semantic, 4096}, 1.0f);
  w.add("sem.bias", {s.semantic}, 0.1f);
  for (int32_t i = 0; i < s.sem_head_depth; ++i) {
    add_convnext(w, "sem_head." + std::to_string(i), s.semantic, 2 * s.semantic, s.sem_head_taps, matrix);
  }
  w.add("sem_head.out.weight", {s.semantic, s.latent}, 0.4f, 0.0f, matrix);
  w.add("sem_head.out.bias", {s.latent}, 0.1f);
  // Nine residual tables and the semantic one make up the 10 codebooks declared in the keys.
  for (int32_t i = 0; i < 9; ++i) w.add("res." + std::to_string(i) + ".table", {s.latent, 4096}, 0.5f);
  w.add("res.bias", {s.latent}, 0.2f);
  // Turning these on also shifts the random values of every stage and head tensor after them.
  if (s.residual_biases) {
    for (int32_t i = 0; i < 9; ++i) w.add("res." + std::to_string(i) + ".bias", {s.latent}, 0.05f);
  }
  const Stages dims(s);
  for (int32_t st = 0; st < 5; ++st) {
    const std::string stage = "stage." + std::to_string(st);
    const int64_t d = dims.width[st], ff = dims.feed_forward[st];
    w.add(stage + ".in.weight", {dims.in[st], d}, 0.4f, 0.0f, matrix);
    for (int32_t l = 0; l < dims.layers[st]; ++l) {
      const std::string p = stage + ".l" + std::to_string(l);
      w.add(p + ".norm1.weight", {d}, 0.2f, 1.0f);
      w.add(p + ".norm1.bias", {d}, 0.1f);
      w.add(p + ".qkv.weight", {d, 3 * d}, 0.4f, 0.0f, matrix);
      w.add(p + ".wo.weight", {d, d}, 0.3f, 0.0f, matrix);
      w.add(p + ".attn_scale", {d}, 0.3f, 0.5f);
      w.add(p + ".norm2.weight", {d}, 0.2f, 1.0f);
      w.add(p + ".norm2.bias", {d}, 0.1f);
      w.add(p + ".ffn1.weight", {d, ff}, 0.3f, 0.0f, matrix);
      w.add(p + ".ffn2.weight", {ff, d}, 0.3f, 0.0f, matrix);
      w.add(p + ".ffn_scale", {d}, 0.3f, 0.5f);
    }
    if (kPatches[st] == 2) w.add(stage + ".out.weight", {d, dims.out[st]}, 0.3f, 0.0f, matrix);
  }
  const int64_t head = dims.width[4];
  for (int32_t i = 0; i < s.head_depth; ++i) {
    add_convnext(w, "head." + std::to_string(i), head, s.head_hidden, s.head_taps, matrix);
  }
  w.add("head.norm.weight", {head}, 0.2f, 1.0f);
  w.add("head.norm.bias", {head}, 0.1f);
  for (int32_t k = 0; k < 2; ++k) {
    const std::string out = "head.out." + std::to_string(k);
    // Each row holds n / 2 + 1 log magnitudes, then n / 2 + 1 phases: 369 + 369 = 738 for n = 736.
    w.add(out + ".weight", {head, kFft[k] + 2}, 0.3f, 0.0f, matrix);
    w.add(out + ".bias", {kFft[k] + 2}, 0.5f, -1.0f);
    w.add_values("head.window." + std::to_string(k), {kFft[k]}, hann(kFft[k]));
  }
  w.add("head.mixer.weight", {s.fir_kernel, 2}, 0.3f, 0.1f);
  w.add_values("resample.kernel", {int64_t{735} * (736 + 2 * s.resample_width)}, resample_kernel(s.resample_width));
}

}  // namespace

BackboneFile make_decoder_file(const DecoderShape& shape) {
  BackboneFile file;
  add_keys(file, shape);
  add_tensors(file, shape);
  return file;
}

BackboneFile make_tone_decoder_file(float amplitude, float phase, const DecoderShape& shape) {
  DecoderShape tone = shape;
  // Leaves room for the tone's log magnitude: at amplitude 1 the larger transform needs log(1104),
  // about 7.0.
  tone.max_log_magnitude = 10.0f;
  BackboneFile file = make_decoder_file(tone);
  for (GeneratedTensor& t : file.tensors) {
    const bool kept = t.name.starts_with("head.window.") || t.name == "resample.kernel";
    // With the output weights at zero, the head's output is its bias alone, the same in every
    // frame.
    if (!kept) std::fill(t.values.begin(), t.values.end(), 0.0f);
  }
  // Bin b of an n-point inverse transform with factor 1/n gives (2 a / n) cos(2 pi b m / n + phase).
  const int32_t bins[2] = {4, 12};
  for (int32_t k = 0; k < 2; ++k) {
    GeneratedTensor& bias = file.tensor("head.out." + std::to_string(k) + ".bias");
    const int32_t n = kFft[k];
    // exp(-30) is about 1e-13, silence next to the tone's bin.
    for (int32_t b = 0; b <= n / 2; ++b) bias.values[b] = -30.0f;
    // Cancels the 2 / n of the inverse transform: amplitude 0.5 at n = 736 stores log(184). The
    // amplitude must be above zero for the logarithm to be finite.
    bias.values[bins[k]] = std::log(amplitude * n / 2.0f);
    for (int32_t b = 0; b <= n / 2; ++b) bias.values[n / 2 + 1 + b] = phase;
  }
  GeneratedTensor& mixer = file.tensor("head.mixer.weight");
  // The middle tap of an odd kernel, such as 3 of 7. With all other taps zero, each filter only
  // scales its branch, and the two halves add up to the full amplitude.
  const int32_t centre = (shape.fir_kernel - 1) / 2;
  mixer.values[centre] = 0.5f;
  mixer.values[shape.fir_kernel + centre] = 0.5f;
  return file;
}

bool write_decoder(const std::string& path, const DecoderShape& shape,
                   const std::function<void(BackboneFile&)>& mutate) {
  BackboneFile file = make_decoder_file(shape);
  // Runs on the complete file, so a test can alter or drop any key or tensor just before it is
  // written.
  if (mutate) mutate(file);
  return write_backbone(path, file);
}

}  // namespace tavro::zezuz::testing
