/*
 * Checks how a package folder on disk is listed, measured and read, and how the index over such a
 * listing answers lookups. Tests that need files write them into a folder of their own, open a
 * storage on it and drive the returned tasks to their end; the pure lookup tests hand a ready list
 * to the index. Two subclasses override one storage call to pin down a moment that would otherwise
 * be a race: one blocks the worker after the listing, the other enlarges a file after its size is
 * taken. Where a gate holds the worker, it must open before a test waits for results.
 */
#include "tavro_scriv/storage.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

#include <future>

namespace tavro::scriv {
namespace {

using platform::testing::runUntilDone;
using Paths = std::vector<std::string>;

// The expected order is by character code, not alphabetical: "A" and "F" come before the
// lower-case "b". The empty folder leaves no trace, because a listing holds files and not the
// folders themselves.
TEST(LocalStorage, ListsFilesSortedAndSkipsFolders) {
  test::PackageFolder folder;
  folder.write("b.txt", "b").write("Files/Data/X/content.rtf", "x").write("A.scrivx", "a");
  std::filesystem::create_directories(folder.root() / "Empty/Folder");
  const auto storage = folder.storage();
  EXPECT_EQ(runUntilDone(storage->list()), (Paths{"A.scrivx", "Files/Data/X/content.rtf", "b.txt"}));
}

TEST(LocalStorage, MissingOrEmptyPackageListsNothing) {
  test::PackageFolder folder;
  EXPECT_TRUE(runUntilDone(folder.storage()->list()).empty());
  // A root that does not exist gives the same empty list as an empty folder, not an exception.
  LocalScrivStorage missing(folder.root() / "nowhere");
  EXPECT_TRUE(runUntilDone(missing.list()).empty());
}

TEST(LocalStorage, StatAndReadExactPathsOnly) {
  test::PackageFolder folder;
  folder.write("Files/a.rtf", "12345");
  const auto storage = folder.storage();
  const auto stat = runUntilDone(storage->stat("Files/a.rtf"));
  ASSERT_TRUE(stat.has_value());
  EXPECT_EQ(stat->size, 5);
  // A folder has no stat, so a caller can take a present result to mean a file. A missing file
  // likewise reads as an empty optional and does not throw.
  EXPECT_FALSE(runUntilDone(storage->stat("Files")).has_value());
  EXPECT_FALSE(runUntilDone(storage->read("Files/b.rtf")).has_value());
  EXPECT_EQ(runUntilDone(storage->read("Files/a.rtf")), (Bytes{'1', '2', '3', '4', '5'}));
}

TEST(LocalStorage, PathsNeverLeaveThePackage) {
  test::PackageFolder folder;
  // The temporary stream closes at the end of this statement, so the file outside the package is
  // complete before any link points to it.
  std::ofstream(folder.root().parent_path() / "secret.txt") << "private";
  folder.write("Files/a.rtf", "a");
  // This link leads to the parent folder, which holds the package itself. Following it would list
  // the outside file and then come round to the package again.
  std::filesystem::create_directory_symlink(folder.root().parent_path(), folder.root() / "Out");
  std::filesystem::create_symlink(folder.root().parent_path() / "secret.txt", folder.root() / "Files/link.rtf");
  // A link whose target stays inside the package counts as an ordinary file, listed under the
  // link's own path.
  std::filesystem::create_symlink(folder.root() / "Files/a.rtf", folder.root() / "Files/inside.rtf");
  LocalScrivStorage storage(folder.root());
  EXPECT_EQ(runUntilDone(storage.list()), (Paths{"Files/a.rtf", "Files/inside.rtf"}));
  // Looked at after the listing has run. The linked folder is reported as one entry, with nothing
  // of what lies behind it.
  EXPECT_EQ(storage.skippedLinks(), (Paths{"Files/link.rtf", "Out"}));
  // One path for each way out: a parent step, a linked folder, a linked file and an absolute path.
  // "Files/./a.rtf" does name a file inside, but is refused too, since its spelling is not the
  // plain one.
  for (const char* path : {"../secret.txt", "Out/secret.txt", "Files/link.rtf", "Files/./a.rtf", "/etc/passwd"}) {
    EXPECT_FALSE(runUntilDone(storage.read(path)).has_value()) << path;
    EXPECT_FALSE(runUntilDone(storage.stat(path)).has_value()) << path;
  }
}

// With a worker the storage waits its turn on it: while the worker is held
// by another job, nothing is listed or read on the caller's loop.
TEST(LocalStorage, ListsAndReadsOnTheWorkerItIsGiven) {
  test::PackageFolder folder;
  folder.write("Files/a.rtf", "abc");
  const auto worker = std::make_shared<platform::Worker>("scriv-test");
  std::promise<void> release;
  // Queued before the four storage calls below, this job keeps the worker occupied until the
  // promise is fulfilled, so they line up behind it.
  auto holding =
      worker->run([gate = release.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
  LocalScrivStorage storage(folder.root(), worker);
  auto listing = storage.list();
  auto statting = storage.stat("Files/a.rtf");
  auto reading = storage.read("Files/a.rtf");
  // Even a path that is bound to be refused gets its answer by way of the worker, not early on the
  // caller's side.
  auto missing = storage.read("../outside.rtf");
  // Gives the caller's loop the chance to do all it can. If any of the four calls worked there,
  // its task would be done by the next line.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(listing.isDone() || statting.isDone() || reading.isDone() || missing.isDone());

  // The gate has to open before the waits below, because the worker cannot reach the queued calls
  // until the holding job returns.
  release.set_value();
  EXPECT_EQ(platform::testing::waitUntilDone(listing), (Paths{"Files/a.rtf"}));
  EXPECT_EQ(platform::testing::waitUntilDone(statting)->size, 3);
  EXPECT_EQ(platform::testing::waitUntilDone(reading), (Bytes{'a', 'b', 'c'}));
  EXPECT_FALSE(platform::testing::waitUntilDone(missing).has_value());
  platform::testing::waitUntilDone(holding);
}

// A storage that, once its listing is made, keeps its worker busy until the
// test lets it go: whatever comes after the listing waits its turn there.
class HeldAfterListing : public LocalScrivStorage {
 public:
  HeldAfterListing(std::filesystem::path root, std::shared_ptr<platform::Worker> worker, std::shared_future<void> gate)
      : LocalScrivStorage(std::move(root), std::move(worker)), gate_(std::move(gate)) {}

  // The real listing is awaited first, so the gate does not delay it. The blocking job is queued
  // before the paths are returned, which puts any work the caller then gives the worker behind it.
  platform::Task<std::vector<std::string>> list() override {
    auto listing = LocalScrivStorage::list();
    std::vector<std::string> paths = co_await listing;
    // The task is stored and not awaited; awaiting it here would keep the listing from returning
    // until the gate opens. The job has its own copy of the gate and does not refer to this
    // object.
    holding_.emplace(worker()->run([gate = gate_](const platform::CancellationToken&) { gate.wait(); }));
    co_return paths;
  }

  // Empty until the listing is made, which is how the test knows that the worker is now held.
  std::optional<platform::Task<void>> holding_;

 private:
  std::shared_future<void> gate_;
};

// The index of a listing, lower-cased and sorted, is made on the storage's
// worker too, and serves the same lookups as one made in the caller's thread.
TEST(PackageIndexBuilding, IndexesTheListingOnTheStoragesWorker) {
  test::PackageFolder folder;
  folder.write("Novel.scrivx", "b").write("Files/Data/A/content.rtf", "a").write("Files/Data/B/Notes.RTF", "n");
  // This fourth file is absent from the paths expected below: the index leaves it out.
  folder.write("._Novel.scrivx", "fork");
  const auto worker = std::make_shared<platform::Worker>("scriv-test");
  std::promise<void> release;
  HeldAfterListing storage(folder.root(), worker, release.get_future().share());
  auto building = PackageIndex::build(storage);
  platform::testing::runUntilIdle();
  // The listing is made on another thread, so its end has to be waited for. This is an ASSERT
  // because the last line of the test dereferences the same optional.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return storage.holding_.has_value(); }, std::chrono::seconds(30)));
  // The paths can now reach the build. Were the index made on the caller's loop, the build would
  // finish here, although the worker is still blocked.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(building.isDone());

  release.set_value();
  const PackageIndex index = platform::testing::waitUntilDone(building);
  // The storage returned by the folder lives to the end of this whole statement, so the build is
  // finished before it can go away.
  const PackageIndex here = runUntilDone(PackageIndex::build(*folder.storage()));
  EXPECT_EQ(index.paths(), (Paths{"Files/Data/A/content.rtf", "Files/Data/B/Notes.RTF", "Novel.scrivx"}));
  EXPECT_EQ(index.paths(), here.paths());
  // Lookups ignore case, but the answer is spelled as on disk, which is what a later exact read
  // needs.
  EXPECT_EQ(index.resolve("files/data/b/notes.rtf"), "Files/Data/B/Notes.RTF");
  EXPECT_EQ(index.filesUnder("FILES/DATA"), here.filesUnder("FILES/DATA"));
  EXPECT_EQ(index.directChildDirs("Files/Data"), (Paths{"Files/Data/A", "Files/Data/B"}));
  // Lets the blocking job end before the storage that holds its task is destroyed.
  platform::testing::waitUntilDone(*storage.holding_);
}

// A bounded read stops one byte past its limit, however large the file: a
// sparse gigabyte costs no more than the limit.
TEST(LocalStorage, ReadsAtMostOneBytePastTheLimit) {
  test::PackageFolder folder;
  folder.write("Files/small.rtf", "12345").write("Files/huge.rtf", "{\\rtf1 x}");
  // Extends the nine bytes written above to 1,073,741,824; the added part reads as zeros.
  std::filesystem::resize_file(folder.root() / "Files/huge.rtf", std::uintmax_t{1} << 30);
  const auto storage = folder.storage();
  struct Case {
    const char* path;
    std::int64_t limit;
    std::size_t size;
  };
  // The size is the smaller of the file's length and the limit plus one. Five bytes with limit 5
  // give 5, so the file fits; with limit 4 they also give 5, one more than allowed, which tells
  // the caller that the file is too large.
  const Case cases[] = {
      {"Files/small.rtf", 10, 5}, {"Files/small.rtf", 5, 5},  {"Files/small.rtf", 4, 5},
      {"Files/small.rtf", 0, 1},  {"Files/huge.rtf", 10, 11},
  };
  for (const Case& c : cases) {
    const auto bytes = runUntilDone(storage->readAtMost(c.path, c.limit));
    ASSERT_TRUE(bytes.has_value()) << c.path << " " << c.limit;
    EXPECT_EQ(bytes->size(), c.size) << c.path << " " << c.limit;
  }
  EXPECT_EQ(runUntilDone(storage->readAtMost("Files/huge.rtf", 3)), (Bytes{'{', '\\', 'r', 't'}));
  EXPECT_FALSE(runUntilDone(storage->readAtMost("Files/none.rtf", 10)).has_value());
}

// A storage over a folder whose file grows past the bound just after its size
// is asked for, as a file being written by another program might.
class GrowingAfterStat : public LocalScrivStorage {
 public:
  GrowingAfterStat(std::filesystem::path root, std::uintmax_t grownSize)
      : LocalScrivStorage(root), grownSize_(grownSize) {}

  // The size is taken before the file is enlarged, so the caller gets the old, small figure. The
  // path is taken by value, so it is still there after the suspension.
  platform::Task<std::optional<ScrivFileStat>> stat(std::string path) override {
    auto statting = LocalScrivStorage::stat(path);
    std::optional<ScrivFileStat> stat = co_await statting;
    std::filesystem::resize_file(root() / path, grownSize_);
    co_return stat;
  }

 private:
  // The new total length, not an amount to add.
  std::uintmax_t grownSize_;
};

TEST(DocumentFileReading, AFileThatGrowsPastTheBoundAfterItsCheckIsRefusedByName) {
  struct Case {
    std::uintmax_t grownSize;
    bool refused;
  };
  // The bound itself is still allowed; one byte more is not. In both cases the stat reports nine
  // bytes, so a refusal can come only from what is actually read.
  for (const Case c : {Case{kMaxDocumentFileBytes, false}, Case{kMaxDocumentFileBytes + 1, true}}) {
    test::PackageFolder folder;
    folder.write("Files/Data/A/content.rtf", "{\\rtf1 x}");
    GrowingAfterStat storage(folder.root(), c.grownSize);
    try {
      const auto bytes = runUntilDone(readDocumentFile(storage, "Files/Data/A/content.rtf"));
      // Reached only when nothing was thrown, so it fails the case that should have been refused.
      EXPECT_FALSE(c.refused) << "read " << (bytes ? bytes->size() : 0) << " bytes";
      EXPECT_EQ(bytes ? bytes->size() : 0, c.grownSize);
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(c.refused) << error.what();
      EXPECT_STREQ(error.what(),
                   "The document file \"Files/Data/A/content.rtf\" in the Scrivener project is larger than 64 MB, "
                   "more than Tavro reads for one document.");
    }
  }
}

TEST(PackageIndexLookups, ResolveIgnoresCaseFirstSpellingWins) {
  // The listing mixes two spellings of one folder, a folder whose name extends another's, a file
  // directly in Data and a path with an empty folder name.
  const PackageIndex index(Paths{"Files/Data/ABC/content.rtf", "files/data/abc/notes.rtf", "Files/Docs/1.rtf",
                                 "Files/Docs2/x.rtf", "Files/Data/loose.txt", "Files/Data//empty.rtf",
                                 "Files/Data/Ünï/content.rtf"});
  EXPECT_EQ(index.resolve("files/data/abc/CONTENT.rtf"), "Files/Data/ABC/content.rtf");
  EXPECT_EQ(index.resolve("FILES/DATA/ÜNÏ/content.rtf"), "Files/Data/Ünï/content.rtf");
  // The index contains files; a folder on the way to one is not an entry.
  EXPECT_FALSE(index.contains("Files/Data/ABC"));
  EXPECT_EQ(index.filesUnder("Files/Docs"), (Paths{"Files/Docs/1.rtf"}));
  // Both spellings of ABC merge under the first one seen. The loose file and the empty name
  // between two slashes give no folder.
  EXPECT_EQ(index.directChildDirs("Files/Data"), (Paths{"Files/Data/ABC", "Files/Data/Ünï"}));
  EXPECT_EQ(index.directChildDirs(""), (Paths{"Files"}));
}

// The index finds files by prefix without scanning the listing, so a prefix
// that another folder's name extends, or that differs in case, is the trap.
TEST(PackageIndexLookups, FilesByPrefixComeInListingOrder) {
  const PackageIndex index(Paths{"Files/Data/abc/notes.rtf", "Files/Data/ABCD/content.rtf",
                                 "Files/Data/ABC/content.rtf", "Files/Docs/1.rtf", "Files/Docs/10.rtf",
                                 "Files/Docs/1.rtfd/TXT.rtf", "Files/Docs/1_notes.rtf", "files/data/aBc/synopsis.txt",
                                 "Snapshots/abc.snapshots/1.rtf"});
  struct Case {
    const char* label;
    Paths found;
    Paths expected;
  };
  // "Files/Docs/1." finds 1.rtf and 1.rtfd/TXT.rtf but not 10.rtf, while "files/docs/1" without
  // the dot finds all four. Results keep the order of the list above, which is deliberately
  // unsorted. The last two cases fall beyond either end of the paths.
  const Case cases[] = {
      {"folder in any case", index.filesUnder("FILES/DATA/ABC"),
       Paths{"Files/Data/abc/notes.rtf", "Files/Data/ABC/content.rtf", "files/data/aBc/synopsis.txt"}},
      {"folder and deeper", index.filesUnder("files/data"),
       Paths{"Files/Data/abc/notes.rtf", "Files/Data/ABCD/content.rtf", "Files/Data/ABC/content.rtf",
             "files/data/aBc/synopsis.txt"}},
      {"file stem", index.filesStartingWith("Files/Docs/1."), Paths{"Files/Docs/1.rtf", "Files/Docs/1.rtfd/TXT.rtf"}},
      {"name prefix", index.filesStartingWith("files/docs/1"),
       Paths{"Files/Docs/1.rtf", "Files/Docs/10.rtf", "Files/Docs/1.rtfd/TXT.rtf", "Files/Docs/1_notes.rtf"}},
      {"a file is no folder", index.filesUnder("Files/Docs/1.rtf"), Paths{}},
      {"past every path", index.filesUnder("Zzz"), Paths{}},
      {"before every path", index.filesUnder("A"), Paths{}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.label;
}

TEST(PackageIndexLookups, SortsByUtf16CodeUnits) {
  // In UTF-16 the emoji begins with the unit D83D, below FF41. Comparing UTF-8 bytes would turn
  // them round, since EF is below F0.
  Paths paths{"\xef\xbd\x81", "\xf0\x9f\x98\x80", "a"};  // U+FF41 sorts after U+1F600 in UTF-16
  sortByCodeUnits(paths);
  EXPECT_EQ(paths, (Paths{"a", "\xf0\x9f\x98\x80", "\xef\xbd\x81"}));
}

}  // namespace
}  // namespace tavro::scriv
