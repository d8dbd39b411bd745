/*
 * Checks the files and records that expose the model's intermediate values. The NPY writer is
 * tested first on its own, by parsing the header it wrote and comparing the bytes after it. The
 * validation dump then runs on a model shared by the suite, and its files are checked against
 * expected shapes, against the ordinary forward pass, and by loading them in numpy. The last test
 * captures the expert layers in memory instead of on disk.
 */
#include "backbone_generator.h"
#include "backbone_scratch.h"
#include "zezuz3/dumps.h"
#include "zezuz3/forward_full.h"

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace tavro::zezuz {
namespace {

using testing::BackboneShape;

// Through the stream's buffer: the dumps are megabytes, and a sanitizer
// build would step through them a character at a time. Empty when missing.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The shape text of an NPY header and where its values start.
struct NpyHeader {
  // The text between the parentheses of the shape tuple, kept as written, with its trailing comma.
  std::string shape;
  size_t data_offset = 0;
};

NpyHeader parse_npy(const std::string& bytes) {
  NpyHeader h;
  // The first 8 bytes are the magic string and format version 1.0. The length is given to the
  // string explicitly because the version ends in a zero byte. Anything else, including a missing
  // file read as empty, returns an empty shape and offset 0, so the shape checks fail.
  if (bytes.size() < 10 || bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)) != 0) return h;
  // The header length is a little-endian 16-bit number. Going through unsigned char keeps bytes
  // above 127 from turning negative. Bytes 118 and 0, for example, give 118, and the values then
  // start at 10 + 118 = 128.
  const size_t length = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  const std::string header = bytes.substr(10, length);
  const size_t open = header.find("'shape': (");
  // The search text is 10 characters long, so the shape begins at open + 10 and runs up to the
  // next closing parenthesis.
  h.shape = header.substr(open + 10, header.find(')', open) - open - 10);
  h.data_offset = 10 + length;
  return h;
}

class BackboneDumps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = testing::backbone_scratch("dumps.gguf");
    ASSERT_TRUE(testing::write_backbone(path, BackboneShape{}));
    ASSERT_TRUE(testing::load_backbone(model_, path));
  }
  static void TearDownTestSuite() { zezuz3_model_reset(model_); }

  static std::vector<float> rows(int32_t n) {
    std::mt19937 random(21);
    std::vector<float> table(static_cast<size_t>(n) * 11);
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(random() % (i % 11 < 10 ? 4096 : 8196));
    return table;
  }

  static Zezuz3Prompt unconditioned() {
    Zezuz3Prompt p;
    p.condition_values = {8, 8, 8};
    return p;
  }

  static Zezuz3Model model_;
};

Zezuz3Model BackboneDumps::model_;

TEST_F(BackboneDumps, WritesNpyHeadersInReverseGgmlOrder) {
  struct Case {
    std::vector<int64_t> shape;
    const char* text;
  };
  for (const Case& c : {Case{{3, 8}, "3, 8,"}, Case{{5}, "5,"}, Case{{2, 1, 4}, "2, 1, 4,"}}) {
    // The buffer holds 64 values, more than any of the shapes needs, so the writer must take its
    // count from the shape. For 3 x 8 the file has to end exactly 24 * 4 = 96 bytes after the
    // header.
    std::vector<float> values(64);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f;
    const auto path = std::filesystem::path(testing::backbone_scratch("shape.npy"));
    ASSERT_TRUE(write_npy(path.string(), values.data(), c.shape));
    const std::string bytes = read_file(path);
    const NpyHeader header = parse_npy(bytes);
    EXPECT_EQ(header.shape, c.text);
    EXPECT_EQ(header.data_offset % 64, 0u);
    int64_t count = 1;
    for (int64_t d : c.shape) count *= d;
    ASSERT_EQ(bytes.size(), header.data_offset + 4 * count) << c.text;
    EXPECT_EQ(std::memcmp(bytes.data() + header.data_offset, values.data(), 4 * count), 0) << c.text;
  }
  // The folder doesn't exist, so the writer has to report failure without reading the null data
  // pointer.
  EXPECT_FALSE(
      write_npy((std::filesystem::path(testing::backbone_scratch("no-such-folder")) / "x.npy").string(), nullptr, {1}));
}

TEST_F(BackboneDumps, ValidationDumpWritesEveryTapWithItsShape) {
  const std::vector<float> table = rows(12);
  const Zezuz3Prompt prompt = unconditioned();
  const std::filesystem::path dir = std::filesystem::path(testing::backbone_scratch("dump"));
  // Files left from an earlier run would be counted below and upset the comparison with the
  // printed number.
  std::filesystem::remove_all(dir);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(zezuz3_validate_dump(model_, table.data(), 12, prompt, dir.string(), -1));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.path().extension() == ".npy";
  EXPECT_EQ(printed, "zezuz3: validation wrote " + std::to_string(files) + " tensors to " + dir.string() + "\n");
  // The slowest dimension comes first, so per-token tensors start with 12. The recurrent and
  // convolution states belong to the layer, not to a token, and have no such dimension. mout is
  // still flat, 10 * 4098 = 40980 per token, and logits splits it into its two parts.
  const std::map<std::string, std::string> shapes = {
      {"emb_sum", "12, 32,"},       {"emb_norm", "12, 32,"},         {"attnres_attn_0", "12, 32,"},
      {"gdn_conv_0", "12, 384,"},   {"gdn_q_2", "12, 1, 128,"},      {"gdn_decay_4", "12, 1,"},
      {"gdn_state_5", "128, 128,"}, {"gdn_conv_state_6", "384, 3,"}, {"gdn_gated_1", "12, 128,"},
      {"attn_out_3", "12, 32,"},    {"ffn_out_7", "12, 32,"},        {"attnres_final", "12, 32,"},
      {"mout", "12, 40980,"},       {"logits", "12, 10, 4098,"},
  };
  for (const auto& [name, shape] : shapes) {
    const NpyHeader header = parse_npy(read_file(dir / (name + ".npy")));
    EXPECT_EQ(header.shape, shape) << name;
    EXPECT_EQ(header.data_offset % 64, 0u) << name;
  }
  std::vector<float> logits;
  ASSERT_EQ(zezuz3_full_logits(model_, table.data(), 12, prompt, logits), ModelResult::ok);
  const std::string dumped = read_file(dir / "logits.npy");
  ASSERT_EQ(dumped.size(), parse_npy(dumped).data_offset + logits.size() * 4);
  // The bytes must be equal, not just near, so recording the extra tensors must not change what
  // the forward pass computes.
  EXPECT_EQ(std::memcmp(dumped.data() + parse_npy(dumped).data_offset, logits.data(), logits.size() * 4), 0);

  // numpy reads every file with the shape its header gives.
  const std::string python = TAVRO_PYTHON3;
  TAVRO_REQUIRE_TOOL(std::system((python + " -c 'import numpy' 2>/dev/null").c_str()) == 0,
                     "numpy is not installed for " + python + " (scripts/setup-deps installs python3-numpy)");
  // Prints the name and then the shape in the same form as the header text, trailing comma
  // included, so the lines can be compared as strings. A wrong element type trips the assert and
  // gives a non-zero exit status.
  const std::string script =
      "import numpy, pathlib, sys\n"
      "for p in sorted(pathlib.Path(sys.argv[1]).glob('*.npy')):\n"
      "    a = numpy.load(p)\n"
      "    assert a.dtype == numpy.float32, p\n"
      "    print(p.stem, ', '.join(str(d) for d in a.shape) + ',')\n";
  const auto script_path = std::filesystem::path(testing::backbone_scratch("read_dumps.py"));
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(script_path) << script;
  const auto listing = std::filesystem::path(testing::backbone_scratch("dumps.txt"));
  ASSERT_EQ(std::system((python + " " + script_path.string() + " " + dir.string() + " > " + listing.string()).c_str()),
            0);
  std::ifstream in(listing);
  std::string line;
  size_t read = 0;
  while (std::getline(in, line)) {
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_EQ(line.substr(name.size() + 1), parse_npy(read_file(dir / (name + ".npy"))).shape) << name;
    ++read;
  }
  // Equal counts show that numpy listed every dumped file; the loop alone would also pass on an
  // empty listing.
  EXPECT_EQ(read, files);
}

TEST_F(BackboneDumps, ExpertCaptureRecordsEveryExpertLayerInOrder) {
  const std::vector<float> table = rows(12);
  std::vector<MoeCapture> records;
  ASSERT_TRUE(zezuz3_capture_moe(model_, table.data(), 12, unconditioned(), records));
  ASSERT_EQ(records.size(), 7u);
  // Indexed by layer. Layer 0 is dense and leaves no record, so the seven records cover layers 1
  // to 7 and entry 0 is not read.
  const int32_t used[] = {0, 1, 2, 1, 2, 1, 2, 1};
  for (size_t i = 0; i < records.size(); ++i) {
    const MoeCapture& r = records[i];
    EXPECT_EQ(r.layer, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(r.latent_width, 32);
    EXPECT_EQ(r.hidden_width, 32);
    EXPECT_EQ(r.experts_used, used[r.layer]);
    EXPECT_EQ(r.n_tokens, 12);
    EXPECT_EQ(r.latent.size(), 32u * 12);
    // Each expert used has its own hidden values: layer 2 uses two, which makes 32 * 2 * 12 = 768
    // floats, while the latent input is stored once per token.
    EXPECT_EQ(r.hidden.size(), 32u * r.experts_used * 12);
    ASSERT_EQ(r.selected.size(), static_cast<size_t>(r.experts_used) * 12);
    for (int32_t e : r.selected) EXPECT_TRUE(e >= 0 && e < 4) << e;
  }
}

}  // namespace
}  // namespace tavro::zezuz
