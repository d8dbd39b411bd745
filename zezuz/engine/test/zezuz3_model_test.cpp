/*
 * Checks the backbone loader against small generated model files and compares the generator's
 * output with ggml's own reader. A test picks a shape, lets the generator build the file in
 * memory, may alter its keys or tensors, writes it to a scratch path and may then damage the raw
 * bytes. Loading goes through one helper that captures stderr, because the exact printed lines are
 * part of what is checked. A refused load and a reset must both leave the model in its empty
 * state. Thread counts, tensor lookup and weight placement have tests of their own.
 */
#include "backbone_generator.h"
#include "backbone_scratch.h"
#include "mapped_model_file.h"
#include "scoped_environment.h"
#include "zezuz3/model.h"

#include <ggml-backend.h>
#include <gguf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::BackboneShape;

// Loads the file and answers what the loader printed.
std::string load_printing(Zezuz3Model& model, const std::string& path, bool& ok) {
  ::testing::internal::CaptureStderr();
  // The loader takes the count by pointer; one thread is passed explicitly, so the environment
  // variable for threads plays no part in these loads.
  const int32_t threads = 1;
  ok = zezuz3_model_load(model, path, false, &threads);
  return ::testing::internal::GetCapturedStderr();
}

// The suffix goes between the closing quote and the semicolon, as in "backbone 'x' (no
// zezuz3.text_tokenizer_spec); reconvert".
std::string incompatible(const std::string& path, const std::string& suffix = "") {
  return "zezuz3: incompatible backbone '" + path + "'" + suffix + "; reconvert with tools/convert_gguf.py lm\n";
}

// The byte position of a tensor's header fields just after its name.
size_t tensor_header_end_of_name(const std::string& bytes, const std::string& name) {
  // A GGUF string is stored as an 8-byte length followed by its characters. Searching for both
  // keeps a short name from matching inside a longer one: "output.weight" must be preceded by the
  // length 13, so a longer name with the same ending is passed over.
  std::string pattern(8, '\0');
  const uint64_t length = name.size();
  std::memcpy(pattern.data(), &length, 8);
  pattern += name;
  const size_t at = bytes.find(pattern);
  if (at == std::string::npos) throw std::runtime_error("no tensor header " + name);
  return at + pattern.size();
}

void edit_file(const std::string& path, const std::function<void(std::string&)>& edit) {
  std::string bytes;
  {
    // The inner block closes the input before the same path is reopened with trunc, which empties
    // the file.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  edit(bytes);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets dimension d of a one-dimensional tensor's header, or its offset when d is -1.
std::function<void(std::string&)> patch_header(const std::string& name, int d, uint64_t value) {
  // Captures by value, because the returned function is stored in the case table and runs long
  // after the arguments are gone. Values used with it: 1 << 62 elements of 4 bytes come to 2^64
  // bytes, which wraps to 0 in 64 bits; ~31 is 2^64 - 32, still a multiple of 32, and adding it to
  // any data start wraps to 32 bytes before that start.
  return [=](std::string& bytes) {
    const size_t fields = tensor_header_end_of_name(bytes, name);  // n_dims, ne..., type, offset
    uint32_t n_dims = 0;
    std::memcpy(&n_dims, bytes.data() + fields, 4);
    // After the name come a 4-byte n_dims, 8 bytes per dimension, a 4-byte type and the 8-byte
    // offset. With one dimension, ne[0] is at fields + 4 and the offset at fields + 4 + 8 + 4 =
    // fields + 16. Dimensions and offset are both 8 bytes wide, so one copy serves either.
    const size_t at = d >= 0 ? fields + 4 + 8 * static_cast<size_t>(d) : fields + 4 + 8 * n_dims + 4;
    std::memcpy(bytes.data() + at, &value, 8);
  };
}

// The hostile cases' shape: every matrix and table Q8_0, for a small file.
BackboneShape quantised_shape() {
  BackboneShape shape;
  shape.matrix_type = GGML_TYPE_Q8_0;
  shape.head_type = GGML_TYPE_Q8_0;
  shape.file_type = 7;
  return shape;
}

// The quantised shape's file, generated once, mutated per case.
bool write_case(const std::string& path, const BackboneShape& shape, const std::function<void(BackboneFile&)>& mutate) {
  // Built on the first call and shared by the later ones. Each case mutates its own copy, so
  // changes do not carry over.
  static const BackboneFile base = testing::make_backbone_file(quantised_shape());
  // Decides whether the shared base may stand in for the requested shape. A shape field that a
  // case varies must be compared here; otherwise that case would silently get the base file.
  const bool plain = shape.buckets == BackboneShape{}.buckets && !shape.span_end &&
                     shape.matrix_type == GGML_TYPE_Q8_0 && shape.head_type == GGML_TYPE_Q8_0 && shape.file_type == 7;
  BackboneFile file = plain ? base : testing::make_backbone_file(shape);
  if (mutate) mutate(file);
  return testing::write_backbone(path, file);
}

// The state of a model with nothing loaded, expected after a refused load as well as after a
// reset. Two fields do not rest at zero: the tokenizer offset is 4 and the span end id is -1.
void expect_empty(const Zezuz3Model& m, const std::string& label) {
  EXPECT_EQ(m.block_count, 0u) << label;
  EXPECT_TRUE(m.tensors.empty()) << label;
  EXPECT_TRUE(m.weight_buffers.empty()) << label;
  EXPECT_EQ(m.backend, nullptr) << label;
  EXPECT_EQ(m.weights_ctx, nullptr) << label;
  EXPECT_TRUE(m.layers.empty()) << label;
  EXPECT_EQ(m.tokenizer.offset, 4) << label;
  EXPECT_TRUE(m.tokenizer.vocab.empty()) << label;
  EXPECT_EQ(m.span_end_id, -1) << label;
}

// One table row per way to break a file. The captured output is compared whole, so an additional,
// missing or reordered line fails the case. Rows that fail while the basic keys are read end in
// the "incompatible backbone" line; expert counts, tensors and nested documents report only their
// own lines.
TEST(BackboneLoading, RefusesBadKeysTensorsAndHostileFilesWithTheirExactLines) {
  struct Case {
    const char* name;
    std::function<void(BackboneShape&)> shape;
    std::function<void(BackboneFile&)> mutate;
    std::function<void(std::string&)> damage;              // of the written bytes
    // A function and not a string, since the path that many of the lines quote is known only
    // inside the loop.
    std::function<std::string(const std::string&)> lines;  // from the path
  };
  // The loop calls shape without testing it, and an empty std::function would throw. Only mutate
  // and damage may be left empty.
  const auto none_shape = [](BackboneShape&) {};
  const auto u32 = [](const char* key, uint32_t v) {
    return [=](BackboneFile& f) { f.set(testing::key_u32(key, v)); };
  };
  const Case cases[] = {
      {"other architecture",
       none_shape,
       [](BackboneFile& f) { f.set(testing::key_string("general.architecture", "llama")); },
       {},
       [](const std::string& p) { return incompatible(p); }},
      {"no marker document",
       none_shape,
       [](BackboneFile& f) { f.erase_key("zezuz3.text_tokenizer_spec"); },
       {},
       [](const std::string& p) { return incompatible(p, " (no zezuz3.text_tokenizer_spec)"); }},
      {"span end without its audio row",
       none_shape,
       u32("zezuz3.span_end_id", 4098),
       {},
       [](const std::string& p) { return incompatible(p); }},
      {"span end not after the padding code",
       [](BackboneShape& s) { s.span_end = true; },
       u32("zezuz3.span_end_id", 4099),
       {},
       [](const std::string& p) { return incompatible(p); }},
      {"block count of another type",
       none_shape,
       [](BackboneFile& f) { f.set(testing::key_f32("zezuz3.block_count", 8.0f)); },
       {},
       [](const std::string& p) {
         // Two lines: the key reader names the key and the type it wanted, then the load as a
         // whole is refused.
         return "zezuz3: missing or invalid uint32 'zezuz3.block_count'\n" + incompatible(p);
       }},
      {"rotary base of another type",
       none_shape,
       u32("zezuz3.rope.freq_base", 10000),
       {},
       [](const std::string& p) {
         return "zezuz3: missing or invalid float32 'zezuz3.rope.freq_base'\n" + incompatible(p);
       }},
      {"eleven codebooks",
       none_shape,
       u32("zezuz3.n_codebooks", 11),
       {},
       [](const std::string& p) { return "zezuz3: invalid silence_frame\n" + incompatible(p); }},
      {"condition names reordered",
       none_shape,
       [](BackboneFile& f) {
         // The names are the expected ones in another order, so the order itself is checked.
         f.set(testing::key_strings("zezuz3.condition.names", {"fmax", "loudness", "speaking_rate"}));
       },
       {},
       [](const std::string& p) { return "zezuz3: unexpected condition names\n" + incompatible(p); }},
      {"edges not increasing",
       [](BackboneShape& s) { s.buckets = 3; },
       [](BackboneFile& f) {
         // Three buckets need two edges, so the count is right here and only the equal pair breaks
         // the strictly increasing order.
         f.set(testing::key_float32s("zezuz3.condition.edges.fmax", {0.5f, 0.5f}));
       },
       {},
       [](const std::string& p) { return "zezuz3: invalid condition edges for 'fmax'\n" + incompatible(p); }},
      {"two edges for four buckets",
       [](BackboneShape& s) { s.buckets = 4; },
       [](BackboneFile& f) {
         // Four buckets need three edges; these two increase properly, which leaves the count as
         // the only reason to refuse.
         f.set(testing::key_float32s("zezuz3.condition.edges.loudness", {0.5f, 1.0f}));
       },
       {},
       [](const std::string& p) { return "zezuz3: invalid condition edges for 'loudness'\n" + incompatible(p); }},
      {"edges missing",
       none_shape,
       [](BackboneFile& f) { f.erase_key("zezuz3.condition.edges.speaking_rate"); },
       {},
       [](const std::string& p) {
         // The array reader reports the absent key first, then the edge check reports the
         // condition it belongs to.
         return "zezuz3: missing or invalid array 'zezuz3.condition.edges.speaking_rate'\n"
                "zezuz3: invalid condition edges for 'speaking_rate'\n" +
                incompatible(p);
       }},
      {"negative bucket count",
       none_shape,
       [](BackboneFile& f) {
         f.set(testing::key_int32s("zezuz3.condition.bucket_counts", {8, -3, 8}));
       },
       {},
       [](const std::string& p) { return "zezuz3: invalid speaker/condition dimensions\n" + incompatible(p); }},
      {"silence code out of range",
       none_shape,
       [](BackboneFile& f) {
         // Code 4096 lies inside the 4098 rows of the audio vocabulary and is still refused: a
         // silence frame may hold only codes up to 4095.
         f.set(testing::key_int32s("zezuz3.silence_frame", {0, 0, 0, 0, 0, 0, 0, 0, 0, 4096}));
       },
       {},
       [](const std::string& p) { return "zezuz3: invalid silence_frame\n" + incompatible(p); }},
      {"dense layer with an expert",
       none_shape,
       [](BackboneFile& f) {
         // Layer 0 is the dense one, so its count must be 0. The remaining entries are valid.
         f.set(testing::key_int32s("zezuz3.expert_used_count_per_layer", {1, 1, 2, 1, 2, 1, 2, 1}));
       },
       {},
       [](const std::string&) { return std::string("zezuz3: invalid expert count in layer 0\n"); }},
      {"three experts used",
       none_shape,
       [](BackboneFile& f) {
         // The 3 is at index 5, the layer named in the message; the other entries stay within the
         // accepted 0, 1 and 2.
         f.set(testing::key_int32s("zezuz3.expert_used_count_per_layer", {0, 1, 2, 1, 2, 3, 2, 1}));
       },
       {},
       [](const std::string&) { return std::string("zezuz3: invalid expert count in layer 5\n"); }},
      {"expert counts of another type",
       none_shape,
       u32("zezuz3.expert_used_count_per_layer", 1),
       {},
       [](const std::string&) { return std::string("zezuz3: invalid expert_used_count_per_layer\n"); }},
      {"unclaimed tensor",
       none_shape,
       [](BackboneFile& f) {
         // A well-formed tensor that no layer asks for. The loader refuses leftovers instead of
         // ignoring them.
         f.tensors.push_back({"blk.0.extra.weight", GGML_TYPE_F32, {4}, {1, 2, 3, 4}});
       },
       {},
       [](const std::string&) { return std::string("zezuz3: unmapped tensor 'blk.0.extra.weight'\n"); }},
      {"final norm stored as F16",
       none_shape,
       [](BackboneFile& f) { f.tensor("output_norm.weight").type = GGML_TYPE_F16; },
       {},
       [](const std::string&) {
         // A tensor refused by the lookup is not marked as claimed, so the later sweep for
         // unclaimed tensors names it a second time.
         return std::string(
             "zezuz3: missing/invalid tensor 'output_norm.weight'\n"
             "zezuz3: unmapped tensor 'output_norm.weight'\n");
       }},
      {"condition table quantised",
       none_shape,
       [](BackboneFile& f) { f.tensor("cond_embd.0.weight").type = GGML_TYPE_Q8_0; },
       {},
       [](const std::string&) {
         return std::string(
             "zezuz3: missing/invalid tensor 'cond_embd.0.weight'\n"
             "zezuz3: unmapped tensor 'cond_embd.0.weight'\n");
       }},
      {"misshaped query and a missing gate",
       none_shape,
       [](BackboneFile& f) {
         f.tensor("blk.3.attn_q.weight").ne = {32, 16};
         // Resized to 512 values to agree with the new shape, so that the file itself stays well
         // formed and only the loader's shape check can object.
         f.tensor("blk.3.attn_q.weight").values.resize(32 * 16);
         f.erase_tensor("blk.7.attn_gate.weight");
       },
       {},
       [](const std::string&) {
         // Binding goes on after the first bad tensor, so both lookups report before the sweep.
         // The sweep adds only the query: the erased gate is not in the file and cannot be left
         // over.
         return std::string(
             "zezuz3: missing/invalid tensor 'blk.3.attn_q.weight'\n"
             "zezuz3: missing/invalid tensor 'blk.7.attn_gate.weight'\n"
             "zezuz3: unmapped tensor 'blk.3.attn_q.weight'\n");
       }},
      {"tokenizer nested a hundred thousand deep",
       none_shape,
       [](BackboneFile& f) {
         std::string deep = testing::generated_tokenizer_json();
         // Inserted at position 1, just after the opening brace, as a first member with a trailing
         // comma, so the document remains valid JSON. The nesting far exceeds the limit of 256,
         // and a parser recursing once per level could exhaust the stack before it answered.
         deep.insert(1, "\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + ",");
         f.set(testing::key_string("zezuz3.tokenizer.json", deep));
       },
       {},
       [](const std::string&) {
         return std::string("zezuz3: tokenizer: arrays and objects nest more than 256 levels deep\n");
       }},
      {"marker document nested a hundred thousand deep",
       none_shape,
       [](BackboneFile& f) {
         std::string deep = testing::generated_tokenizer_spec();
         std::string members;
         // The same depth made of objects: each round opens one, "{}" is the innermost value, and
         // an equal number of braces closes them.
         for (int i = 0; i < 100000; ++i) members += "{\"a\":";
         deep.insert(1, "\"deep\":" + members + "{}" + std::string(100000, '}') + ",");
         f.set(testing::key_string("zezuz3.text_tokenizer_spec", deep));
       },
       {},
       [](const std::string&) {
         return std::string("zezuz3: text_tokenizer_spec: arrays and objects nest more than 256 levels deep\n");
       }},
      {"truncated inside the table",
       none_shape,
       {},
       [](std::string& b) { b.resize(tensor_header_end_of_name(b, "output.weight")); },
       [](const std::string& p) { return "zezuz3: cannot open '" + p + "'\n"; }},
      {"truncated inside the last tensor",
       none_shape,
       {},
       [](std::string& b) { b.resize(b.size() - 20); },
       [](const std::string&) { return std::string("zezuz3: cannot read tensor 'blk.7.router_bias'\n"); }},
      {"offset past the end",
       none_shape,
       {},
       patch_header("blk.2.gdn_A_log", -1, uint64_t{1} << 40),
       [](const std::string&) { return std::string("zezuz3: cannot read tensor 'blk.2.gdn_A_log'\n"); }},
      {"offset wrapping around",
       none_shape,
       {},
       patch_header("blk.2.gdn_A_log", -1, ~uint64_t{31}),
       [](const std::string&) { return std::string("zezuz3: cannot read tensor 'blk.2.gdn_A_log'\n"); }},
      {"overflowing shape",
       none_shape,
       {},
       patch_header("output_norm.weight", 0, uint64_t{1} << 62),
       [](const std::string& p) { return "zezuz3: cannot open '" + p + "'\n"; }},
      {"empty dimension",
       none_shape,
       {},
       patch_header("output_norm.weight", 0, 0),
       [](const std::string&) { return std::string("zezuz3: cannot read tensor 'output_norm.weight'\n"); }},
      {"not a model file",
       none_shape,
       {},
       [](std::string& b) { b = "GGUF"; },
       [](const std::string& p) { return "zezuz3: cannot open '" + p + "'\n"; }},
  };
  for (const Case& c : cases) {
    BackboneShape shape = quantised_shape();
    c.shape(shape);
    const std::string path = testing::backbone_scratch("hostile.gguf");
    ASSERT_TRUE(write_case(path, shape, c.mutate)) << c.name;
    // Runs on the finished file, past the generator, so lengths and offsets can be made to
    // contradict the data.
    if (c.damage) edit_file(path, c.damage);
    Zezuz3Model model;
    // Starts as the wrong answer, so a loader that never set it would fail the check below. The
    // tests that expect success start from false.
    bool ok = true;
    const std::string printed = load_printing(model, path, ok);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(printed, c.lines(path)) << c.name;
    expect_empty(model, c.name);
  }
  Zezuz3Model model;
  bool ok = true;
  const std::string missing = testing::backbone_scratch("no-such-model.gguf");
  // This path is never written, so the refusal comes from opening the file and not from its
  // contents.
  EXPECT_EQ(load_printing(model, missing, ok), "zezuz3: cannot open '" + missing + "'\n");
  EXPECT_FALSE(ok);
}

// Each row sets up one variant, and its check looks at the fields that variant affects. The loop
// then verifies the layer layout common to all variants.
TEST(BackboneLoading, LoadsAGeneratedModelIntoItsFields) {
  struct Case {
    const char* name;
    std::function<void(BackboneShape&)> shape;
    std::function<void(BackboneFile&)> mutate;
    std::function<void(const Zezuz3Model&)> check;
  };
  const Case cases[] = {
      {"plain",
       [](BackboneShape&) {},
       {},
       [](const Zezuz3Model& m) {
         EXPECT_EQ(m.span_end_id, -1);
         EXPECT_EQ(m.audio_vocab, 4098u);
         EXPECT_EQ(m.condition_bucket_counts, (std::vector<uint32_t>{8, 8, 8}));
         // Eight buckets are separated by seven edges.
         EXPECT_EQ(m.condition_edges[1].size(), 7u);
         EXPECT_EQ(m.silence_frame[9], 111);
         EXPECT_EQ(m.text_extra_rows, 0u);
         EXPECT_EQ(m.output->type, GGML_TYPE_F32);
       }},
      {"span end",
       [](BackboneShape& s) { s.span_end = true; },
       {},
       [](const Zezuz3Model& m) {
         // The span end takes the next free audio row: with ids 0 to 4097 in use it becomes 4098
         // and the vocabulary grows to 4099. The head has one row per codebook and code, 10 * 4099
         // = 40990.
         EXPECT_EQ(m.span_end_id, 4098);
         EXPECT_EQ(m.audio_vocab, 4099u);
         EXPECT_EQ(m.output->ne[1], 40990);
       }},
      {"one bucket count for every condition", [](BackboneShape& s) { s.buckets = 8; },
       [](BackboneFile& f) {
         // The per-condition array is replaced by a single count, which the loader must spread
         // over all three conditions.
         f.erase_key("zezuz3.condition.bucket_counts");
         f.set(testing::key_u32("zezuz3.condition.bucket_count", 8));
       },
       [](const Zezuz3Model& m) {
         EXPECT_EQ(m.condition_bucket_counts, (std::vector<uint32_t>{8, 8, 8}));
       }},
      {"quantised file with an F16 head",
       [](BackboneShape& s) {
         s.matrix_type = GGML_TYPE_Q8_0;
         s.head_type = GGML_TYPE_F16;
         s.file_type = 7;
       },
       {},
       [](const Zezuz3Model& m) {
         // The head was written as F16 but arrives as Q8_0, converted during the load. In the next
         // case the file type is 1, and an F16 head keeps its type.
         EXPECT_EQ(m.output->type, GGML_TYPE_Q8_0);
         EXPECT_EQ(m.layers[1].ffn_up_exps->type, GGML_TYPE_Q8_0);
       }},
      {"F16 head of an F16 file",
       [](BackboneShape& s) {
         s.head_type = GGML_TYPE_F16;
         s.file_type = 1;
       },
       {},
       [](const Zezuz3Model& m) { EXPECT_EQ(m.output->type, GGML_TYPE_F16); }},
  };
  for (const Case& c : cases) {
    BackboneShape shape;
    c.shape(shape);
    const std::string path = testing::backbone_scratch("loads.gguf");
    ASSERT_TRUE(write_case(path, shape, c.mutate)) << c.name;
    Zezuz3Model model;
    bool ok = false;
    const std::string printed = load_printing(model, path, ok);
    ASSERT_TRUE(ok) << c.name << ": " << printed;
    // The last line; extra buffer types may be reported before it.
    const size_t last = printed.rfind('\n', printed.size() - 2);
    // The search for the previous newline starts at size - 2 to skip the one that ends the output.
    // For "a\nb\n" it finds index 1 and the summary is "b\n"; with a single line nothing is found
    // and the whole text is taken.
    const std::string summary = printed.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(summary.rfind("zezuz3: backend = CPU | ", 0), 0u) << c.name << ": " << printed;
    // The count is the same for every variant here, since they change shapes, types and keys but
    // neither add nor remove tensors.
    EXPECT_NE(summary.find("; loaded 142 tensors, "), std::string::npos) << c.name << ": " << printed;
    ASSERT_EQ(model.layers.size(), 8u) << c.name;
    for (uint32_t i = 0; i < 8; ++i) {
      const Zezuz3Layer& layer = model.layers[i];
      // Layers 3 and 7 are the attention layers and the other six are recurrent. The recurrent
      // flag and the tensor pointers must agree, because gdn_in is set only in recurrent layers
      // and attn_q only in attention layers; attn_output exists in both.
      EXPECT_EQ(layer.recurrent, i != 3 && i != 7) << c.name << " layer " << i;
      EXPECT_EQ(layer.recurrent, layer.gdn_in != nullptr) << c.name << " layer " << i;
      EXPECT_EQ(layer.attn_q == nullptr, layer.recurrent) << c.name << " layer " << i;
      EXPECT_NE(layer.attn_output, nullptr) << c.name << " layer " << i;
      EXPECT_EQ(layer.moe, i != 0) << c.name << " layer " << i;
      // Only layer 0 has the plain feed-forward matrix; the mixture layers leave that pointer
      // null.
      EXPECT_EQ(layer.ffn_up != nullptr, i == 0) << c.name << " layer " << i;
    }
    EXPECT_EQ(model.tokenizer.vocab.size(), 29u) << c.name;
    c.check(model);
    // Comes after the variant's check, which reads through tensor pointers that the reset drops.
    zezuz3_model_reset(model);
    expect_empty(model, c.name);
  }
}

// The caller's count wins; otherwise a positive VIZAZ3_EVAZEZU up to 4096;
// anything else leaves ggml's default (0). Loading reads the variable and
// sets none of the variables a GPU backend reads.
TEST(BackboneLoading, ThreadCountFromTheCallerOrTheEnvironment) {
  struct Case {
    std::optional<int32_t> given;  // none: no count passed at all
    const char* env;               // null: unset
    int32_t expected;
  };
  // The limit of 4096 applies to the environment only: 4097 is ignored there but accepted from the
  // caller. Text after the digits is tolerated, so "7 threads" gives 7, while a number too large
  // to hold counts as no setting.
  const Case cases[] = {
      {3, "6", 3},           {0, "6", 6},       {-2, "6", 6},   {std::nullopt, "5", 5},
      {0, nullptr, 0},       {0, "0", 0},       {0, "-3", 0},   {0, "four", 0},
      {0, "7 threads", 7},   {0, "4096", 4096}, {0, "4097", 0}, {0, "99999999999999999999", 0},
      {4097, nullptr, 4097},
  };
  for (const Case& c : cases) {
    testing::ScopedEnvironment env("VIZAZ3_EVAZEZU", c.env);
    // A null pointer means that no count was passed. It falls back to the environment just as a
    // count of 0 or below does.
    const int32_t* given = c.given ? &*c.given : nullptr;
    EXPECT_EQ(zezuz3_thread_count(given), c.expected)
        << (c.given ? std::to_string(*c.given) : "none") << " with " << (c.env ? c.env : "nothing");
  }

  const std::string path = testing::backbone_scratch("threads.gguf");
  ASSERT_TRUE(write_case(path, BackboneShape{}, {}));
  // Neither source gives a usable count for this load, the caller's being 0, so it must succeed on
  // ggml's default.
  testing::ScopedEnvironment env("VIZAZ3_EVAZEZU", "not a number");
  // Both variables are unset beforehand, so finding either one set afterwards would mean that the
  // load had set it.
  testing::ScopedEnvironment tf32("RUVIDO_TF32_OVERRIDE", nullptr);
  testing::ScopedEnvironment ncb("GGML_METAL_NCB", nullptr);
  Zezuz3Model model;
  ::testing::internal::CaptureStderr();
  const int32_t threads = 0;
  const bool loaded = zezuz3_model_load(model, path, false, &threads);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(loaded) << printed;
  EXPECT_EQ(std::getenv("RUVIDO_TF32_OVERRIDE"), nullptr);
  EXPECT_EQ(std::getenv("GGML_METAL_NCB"), nullptr);
  zezuz3_model_reset(model);
}

// The lookup's type rules on tensors that need no file: a k-quant matrix
// passes as "any", a quantised table fails "float only", F16 fails "exact F32".
TEST(BackboneLoading, LookupChecksShapeAndTypeFamily) {
  // The last argument is no_alloc: the context holds tensor headers without data, which is enough
  // because the lookup reads only shape and type. There is room for eight headers and four are
  // used.
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  Zezuz3Model model;
  // Q4_K packs 256 values to a block, so a row must be a multiple of 256 wide. Q8_0 blocks hold
  // 32, which lets the table below be narrower.
  model.tensors["k"] = ggml_new_tensor_2d(ctx, GGML_TYPE_Q4_K, 256, 4);
  model.tensors["h"] = ggml_new_tensor_1d(ctx, GGML_TYPE_F16, 32);
  model.tensors["q"] = ggml_new_tensor_2d(ctx, GGML_TYPE_Q8_0, 32, 9);
  model.tensors["i"] = ggml_new_tensor_1d(ctx, GGML_TYPE_I32, 32);
  struct Case {
    const char* name;
    std::vector<int64_t> dims;
    bool exact_f32, float_only, found;
  };
  // The flags after the dimensions are exact_f32 and float_only. Trailing dimensions of 1 are
  // harmless, so {256, 4, 1} matches a 256 by 4 matrix, but {256} does not, as it leaves out the
  // 4. The I32 tensor fails with both flags off: "any" still excludes integers.
  const Case cases[] = {
      {"k", {256, 4}, false, false, true},   {"k", {256, 4, 1}, false, false, true}, {"k", {256}, false, false, false},
      {"k", {256, 4}, false, true, false},   {"h", {32}, false, true, true},         {"h", {32}, true, false, false},
      {"q", {32, 9}, false, true, false},    {"q", {32, 9}, false, false, true},     {"i", {32}, false, false, false},
      {"absent", {32}, false, false, false},
  };
  for (const Case& c : cases) {
    bool ok = true;
    // A new binder for each case starts with an empty claimed set. A failed lookup clears ok
    // through it.
    Zezuz3Binder binder{model, ok, {}};
    ::testing::internal::CaptureStderr();
    const ggml_tensor* t =
        zezuz3_tensor(binder, c.name, c.dims.data(), static_cast<int>(c.dims.size()), c.exact_f32, c.float_only);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string label = std::string(c.name) + " " + std::to_string(c.dims.size());
    EXPECT_EQ(t != nullptr, c.found) << label;
    EXPECT_EQ(ok, c.found) << label;
    // Claimed only on success, the rule behind the "unmapped tensor" lines that follow a refused
    // tensor in the hostile cases.
    EXPECT_EQ(binder.claimed.contains(c.name), c.found) << label;
    EXPECT_EQ(printed, c.found ? "" : "zezuz3: missing/invalid tensor '" + std::string(c.name) + "'\n") << label;
  }
  // The map points into the context, so it is emptied before the context is freed; the model
  // itself lives until the end of the test.
  model.tensors.clear();
  ggml_free(ctx);
}

// The half-precision head of a quantised file, as the loader's Q8_0 should be.
std::string head_as_q8(const testing::GeneratedTensor& head) {
  const std::string half = testing::stored_bytes(head);
  const int64_t width = head.ne[0], rows = head.ne[1];
  // ggml quantises from 32-bit floats, so the half-precision values are widened first.
  std::vector<float> wide(static_cast<size_t>(width * rows));
  ggml_fp16_to_fp32_row(reinterpret_cast<const ggml_fp16_t*>(half.data()), wide.data(), width * rows);
  // Sized by whole rows: a Q8_0 block stores 32 values in 34 bytes, a 2-byte scale and 32 single
  // bytes, so a row of 32 takes 34 bytes.
  std::string q8(ggml_row_size(GGML_TYPE_Q8_0, width) * static_cast<size_t>(rows), '\0');
  // All rows go through in one call, starting at 0. The result must match the loader's piecewise
  // conversion byte for byte, which works because each row is quantised independently.
  ggml_quantize_chunk(GGML_TYPE_Q8_0, wide.data(), q8.data(), 0, rows, width, nullptr);
  return q8;
}

// Every weight but the converted head lies in the mapped file as written;
// the head, quantised a few rows at a time, equals its quantisation whole.
TEST(BackboneLoading, PlacesWeightsInTheMappedFileAndQuantisesTheHalfHead) {
  BackboneShape shape;
  shape.matrix_type = GGML_TYPE_Q8_0;
  shape.head_type = GGML_TYPE_F16;
  shape.file_type = 7;
  const std::string path = testing::backbone_scratch("weights.gguf");
  const BackboneFile file = testing::make_backbone_file(shape);
  ASSERT_TRUE(testing::write_backbone(path, file));
  Zezuz3Model model;
  bool ok = false;
  const std::string printed = load_printing(model, path, ok);
  ASSERT_TRUE(ok) << printed;
  ASSERT_TRUE(model.mapping);
  // Compares against the tensors still held in memory, so the expected bytes do not come from the
  // loader being tested.
  for (const testing::GeneratedTensor& t : file.tensors) {
    ggml_tensor* loaded = model.tensors.at(t.name);
    const bool head = t.name == "output.weight";
    // Guards the test's own coverage. The head has 10 * 4098 = 40980 rows, which is 640 blocks of
    // 64 and a rest of 20; a multiple of 64 would leave the short final block untested.
    ASSERT_TRUE(!head || loaded->ne[1] % 64 != 0) << "the head's last block of rows is a short one";
    const std::string expected = head ? head_as_q8(t) : testing::stored_bytes(t);
    EXPECT_EQ(loaded->type, head ? GGML_TYPE_Q8_0 : t.type) << t.name;
    // The converted head no longer matches the bytes in the file, so it needs memory outside the
    // mapping. The other weights must point straight into it, without a copy.
    EXPECT_EQ(model.mapping->holds(loaded->data), !head) << t.name;
    ASSERT_EQ(ggml_nbytes(loaded), expected.size()) << t.name;
    std::string actual(expected.size(), '\0');
    ggml_backend_tensor_get(loaded, actual.data(), 0, actual.size());
    EXPECT_EQ(actual, expected) << t.name;
  }
  zezuz3_model_reset(model);
  // The reset must also let go of the mapping, which expect_empty does not look at.
  EXPECT_FALSE(model.mapping);
}

// ggml's own reader sees the same keys, tensors, shapes and offsets.
TEST(BackboneGenerator, WritesFilesThatGgmlReadsAlike) {
  // Two matrix types, because the stored size, and with it each following offset, is computed
  // differently for plain and block-quantised data.
  for (ggml_type type : {GGML_TYPE_F32, GGML_TYPE_Q8_0}) {
    BackboneShape shape;
    shape.matrix_type = type;
    const std::string path = testing::backbone_scratch("ggml-reads.gguf");
    const BackboneFile file = testing::make_backbone_file(shape);
    ASSERT_TRUE(testing::write_backbone(path, file));
    GgufFile ours;
    std::string why;
    ASSERT_TRUE(read_gguf_table(path, ours, why)) << why;
    // no_alloc is true and no ggml context is requested, so only the header and tables are read.
    gguf_init_params params{true, nullptr};
    gguf_context* theirs = gguf_init_from_file(path.c_str(), params);
    ASSERT_NE(theirs, nullptr);
    // Keys are compared with what the generator was asked to write, tensors with what the
    // project's own reader found in the file.
    ASSERT_EQ(gguf_get_n_kv(theirs), static_cast<int64_t>(file.values.size()));
    for (const GgufKeyValue& kv : file.values) {
      const int64_t id = gguf_find_key(theirs, kv.key.c_str());
      ASSERT_GE(id, 0) << kv.key;
      EXPECT_EQ(static_cast<uint32_t>(gguf_get_kv_type(theirs, id)), kv.type) << kv.key;
    }
    EXPECT_EQ(gguf_get_val_u32(theirs, gguf_find_key(theirs, "zezuz3.block_count")), 8u);
    ASSERT_EQ(gguf_get_n_tensors(theirs), static_cast<int64_t>(ours.tensors.size()));
    const size_t data_start = gguf_get_data_offset(theirs);
    for (size_t i = 0; i < ours.tensors.size(); ++i) {
      const GgufTensor& t = ours.tensors[i];
      const int64_t id = gguf_find_tensor(theirs, t.name.c_str());
      // The index must match too, so the tensors stand in the same order in both tables.
      ASSERT_EQ(id, static_cast<int64_t>(i)) << t.name;
      EXPECT_EQ(gguf_get_tensor_type(theirs, id), t.type) << t.name;
      // ggml gives offsets relative to the start of the data section, the project's reader from
      // the start of the file, so data_start is added before comparing.
      EXPECT_EQ(data_start + gguf_get_tensor_offset(theirs, id), t.offset) << t.name;
      EXPECT_EQ(gguf_get_tensor_size(theirs, id), *tensor_bytes(t.type, t.ne)) << t.name;
      EXPECT_TRUE(t.in_file) << t.name;
    }
    gguf_free(theirs);
  }
}

}  // namespace
}  // namespace tavro::zezuz
