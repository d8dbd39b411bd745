// Hashing many files of a folder in one go, and the memo that spares
// reading the files nothing touched since they were last hashed.
#include "local_files.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/sha256.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tavro::format {
namespace {

using namespace testing;
using local_files::DigestMemo;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

const Clock::time_point kNow = Clock::time_point(std::chrono::hours(24 * 20000));

timespec stampAt(Clock::time_point time, long nanoseconds = 0) {
  return timespec{static_cast<time_t>(std::chrono::duration_cast<seconds>(time.time_since_epoch()).count()),
                  nanoseconds};
}

struct stat statusOf(dev_t device, ino_t inode, off_t size, timespec modified, timespec changed) {
  struct stat status {};
  status.st_dev = device;
  status.st_ino = inode;
  status.st_size = size;
  status.st_mtim = modified;
  status.st_ctim = changed;
  status.st_mode = S_IFREG | 0644;
  return status;
}

const timespec kOld = stampAt(kNow - std::chrono::hours(1));
const struct stat kKnown = statusOf(7, 42, 5, kOld, kOld);

TEST(DigestMemoTest, KnowsAFileOnlyWhileNothingAboutItChanged) {
  DigestMemo memo([] { return kNow; });
  memo.remember(kKnown, "hash");
  const struct {
    const char* what;
    struct stat status;
    std::optional<std::string> found;
  } cases[] = {
      {"untouched", kKnown, "hash"},
      {"another size", statusOf(7, 42, 6, kOld, kOld), std::nullopt},
      {"modified a nanosecond later", statusOf(7, 42, 5, stampAt(kNow - std::chrono::hours(1), 1), kOld), std::nullopt},
      {"its times put back after a change", statusOf(7, 42, 5, kOld, stampAt(kNow - seconds(10))), std::nullopt},
      {"another file", statusOf(7, 43, 5, kOld, kOld), std::nullopt},
      {"another disk", statusOf(8, 42, 5, kOld, kOld), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(memo.find(c.status), c.found) << c.what;
}

// A file changed within a time stamp's granularity of its hash could change
// again without its stamps changing, so it is not trusted: neither kept,
// nor left standing under what was known of it before.
TEST(DigestMemoTest, TrustsOnlyFilesThatSettledBeforeTheyWereHashed) {
  Clock::time_point now = kNow;
  DigestMemo memo([&now] { return now; });
  const struct stat recent = statusOf(7, 42, 5, kOld, stampAt(kNow - seconds(2)));
  memo.remember(recent, "recent");
  EXPECT_EQ(memo.find(recent), std::nullopt);
  const struct stat modifiedRecently = statusOf(7, 44, 5, stampAt(kNow - seconds(1)), kOld);
  memo.remember(modifiedRecently, "recent");
  EXPECT_EQ(memo.find(modifiedRecently), std::nullopt);

  memo.remember(kKnown, "settled");
  ASSERT_EQ(memo.find(kKnown), "settled");
  memo.remember(recent, "recent");
  EXPECT_EQ(memo.find(kKnown), std::nullopt);

  now += DigestMemo::settleTime;
  memo.remember(recent, "recent");
  EXPECT_EQ(memo.find(recent), "recent");
}

TEST(DigestMemoTest, StartsAfreshWhenFull) {
  DigestMemo memo([] { return kNow; });
  for (std::size_t i = 0; i < DigestMemo::capacity; ++i) {
    memo.remember(statusOf(1, static_cast<ino_t>(i + 1), 5, kOld, kOld), "h");
  }
  ASSERT_EQ(memo.find(statusOf(1, 1, 5, kOld, kOld)), "h");
  memo.remember(kKnown, "hash");
  EXPECT_EQ(memo.find(statusOf(1, 1, 5, kOld, kOld)), std::nullopt);
  EXPECT_EQ(memo.find(kKnown), "hash");
}

class FolderDigests : public ::testing::Test {
 protected:
  // Each path's digest from a fresh look at the file alone.
  std::vector<std::optional<FileDigest>> oneByOne(const std::vector<std::string>& paths) {
    std::vector<std::optional<FileDigest>> found;
    for (const std::string& path : paths) found.push_back(local_files::digest(temp.path(), path));
    return found;
  }
  std::vector<std::optional<FileDigest>> together(const std::vector<std::string>& paths) {
    return local_files::digests(temp.path(), paths, memo);
  }
  static FileDigest digestOf(const std::string& content) {
    return FileDigest{sha256Hex(bytesOf(content)), content.size()};
  }

  TempFolder temp;
  // Every file counts as settled, so each one hashed is remembered.
  DigestMemo memo{[] { return Clock::now() + std::chrono::hours(1); }};
};

// Each change a file can go through between two snapshots, its size and
// modification time kept where a program could keep them: hashing the folder
// again gives what hashing each file afresh gives.
TEST_F(FolderDigests, GiveWhatEachFileGivesAfreshThroughEveryChange) {
  const std::vector<std::string> paths = {"structure.json", "text/a.md", "text/b.md", "notes/c.md", "gone/d.md"};
  writeFile(temp.file("structure.json"), "{}");
  writeFile(temp.file("text/a.md"), "alpha");
  writeFile(temp.file("text/b.md"), "bravo");
  writeFile(temp.file("notes/c.md"), "");
  const auto unchanged = together(paths);
  EXPECT_EQ(unchanged, oneByOne(paths));
  EXPECT_EQ(unchanged[1], digestOf("alpha"));
  EXPECT_EQ(unchanged[4], std::nullopt);

  const auto keepingItsTimes = [&](const std::string& path, const std::function<void()>& change) {
    struct stat before;
    ASSERT_EQ(::stat(temp.file(path).c_str(), &before), 0);
    change();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp.file(path).c_str(), times, 0), 0);
  };
  const struct {
    const char* what;
    std::function<void()> change;
    std::map<std::string, std::string> contents;
  } steps[] = {
      {"rewritten in place at the same size",
       [&] { keepingItsTimes("text/a.md", [&] { writeFile(temp.file("text/a.md"), "ALPHA"); }); },
       {{"text/a.md", "ALPHA"}}},
      {"replaced by a new file of the same size",
       [&] {
         keepingItsTimes("text/b.md", [&] {
           writeFile(temp.file("text/b.md.new"), "BRAVO");
           std::filesystem::rename(temp.file("text/b.md.new"), temp.file("text/b.md"));
         });
       },
       {{"text/b.md", "BRAVO"}}},
      {"emptied and written back longer",
       [&] { writeFile(temp.file("notes/c.md"), "charlie"); },
       {{"notes/c.md", "charlie"}}},
      {"deleted", [&] { std::filesystem::remove(temp.file("structure.json")); }, {}},
  };
  for (const auto& step : steps) {
    step.change();
    const auto found = together(paths);
    EXPECT_EQ(found, oneByOne(paths)) << step.what;
    for (const auto& [path, content] : step.contents) {
      const std::size_t at = static_cast<std::size_t>(std::ranges::find(paths, path) - paths.begin());
      EXPECT_EQ(found[at], digestOf(content)) << step.what;
    }
  }
  EXPECT_EQ(together(paths)[0], std::nullopt);
}

// What one file's digest refuses, the folder's refuses, even where a link
// leads to a file it hashed and remembered.
TEST_F(FolderDigests, RefuseWhatEachFileRefuses) {
  TempFolder outside;
  writeFile(outside.file("diary.md"), "alpha");
  writeFile(temp.file("text/a.md"), "alpha");
  writeFile(temp.file("plan/c.md"), "charlie");
  ASSERT_TRUE(together({"text/a.md", "plan/c.md"})[0].has_value());

  std::filesystem::create_symlink("a.md", temp.file("text/link.md"));
  std::filesystem::create_symlink(outside.file("diary.md"), temp.file("text/diary.md"));
  std::filesystem::create_directory_symlink("text", temp.file("notes"));
  for (const char* path : {"text/link.md", "text/diary.md", "notes/a.md"}) {
    EXPECT_THROW(together({"text/a.md", path}), SymbolicLinkException) << path;
    EXPECT_THROW(oneByOne({path}), SymbolicLinkException) << path;
  }

  std::filesystem::remove(temp.file("plan/c.md"));
  ASSERT_EQ(::mkfifo(temp.file("plan/c.md").c_str(), 0600), 0) << std::strerror(errno);
  EXPECT_THROW(together({"plan/c.md"}), NotAFileException);
  EXPECT_THROW(oneByOne({"plan/c.md"}), NotAFileException);
}

// The backend hands the file thread many paths a request and gives each
// digest in the order asked, beyond one request's worth.
TEST(LocalFolderDigests, ComeInTheOrderAskedAcrossRequests) {
  TempFolder temp;
  LocalFsBackend backend(temp.path());
  std::vector<std::string> paths;
  std::vector<std::optional<FileDigest>> expected;
  for (int i = 0; i < 150; ++i) {
    const std::string path = "text/" + std::to_string(149 - i) + ".md";
    if (i % 50 != 7) {
      writeFile(temp.file(path), std::string(static_cast<std::size_t>(i), 'x'));
      expected.push_back(
          FileDigest{sha256Hex(bytesOf(std::string(static_cast<std::size_t>(i), 'x'))), static_cast<std::uint64_t>(i)});
    } else {
      expected.emplace_back();
    }
    paths.push_back(path);
  }
  EXPECT_EQ(waitUntilDone(backend.digests(paths)), expected);
  EXPECT_EQ(waitUntilDone(backend.digests({})), std::vector<std::optional<FileDigest>>{});
}

}  // namespace
}  // namespace tavro::format
