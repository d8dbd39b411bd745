// Small backbone model files for tests: the real key set, tensor names and
// shapes at small widths, seeded weights, and a hook that changes any of it
// before the file is written.
#pragma once

#include "gguf_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavro::zezuz::testing {

struct BackboneShape {
  uint32_t embedding = 32;
  uint32_t layers = 8;
  uint32_t head_dim = 8;
  uint32_t heads = 4;
  uint32_t heads_kv = 2;
  uint32_t feed_forward = 64;
  uint32_t experts = 4;
  uint32_t gdn_heads = 1;
  uint32_t latent = 32;
  uint32_t expert_hidden = 32;
  uint32_t speaker = 32;
  uint32_t context = 512;
  uint32_t buckets = 8;  // of each condition
  std::vector<int32_t> experts_used = {0, 1, 2, 1, 2, 1, 2, 1};
  ggml_type matrix_type = GGML_TYPE_F32;  // embedding tables and matrices
  ggml_type head_type = GGML_TYPE_F32;    // the output head
  uint32_t file_type = 0;
  bool span_end = false;  // a span-end code after the padding code
  uint32_t seed = 7;
};

struct GeneratedTensor {
  std::string name;
  ggml_type type = GGML_TYPE_F32;
  std::vector<int64_t> ne;
  std::vector<float> values;  // stored in type when written
};

struct BackboneFile {
  std::vector<GgufKeyValue> values;
  std::vector<GeneratedTensor> tensors;

  void set(GgufKeyValue kv);  // replaces a key of that name or appends
  void erase_key(const std::string& key);
  GeneratedTensor& tensor(const std::string& name);  // throws when absent
  void erase_tensor(const std::string& name);
};

GgufKeyValue key_u32(const std::string& key, uint32_t value);
GgufKeyValue key_f32(const std::string& key, float value);
GgufKeyValue key_string(const std::string& key, const std::string& value);
GgufKeyValue key_int32s(const std::string& key, const std::vector<int32_t>& values);
GgufKeyValue key_float32s(const std::string& key, const std::vector<float>& values);
GgufKeyValue key_strings(const std::string& key, const std::vector<std::string>& values);

// The tokenizer document and marker document that the generated files carry.
std::string generated_tokenizer_json();
std::string generated_tokenizer_spec();

BackboneFile make_backbone_file(const BackboneShape& shape = {});
// Shapes the output head so that the end-of-audio code's logit is large and
// positive (likely, scale > 0) or large and negative (impossible, scale < 0)
// on every generated row: every embedding gains a large hidden dimension 0
// that no block writes to, so it stays positive up to the output head, whose
// end-of-audio rows read only it and whose other rows ignore it.
void shape_end_of_audio(BackboneFile& file, float scale);

// The tensor data as stored, F16 and Q8_0 quantised from the values.
std::string stored_bytes(const GeneratedTensor& tensor);
bool write_backbone(const std::string& path, const BackboneFile& file);
// make_backbone_file, then mutate, then write_backbone.
bool write_backbone(const std::string& path, const BackboneShape& shape,
                    const std::function<void(BackboneFile&)>& mutate = {});

}  // namespace tavro::zezuz::testing
