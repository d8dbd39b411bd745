/*
 * Runs the library's quantize_decoder on GGUF files made on the spot and inspects the result with
 * ggml's own reader. write_decoder builds the inputs, read_back collects an output's keys and
 * tensor types, and the fixture loads the library and supplies the scratch folder. One group of
 * checks covers the type chosen for a tensor, the kept keys and the progress counts. The other
 * covers refusals and cancellation, after which no output file may exist.
 */
#include "gguf_table_bytes.h"
#include "zezuz_library.h"

#include <ggml.h>
#include <gguf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

// ne is in ggml's order, row length first. type has to be F32 or F16, because write_decoder stores
// whatever is not F32 as half floats.
struct TensorSpec {
  std::string name;
  std::vector<int64_t> ne;
  ggml_type type;
};

// Writes a decoder file with ggml's own GGUF writer.
void write_decoder(const fs::path& path, const std::vector<TensorSpec>& tensors,
                   const char* architecture = "mossdual_istft", bool with_file_type = false) {
  // With no_alloc false the tensors' data lives in this 64 MiB context too, so a test's tensors
  // together have to fit in it.
  ggml_init_params params{64 << 20, nullptr, false};
  ggml_context* ctx = ggml_init(params);
  gguf_context* gguf = gguf_init_empty();
  gguf_set_val_str(gguf, "general.architecture", architecture);
  if (with_file_type) gguf_set_val_u32(gguf, "general.file_type", 1);
  gguf_set_val_f32(gguf, "mossdual_istft.headroom_db", 3.0f);
  for (const TensorSpec& t : tensors) {
    ggml_tensor* tensor = ggml_new_tensor(ctx, t.type, static_cast<int>(t.ne.size()), t.ne.data());
    ggml_set_name(tensor, t.name.c_str());
    for (int64_t i = 0; i < ggml_nelements(tensor); ++i) {
      // Runs through 17 values from -1 to 1 in steps of 1/8: i = 0 gives -1, i = 8 gives 0, i = 16
      // gives 1. Half floats hold them exactly, so F32 and F16 inputs carry the same numbers.
      const float v = static_cast<float>((i % 17) - 8) / 8.0f;
      if (t.type == GGML_TYPE_F32)
        static_cast<float*>(tensor->data)[i] = v;
      else
        static_cast<ggml_fp16_t*>(tensor->data)[i] = ggml_fp32_to_fp16(v);
    }
    // The GGUF context refers to the tensor's data without copying it, so ctx must stay alive
    // until the file is written.
    gguf_add_tensor(gguf, tensor);
  }
  // The false asks for the tensor data as well as the metadata. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_TRUE(gguf_write_to_file(gguf, path.c_str(), false));
  gguf_free(gguf);
  ggml_free(ctx);
}

struct ReadBack {
  std::map<std::string, ggml_type> types;
  std::vector<std::string> keys;
  // Stays 0 when the file has no general.file_type key.
  uint32_t file_type = 0;
};

ReadBack read_back(const fs::path& path) {
  ReadBack r;
  // no_alloc is true and no ggml context is asked for, so only the metadata is read: the tests
  // compare types and keys, not converted values.
  gguf_init_params params{true, nullptr};
  gguf_context* gguf = gguf_init_from_file(path.c_str(), params);
  EXPECT_NE(gguf, nullptr);
  if (!gguf) return r;
  for (int64_t i = 0; i < gguf_get_n_tensors(gguf); ++i)
    r.types[gguf_get_tensor_name(gguf, i)] = gguf_get_tensor_type(gguf, i);
  for (int64_t i = 0; i < gguf_get_n_kv(gguf); ++i) r.keys.push_back(gguf_get_key(gguf, i));
  const int64_t ft = gguf_find_key(gguf, "general.file_type");
  if (ft >= 0) r.file_type = gguf_get_val_u32(gguf, ft);
  gguf_free(gguf);
  return r;
}

class QuantizeDecoder : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test calls into a library
  // that did not load.
  void SetUp() override { ASSERT_TRUE(lib.handle); }
  ZezuzLibrary lib{TAVRO_ZEZUZ_LIBRARY};
  fs::path dir = scratch_folder();
};

TEST_F(QuantizeDecoder, ChoosesEachTensorsTypeByNameAndShape) {
  const std::vector<TensorSpec> tensors = {
      {"stage.0.conv.weight", {512, 4}, GGML_TYPE_F32},
      {"stage.0.odd.weight", {500, 4}, GGML_TYPE_F32},
      {"sem_head.proj.weight", {64, 2}, GGML_TYPE_F16},
      {"head.mixer.weight", {64, 2}, GGML_TYPE_F32},
      {"stage.1.dw.weight", {64, 2}, GGML_TYPE_F16},
      {"stage.1.norm.weight", {64, 2}, GGML_TYPE_F32},
      {"stage.1.conv.bias", {64}, GGML_TYPE_F16},
      {"codebook.table", {64, 8}, GGML_TYPE_F32},
      {"flat.table", {64}, GGML_TYPE_F32},
      {"other.weight", {64, 2}, GGML_TYPE_F16},
  };
  write_decoder(dir / "in.gguf", tensors, "mossdual_istft", true);
  int64_t progress[2] = {0, 0};
  const fs::path out = dir / "out.gguf";
  ASSERT_EQ(lib.quantize_decoder((dir / "in.gguf").c_str(), out.c_str(), progress, nullptr), 0) << lib.last_error();
  const ReadBack r = read_back(out);
  // Q8_0 packs a row in blocks of 32 values: 512 divides evenly, but 500 leaves 20 over, so that
  // tensor falls back to F16. The input type does not decide, as sem_head.proj.weight goes from
  // F16 to Q8_0 and other.weight from F16 to F32. Among the tables, the one with two dimensions
  // becomes F16 and the flat one stays F32.
  const std::map<std::string, ggml_type> expected = {{"stage.0.conv.weight", GGML_TYPE_Q8_0},
                                                     {"stage.0.odd.weight", GGML_TYPE_F16},
                                                     {"sem_head.proj.weight", GGML_TYPE_Q8_0},
                                                     {"head.mixer.weight", GGML_TYPE_F32},
                                                     {"stage.1.dw.weight", GGML_TYPE_F32},
                                                     {"stage.1.norm.weight", GGML_TYPE_F32},
                                                     {"stage.1.conv.bias", GGML_TYPE_F32},
                                                     {"codebook.table", GGML_TYPE_F16},
                                                     {"flat.table", GGML_TYPE_F32},
                                                     {"other.weight", GGML_TYPE_F32}};
  EXPECT_EQ(r.types, expected);
  EXPECT_EQ(r.file_type, 7u);
  // The input already carried this key with the value 1. It has to be replaced, not repeated, and
  // the new entry comes last.
  EXPECT_EQ(std::count(r.keys.begin(), r.keys.end(), "general.file_type"), 1);
  EXPECT_EQ(r.keys.back(), "general.file_type");
  EXPECT_EQ(progress[0], progress[1]);
  // The progress total counts tensor bytes as stored in the input, not in the output: the 512 x 4
  // F32 tensor adds 8192 and a 64 x 2 F16 one adds 256.
  int64_t input_bytes = 0;
  for (const TensorSpec& t : tensors) {
    int64_t n = 1;
    for (int64_t e : t.ne) n *= e;
    input_bytes += n * static_cast<int64_t>(ggml_type_size(t.type));
  }
  EXPECT_EQ(progress[1], input_bytes);
  EXPECT_FALSE(fs::exists(out.string() + ".part"));

  // Its own output comes back with the same types.
  const fs::path again = dir / "again.gguf";
  // This time the input already holds Q8_0 tensors, and the call gets no progress counters.
  ASSERT_EQ(lib.quantize_decoder(out.c_str(), again.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(read_back(again).types, expected);
}

TEST_F(QuantizeDecoder, KeepsTheKeysOfAFileWithoutTensors) {
  write_decoder(dir / "in.gguf", {});
  ASSERT_EQ(lib.quantize_decoder((dir / "in.gguf").c_str(), (dir / "out.gguf").c_str(), nullptr, nullptr), 0);
  const ReadBack r = read_back(dir / "out.gguf");
  EXPECT_TRUE(r.types.empty());
  // The input's keys keep their order, and general.file_type is appended although the input had
  // none.
  EXPECT_EQ(r.keys,
            (std::vector<std::string>{"general.architecture", "mossdual_istft.headroom_db", "general.file_type"}));
}

TEST_F(QuantizeDecoder, RefusesWhatItCannotConvert) {
  // A well-formed GGUF file whose architecture alone is wrong, so it gets past the reader and is
  // refused with a different message from the plain text file.
  write_decoder(dir / "backbone.gguf", {{"a.weight", {32, 2}, GGML_TYPE_F32}}, "zezuz3");
  write_text(dir / "text.gguf", "just some text");
  const std::string out = (dir / "out.gguf").string();
  EXPECT_EQ(lib.quantize_decoder(nullptr, out.c_str(), nullptr, nullptr), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: bad arguments");
  EXPECT_EQ(lib.quantize_decoder((dir / "backbone.gguf").c_str(), out.c_str(), nullptr, nullptr), TZ_FAILED);
  EXPECT_STREQ(lib.last_error(), "Not a ZEZUZ3 decoder file.");
  const std::string text = (dir / "text.gguf").string();
  EXPECT_EQ(lib.quantize_decoder(text.c_str(), out.c_str(), nullptr, nullptr), TZ_FAILED);
  EXPECT_EQ(lib.last_error(), "Could not open " + text);
  // All the refused calls name the same output, so one look at the end covers them.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(QuantizeDecoder, StopsWhenCancelled) {
  write_decoder(dir / "in.gguf", {{"stage.0.conv.weight", {64, 2}, GGML_TYPE_F32}});
  // The flag is set before the call, so the outcome does not depend on timing or a second thread.
  const int32_t cancel = 1;
  const fs::path out = dir / "out.gguf";
  EXPECT_EQ(lib.quantize_decoder((dir / "in.gguf").c_str(), out.c_str(), nullptr, &cancel), TZ_CANCELLED);
  EXPECT_STREQ(lib.last_error(), "Cancelled.");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out.string() + ".part"));
}

// A decoder file whose table repeats a name at its end, after more entries
// than the reader reads between two looks at the cancel flag: refused, or
// cancelled when the flag is already set. (How long a table the reader
// checks without slowing down is the reader's own test.)
TEST_F(QuantizeDecoder, CancelsOrRefusesALongTableWithARepeatedName) {
  using tavro::zezuz::testing::ManyEntries;
  constexpr int64_t kLong = 5000;
  struct Case {
    const char* label;
    ManyEntries entries;
    int32_t cancel;
    int32_t result;
  };
  // The repeated-key entries run with the flag clear and set, so only the flag separates refusal
  // from cancelling. The last case has no repeated name, which shows that cancelling does not
  // depend on one.
  const Case cases[] = {
      {"repeated key", {.keys = kLong, .repeat_last_key = true, .architecture = "mossdual_istft"}, 0, TZ_FAILED},
      {"repeated tensor",
       {.tensors = kLong, .repeat_last_tensor = true, .architecture = "mossdual_istft"},
       0,
       TZ_FAILED},
      {"repeated key, cancelled",
       {.keys = kLong, .repeat_last_key = true, .architecture = "mossdual_istft"},
       1,
       TZ_CANCELLED},
      {"distinct entries, cancelled",
       {.keys = kLong, .tensors = kLong, .architecture = "mossdual_istft"},
       1,
       TZ_CANCELLED},
  };
  const fs::path in = dir / "in.gguf";
  const fs::path out = dir / "out.gguf";
  for (const Case& c : cases) {
    write_text(in, tavro::zezuz::testing::many_entries_gguf(c.entries));
    EXPECT_EQ(lib.quantize_decoder(in.c_str(), out.c_str(), nullptr, &c.cancel), c.result) << c.label;
    // A repeated name is reported with the same message as a file that is not GGUF at all.
    EXPECT_EQ(lib.last_error(), c.result == TZ_CANCELLED ? std::string("Cancelled.") : "Could not open " + in.string())
        << c.label;
    EXPECT_FALSE(fs::exists(out)) << c.label;
  }
}

}  // namespace
