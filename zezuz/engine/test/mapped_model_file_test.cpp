/*
 * Writes small GGUF files into a scratch folder, maps them with MappedModelFile and checks which
 * byte ranges the mapping hands out and which it refuses. TwoTensorFile makes the file and keeps
 * the source values in memory; open_whole maps it and fills the tensor table. The tests then take
 * offsets from that table and compare the mapped bytes with the kept values. Two of them also cut
 * files short, one after mapping and one before opening.
 */
#include "mapped_model_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>
#include <vector>

namespace tavro::zezuz {
namespace {

namespace fs = std::filesystem;

// The folder carries the running test's name, so tests do not overwrite each other's two.gguf. It
// can be called only while a test runs, since current_test_info() is null outside one.
fs::path scratch() {
  const fs::path dir =
      fs::path(TAVRO_TEST_SCRATCH) / "mapped" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

// Two F32 tensors of several pages each, the second at the file's end.
struct TwoTensorFile {
  std::string path = (scratch() / "two.gguf").string();
  // The two ranges, 0 to 4999 and 1000000 to 1006999, do not overlap, so bytes taken from the
  // wrong tensor cannot compare equal. A float holds all these whole numbers exactly.
  std::vector<float> first = values(5000, 0.0f);
  std::vector<float> second = values(7000, 1e6f);

  static std::vector<float> values(size_t count, float start) {
    std::vector<float> v(count);
    std::iota(v.begin(), v.end(), start);
    return v;
  }

  static GgufTensor tensor(const char* name, const std::vector<float>& v) {
    GgufTensor t;
    t.name = name;
    t.n_dims = 1;
    t.ne[0] = static_cast<int64_t>(v.size());
    t.data = std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
    return t;
  }

  TwoTensorFile() { EXPECT_TRUE(write_gguf(path, {}, {tensor("first", first), tensor("second", second)}, 32)); }
};

uint64_t bytes_of(const std::vector<float>& v) { return v.size() * sizeof(float); }

std::shared_ptr<MappedModelFile> open_whole(const TwoTensorFile& made, GgufFile& table) {
  std::string why;
  auto mapped = MappedModelFile::open(made.path, table, why);
  EXPECT_TRUE(mapped) << why;
  EXPECT_EQ(table.tensors.size(), 2u);
  // A mapping alone is not enough: open also succeeds when a tensor reaches past the file's end.
  // Null here stops the caller at its ASSERT_TRUE before it indexes tensors[1].
  return mapped && table.tensors.size() == 2 && table.tensors[1].in_file ? mapped : nullptr;
}

TEST(MappedModelFile, GivesOnlyBytesThatLieInTheFile) {
  const TwoTensorFile made;
  GgufFile table;
  const auto mapped = open_whole(made, table);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->size(), fs::file_size(made.path));
  const uint64_t second = table.tensors[1].offset;
  // The last tensor must end exactly where the file does, or the extent one byte longer below
  // would still lie inside the file.
  ASSERT_EQ(second + bytes_of(made.second), mapped->size());

  const void* data = mapped->at(second, bytes_of(made.second));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(mapped->holds(data));
  EXPECT_EQ(std::memcmp(data, made.second.data(), bytes_of(made.second)), 0);
  std::vector<float> copy(made.first.size());
  ASSERT_TRUE(mapped->read(table.tensors[0].offset, copy.data(), bytes_of(copy)));
  EXPECT_EQ(copy, made.first);

  struct Extent {
    const char* name;
    uint64_t offset, size;
  };
  // In the wrapping case offset + size comes to 1 in 64 bits, and in the last case to 4, so a
  // bounds check that simply adds the two would accept both.
  const Extent outside[] = {
      {"one byte past the end", second, bytes_of(made.second) + 1},
      {"starting at the end", mapped->size(), 1},
      {"starting past the end", mapped->size() + 4096, 4},
      {"offset and size wrapping around", second, ~uint64_t{0} - second + 2},
      {"offset near the top of the range", ~uint64_t{0} - 3, 8},
  };
  std::vector<char> sink(64);
  for (const Extent& e : outside) {
    EXPECT_EQ(mapped->at(e.offset, e.size), nullptr) << e.name;
    // Only the extents of 1, 4 and 8 bytes fit the 64-byte sink; the longer ones are tried through
    // at() alone, so that a read which wrongly succeeds cannot overrun the buffer.
    if (e.size <= sink.size()) {
      EXPECT_FALSE(mapped->read(e.offset, sink.data(), e.size)) << e.name;
    }
  }
  // This address is one past the mapping's last byte, so the range that holds() accepts is half
  // open.
  EXPECT_FALSE(mapped->holds(static_cast<const char*>(data) + bytes_of(made.second)));
}

// A file cut short in place after it was mapped: what it lost is refused
// (a plain read of those pages would raise SIGBUS), what it kept still reads.
TEST(MappedModelFile, RefusesWhatAFileCutShortAfterMappingLost) {
  const TwoTensorFile made;
  GgufFile table;
  const auto mapped = open_whole(made, table);
  ASSERT_TRUE(mapped);
  EXPECT_TRUE(mapped->intact());
  const GgufTensor& first = table.tensors[0];
  const GgufTensor& second = table.tensors[1];
  // The same file shrinks under the live mapping: the second tensor keeps 100 of its 28000 bytes,
  // while the first lies wholly before the cut.
  fs::resize_file(made.path, second.offset + 100);

  EXPECT_FALSE(mapped->intact());
  EXPECT_EQ(mapped->at(second.offset, bytes_of(made.second)), nullptr);
  std::vector<float> copy(made.second.size());
  EXPECT_FALSE(mapped->read(second.offset, copy.data(), bytes_of(copy)));
  std::vector<float> kept(made.first.size());
  EXPECT_TRUE(mapped->read(first.offset, kept.data(), bytes_of(kept)));
  EXPECT_EQ(kept, made.first);
}

TEST(MappedModelFile, RefusesFilesItCannotMapOrRead) {
  const fs::path dir = scratch();
  const TwoTensorFile made;
  const std::string cut = (dir / "cut.gguf").string();
  // The scratch folder is not emptied between runs, so a copy left by an earlier run has to be
  // overwritten.
  fs::copy_file(made.path, cut, fs::copy_options::overwrite_existing);
  // Four bytes are the last float of the second tensor. The table and the first tensor stay whole,
  // which is why this file still opens.
  fs::resize_file(cut, fs::file_size(cut) - 4);
  const std::string empty = (dir / "empty.gguf").string();
  fs::copy_file(made.path, empty, fs::copy_options::overwrite_existing);
  fs::resize_file(empty, 0);
  struct Case {
    const char* name;
    std::string path;
    bool opens;  // with a table that places some tensor outside the file
  };
  const Case cases[] = {
      {"no such file", (dir / "missing.gguf").string(), false},
      {"a folder", dir.string(), false},
      {"an empty file", empty, false},
      {"the last tensor cut short", cut, true},
  };
  for (const Case& c : cases) {
    GgufFile table;
    std::string why;
    const auto mapped = MappedModelFile::open(c.path, table, why);
    EXPECT_EQ(mapped != nullptr, c.opens) << c.name << ": " << why;
    if (!mapped) continue;
    ASSERT_EQ(table.tensors.size(), 2u) << c.name;
    EXPECT_TRUE(table.tensors[0].in_file) << c.name;
    EXPECT_FALSE(table.tensors[1].in_file) << c.name;
  }
}

}  // namespace
}  // namespace tavro::zezuz
