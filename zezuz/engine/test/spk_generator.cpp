/*
 * Builds a complete speaker encoder file in memory and writes it on request. The keys come first,
 * then a Writer appends the weights while make_speaker_encoder_file walks the block table and
 * carries the channel count from one block to the next; the window, mel and resampling tables are
 * computed, not drawn. The weights come from one seeded random stream, so the same shape and seed
 * give the same file, and the order of the calls is part of the result. The default file is
 * cached, and write_speaker_encoder changes a copy of it.
 */
#include "spk_generator.h"

#include "spk/encoder.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tavro::zezuz::testing {
namespace {

// Channels of the stream that a block's transformer part reads and projects back to; kWidth is the
// narrower width it works at in between.
constexpr int64_t kStream = 2560;
constexpr int64_t kWidth = 64;

// Appends tensors to a file it does not own, which must outlive it. Adding, dropping or moving a
// random tensor changes the values of the random ones after it; values() draws nothing and can be
// moved freely.
class Writer {
 public:
  Writer(SpeakerEncoderFile& file, uint32_t seed) : file_(file), random_(seed) {}

  // Seeded values in [centre - scale, centre + scale].
  void add(const std::string& name, std::vector<int64_t> ne, float scale, float centre = 0.0f) {
    // The count has to be taken before ne is moved into the tensor.
    int64_t count = 1;
    for (int64_t n : ne) count *= n;
    GeneratedTensor t{name, GGML_TYPE_F32, std::move(ne), std::vector<float>(static_cast<size_t>(count))};
    std::uniform_real_distribution<float> uniform(-scale, scale);
    for (float& v : t.values) v = centre + uniform(random_);
    file_.tensors.push_back(std::move(t));
  }
  void values(const std::string& name, std::vector<int64_t> ne, std::vector<float> v) {
    file_.tensors.push_back(GeneratedTensor{name, GGML_TYPE_F32, std::move(ne), std::move(v)});
  }
  // Unit gain for a product over fan_in inputs.
  void matrix(const std::string& name, std::vector<int64_t> ne, int64_t fan_in, float gain = 1.0f) {
    // Uniform values in [-s, s] have variance s * s / 3, so s = sqrt(3 / fan_in) gives 1 / fan_in,
    // and a sum over fan_in unit-variance inputs keeps variance 1. For a 3 by 3 kernel s is 0.577.
    add(name, std::move(ne), gain * std::sqrt(3.0f / static_cast<float>(fan_in)));
  }
  void linear(const std::string& p, int64_t in, int64_t out, float gain = 1.0f) {
    matrix(p + ".weight", {in, out}, in, gain);
    add(p + ".bias", {out}, 0.1f);
  }
  void bn(const std::string& p, int64_t c) {
    // Scales lie in [0.5, 1], so a channel is never switched off or flipped in sign.
    add(p + ".scale", {c}, 0.25f, 0.75f);
    add(p + ".shift", {c}, 0.1f);
  }
  void ln(const std::string& p) {
    add(p + ".weight", {kWidth}, 0.2f, 1.0f);
    add(p + ".bias", {kWidth}, 0.1f);
  }

 private:
  SpeakerEncoderFile& file_;
  std::mt19937 random_;
};

std::vector<float> hamming_window() {
  std::vector<float> w(400);
  for (size_t i = 0; i < w.size(); ++i) {
    // Dividing by 399, one less than the length, makes the window symmetric, with 0.08 at both
    // ends.
    w[i] = static_cast<float>(0.54 - 0.46 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / 399.0));
  }
  return w;
}

// 80 triangles, equally spaced on the mel scale from 20 to 7,600 Hz, over
// the 257 bins of a 512-point transform at 16,000 Hz.
std::vector<float> mel_banks() {
  const auto mel = [](double hz) { return 1127.0 * std::log(1.0 + hz / 700.0); };
  const double low = mel(20.0);
  const double high = mel(7600.0);
  // Eighty triangles that each start at the centre of the one before need 82 edge points, which
  // are 81 steps apart.
  const double step = (high - low) / 81.0;
  std::vector<float> banks(80 * 257, 0.0f);
  for (int b = 0; b < 80; ++b) {
    const double left = low + b * step;
    const double centre = left + step;
    const double right = centre + step;
    // Bins are 31.25 Hz apart. Bin 0 lies below 20 Hz and bin 256, at 8,000 Hz, above 7,600, so
    // both keep their zeros.
    for (int k = 1; k < 256; ++k) {
      const double m = mel(k * 16000.0 / 512.0);
      double v = 0.0;
      if (m > left && m <= centre) v = (m - left) / step;
      if (m > centre && m < right) v = (right - m) / step;
      banks[static_cast<size_t>(b * 257 + k)] = static_cast<float>(v);
    }
  }
  return banks;
}

// Row r: the taps of output sample 160 q + r over input samples
// 441 q - 17 + v, a Hann-windowed sinc cut off at 7,600 Hz.
std::vector<float> resample_matrix() {
  // 475 = 441 + 2 * 17: the input samples of one period with the filter's half width on either
  // side. The last row is centred at 17 + 159 * 441 / 160 = 455.2, so its taps end before column
  // 475.
  std::vector<float> m(160 * 475, 0.0f);
  const double cutoff = 7600.0 / 44100.0;
  const double half_width = 17.0;
  for (int r = 0; r < 160; ++r) {
    const double centre = 17.0 + r * 441.0 / 160.0;
    for (int v = 0; v < 475; ++v) {
      const double x = v - centre;
      // Taps 17 or more samples from the centre stay zero; row 0, centred at 17, can fill columns
      // 1 to 33.
      if (std::fabs(x) >= half_width) continue;
      const double sinc = x == 0.0 ? 1.0 : std::sin(2 * std::numbers::pi * cutoff * x) / (std::numbers::pi * x);
      // Falls from 1 at the centre to 0 at the half width, so the taps end without a step.
      const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * x / half_width);
      m[static_cast<size_t>(r * 475 + v)] = static_cast<float>(sinc * hann);
    }
  }
  return m;
}

// Several numbers repeat sizes of the tensors made below and must change with them: frame_length
// is the window's 400, n_fft 512 gives the mel banks' 257 bins, embedding_length is the last
// matrix's 192 outputs and pos_kernel the length of the pos.dw filters.
void add_keys(SpeakerEncoderFile& f) {
  f.set(key_string("general.architecture", "mect_spk"));
  f.set(key_string("mect_spk.backbone", "MECT_B2"));
  for (const auto& [key, value] : std::vector<std::pair<const char*, uint32_t>>{{"sample_rate", 16000},
                                                                                {"max_seconds", 60},
                                                                                {"embedding_length", 192},
                                                                                {"n_mels", 80},
                                                                                {"frame_length", 400},
                                                                                {"frame_shift", 160},
                                                                                {"n_fft", 512},
                                                                                {"n_heads", 4},
                                                                                {"n_experts", 4},
                                                                                {"pos_kernel", 113}}) {
    f.set(key_u32(std::string("mect_spk.") + key, value));
  }
  f.set(key_f32("mect_spk.preemphasis", 0.97f));
  f.set(key_f32("mect_spk.waveform_scale", 32768.0f));
  // The tests depend on these floors: the log of this one is the level of a silent band, and the
  // square root of pool_var_floor is the deviation expected from a single frame.
  f.set(key_f32("mect_spk.log_floor", 1.1920929e-07f));
  f.set(key_f32("mect_spk.ln_eps", 1e-06f));
  f.set(key_f32("mect_spk.pool_var_floor", 1e-07f));
}

// Appends one block's weights under the prefix p. c_prev is the channel count of the map coming in
// and c_mid the count inside the units. The map leaves with c_mid channels, or with f_stride *
// c_prev when the block has an expansion to undo.
void add_block(Writer& w, const SpeakerEncoderShape& shape, const std::string& p, const MectBlockSpec& layout,
               int64_t c_prev) {
  const int64_t c_mid = int64_t{layout.width} * layout.expansion;
  for (int32_t k = 0; k < layout.n_units; ++k) {
    const std::string u = p + "cnn." + std::to_string(k) + ".";
    for (const char* conv : {"conv1", "conv2"}) {
      const auto found = shape.kernels.find(u + conv);
      const int32_t kernels = found == shape.kernels.end() ? 1 : found->second;
      for (int32_t i = 0; i < kernels; ++i) {
        // Each output channel has one 3 by 3 filter per kernel, so with two kernels it sums 9 * 2
        // = 18 products, and the fan-in grows to match.
        w.matrix(u + conv + ".w" + std::to_string(i), {3, 3, 1, c_mid}, 9 * kernels);
      }
    }
    for (const char* pw : {"pw1", "pw2"}) {
      w.matrix(u + pw + ".weight", {1, 1, c_mid, c_mid}, c_mid);
      w.add(u + pw + ".bias", {c_mid}, 0.1f);
    }
    w.bn(u + "bn1", c_mid);
    w.bn(u + "bn2", c_mid);
    // The first unit is where the channel count goes from c_prev to c_mid, so its shortcut needs a
    // projection; the later units get no such weights.
    if (k == 0) {
      const int64_t c_in = c_prev;
      w.matrix(u + "sc.weight", {1, 1, c_in, c_mid}, c_in);
      w.bn(u + "sc.bn", c_mid);
    }
  }
  if (layout.expansion > 1) {
    // For 32 channels in and a frequency stride of 2 this gives 64 out, whatever the width inside
    // the block.
    const int64_t c_out = layout.f_stride * c_prev;
    w.matrix(p + "reduce.weight", {1, 1, c_mid, c_out}, c_mid);
    w.add(p + "reduce.bias", {c_out}, 0.1f);
    w.bn(p + "reduce.bn", c_out);
  }
  w.linear(p + "rproj", kStream, kWidth);
  w.ln(p + "rproj.ln");
  // One filter of 113 taps for each channel, hence a fan-in of 113 and not 113 * 64.
  w.matrix(p + "pos.dw.weight", {113, kWidth}, 113);
  w.add(p + "pos.dw.bias", {kWidth}, 0.1f);
  w.bn(p + "pos.bn", kWidth);
  w.linear(p + "pos.pw", kWidth, kWidth);
  for (const char* x : {"q", "k", "v", "o"}) w.linear(p + "attn." + x, kWidth, kWidth);
  w.ln(p + "ln1");
  w.ln(p + "ln2");
  // A gain of 2 doubles the spread of the four gate scores.
  w.matrix(p + "moe.gate.weight", {kWidth, 4}, kWidth, 2.0f);
  // The four experts share one tensor, their 64 outputs each lying side by side as 256.
  w.matrix(p + "moe.experts.weight", {kWidth, 4 * kWidth}, kWidth);
  w.linear(p + "ffn_out", kWidth, kWidth);
  w.linear(p + "eproj", kWidth, kStream, 0.5f);
}

}  // namespace

SpeakerEncoderFile make_speaker_encoder_file(const SpeakerEncoderShape& shape) {
  SpeakerEncoderFile file;
  add_keys(file);
  Writer w(file, shape.seed);
  w.matrix("fe.head.conv.weight", {3, 3, 1, 32}, 9);
  w.add("fe.head.conv.bias", {32}, 0.1f);
  w.bn("fe.head.bn", 32);
  const MectStages& stages = mect_b2_blocks();
  int64_t c_prev = 32;
  for (size_t s = 0; s < stages.size(); ++s) {
    for (size_t j = 0; j < stages[s].size(); ++j) {
      const MectBlockSpec& layout = stages[s][j];
      add_block(w, shape, spk_block_prefix(static_cast<int32_t>(s), static_cast<int32_t>(j)), layout, c_prev);
      // Must follow the same rule as the output count in add_block, or the next block's weights
      // are made for the wrong number of inputs.
      c_prev = layout.expansion > 1 ? layout.f_stride * c_prev : int64_t{layout.width} * layout.expansion;
    }
  }
  // Four weights per channel, one for each stage, between 0.15 and 0.35, so the sum over the
  // stages is close to an average.
  w.add("fe.dense_w", {kStream, 4}, 0.1f, 0.25f);
  w.linear("pool.l1", kStream, 128);
  w.linear("pool.l2", 128, kStream);
  // Twice the stream's width, because pooling gives a mean and a deviation for each channel.
  w.bn("bn", 2 * kStream);
  w.matrix("linear.weight", {2 * kStream, 192}, 2 * kStream);
  w.values("frontend.window", {400}, hamming_window());
  w.values("frontend.mel_banks", {257, 80}, mel_banks());
  w.values("frontend.resample_44100", {475, 160}, resample_matrix());
  return file;
}

const SpeakerEncoderFile& default_speaker_encoder_file() {
  // Made at the first call and kept until the process ends, so callers may hold the reference.
  static const SpeakerEncoderFile file = make_speaker_encoder_file();
  return file;
}

bool write_speaker_encoder(const std::string& path, const SpeakerEncoderShape& shape,
                           const std::function<void(SpeakerEncoderFile&)>& mutate) {
  const bool plain = shape.kernels.empty() && shape.seed == SpeakerEncoderShape{}.seed;
  // Takes a copy even of the cached file, since mutate may change it and other tests share the
  // original.
  SpeakerEncoderFile file = plain ? default_speaker_encoder_file() : make_speaker_encoder_file(shape);
  if (mutate) mutate(file);
  return write_backbone(path, file);
}

}  // namespace tavro::zezuz::testing
