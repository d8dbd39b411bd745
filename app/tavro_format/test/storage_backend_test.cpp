#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/memory_backend.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include "tavro_format/errors.hpp"
#include "tavro_format/snapshots.hpp"

#include <tavro_text/utf.hpp>

#include <tavro_platform/testing/small_disk.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>

namespace tavro::format {
namespace {

using testing::runUntilIdle;
using testing::TempFolder;
using testing::waitUntilDone;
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
  void put(const std::string& path, const std::string& text) { waitUntilDone(backend->write(path, bytesOf(text))); }
  std::optional<std::string> get(const std::string& path) {
    auto bytes = waitUntilDone(backend->read(path));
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
  EXPECT_TRUE(waitUntilDone(backend->exists("text/a.md")));
  EXPECT_FALSE(waitUntilDone(backend->exists("text/b.md")));
  waitUntilDone(backend->remove("text/a.md"));
  waitUntilDone(backend->remove("text/a.md"));  // a missing file is no error
  EXPECT_EQ(get("text/a.md"), std::nullopt);
}

// Past one request's worth of files to the disk backend's thread, across
// folders, with files missing among them.
TEST_P(StorageBackendContract, ReadsManyFilesInTheOrderAsked) {
  Paths paths;
  std::vector<std::optional<Bytes>> expected;
  for (int i = 0; i < 150; ++i) {
    const std::string path = (i % 3 == 0 ? "plan/notes/" : "text/") + std::to_string(149 - i) + ".md";
    paths.push_back(path);
    if (i % 50 == 7) {
      expected.emplace_back();
      continue;
    }
    const std::string content(static_cast<std::size_t>(i), static_cast<char>('a' + i % 26));
    put(path, content);
    expected.push_back(bytesOf(content));
  }
  paths.push_back("gone/away.md");
  expected.emplace_back();
  // End to end into one run, which the next read empties and fills again.
  FileRun run = waitUntilDone(backend->readRun({"gone/away.md", paths[1]}, FileRun()));
  for (int pass = 0; pass < 2; ++pass) {
    run = waitUntilDone(backend->readRun(paths, std::move(run)));
    ASSERT_EQ(run.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::optional<std::string_view> bytes = run.bytes(i);
      EXPECT_EQ(bytes ? std::optional(bytesOf(*bytes)) : std::nullopt, expected[i]) << paths[i] << " pass " << pass;
    }
  }
  EXPECT_EQ(waitUntilDone(backend->readRun({}, std::move(run))).size(), 0u);
}

TEST_P(StorageBackendContract, ListsFilesUnderAPrefixSortedByCodeUnits) {
  for (std::string path : {"codex/x.md", "codexes/y.md", "a", "Z", "aa", "text/deep/b.md", "\U00010000", "\uFF21"}) {
    put(path, "x");
  }
  EXPECT_EQ(waitUntilDone(backend->list()),
            (Paths{"Z", "a", "aa", "codex/x.md", "codexes/y.md", "text/deep/b.md", "\U00010000", "\uFF21"}));
  EXPECT_EQ(waitUntilDone(backend->list("codex")), Paths{"codex/x.md"});
  EXPECT_EQ(waitUntilDone(backend->list("codex/")), Paths{"codex/x.md"});
  EXPECT_EQ(waitUntilDone(backend->list("text")), Paths{"text/deep/b.md"});
  EXPECT_EQ(waitUntilDone(backend->list("missing")), Paths{});
}

TEST_P(StorageBackendContract, StagedWritesAppearOnlyWhenCommitted) {
  put("project.json", "old");
  std::string staged = waitUntilDone(backend->writeStaged("project.json", bytesOf("new")));
  EXPECT_TRUE(staged.starts_with("project.json."));
  EXPECT_TRUE(staged.ends_with(".tavro-tmp"));
  EXPECT_EQ(staged.size(), std::string("project.json.").size() + 6 + std::string(".tavro-tmp").size());
  EXPECT_EQ(get("project.json"), "old");
  waitUntilDone(backend->commitStaged(staged, "project.json"));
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
  waitUntilDone(backend.write("text/a.md", bytesOf("a")));
  testing::writeFile(folder.file("text/a.md.0a1b2c.tavro-tmp"), "half");
  std::filesystem::create_symlink("/etc", folder.file("text/outside"));
  std::filesystem::create_symlink(folder.file("text/a.md"), folder.file("text/link.md"));
  EXPECT_EQ(waitUntilDone(backend.list()), Paths{"text/a.md"});
  EXPECT_FALSE(waitUntilDone(backend.exists("text/link.md")));
  EXPECT_THROW(waitUntilDone(backend.read("text/link.md")), SymbolicLinkException);
}

TEST_F(LocalFsBackendTest, NamesThatAreNotUtf8AreLeftOutAndShownEscaped) {
  for (const char* path : {"text/bad\xff\xfe.md", "plan/x\xe9.md", "text/caf\xc3\xa9.md", "old\xe9/inside.md",
                           "text/cut\xe2\x82.md", "text/good.md"}) {
    testing::writeFile(folder.file(path), "text");
  }
  EXPECT_EQ(waitUntilDone(backend.list()), (Paths{"text/caf\xc3\xa9.md", "text/good.md"}));
  EXPECT_EQ(waitUntilDone(backend.unlisted()),
            (Paths{"old\\xE9/", "plan/x\\xE9.md", "text/bad\\xFF\\xFE.md", "text/cut\\xE2\\x82.md"}));
  EXPECT_EQ(waitUntilDone(backend.unlisted("plan")), Paths{"plan/x\\xE9.md"});
  MemoryBackend memory;
  EXPECT_TRUE(waitUntilDone(memory.unlisted()).empty());
}

// A name of up to 255 bytes is legal on the disk, and once could not be
// written or restored: the temporary name beside it passed the limit.
TEST_F(LocalFsBackendTest, FilesWithTheLongestNamesAreWrittenAndRestored) {
  const std::string e = "\xc3\xa9";  // two bytes: a cut must not split it
  std::string accents;
  while (accents.size() < 250) accents += e;
  const std::vector<std::string> names{std::string(237, 'a') + ".md", std::string(245, 'b') + ".md",
                                       std::string(252, 'c') + ".md",
                                       std::string(200, 'd') + e + std::string(49, 'd') + ".md", "f" + accents + ".md"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    const std::string path = "text/" + name;
    waitUntilDone(backend.write(path, bytesOf("first")));
    waitUntilDone(backend.write(path, bytesOf("second")));
    EXPECT_EQ(stringOf(*waitUntilDone(backend.read(path))), "second");
    EXPECT_EQ(waitUntilDone(backend.listStaged("text")), Paths{});
    const std::string staged = stagedPathFor(path);
    EXPECT_LE(staged.size() - std::string("text/").size(), 255u);
    EXPECT_TRUE(hasStagedPathForm(staged)) << staged;
    EXPECT_TRUE(text::isValidUtf8(staged)) << staged;
  }
  // A snapshot holding such files restores them whole.
  SnapshotStore store(backend);
  const SnapshotManifest saved = waitUntilDone(store.create(SnapshotReason::manual));
  for (const std::string& name : names) waitUntilDone(backend.write("text/" + name, bytesOf("third")));
  waitUntilDone(store.restore(saved.id));
  for (const std::string& name : names) EXPECT_EQ(stringOf(*waitUntilDone(backend.read("text/" + name))), "second");
}

// A link inside the project, to a folder or a file outside it: every
// operation through it fails naming the path, and the outside files keep
// their bytes and gain no neighbours.
struct LinkCase {
  const char* name;
  const char* link;   // the path inside the project that is a link
  bool toFolder;      // to the outside folder, else to the outside file
  const char* asked;  // the path operations are asked for
};

class LocalFsLinkTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  TempFolder temp;
  std::filesystem::path outside = std::filesystem::path(temp.path()) / "outside";
  std::filesystem::path root = std::filesystem::path(temp.path()) / "project";
};

TEST_P(LocalFsLinkTest, operationsThroughALinkFailAndLeaveTheOutsideAlone) {
  const LinkCase& c = GetParam();
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(root / "text");
  testing::writeFile((outside / "doc.md").string(), "outside words");
  const std::filesystem::path link = root / c.link;
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::remove_all(link);
  std::filesystem::create_symlink(c.toFolder ? outside : outside / "doc.md", link);
  LocalFsBackend backend(root.string());
  const std::string asked = c.asked;

  auto expectLinkFailure = [&](auto run, const char* what, const std::string& named) {
    try {
      run();
      ADD_FAILURE() << what << " went through the link";
    } catch (const SymbolicLinkException& e) {
      EXPECT_EQ(e.path(), named) << what;
      EXPECT_NE(std::string(e.what()).find(c.link), std::string::npos) << e.what();
    }
  };
  expectLinkFailure([&] { waitUntilDone(backend.read(asked)); }, "read", asked);
  const FileRun run = waitUntilDone(backend.readRun({"text/elsewhere.md", asked}, FileRun()));
  EXPECT_EQ(run.bytes(0), std::nullopt);
  expectLinkFailure([&] { run.bytes(1); }, "readRun", asked);
  expectLinkFailure([&] { waitUntilDone(backend.write(asked, bytesOf("inside words"))); }, "write", asked);
  if (c.toFolder) {
    expectLinkFailure([&] { waitUntilDone(backend.writeStaged(asked, bytesOf("inside words"))); }, "stage", asked);
    expectLinkFailure([&] { waitUntilDone(backend.list(std::string(c.link))); }, "list", c.link);
  }
  EXPECT_EQ(waitUntilDone(backend.listStaged("text")), Paths{}) << "a failed write left its staged file";

  EXPECT_EQ(testing::readFile((outside / "doc.md").string()), "outside words");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(outside)) ++entries;
  EXPECT_EQ(entries, 1u) << "something was staged outside";
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the author's link was replaced";
}

INSTANTIATE_TEST_SUITE_P(Links, LocalFsLinkTest,
                         ::testing::Values(LinkCase{"textFolder", "text/sub", true, "text/sub/doc.md"},
                                           LinkCase{"nestedFolder", "text/sub", true, "text/sub/new/doc.md"},
                                           LinkCase{"document", "text/doc.md", false, "text/doc.md"},
                                           LinkCase{"topFolder", "meta", true, "meta/doc.md"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFsBackendTest, WritesLeaveNoTemporaryFileBehind) {
  waitUntilDone(backend.write("plan/notes.json", bytesOf("{}")));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    files += entry.is_regular_file();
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
    EXPECT_THROW(waitUntilDone(inner.write(path, bytesOf("x"))), std::invalid_argument) << path;
    EXPECT_THROW(waitUntilDone(inner.read(path)), std::invalid_argument) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.path()) / "x"));
}

// One file that cannot be read fails only itself: the caller meets each
// failure where the file stands, and the files after it are read.
TEST_F(LocalFsBackendTest, ARunKeepsEachFilesFailureWithIt) {
  waitUntilDone(backend.write("text/a.md", bytesOf("first")));
  waitUntilDone(backend.write("text/b.md", bytesOf("last")));
  std::filesystem::create_directories(folder.file("text/folder.md"));
  const FileRun run = waitUntilDone(
      backend.readRun({"text/a.md", "../x", "text/folder.md", "text/missing.md", "text/b.md"}, FileRun()));
  ASSERT_EQ(run.size(), 5u);
  EXPECT_EQ(run.bytes(0), "first");
  EXPECT_THROW(run.bytes(1), std::invalid_argument);
  EXPECT_THROW(run.bytes(2), std::system_error);
  EXPECT_EQ(run.bytes(3), std::nullopt);
  EXPECT_EQ(run.bytes(4), "last");
}

TEST_F(LocalFsBackendTest, PassesFileSystemErrorsOn) {
  std::filesystem::create_directories(folder.file("text/a.md"));
  try {
    waitUntilDone(backend.read("text/a.md"));
    ADD_FAILURE() << "a folder was read as a file";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::error_code(EISDIR, std::generic_category()));
    EXPECT_TRUE(std::string(e.what()).starts_with("Cannot read " + folder.file("text/a.md"))) << e.what();
  }
  EXPECT_FALSE(waitUntilDone(backend.exists("text/a.md")));
  EXPECT_THROW(waitUntilDone(backend.write("text/a.md", bytesOf("x"))), std::system_error);
}

// A write the disk cannot take whole removes its staged file at once; the
// old file stays. A file too large for the process's size limit fails the
// same way a full disk does.
TEST_F(LocalFsBackendTest, aFailedWriteRemovesItsStagedFile) {
  waitUntilDone(backend.write("text/a.md", bytesOf("old")));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    LocalFsBackend inChild(folder.path());
    try {
      waitUntilDone(inChild.write("text/a.md", Bytes(10000, 'x')));
      _exit(2);
    } catch (const std::system_error&) {
      _exit(0);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail: " << status;
  EXPECT_EQ(waitUntilDone(backend.listStaged("text")), Paths{});
  EXPECT_EQ(testing::readFile(folder.file("text/a.md")), "old");
}

// On a real full disk (a 1 MB tmpfs), a save that does not fit fails, its
// staged file is gone at once and the old text stays.
TEST_F(LocalFsBackendTest, aSaveOnAFullDiskLeavesNoStagedFile) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const std::optional<std::string> made = platform::testing::makeSmallDisk(1 << 20);
    if (!made) _exit(77);
    const std::string& disk = *made;
    LocalFsBackend onDisk(disk);
    try {
      waitUntilDone(onDisk.write("text/a.md", bytesOf("old")));
      platform::testing::fillDisk(disk, 8192);
      waitUntilDone(onDisk.write("text/a.md", Bytes(64 * 1024, 'x')));
      _exit(2);
    } catch (const std::system_error& e) {
      if (e.code() != std::error_code(ENOSPC, std::generic_category())) _exit(3);
    }
    const bool clean = waitUntilDone(onDisk.listStaged("text")).empty();
    const bool kept = testing::readFile(disk + "/text/a.md") == "old";
    _exit(clean && kept ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this process may not make a small disk (it needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write fitted; 3: not a full disk; 4: staged file left or old text lost";
}

// The disk is worked on off the main loop: a read that waits for its data
// lets the loop run meanwhile.
TEST_F(LocalFsBackendTest, ReadWaitingOnTheDiskLeavesTheLoopRunning) {
  waitUntilDone(backend.write("text/a.md", bytesOf("a")));
  // A job on the file thread that waits for the test stands in for a slow disk.
  std::promise<void> diskAnswers;
  std::shared_future<void> answered = diskAnswers.get_future().share();
  Task<void> slowDisk = backend.compute([answered] { answered.wait(); });
  Task<std::optional<Bytes>> reading = backend.read("text/a.md");
  runUntilIdle();
  EXPECT_FALSE(reading.isDone());
  diskAnswers.set_value();
  waitUntilDone(slowDisk);
  EXPECT_EQ(waitUntilDone(reading), bytesOf("a"));
}

TEST_F(LocalFsBackendTest, WritesNobodyWaitsForLandInCallOrder) {
  std::vector<Task<void>> writes;
  for (const char* text : {"1", "2", "3"}) writes.push_back(backend.write("text/a.md", bytesOf(text)));
  for (Task<void>& write : writes) waitUntilDone(write);
  EXPECT_EQ(testing::readFile(folder.file("text/a.md")), "3");
}

// A forked child has none of its parent's threads; its file work must still
// get done.
// Not built under AddressSanitizer: its runtime holds none of its own locks
// across fork, so a child forked while a thread is inside it can hang there
// for good.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(LocalFsBackendTest, AForkedChildDoesItsOwnFileWork) {
  waitUntilDone(backend.write("text/a.md", bytesOf("parent")));
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    try {
      waitUntilDone(backend.write("text/a.md", bytesOf("child")), std::chrono::seconds(10));
      ::_exit(0);
    } catch (...) {
      ::_exit(1);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_EQ(stringOf(*waitUntilDone(backend.read("text/a.md"))), "child");
}
#endif

TEST(MemoryBackendTest, CountsWrites) {
  MemoryBackend backend;
  waitUntilDone(backend.write("a", bytesOf("1")));
  waitUntilDone(backend.write("a", bytesOf("2")));
  EXPECT_EQ(backend.writes(), 2);
  EXPECT_EQ(backend.files().size(), 1u);
}

}  // namespace
}  // namespace tavro::format
