/*
 * Builds a small backbone model in memory as metadata keys plus float tensors, lets a caller edit
 * either, and writes both out as a GGUF file. The keys and the tensors are derived separately from
 * one BackboneShape, so a size that appears in both has to be changed in both places. Tensor
 * values stay plain floats until stored_bytes converts them at write time, so edits made by name,
 * or by shape_end_of_audio, need no knowledge of the stored type. The order is therefore fixed:
 * generate, mutate, convert, write.
 */
#include "backbone_generator.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace tavro::zezuz::testing {
namespace {

// Copies the value's bytes in host order, which matches GGUF's little-endian layout on a
// little-endian host. T sets the width written, so callers name it wherever the argument's own
// type could differ from the format's, as with size().
template <typename T>
void append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A GGUF string is a 64-bit length followed by the bytes without a terminator: "he" takes 8 + 2 =
// 10 bytes.
void append_string(std::string& out, const std::string& s) {
  append<uint64_t>(out, s.size());
  out += s;
}

// The array payload is a 32-bit element type, a 64-bit count, then the packed values; ten int32
// values take 4 + 8 + 40 = 52 bytes. T must have the width that element_type announces.
template <typename T>
GgufKeyValue scalar_array(const std::string& key, uint32_t element_type, const std::vector<T>& values) {
  GgufKeyValue kv{key, kGgufArray, {}};
  append<uint32_t>(kv.raw, element_type);
  append<uint64_t>(kv.raw, values.size());
  for (T v : values) append(kv.raw, v);
  return kv;
}

// One generator runs through all the add calls, so adding, removing, resizing or reordering a
// tensor changes the values of those after it for the same seed. The file is held by reference and
// must outlive this object.
class Weights {
 public:
  Weights(BackboneFile& file, uint32_t seed) : file_(file), random_(seed) {}

  // Seeded values in [-scale, scale] around centre.
  void add(const std::string& name, ggml_type type, std::vector<int64_t> ne, float scale = 0.5f, float centre = 0.0f) {
    int64_t count = 1;
    for (int64_t n : ne) count *= n;
    GeneratedTensor t{name, type, std::move(ne), std::vector<float>(static_cast<size_t>(count))};
    std::uniform_real_distribution<float> uniform(-scale, scale);
    for (float& v : t.values) v = centre + uniform(random_);
    file_.tensors.push_back(std::move(t));
  }

 private:
  BackboneFile& file_;
  std::mt19937 random_;
};

void add_keys(BackboneFile& f, const BackboneShape& s) {
  f.set(key_string("general.architecture", "zezuz3"));
  f.set(key_u32("general.file_type", s.file_type));
  f.set(key_u32("zezuz3.block_count", s.layers));
  f.set(key_u32("zezuz3.embedding_length", s.embedding));
  f.set(key_u32("zezuz3.head_dim", s.head_dim));
  f.set(key_u32("zezuz3.attention.head_count", s.heads));
  f.set(key_u32("zezuz3.attention.head_count_kv", s.heads_kv));
  f.set(key_u32("zezuz3.feed_forward_length", s.feed_forward));
  f.set(key_u32("zezuz3.expert_count", s.experts));
  f.set(key_u32("zezuz3.context_length", s.context));
  f.set(key_f32("zezuz3.rope.freq_base", 10000.0f));
  f.set(key_f32("zezuz3.attention.layer_norm_rms_epsilon", 1e-5f));
  f.set(key_f32("zezuz3.attention.qk_norm_epsilon", 1e-6f));
  f.set(key_f32("zezuz3.logit_softcap", 15.0f));
  f.set(key_u32("zezuz3.n_codebooks", 10));
  f.set(key_u32("zezuz3.codebook_size", 4096));
  // Ids 0 to 4095 are codes, 4096 ends the audio and 4097 pads; the optional span end takes 4098,
  // which makes the vocabulary 4099. add_tensors repeats this choice for V.
  f.set(key_u32("zezuz3.audio_vocab", s.span_end ? 4099 : 4098));
  if (s.span_end) f.set(key_u32("zezuz3.span_end_id", 4098));
  f.set(key_u32("zezuz3.eoa_id", 4096));
  f.set(key_u32("zezuz3.audio_pad_id", 4097));
  f.set(key_u32("zezuz3.text_vocab", 8196));
  f.set(key_u32("zezuz3.gdn.head_count", s.gdn_heads));
  f.set(key_u32("zezuz3.gdn.head_dim", 128));
  f.set(key_u32("zezuz3.gdn.conv_kernel", 4));
  f.set(key_u32("zezuz3.tokenizer.offset", 4));
  f.set(key_u32("zezuz3.tokenizer.bos", 2));
  f.set(key_u32("zezuz3.tokenizer.eos", 3));
  f.set(key_u32("zezuz3.speaker.embedding_length", s.speaker));
  f.set(key_u32("zezuz3.condition.count", 3));
  const auto buckets = static_cast<int32_t>(s.buckets);
  f.set(key_int32s("zezuz3.condition.bucket_counts", {buckets, buckets, buckets}));
  const std::vector<std::string> names = {"loudness", "fmax", "speaking_rate"};
  f.set(key_strings("zezuz3.condition.names", names));
  f.set(key_strings("zezuz3.condition.units", {"dB", "Hz", "phonemes/s"}));
  for (const std::string& name : names) {
    std::vector<float> edges;
    // N buckets need N - 1 edges: 8 buckets give 0, 0.5, up to 3.0. Comparing e + 1 rather than
    // subtracting from the unsigned count keeps zero buckets from wrapping round.
    for (uint32_t e = 0; e + 1 < s.buckets; ++e) edges.push_back(0.5f * static_cast<float>(e));
    f.set(key_float32s("zezuz3.condition.edges." + name, edges));
  }
  f.set(key_int32s("zezuz3.silence_frame", {11, 22, 33, 44, 55, 66, 77, 88, 99, 111}));
  f.set(key_string("zezuz3.tokenizer.json", generated_tokenizer_json()));
  f.set(key_string("zezuz3.text_tokenizer_spec", generated_tokenizer_spec()));
  f.set(key_string("zezuz3.attention.pattern", "gdn3_global1"));
  f.set(key_string("zezuz3.residual.type", "full_attnres"));
  f.set(key_string("zezuz3.codec", "mossdual"));
  f.set(key_string("zezuz3.moe.balancing", "quantile"));
  f.set(key_int32s("zezuz3.expert_used_count_per_layer", s.experts_used));
}

void add_tensors(BackboneFile& f, const BackboneShape& s) {
  Weights w(f, s.seed);
  const int64_t E = s.embedding, V = s.span_end ? 4099 : 4098;
  const ggml_type matrix = s.matrix_type;
  for (int c = 0; c < 10; ++c) w.add("audio_embd." + std::to_string(c) + ".weight", matrix, {E, V});
  w.add("text_embd.weight", matrix, {E, 8197});
  // Norm weights lie around one, in [0.8, 1.2], so that they scale a normalised row without
  // flipping signs or wiping it out.
  w.add("output_norm.weight", GGML_TYPE_F32, {E}, 0.2f, 1.0f);
  // The ten codebooks' heads are stacked by rows: the logit of id in codebook k comes from row k *
  // V + id.
  w.add("output.weight", s.head_type, {E, V * 10}, 0.3f);
  // One query row per residual mixture: two in each layer and one before the output norm, so 8
  // layers need 17.
  w.add("attnres_q.weight", matrix, {E, 2 * int64_t{s.layers} + 1});
  w.add("speaker_proj.weight", matrix, {int64_t{s.speaker}, E});
  w.add("speaker_proj.bias", GGML_TYPE_F32, {E}, 0.1f);
  for (int j = 0; j < 3; ++j) w.add("cond_embd." + std::to_string(j) + ".weight", GGML_TYPE_F32, {E, s.buckets + 1});
  const int64_t G = s.gdn_heads, Dg = 128, Hq = s.heads, Hk = s.heads_kv, D = s.head_dim;
  for (uint32_t i = 0; i < s.layers; ++i) {
    const std::string p = "blk." + std::to_string(i) + ".";
    w.add(p + "attn_norm.weight", GGML_TYPE_F32, {E}, 0.2f, 1.0f);
    w.add(p + "ffn_norm.weight", GGML_TYPE_F32, {E}, 0.2f, 1.0f);
    // Layers 3, 7 and so on are attention and the rest gated delta nets, as the gdn3_global1 key
    // says; the reference tests i % 4 in the same way.
    if (i % 4 != 3) {
      // Four blocks of G * Dg channels (q, k, v and the output gate), then one decay input and one
      // update gate per head: 514 outputs for one head of 128.
      w.add(p + "gdn_in.weight", matrix, {E, 4 * G * Dg + 2 * G});
      // Four taps for each of the q, k and v channels; the output gate's channels are not
      // convolved.
      w.add(p + "gdn_conv.weight", GGML_TYPE_F32, {4, 3 * G * Dg});
      w.add(p + "gdn_norm.weight", GGML_TYPE_F32, {Dg}, 0.2f, 1.0f);
      w.add(p + "gdn_A_log", GGML_TYPE_F32, {G});
      w.add(p + "gdn_dt_bias", GGML_TYPE_F32, {G});
      w.add(p + "attn_output.weight", matrix, {G * Dg, E});
    } else {
      w.add(p + "attn_q.weight", matrix, {E, Hq * D});
      w.add(p + "attn_k.weight", matrix, {E, Hk * D});
      w.add(p + "attn_v.weight", matrix, {E, Hk * D});
      w.add(p + "attn_output.weight", matrix, {Hq * D, E});
      w.add(p + "attn_temp", GGML_TYPE_F32, {Hq}, 0.2f, 1.0f);
      w.add(p + "attn_gate.weight", matrix, {E, Hq});
    }
    // Zero experts means a dense feed-forward, and so does a layer past the end of a shorter
    // experts_used.
    const int used = i < s.experts_used.size() ? s.experts_used[i] : 0;
    if (used == 0) {
      const int64_t F = s.feed_forward;
      w.add(p + "ffn_up.weight", matrix, {E, F});
      w.add(p + "ffn_gate.weight", matrix, {E, F});
      w.add(p + "ffn_down.weight", matrix, {F, E});
    } else {
      const int64_t L = s.latent, F = s.expert_hidden, X = s.experts;
      // The experts are stacked along the last dimension and work at the latent width; only
      // ffn_latent_down and ffn_latent_up touch the embedding width.
      w.add(p + "ffn_up_exps.weight", matrix, {L, F, X});
      w.add(p + "ffn_gate_exps.weight", matrix, {L, F, X});
      w.add(p + "ffn_down_exps.weight", matrix, {F, L, X});
      w.add(p + "ffn_latent_down.weight", matrix, {E, L});
      w.add(p + "ffn_latent_up.weight", matrix, {L, E});
      w.add(p + "router.weight", matrix, {E, X});
      w.add(p + "router_norm.weight", GGML_TYPE_F32, {E}, 0.2f, 1.0f);
      w.add(p + "router_bias", GGML_TYPE_F32, {X}, 0.1f);
    }
  }
}

}  // namespace

// Replacing in place keeps the key's position and keeps keys unique, so a mutate hook can override
// a generated key without erasing it first.
void BackboneFile::set(GgufKeyValue kv) {
  for (GgufKeyValue& existing : values) {
    if (existing.key == kv.key) {
      existing = std::move(kv);
      return;
    }
  }
  values.push_back(std::move(kv));
}

void BackboneFile::erase_key(const std::string& key) {
  std::erase_if(values, [&](const GgufKeyValue& kv) { return kv.key == key; });
}

// The reference points into the tensors vector, so adding or erasing tensors invalidates it.
GeneratedTensor& BackboneFile::tensor(const std::string& name) {
  for (GeneratedTensor& t : tensors) {
    if (t.name == name) return t;
  }
  throw std::out_of_range("no generated tensor " + name);
}

void BackboneFile::erase_tensor(const std::string& name) {
  std::erase_if(tensors, [&](const GeneratedTensor& t) { return t.name == name; });
}

GgufKeyValue key_u32(const std::string& key, uint32_t value) {
  GgufKeyValue kv{key, kGgufUint32, {}};
  append(kv.raw, value);
  return kv;
}

GgufKeyValue key_f32(const std::string& key, float value) {
  GgufKeyValue kv{key, kGgufFloat32, {}};
  append(kv.raw, value);
  return kv;
}

GgufKeyValue key_string(const std::string& key, const std::string& value) {
  GgufKeyValue kv{key, kGgufString, {}};
  append_string(kv.raw, value);
  return kv;
}

GgufKeyValue key_int32s(const std::string& key, const std::vector<int32_t>& values) {
  return scalar_array(key, kGgufInt32, values);
}

GgufKeyValue key_float32s(const std::string& key, const std::vector<float>& values) {
  return scalar_array(key, kGgufFloat32, values);
}

// Strings vary in length, so each element carries its own length prefix and scalar_array's
// fixed-width packing does not fit.
GgufKeyValue key_strings(const std::string& key, const std::vector<std::string>& values) {
  GgufKeyValue kv{key, kGgufArray, {}};
  append<uint32_t>(kv.raw, kGgufString);
  append<uint64_t>(kv.raw, values.size());
  for (const std::string& v : values) append_string(kv.raw, v);
  return kv;
}

// Lower-case letters and the space symbol, with two merges.
std::string generated_tokenizer_json() {
  std::string vocab;
  for (char c = 'a'; c <= 'z'; ++c) vocab += std::string("\"") + c + "\":" + std::to_string(c - 'a') + ",";
  // Each letter above left a trailing comma, so this last piece must not end in one. Both merges
  // need their parts and their result in the vocabulary: h and e join to "he", id 27.
  vocab += "\"\xC4\xA0\":26,\"he\":27,\"ll\":28";
  return R"({"model":{"type":"BPE","vocab":{)" + vocab + R"(},"merges":[["h","e"],["l","l"]]}})";
}

// The offset, bos and eos repeat the tokenizer keys in add_keys, and 8192 plus the offset of 4 is
// the text_vocab key's 8196; change them together.
std::string generated_tokenizer_spec() { return R"({"kind":"superbpe","offset":4,"bos":2,"eos":3,"vocab_size":8192})"; }

BackboneFile make_backbone_file(const BackboneShape& shape) {
  BackboneFile file;
  add_keys(file, shape);
  add_tensors(file, shape);
  return file;
}

std::string stored_bytes(const GeneratedTensor& t) {
  const auto count = static_cast<int64_t>(t.values.size());
  if (t.type == GGML_TYPE_F32) {
    return std::string(reinterpret_cast<const char*>(t.values.data()), t.values.size() * sizeof(float));
  }
  if (t.type == GGML_TYPE_F16) {
    std::string out(t.values.size() * sizeof(ggml_fp16_t), '\0');
    ggml_fp32_to_fp16_row(t.values.data(), reinterpret_cast<ggml_fp16_t*>(out.data()), count);
    return out;
  }
  // Block types are quantised row by row, so the row length must be a multiple of the type's block
  // size: Q8_0 packs 32 values into 34 bytes, which the default embedding of 32 just fills.
  const int64_t row = t.ne.empty() ? 1 : t.ne[0];
  std::string out(ggml_row_size(t.type, row) * static_cast<size_t>(count / row), '\0');
  ggml_quantize_chunk(t.type, t.values.data(), out.data(), 0, count / row, row, nullptr);
  return out;
}

void shape_end_of_audio(BackboneFile& file, float scale) {
  const auto set_dimension_0 = [](GeneratedTensor& t, float value) {
    for (size_t at = 0; at < t.values.size(); at += static_cast<size_t>(t.ne[0])) t.values[at] = value;
  };
  // Each block's output projections: row 0 of their outputs.
  const auto clear_output_row_0 = [](GeneratedTensor& t) {
    // With ggml's order, output row 0 is the first ne[0] values of a matrix. Clearing it makes the
    // block write zero to hidden dimension 0, whatever its input.
    const size_t in = static_cast<size_t>(t.ne[0]);
    for (size_t at = 0; at < t.values.size(); at += in * static_cast<size_t>(t.ne[1])) {
      std::fill_n(t.values.begin() + at, in, 0.0f);
    }
  };
  // Read from the tensor rather than fixed, since the head's row stride is 4099 with a span-end
  // code and 4098 without.
  uint32_t vocab = 0;
  for (GeneratedTensor& t : file.tensors) {
    const std::string& n = t.name;
    if (n.starts_with("audio_embd.") || n == "text_embd.weight") {
      // A row sums eleven of these entries, ten audio and one text, so dimension 0 starts at 110
      // before normalisation.
      set_dimension_0(t, 10.0f);
      if (n == "audio_embd.0.weight") vocab = static_cast<uint32_t>(t.ne[1]);
    } else if (n.ends_with(".attn_output.weight") || n.ends_with(".ffn_down.weight") ||
               n.ends_with(".ffn_latent_up.weight")) {
      clear_output_row_0(t);
    }
  }
  GeneratedTensor& head = file.tensor("output.weight");
  const size_t E = static_cast<size_t>(head.ne[0]);
  // This must come before the loop, which puts the one nonzero weight back into the end-of-audio
  // rows; afterwards it would erase them.
  set_dimension_0(head, 0.0f);
  for (uint32_t k = 0; k < 10; ++k) {
    // For codebook 1 with a vocabulary of 4098 and E = 32 this is row 8194, starting at value
    // 262208.
    const size_t row = (size_t{k} * vocab + 4096) * E;
    std::fill_n(head.values.begin() + row, E, 0.0f);
    head.values[row] = 50.0f * scale;
  }
}

bool write_backbone(const std::string& path, const BackboneFile& file) {
  std::vector<std::string> data;
  std::vector<GgufTensor> tensors;
  // With the full size reserved, push_back never moves the earlier strings, so whatever refers to
  // data.back() stays valid until write_gguf has run.
  data.reserve(file.tensors.size());
  for (const GeneratedTensor& g : file.tensors) {
    data.push_back(stored_bytes(g));
    GgufTensor t;
    t.name = g.name;
    t.n_dims = static_cast<uint32_t>(g.ne.size());
    std::copy(g.ne.begin(), g.ne.end(), t.ne);
    t.type = g.type;
    t.data = data.back();
    tensors.push_back(t);
  }
  return write_gguf(path, file.values, tensors, 32);
}

bool write_backbone(const std::string& path, const BackboneShape& shape,
                    const std::function<void(BackboneFile&)>& mutate) {
  BackboneFile file = make_backbone_file(shape);
  // The hook sees floats, before any quantisation. The test is needed because calling an empty
  // std::function throws.
  if (mutate) mutate(file);
  return write_backbone(path, file);
}

}  // namespace tavro::zezuz::testing
