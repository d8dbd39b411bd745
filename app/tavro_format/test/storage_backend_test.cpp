#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/memory_backend.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tavro::format {
namespace {

using testing::runUntilDone;
using testing::TempFolder;
using Paths = std::vector<std::string>;

// Both backends must behave alike wherever the system cannot tell them apart.
class StorageBackendContract : public ::testing::TestWithParam<bool> {
 protected:
  StorageBackendContract() {
    if (GetParam()) {
      backend = std::make_unique<LocalFsBackend>(folder.path());
    } else {
      backend = std::make_unique<MemoryBackend>();
    }
  }
  void put(const std::string& path, const std::string& text) { runUntilDone(backend->write(path, bytesOf(text))); }
  std::optional<std::string> get(const std::string& path) {
    auto bytes = runUntilDone(backend->read(path));
    return bytes ? std::optional(stringOf(*bytes)) : std::nullopt;
  }

  TempFolder folder;
  std::unique_ptr<StorageBackend> backend;
};

TEST_P(StorageBackendContract, ReadsBackWhatWasWrittenAndNothingForMissingFiles) {
  EXPECT_EQ(get("text/a.md"), std::nullopt);
  put("text/a.md", "first");
  put("text/a.md", "second");
  EXPECT_EQ(get("text/a.md"), "second");
  EXPECT_TRUE(runUntilDone(backend->exists("text/a.md")));
  EXPECT_FALSE(runUntilDone(backend->exists("text/b.md")));
  runUntilDone(backend->remove("text/a.md"));
  runUntilDone(backend->remove("text/a.md"));  // a missing file is no error
  EXPECT_EQ(get("text/a.md"), std::nullopt);
}

TEST_P(StorageBackendContract, ListsFilesUnderAPrefixSortedByCodeUnits) {
  for (std::string path : {"codex/x.md", "codexes/y.md", "a", "Z", "aa", "text/deep/b.md", "\U00010000", "\uFF21"}) {
    put(path, "x");
  }
  EXPECT_EQ(runUntilDone(backend->list()),
            (Paths{"Z", "a", "aa", "codex/x.md", "codexes/y.md", "text/deep/b.md", "\U00010000", "\uFF21"}));
  EXPECT_EQ(runUntilDone(backend->list("codex")), Paths{"codex/x.md"});
  EXPECT_EQ(runUntilDone(backend->list("codex/")), Paths{"codex/x.md"});
  EXPECT_EQ(runUntilDone(backend->list("text")), Paths{"text/deep/b.md"});
  EXPECT_EQ(runUntilDone(backend->list("missing")), Paths{});
}

TEST_P(StorageBackendContract, StagedWritesAppearOnlyWhenCommitted) {
  put("project.json", "old");
  std::string staged = runUntilDone(backend->writeStaged("project.json", bytesOf("new")));
  EXPECT_TRUE(staged.starts_with("project.json."));
  EXPECT_TRUE(staged.ends_with(".tavro-tmp"));
  EXPECT_EQ(staged.size(), std::string("project.json.").size() + 6 + std::string(".tavro-tmp").size());
  EXPECT_EQ(get("project.json"), "old");
  runUntilDone(backend->commitStaged(staged, "project.json"));
  EXPECT_EQ(get("project.json"), "new");
  EXPECT_EQ(get(staged), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageBackendContract, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LocalFs" : "Memory"; });

class LocalFsBackendTest : public ::testing::Test {
 protected:
  TempFolder folder;
  LocalFsBackend backend{folder.path()};
};

TEST_F(LocalFsBackendTest, SkipsLeftoverTemporaryFilesAndLinks) {
  runUntilDone(backend.write("text/a.md", bytesOf("a")));
  testing::writeFile(folder.file("text/a.md.0a1b2c.tavro-tmp"), "half");
  std::filesystem::create_symlink("/etc", folder.file("text/outside"));
  std::filesystem::create_symlink(folder.file("text/a.md"), folder.file("text/link.md"));
  EXPECT_EQ(runUntilDone(backend.list()), Paths{"text/a.md"});
  EXPECT_FALSE(runUntilDone(backend.exists("text/link.md")));
  EXPECT_THROW(runUntilDone(backend.read("text/link.md")), std::system_error);
}

TEST_F(LocalFsBackendTest, WritesLeaveNoTemporaryFileBehind) {
  runUntilDone(backend.write("plan/notes.json", bytesOf("{}")));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(testing::readFile(folder.file("plan/notes.json")), "{}");
}

TEST_F(LocalFsBackendTest, RefusesPathsLeavingTheFolder) {
  // The backend's root sits inside the test's own folder, so anything that
  // escaped it would land where the test can see it.
  const std::filesystem::path root = std::filesystem::path(folder.path()) / "project";
  std::filesystem::create_directories(root);
  LocalFsBackend inner(root.string());
  for (std::string path : {"../x", "text/../../x", ".."}) {
    EXPECT_THROW(runUntilDone(inner.write(path, bytesOf("x"))), std::invalid_argument) << path;
    EXPECT_THROW(runUntilDone(inner.read(path)), std::invalid_argument) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.path()) / "x"));
}

TEST_F(LocalFsBackendTest, PassesFileSystemErrorsOn) {
  std::filesystem::create_directories(folder.file("text/a.md"));
  EXPECT_THROW(runUntilDone(backend.read("text/a.md")), std::system_error);
  EXPECT_FALSE(runUntilDone(backend.exists("text/a.md")));
  EXPECT_THROW(runUntilDone(backend.write("text/a.md", bytesOf("x"))), std::system_error);
}

TEST(MemoryBackendTest, CountsWrites) {
  MemoryBackend backend;
  runUntilDone(backend.write("a", bytesOf("1")));
  runUntilDone(backend.write("a", bytesOf("2")));
  EXPECT_EQ(backend.writes(), 2);
  EXPECT_EQ(backend.files().size(), 1u);
}

}  // namespace
}  // namespace tavro::format
