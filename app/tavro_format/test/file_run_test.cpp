#include "tavro_format/file_run.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace tavro::format {
namespace {

// Filled as a reader fills it: room asked for, some of it filled.
void fillWith(FileRun& run, const std::string& bytes) {
  std::memcpy(run.spare(bytes.size() + 1), bytes.data(), bytes.size());
  run.fill(bytes.size());
}

// Each file's bytes stay its own while the buffer grows under later files,
// and a file that fails halfway leaves nothing of itself to the next.
TEST(FileRunTest, EachFileKeepsItsBytesAcrossGrowthAndFailures) {
  FileRun run;
  run.add("small");
  run.startFile();
  fillWith(run, "half of a file");
  run.markFailed(std::make_exception_ptr(std::runtime_error("cannot read")));
  run.startFile();
  run.markMissing();
  const std::string large(100000, 'x');
  run.startFile();
  fillWith(run, large.substr(0, 60000));
  fillWith(run, large.substr(60000));
  run.add("");
  run.add("tail");

  ASSERT_EQ(run.size(), 6u);
  EXPECT_EQ(run.bytes(0), "small");
  EXPECT_THROW(run.bytes(1), std::runtime_error);
  EXPECT_EQ(run.bytes(2), std::nullopt);
  EXPECT_EQ(run.bytes(3), large);
  EXPECT_EQ(run.bytes(4), "");
  EXPECT_EQ(run.bytes(5), "tail");
  EXPECT_THROW(run.bytes(6), std::out_of_range);

  // Emptied, it keeps its room and fills from the start.
  const std::size_t room = run.capacity();
  run.clear();
  run.add("again");
  EXPECT_EQ(run.size(), 1u);
  EXPECT_EQ(run.bytes(0), "again");
  EXPECT_EQ(run.capacity(), room);
}

TEST(FileRunTest, RefusesBytesBeforeAFileAndFillingPastItsRoom) {
  FileRun run;
  EXPECT_THROW(run.spare(1), std::logic_error);
  EXPECT_THROW(run.markMissing(), std::logic_error);
  run.startFile();
  run.spare(4);
  EXPECT_THROW(run.fill(run.capacity() + 1), std::logic_error);
}

}  // namespace
}  // namespace tavro::format
