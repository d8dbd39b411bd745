/*
 * Reads the model's hyperparameters, conditions, silence frame and tokenizer from the file's
 * key-value metadata and refuses a file that does not fit this engine. Reading continues after a
 * bad key, with the failure remembered in a shared reader, so that several problems can be
 * reported at once. The collected values are then judged together. The tokenizer and the per-layer
 * expert counts come last, because they build on values that have passed. A refused file leaves
 * the model partly filled for the caller to reset.
 */
#include "zezuz3/model_metadata.h"
#include "diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace tavro::zezuz {
namespace {

// The order counts too: the file's list is compared with this one as a whole.
constexpr const char* kConditionNames[] = {"loudness", "fmax", "speaking_rate"};

// Reads typed values and keeps one sticky verdict: ok_ starts true and is never set back once a
// read has failed. An absent key and a value of the wrong type are treated alike, and the field
// then keeps what it held before.
class KeyReader {
 public:
  explicit KeyReader(const GgufFile& file) : file_(file) {}
  bool ok() const { return ok_; }

  void u32(const char* key, uint32_t& field) {
    const GgufKeyValue* kv = file_.find(key);
    if (const auto value = kv ? kv->as_uint32() : std::nullopt) {
      field = *value;
    } else {
      fail("zezuz3: missing or invalid uint32 '%s'\n", key);
    }
  }
  void f32(const char* key, float& field) {
    const GgufKeyValue* kv = file_.find(key);
    if (const auto value = kv ? kv->as_float32() : std::nullopt) {
      field = *value;
    } else {
      fail("zezuz3: missing or invalid float32 '%s'\n", key);
    }
  }
  std::optional<std::vector<std::string>> strings(const char* key) {
    const GgufKeyValue* kv = file_.find(key);
    auto value = kv ? kv->as_string_array() : std::nullopt;
    if (!value) fail("zezuz3: missing or invalid array '%s'\n", key);
    return value;
  }
  std::optional<std::vector<float>> floats(const std::string& key) {
    const GgufKeyValue* kv = file_.find(key);
    auto value = kv ? kv->as_float32_array() : std::nullopt;
    if (!value) fail("zezuz3: missing or invalid array '%s'\n", key.c_str());
    return value;
  }
  std::optional<std::vector<int32_t>> ints(const char* key) {
    const GgufKeyValue* kv = file_.find(key);
    auto value = kv ? kv->as_int32_array() : std::nullopt;
    if (!value) fail("zezuz3: missing or invalid array '%s'\n", key);
    return value;
  }
  // The format must take exactly one string and bring its own newline, unlike the overload below,
  // which adds the newline and prints its text literally.
  void fail(const char* format, const char* argument) {
    diagnose(format, argument);
    ok_ = false;
  }
  void fail(const char* line) {
    diagnose("%s\n", line);
    ok_ = false;
  }

 private:
  const GgufFile& file_;
  bool ok_ = true;
};

// An absent key or a value that is not a string counts as different.
bool string_is(const GgufFile& file, const char* key, std::string_view expected) {
  const GgufKeyValue* kv = file.find(key);
  const auto value = kv ? kv->as_string() : std::nullopt;
  return value && *value == expected;
}

std::optional<std::string_view> string_value(const GgufFile& file, const char* key) {
  const GgufKeyValue* kv = file.find(key);
  return kv ? kv->as_string() : std::nullopt;
}

bool positive_finite(float v) { return std::isfinite(v) && v > 0; }

// The numeric checks of the key table, once every key has been read.
bool numbers_compatible(const Zezuz3Model& m, bool has_span_end, uint32_t tok_offset, uint32_t tok_bos,
                        uint32_t tok_eos, int64_t text_rows) {
  // The ids have to interlock: codes 0 to 4095, end id 4096 and pad id 4097 make 4098 entries, and
  // a span end id must be 4098, which makes 4099. The text table needs more rows than the
  // vocabulary, or the number of extra rows derived from it would mean nothing.
  return m.block_count >= 1 && m.block_count <= 128 && m.embedding_length != 0 && m.head_dim != 0 &&
         m.head_dim % 2 == 0 && m.head_count_kv != 0 && m.head_count != 0 && m.head_count % m.head_count_kv == 0 &&
         m.feed_forward_length != 0 && m.context_length >= 1 && m.context_length <= 32768 &&
         positive_finite(m.rope_freq_base) && positive_finite(m.layer_norm_rms_epsilon) &&
         positive_finite(m.qk_norm_epsilon) && std::isfinite(m.logit_softcap) && m.n_codebooks == 10 &&
         m.codebook_size == 4096 && m.audio_vocab == (has_span_end ? 4099u : 4098u) && m.eoa_id == 4096 &&
         m.audio_pad_id == 4097 && m.text_vocab == 8196 && m.gdn_head_count >= 1 && m.gdn_head_count <= 64 &&
         m.gdn_head_dim == 128 && m.gdn_conv_kernel == 4 && tok_offset == 4 && tok_bos == 2 && tok_eos == 3 &&
         m.speaker_embedding_length >= 1 && m.speaker_embedding_length <= 65536 &&
         m.condition_count == m.condition_names.size() &&
         (!has_span_end || m.span_end_id == static_cast<int64_t>(m.audio_pad_id) + 1) && text_rows > m.text_vocab;
}

// Expects names and bucket counts of matching length and at least 2 buckets each, which
// read_conditions checks before calling.
void read_condition_edges(Zezuz3Model& m, KeyReader& keys) {
  for (uint32_t j = 0; j < m.condition_count; ++j) {
    const std::string& name = m.condition_names[j];
    auto edges = keys.floats("zezuz3.condition.edges." + name);
    // Edges lie between buckets, so 4 buckets need 3 of them.
    bool valid = edges && edges->size() == m.condition_bucket_counts[j] - 1;
    for (size_t i = 0; valid && i < edges->size(); ++i) {
      // Edges must rise strictly, so {1, 2, 2} fails on the repeated value. NaN and infinity fail
      // as well.
      valid = std::isfinite((*edges)[i]) && (i == 0 || (*edges)[i] > (*edges)[i - 1]);
    }
    if (!valid) {
      keys.fail("zezuz3: invalid condition edges for '%s'\n", name.c_str());
      edges.reset();
    }
    // A failed condition still adds an empty entry, which keeps condition_edges in step with the
    // condition index.
    m.condition_edges.push_back(edges ? std::move(*edges) : std::vector<float>{});
  }
}

// Needs condition_count and speaker_embedding_length to have been read. Bucket counts come from a
// per-condition array when the file has one, otherwise a single count is used for each condition.
void read_conditions(Zezuz3Model& m, KeyReader& keys, const GgufFile& file) {
  if (const GgufKeyValue* kv = file.find("zezuz3.condition.bucket_counts")) {
    const auto counts = kv->as_int32_array();
    if (!counts || counts->size() != m.condition_count) {
      keys.fail("zezuz3: invalid array 'zezuz3.condition.bucket_counts'");
    } else {
      // A negative count becomes 0, which the range check below refuses, instead of wrapping to a
      // huge unsigned number.
      for (int32_t c : *counts) m.condition_bucket_counts.push_back(c < 0 ? 0u : static_cast<uint32_t>(c));
    }
  } else {
    uint32_t each = 0;
    keys.u32("zezuz3.condition.bucket_count", each);
    m.condition_bucket_counts.assign(m.condition_count, each);
  }
  const auto names = keys.strings("zezuz3.condition.names");
  const auto units = keys.strings("zezuz3.condition.units");
  if (names) m.condition_names = *names;
  if (units) m.condition_units = *units;
  // Names are compared only while nothing has failed, so an earlier error does not bring a second,
  // misleading one.
  if (units && keys.ok() &&
      m.condition_names != std::vector<std::string>(std::begin(kConditionNames), std::end(kConditionNames))) {
    keys.fail("zezuz3: unexpected condition names");
  }
  if (!keys.ok()) return;
  bool dimensions = m.condition_bucket_counts.size() == m.condition_count &&
                    m.condition_names.size() == m.condition_count &&
                    m.condition_units.size() == m.condition_names.size() && m.speaker_embedding_length >= 1 &&
                    m.speaker_embedding_length <= 65536;
  // The lower limit of 2 also guarantees at least one edge and keeps the subtraction in
  // read_condition_edges from wrapping.
  for (uint32_t b : m.condition_bucket_counts) dimensions = dimensions && b >= 2 && b <= 1024;
  if (!dimensions) {
    keys.fail("zezuz3: invalid speaker/condition dimensions");
    return;
  }
  read_condition_edges(m, keys);
}

// Relies on n_codebooks and codebook_size being read already. The frame has one code per codebook,
// each below codebook_size, so the end and pad ids cannot appear in it.
void read_silence_frame(Zezuz3Model& m, KeyReader& keys) {
  const auto frame = keys.ints("zezuz3.silence_frame");
  if (!frame) return;
  m.silence_frame = *frame;
  bool valid = m.silence_frame.size() == m.n_codebooks;
  for (int32_t code : m.silence_frame) {
    valid = valid && code >= 0 && static_cast<uint32_t>(code) < m.codebook_size;
  }
  if (!valid) keys.fail("zezuz3: invalid silence_frame");
}

// block_count must be checked before this runs, as the list needs one entry per layer. The binding
// step later takes each entry as the choice between dense and expert layers.
bool read_expert_counts(Zezuz3Model& m, const GgufFile& file) {
  const GgufKeyValue* kv = file.find("zezuz3.expert_used_count_per_layer");
  const auto counts = kv ? kv->as_int32_array() : std::nullopt;
  if (!counts || counts->size() != m.block_count) {
    diagnose("zezuz3: invalid expert_used_count_per_layer\n");
    return false;
  }
  m.expert_used_count_per_layer = *counts;
  for (uint32_t i = 0; i < m.block_count; ++i) {
    const int32_t used = (*counts)[i];
    // With expert_count 8, {0, 2, 1} passes and {0, 0, 2} fails at layer 1. Testing for 1 or 2
    // first means that no negative value reaches the unsigned cast.
    const bool valid = i == 0 ? used == 0 : (used == 1 || used == 2) && static_cast<uint32_t>(used) <= m.expert_count;
    if (!valid) {
      diagnose("zezuz3: invalid expert count in layer %u\n", i);
      return false;
    }
  }
  return true;
}

}  // namespace

bool read_backbone_metadata(Zezuz3Model& m, const GgufFile& file, const std::string& path) {
  KeyReader keys(file);
  uint32_t tok_offset = 0, tok_bos = 0, tok_eos = 0;
  keys.u32("zezuz3.block_count", m.block_count);
  keys.u32("zezuz3.embedding_length", m.embedding_length);
  keys.u32("zezuz3.head_dim", m.head_dim);
  keys.u32("zezuz3.attention.head_count", m.head_count);
  keys.u32("zezuz3.attention.head_count_kv", m.head_count_kv);
  keys.u32("zezuz3.feed_forward_length", m.feed_forward_length);
  keys.u32("zezuz3.expert_count", m.expert_count);
  keys.u32("zezuz3.context_length", m.context_length);
  keys.f32("zezuz3.rope.freq_base", m.rope_freq_base);
  keys.f32("zezuz3.attention.layer_norm_rms_epsilon", m.layer_norm_rms_epsilon);
  keys.f32("zezuz3.attention.qk_norm_epsilon", m.qk_norm_epsilon);
  keys.f32("zezuz3.logit_softcap", m.logit_softcap);
  keys.u32("zezuz3.n_codebooks", m.n_codebooks);
  keys.u32("zezuz3.codebook_size", m.codebook_size);
  keys.u32("zezuz3.audio_vocab", m.audio_vocab);
  keys.u32("zezuz3.eoa_id", m.eoa_id);
  keys.u32("zezuz3.audio_pad_id", m.audio_pad_id);
  keys.u32("zezuz3.text_vocab", m.text_vocab);
  keys.u32("zezuz3.gdn.head_count", m.gdn_head_count);
  keys.u32("zezuz3.gdn.head_dim", m.gdn_head_dim);
  keys.u32("zezuz3.gdn.conv_kernel", m.gdn_conv_kernel);
  keys.u32("zezuz3.tokenizer.offset", tok_offset);
  keys.u32("zezuz3.tokenizer.bos", tok_bos);
  keys.u32("zezuz3.tokenizer.eos", tok_eos);
  keys.u32("zezuz3.speaker.embedding_length", m.speaker_embedding_length);
  keys.u32("zezuz3.condition.count", m.condition_count);
  // Must follow the reads above, because both helpers compare against the counts read there.
  read_conditions(m, keys, file);
  read_silence_frame(m, keys);

  const auto tokenizer_json = string_value(file, "zezuz3.tokenizer.json");
  const auto tokenizer_spec = string_value(file, "zezuz3.text_tokenizer_spec");
  const bool has_span_end = file.find("zezuz3.span_end_id") != nullptr;
  if (has_span_end) {
    if (const auto id = file.find("zezuz3.span_end_id")->as_uint32()) {
      // Capped so that a large id cannot turn negative in the cast; the capped value then fails
      // the comparison with audio_pad_id + 1.
      m.span_end_id = static_cast<int32_t>(std::min<uint32_t>(*id, INT32_MAX));
    } else {
      keys.fail("zezuz3: invalid span_end_id");
    }
  }
  // Stays 0 when the file has no such tensor, and the compatibility check then refuses the file.
  int64_t text_rows = 0;
  for (const GgufTensor& t : file.tensors) {
    if (t.name == "text_embd.weight") text_rows = t.ne[1];
  }
  // Inverse of the shape used in binding: 8200 rows over a vocabulary of 8196 leave 8200 - 8196 -
  // 1 = 3 extra rows.
  if (text_rows > m.text_vocab) m.text_extra_rows = static_cast<uint32_t>(text_rows - m.text_vocab - 1);

  // Both tokenizer strings are part of this condition, which is what allows them to be
  // dereferenced further down.
  const bool compatible = keys.ok() && string_is(file, "general.architecture", "zezuz3") &&
                          string_is(file, "zezuz3.attention.pattern", "gdn3_global1") &&
                          string_is(file, "zezuz3.residual.type", "full_attnres") &&
                          string_is(file, "zezuz3.codec", "mossdual") &&
                          string_is(file, "zezuz3.moe.balancing", "quantile") && tokenizer_json && tokenizer_spec &&
                          numbers_compatible(m, has_span_end, tok_offset, tok_bos, tok_eos, text_rows);
  if (!compatible) {
    // The hint appears only when the keys read through the reader were fine, so it does not
    // distract from errors already printed.
    const char* suffix = keys.ok() && !tokenizer_spec ? " (no zezuz3.text_tokenizer_spec)" : "";
    diagnose("zezuz3: incompatible backbone '%s'%s; reconvert with tools/convert_gguf.py lm\n", path.c_str(), suffix);
    return false;
  }

  std::string error;
  // The literals 4, 2 and 3 are the offset, bos and eos values that numbers_compatible has just
  // required of the file. The second call extends the same tokenizer, so it runs only after the
  // first has succeeded.
  if (!read_tokenizer_json(m.tokenizer, *tokenizer_json, 4, 2, 3, error) ||
      !read_text_tokenizer_spec(m.tokenizer, *tokenizer_spec, m.text_vocab, m.text_extra_rows, error)) {
    diagnose("zezuz3: %s\n", error.c_str());
    return false;
  }
  return read_expert_counts(m, file);
}

}  // namespace tavro::zezuz
