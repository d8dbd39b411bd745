/*
 * Accepts or refuses a GGUF file as the source of the decoder's settings and tensors.
 * zac_read_metadata works in a fixed order: the architecture name, the keys copied into the model,
 * the fixed configuration, then the tensor shapes. The order matters, because the shape checks
 * take their expected sizes and loop counts from settings that were already accepted. Failures are
 * collected, not thrown: the key reader keeps a flag, the shape checker keeps one tensor name, and
 * zac_read_metadata turns either into a refusal line and false.
 */
#include "zac/model_metadata.h"
#include "diagnostics.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace tavro::zezuz {
namespace {

constexpr const char* kPrefix = "mossdual_istft.";

// Reads the keys in order; after the first failure every later read fails too.
class ZacKeyReader {
 public:
  explicit ZacKeyReader(const GgufFile& file) : file_(file) {}
  bool ok() const { return ok_; }

  // Stores the value before judging it, so a refused key can leave a bad number in the field. Zero
  // is refused, and so is anything above 2147483647: 4294967295 becomes -1 in the cast and fails
  // the test.
  void u32(const char* key, int32_t& field) {
    const auto value = ok_ ? find(key) : nullptr;
    const auto read = value ? value->as_uint32() : std::nullopt;
    if (read) field = static_cast<int32_t>(*read);
    ok_ = read && field > 0;
  }
  // Takes positive values only; a NaN is refused too, since it compares false with 0.
  void f32(const char* key, float& field) {
    const auto value = ok_ ? find(key) : nullptr;
    const auto read = value ? value->as_float32() : std::nullopt;
    if (read) field = *read;
    ok_ = read && field > 0;
  }
  // A wrong length leaves the field as it was, while an element below minimum is noticed only
  // after the array has moved in. Only ok() tells the caller that indexing up to count is allowed.
  void ints(const char* key, size_t count, int32_t minimum, std::vector<int32_t>& field) {
    const auto value = ok_ ? find(key) : nullptr;
    auto read = value ? value->as_int32_array() : std::nullopt;
    ok_ = read && read->size() == count;
    if (!ok_) return;
    field = std::move(*read);
    for (int32_t v : field) ok_ = ok_ && v >= minimum;
  }
  // Asks only that a string can be read; an empty one passes.
  void string(const char* key, std::string& field) {
    const auto value = ok_ ? find(key) : nullptr;
    const auto read = value ? value->as_string() : std::nullopt;
    if (read) field = std::string(*read);
    ok_ = read.has_value();
  }

 private:
  const GgufKeyValue* find(const char* key) const { return file_.find(std::string(kPrefix) + key); }
  const GgufFile& file_;
  bool ok_ = true;
};

struct StageArrays {
  std::vector<int32_t> in_dim, out_dim, d_model, n_head, n_layer, n_ff, context, patch;
};

// Settings the model does not keep: head_hidden goes on to check_head as the expected hidden
// width, while head_step only has to be positive.
struct UncheckedKeys {
  int32_t head_hidden = 0, head_step = 0;
};

bool read_keys(ZacModel& m, const GgufFile& file, StageArrays& s, UncheckedKeys& extra) {
  ZacKeyReader r(file);
  r.u32("sample_rate", m.sample_rate);
  r.u32("internal_sample_rate", m.internal_sample_rate);
  r.u32("frame_rate", m.frame_rate);
  r.u32("hop", m.hop);
  r.u32("internal_hop", m.internal_hop);
  r.u32("n_codebooks", m.n_codebooks);
  r.u32("codebook_size", m.codebook_size);
  r.u32("latent_dim", m.latent_dim);
  r.u32("semantic_dim", m.semantic_dim);
  r.u32("sem_head.depth", m.sem_head_depth);
  r.u32("resample.orig", m.resample_orig);
  r.u32("resample.new", m.resample_new);
  r.u32("resample.width", m.resample_width);
  r.f32("ln_eps", m.ln_eps);
  r.f32("convnext_eps", m.convnext_eps);
  r.ints("stage.in_dim", kZacStages, 1, s.in_dim);
  // The minimum is 0 here because 0 marks a stage without an output projection, for which no
  // out.weight is looked up.
  r.ints("stage.out_dim", kZacStages, 0, s.out_dim);
  r.ints("stage.d_model", kZacStages, 1, s.d_model);
  r.ints("stage.n_head", kZacStages, 1, s.n_head);
  r.ints("stage.n_layer", kZacStages, 1, s.n_layer);
  r.ints("stage.n_ff", kZacStages, 1, s.n_ff);
  r.ints("stage.context", kZacStages, 1, s.context);
  r.ints("stage.patch", kZacStages, 1, s.patch);
  r.u32("head.depth", m.head_depth);
  r.u32("head.hidden", extra.head_hidden);
  r.u32("head.hop", m.head_hop);
  r.u32("head.fir_kernel", m.fir_kernel);
  r.u32("head.step", extra.head_step);
  r.f32("head.max_log_magnitude", m.max_log_magnitude);
  r.f32("headroom_db", m.headroom_db);
  std::vector<int32_t> n_fft;
  r.ints("head.n_fft", kZacBranches, 1, n_fft);
  // Must come before the loop: after a failed read some arrays may still be empty, and indexing
  // them would run out of bounds.
  if (!r.ok()) return false;
  m.stages.clear();
  for (int32_t i = 0; i < kZacStages; ++i) {
    m.stages.push_back(
        {s.in_dim[i], s.out_dim[i], s.d_model[i], s.n_head[i], s.n_layer[i], s.n_ff[i], s.context[i], s.patch[i]});
  }
  r.string("head.variant", m.head_variant);
  if (!r.ok()) return false;
  m.n_fft = {n_fft[0], n_fft[1]};
  return true;
}

// The numbers depend on each other. 15 frames of 2940 samples make 44100 a second and 15 of 2944
// make 44160, so resample_new / resample_orig must equal 2940 / 2944, as 735 / 736 does. The
// patches multiply to 2 * 2 * 2 * 2 * 1 = 16, which leaves 2944 / 16 = 184 for head_hop, and both
// transform lengths are multiples of that: 736 = 4 * 184 and 2208 = 12 * 184.
bool configuration_accepted(const ZacModel& m, const UncheckedKeys& extra) {
  int64_t patches = 1;
  for (const ZacStageParams& s : m.stages) patches *= s.patch;
  const std::vector<int32_t> expected_patches = {2, 2, 2, 2, 1};
  bool ok = m.sample_rate == 44100 && m.internal_sample_rate == 44160 && m.frame_rate == 15 && m.hop == 2940 &&
            m.internal_hop == 2944 && m.n_codebooks == 10 && m.codebook_size == 4096 &&
            int64_t{m.resample_new} * m.internal_hop == int64_t{m.resample_orig} * m.hop && m.stages[4].out_dim == 0 &&
            int64_t{m.internal_hop} == int64_t{m.head_hop} * patches && m.internal_hop == 16 * m.head_hop &&
            m.stages[0].in_dim == m.latent_dim && m.n_fft[0] == 736 && m.n_fft[1] == 2208 &&
            m.n_fft[0] % m.head_hop == 0 && m.n_fft[1] % m.head_hop == 0 && m.fir_kernel % 2 == 1 &&
            extra.head_hidden > 0 && extra.head_step > 0;
  for (int32_t i = 0; i < kZacStages; ++i) ok = ok && m.stages[i].patch == expected_patches[i];
  // read_keys has made sure that n_head is at least 1, so the divisions are defined. The heads
  // must split d_model into equal, even widths: 768 over 12 heads gives 64 and passes.
  for (int32_t i = 0; ok && i < kZacStages; ++i) {
    const ZacStageParams& s = m.stages[i];
    ok = s.d_model % s.n_head == 0 && (s.d_model / s.n_head) % 2 == 0;
    // The patch step trades channels for time steps, so an out_dim of 1536 with patch 2 needs an
    // in_dim of 768 in the next stage. As in_dim is at least 1, this also refuses an out_dim of 0
    // before the last stage.
    if (ok && i + 1 < kZacStages) ok = int64_t{m.stages[i + 1].in_dim} * s.patch == s.out_dim;
  }
  return ok;
}

// Remembers the first tensor that is missing or of another shape.
class ShapeChecker {
 public:
  // Keeps pointers into file.tensors, so the file must outlive the checker and its tensor list
  // must not change meanwhile. Of two tensors with the same name the later one wins.
  explicit ShapeChecker(const GgufFile& file) {
    for (const GgufTensor& t : file.tensors) by_name_[t.name] = &t;
  }
  const GgufTensor* find(const std::string& name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : found->second;
  }
  bool failed() const { return !first_.empty(); }
  const std::string& first() const { return first_; }
  void remember(const std::string& name) {
    if (first_.empty()) first_ = name;
  }
  // Overrides a name already remembered; check_head uses it so that an absent block is reported
  // even when an earlier block was misshapen.
  void replace(const std::string& name) { first_ = name; }

  // Passes when the tensor exists, its first dimensions are these and any further ones are 1.
  bool check(const std::string& name, std::initializer_list<int64_t> dims) {
    const GgufTensor* t = find(name);
    bool ok = t != nullptr;
    for (int i = 0; ok && i < 4; ++i) {
      // A list of just {channels} demands the shape channels, 1, 1, 1.
      const int64_t want = i < static_cast<int>(dims.size()) ? dims.begin()[i] : 1;
      ok = t->ne[i] == want;
    }
    if (!ok) remember(name);
    return ok;
  }

 private:
  std::map<std::string, const GgufTensor*, std::less<>> by_name_;
  std::string first_;
};

// A ConvNeXt block of c channels and hidden width h; h < 0 takes the block's own.
void check_convnext(ShapeChecker& c, const std::string& p, int64_t channels, int64_t hidden) {
  const GgufTensor* dw = c.find(p + ".dw.weight");
  // The kernel width is compared with itself, so any width passes and only the channel count is
  // really tested. The 0 is a filler for an absent tensor, which check refuses anyway.
  c.check(p + ".dw.weight", {dw ? dw->ne[0] : 0, channels});
  if (hidden < 0) {
    const GgufTensor* pw1 = c.find(p + ".pw1.weight");
    // Without pw1.weight the width falls to 0, and the check of that tensor below fails in any
    // case.
    hidden = pw1 ? pw1->ne[1] : 0;
  }
  c.check(p + ".dw.bias", {channels});
  c.check(p + ".norm.weight", {channels});
  c.check(p + ".norm.bias", {channels});
  c.check(p + ".pw1.weight", {channels, hidden});
  c.check(p + ".pw1.bias", {hidden});
  c.check(p + ".pw2.weight", {hidden, channels});
  c.check(p + ".pw2.bias", {channels});
}

void check_head(ShapeChecker& c, const ZacModel& m, int64_t hidden) {
  // The last stage has no output projection, so its d_model channels reach the head directly.
  const int64_t channels = m.stages[4].d_model;
  for (int32_t i = 0; i < m.head_depth; ++i) {
    const std::string p = "head." + std::to_string(i);
    // Stops at the first absent block, so a large head_depth from the file does not cost a search
    // for each remaining one.
    if (!c.find(p + ".dw.weight")) {
      c.replace(p + ".dw.weight");
      break;
    }
    check_convnext(c, p, channels, hidden);
  }
  c.check("head.norm.weight", {channels});
  c.check("head.norm.bias", {channels});
  for (int32_t j = 0; j < kZacBranches; ++j) {
    const std::string out = "head.out." + std::to_string(j);
    // A column holds n / 2 + 1 log-magnitudes and as many phases, which makes n + 2 values: 738
    // for a length of 736 and 2210 for 2208.
    c.check(out + ".weight", {channels, m.n_fft[j] + 2});
    c.check(out + ".bias", {m.n_fft[j] + 2});
    c.check("head.window." + std::to_string(j), {m.n_fft[j]});
  }
  // One row of taps per branch, matching the k * taps + t indexing in zac_mix_branches.
  c.check("head.mixer.weight", {m.fir_kernel, 2});
  c.check("res.bias", {m.latent_dim});
  const GgufTensor* res_bias = c.find("res.bias");
  // check compares shapes only, so the element type needs a test of its own.
  if (res_bias && res_bias->type != GGML_TYPE_F32) c.remember("res.bias");
  int32_t present = 0;
  for (int32_t i = 0; i + 1 < m.n_codebooks; ++i) {
    const std::string name = "res." + std::to_string(i) + ".bias";
    if (!c.find(name)) continue;
    ++present;
    c.check(name, {m.latent_dim});
  }
  // The per-codebook biases come as a full set or not at all: with 10 codebooks, 0 or 9 of them
  // pass and 4 do not.
  if (present != 0 && present != m.n_codebooks - 1) c.remember("res.{i}.bias (some codebooks only)");
}

// The tensors the graph reads beyond the head: left unchecked they would
// stop ggml at the first decode instead of refusing the file here.
void check_graph_inputs(ShapeChecker& c, const ZacModel& m) {
  c.check("sem.table", {m.semantic_dim, m.codebook_size});
  c.check("sem.bias", {m.semantic_dim});
  for (int32_t i = 0; i < m.sem_head_depth; ++i) {
    // No key gives the hidden width of these blocks, so -1 lets pw1.weight set it and the block's
    // other tensors must agree.
    check_convnext(c, "sem_head." + std::to_string(i), m.semantic_dim, -1);
  }
  c.check("sem_head.out.weight", {m.semantic_dim, m.latent_dim});
  c.check("sem_head.out.bias", {m.latent_dim});
  for (int32_t i = 0; i + 1 < m.n_codebooks; ++i) {
    c.check("res." + std::to_string(i) + ".table", {m.latent_dim, m.codebook_size});
  }
  for (int32_t s = 0; s < kZacStages; ++s) {
    const ZacStageParams& p = m.stages[s];
    const std::string stage = "stage." + std::to_string(s);
    c.check(stage + ".in.weight", {p.in_dim, p.d_model});
    if (p.out_dim > 0) c.check(stage + ".out.weight", {p.d_model, p.out_dim});
    for (int32_t l = 0; l < p.n_layer; ++l) {
      const std::string layer = stage + ".l" + std::to_string(l);
      for (const char* vector :
           {".norm1.weight", ".norm1.bias", ".norm2.weight", ".norm2.bias", ".attn_scale", ".ffn_scale"}) {
        c.check(layer + vector, {p.d_model});
      }
      // One projection yields three outputs of d_model width, 2304 for a d_model of 768; widening
      // before the product keeps it from overflowing.
      c.check(layer + ".qkv.weight", {p.d_model, 3 * int64_t{p.d_model}});
      c.check(layer + ".wo.weight", {p.d_model, p.d_model});
      c.check(layer + ".ffn1.weight", {p.d_model, p.n_ff});
      c.check(layer + ".ffn2.weight", {p.n_ff, p.d_model});
    }
  }
}

}  // namespace

void zac_refuse(const std::string& path, const std::string& detail) {
  diagnose(
      "zac: '%s' is not a REVEV3 Over iSTFT decoder GGUF (reconvert with tools/convert_gguf.py "
      "codec-decoder): %s\n",
      path.c_str(), detail.c_str());
}

// The model is filled while the keys are read, so after a false it may hold part of a refused
// file's settings and must not be used for decoding.
bool zac_read_metadata(ZacModel& m, const GgufFile& file, const std::string& path) {
  const GgufKeyValue* architecture = file.find("general.architecture");
  const auto name = architecture ? architecture->as_string() : std::nullopt;
  if (!name || *name != "mossdual_istft") {
    zac_refuse(path, "architecture");
    return false;
  }
  StageArrays stages;
  UncheckedKeys extra;
  if (!read_keys(m, file, stages, extra)) {
    zac_refuse(path, "missing metadata");
    return false;
  }
  if (!configuration_accepted(m, extra)) {
    zac_refuse(path, "inconsistent dimensions");
    return false;
  }
  ShapeChecker checker(file);
  check_head(checker, m, extra.head_hidden);
  // Only the first failure is reported, so nothing is gained by looking further once the head has
  // failed.
  if (!checker.failed()) check_graph_inputs(checker, m);
  if (checker.failed()) {
    zac_refuse(path, "tensor '" + checker.first() + "' missing or wrongly shaped");
    return false;
  }
  return true;
}

}  // namespace tavro::zezuz
