/*
 * Builds zip archives in memory, opens them through ZipScrivStorage and checks what the storage
 * lists, reads, reports and refuses. Most tests go through opened, which expects success, or
 * messageOf, which turns a refusal into its text. The size tests patch an archive's headers with
 * declareSize so that the declared and real sizes disagree. The last two tests block a shared
 * worker with a job that waits on a promise, check that nothing finishes meanwhile, then release
 * it and compare the results.
 */
#include "tavro_scriv_import/zip_storage.hpp"

#include "package_fixture.hpp"
#include "zip_maker.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>

namespace tavro::scriv {
namespace {

using platform::testing::runUntilDone;
using Paths = std::vector<std::string>;
using test::ZipMaker;

const std::string kBinder = test::binderXml(test::standardItems());
const std::string kContent = "{\\rtf1 Hello}";

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Opens with the default limits and no worker. A refusal leaves here as an exception and fails the
// calling test, so archives meant to be refused go through messageOf.
std::shared_ptr<ZipScrivStorage> opened(const Bytes& zip, const std::string& name) {
  return runUntilDone(ZipScrivStorage::open(zip, name));
}

// Success gives the text "(opened)", so one string comparison covers both outcomes. Just
// ScrivZipException is caught; an exception of another type still fails the test.
std::string messageOf(const Bytes& zip, const std::string& name, ZipImportLimits limits = {}) {
  try {
    runUntilDone(ZipScrivStorage::open(zip, name, limits));
  } catch (const ScrivZipException& refusal) {
    return refusal.what();
  }
  return "(opened)";
}

// The archive is kept as a ZipMaker and turned into bytes when its case runs. packageName is the
// name the storage must report, which can differ from zipName.
struct LayoutCase {
  const char* what;
  std::string zipName;
  ZipMaker zip;
  std::string packageName;
};

TEST(ZipStorage, FindsTheOneProjectInEachArchiveLayout) {
  const std::vector<LayoutCase> cases = {
      {"folder zipped on a Mac", "Novel.zip",
       ZipMaker()
           .add("Novel.scriv/")
           .add("Novel.scriv/Novel.scrivx", kBinder)
           .add("Novel.scriv/.DS_Store", "junk")
           .add("__MACOSX/Novel.scriv/._Novel.scrivx", "fork")
           .add("__MACOSX/Other.scriv/Other.scrivx", kBinder)
           .add("Novel.scriv/Files/Data/A/content.rtf", kContent)
           .add("Notes.txt", "outside the package"),
       "Novel.scriv"},
      {"contents at the top", "Novel.ZIP",
       ZipMaker().add("Novel.scrivx", kBinder).add("Files/Data/A/content.rtf", kContent), "Novel"},
      {"a backup folder", "backup.zip",
       ZipMaker()
           .add("Backups/Novel.scriv/Novel.scrivx", kBinder)
           .add("Backups/Novel.scriv/Files/Data/A/content.rtf", kContent),
       "Novel.scriv"},
      {"names written with backslashes", "win.zip",
       ZipMaker().add("Novel.scriv\\Novel.scrivx", kBinder).add("Novel.scriv\\Files\\Data\\A\\content.rtf", kContent),
       "Novel.scriv"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto storage = opened(c.zip.bytes(), c.zipName);
    // The name is that of the folder holding the .scrivx file. With the contents at the top there
    // is no such folder, and the zip's own name without its extension is used: "Novel.ZIP" gives
    // "Novel".
    EXPECT_EQ(storage->name(), c.packageName);
    // Every layout must give the same two paths, relative to the package and with forward slashes.
    // The order is not that of the archive: the Mac case adds Novel.scrivx first and still lists
    // it second. Its .DS_Store, its __MACOSX entries and Notes.txt must not appear.
    EXPECT_EQ(runUntilDone(storage->list()), (Paths{"Files/Data/A/content.rtf", "Novel.scrivx"}));
    EXPECT_EQ(runUntilDone(storage->read("Files/Data/A/content.rtf")), bytesOf(kContent));
    const auto stat = runUntilDone(storage->stat("Novel.scrivx"));
    ASSERT_TRUE(stat.has_value());
    EXPECT_EQ(stat->size, static_cast<std::int64_t>(kBinder.size()));

    // The storage must also serve as the source of a whole ScrivPackage, not just answer single
    // reads.
    const ScrivOpenResult opened = runUntilDone(ScrivPackage::open(storage, storage->name()));
    // ASSERT stops the test here, because the next line dereferences the package.
    ASSERT_NE(opened.package, nullptr);
    EXPECT_EQ(opened.package->project().binder().size(), 3u);
  }
}

TEST(ZipStorage, NeverShowsEntriesThatWouldLeaveThePackage) {
  const auto storage = opened(ZipMaker()
                                  .add("Novel.scrivx", kBinder)
                                  .add("/etc/passwd", "root")
                                  .add("../secret.txt", "secret")
                                  .add("Files/../../up.txt", "up")
                                  .add("Files/.DS_Store", "junk")
                                  .add("Files/a.rtf", "first")
                                  .add("Files/a.rtf", "second")
                                  .bytes(),
                              "Novel.zip");
  // ZipMaker skips a name that libzip refuses as repeated, so the archive holds Files/a.rtf once,
  // with "first" as its content.
  EXPECT_EQ(runUntilDone(storage->list()), (Paths{"Files/a.rtf", "Novel.scrivx"}));
  // Hidden paths must also be out of reach when asked for by name, and the answer is an empty
  // optional, not an exception. The last path differs from a listed one just in case, so lookups
  // are case-sensitive.
  for (const char* path : {"/etc/passwd", "../secret.txt", "Files/../../up.txt", "Files/.DS_Store", "files/a.rtf"}) {
    EXPECT_FALSE(runUntilDone(storage->read(path)).has_value()) << path;
    EXPECT_FALSE(runUntilDone(storage->stat(path)).has_value()) << path;
  }
}

TEST(ZipStorage, ReadsEmptyEntriesAndFreshCopies) {
  const auto storage = opened(ZipMaker().add("Novel.scrivx", kBinder).add("empty.txt").bytes(), "Novel.zip");
  // An entry of no bytes is present with empty content, which differs from the empty optional a
  // missing path gives.
  EXPECT_EQ(runUntilDone(storage->read("empty.txt")), Bytes{});
  auto first = runUntilDone(storage->read("Novel.scrivx"));
  ASSERT_TRUE(first.has_value());
  // Overwrites the returned bytes; the next read must still give the full binder, so a caller's
  // changes cannot reach what the storage serves.
  first->assign(3, 'x');
  EXPECT_EQ(runUntilDone(storage->read("Novel.scrivx")), bytesOf(kBinder));
}

TEST(ZipStorage, RefusalsNameTheZip) {
  // In "no project" the one .scrivx file lies under __MACOSX and does not count, nor does a .scriv
  // folder without such a file. In "two projects" the second file ends in .SCRIVX, so the
  // extension is matched whatever its case.
  const struct {
    const char* what;
    Bytes zip;
    std::string message;
  } cases[] = {
      {"not a zip", bytesOf("PK but not really a zip file"), "Draft.zip isn’t a zip file Tavro can read."},
      {"no bytes", Bytes{}, "Draft.zip isn’t a zip file Tavro can read."},
      {"no project", ZipMaker().add("Novel.scriv/Files/a.rtf", kContent).add("__MACOSX/X.scrivx", "x").bytes(),
       "Draft.zip doesn’t hold a Scrivener project (no .scriv folder with a .scrivx file inside)."},
      {"two projects", ZipMaker().add("A.scriv/A.scrivx", kBinder).add("B.scriv/B.SCRIVX", kBinder).bytes(),
       "Draft.zip holds 2 Scrivener projects. Zip one project on its own and try again."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(messageOf(c.zip, "Draft.zip"), c.message) << c.what;
  }
  // Two binder files in one folder are one project here; the preflight tells the author.
  EXPECT_EQ(messageOf(ZipMaker().add("A.scriv/A.scrivx", kBinder).add("A.scriv/B.scrivx", kBinder).bytes(), "A.zip"),
            "(opened)");
}

TEST(ZipStorage, ArchivesBeyondTheLimitsAreRefusedBeforeInflating) {
  const std::string tooLarge = "Big.zip is too large for Tavro to import safely.";
  ZipMaker many;
  many.add("Novel.scrivx", kBinder);
  for (int i = 0; i < 5; ++i) many.add("Files/" + std::to_string(i) + ".rtf", "x");
  // The archive has six entries, the binder and five files. A limit of 5 refuses it and a limit of
  // 6 accepts it, so maxEntries is itself allowed.
  EXPECT_EQ(messageOf(many.bytes(), "Big.zip", {.maxEntries = 5, .maxInflatedTotal = 1 << 20}), tooLarge);
  EXPECT_EQ(messageOf(many.bytes(), "Big.zip", {.maxEntries = 6, .maxInflatedTotal = 1 << 20}), "(opened)");

  // Entries outside the package count as well: a reader could still be asked for them.
  const Bytes padded = ZipMaker().add("Novel.scrivx", kBinder).add("__MACOSX/pad", std::string(4000, 'z')).bytes();
  // The pad alone uses up the 4000 bytes, so the binder takes the total past the limit. The next
  // line allows exactly the sum of both and must open. The sizes that count are the uncompressed
  // ones, however small the repeated letter packs.
  EXPECT_EQ(messageOf(padded, "Big.zip", {.maxEntries = 10, .maxInflatedTotal = 4000}), tooLarge);
  EXPECT_EQ(messageOf(padded, "Big.zip", {.maxEntries = 10, .maxInflatedTotal = 4000 + kBinder.size()}), "(opened)");
}

// Rewrites the declared uncompressed size of the only stored entry named
// name, in its local header and in the central directory.
void declareSize(Bytes& zip, const std::string& name, std::uint32_t size) {
  // The length is tested first so that memcmp never reads past the end. Just the leading bytes are
  // compared, so name must not be the start of another entry's name.
  auto matchesAt = [&](std::size_t nameAt) {
    return nameAt + name.size() <= zip.size() && std::memcmp(zip.data() + nameAt, name.data(), name.size()) == 0;
  };
  // A central directory header has 46 fixed bytes before its name and a local header 30. Stopping
  // 46 bytes short of the end keeps every fixed field read or written below inside the buffer.
  for (std::size_t i = 0; i + 46 < zip.size(); ++i) {
    // Zip fields are little-endian. The top byte is widened to unsigned before the shift so that
    // it cannot run into the sign bit of an int.
    const std::uint32_t signature = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | std::uint32_t(zip[i + 3]) << 24;
    std::size_t sizeAt = 0;
    if (signature == 0x04034b50 && matchesAt(i + 30)) sizeAt = i + 22;
    if (signature == 0x02014b50 && matchesAt(i + 46)) sizeAt = i + 24;
    // Zero means no matching header starts here; a real position is at least 22.
    if (sizeAt) {
      // Writes the lowest byte first: a size of 10 becomes the bytes 10, 0, 0, 0.
      for (int b = 0; b < 4; ++b) zip[sizeAt + b] = static_cast<std::uint8_t>(size >> (8 * b));
    }
  }
}

TEST(ZipStorage, AnEntryInflatingPastItsDeclaredSizeIsRefused) {
  Bytes zip = ZipMaker().add("Novel.scrivx", kBinder).add("Files/a.rtf", std::string(5000, 'a')).bytes();
  // The data still inflates to 5000 bytes; just the declared size drops to 10, so opening sees a
  // small archive and succeeds.
  declareSize(zip, "Files/a.rtf", 10);
  const auto storage = opened(zip, "Big.zip");
  EXPECT_EQ(runUntilDone(storage->stat("Files/a.rtf"))->size, 10);
  try {
    runUntilDone(storage->read("Files/a.rtf"));
    ADD_FAILURE() << "the entry was read";
  } catch (const ScrivZipException& refusal) {
    EXPECT_STREQ(refusal.what(), "Big.zip is too large for Tavro to import safely.");
  }
  // The refusal concerns that one entry, and the storage goes on serving the others.
  EXPECT_EQ(runUntilDone(storage->read("Novel.scrivx")), bytesOf(kBinder));
}

// Given a worker, entries are inflated there: while it is held by another
// job nothing is inflated on the caller's loop, and once it is free the reads
// give what they give without one, a refusal included, even when the storage
// itself has gone meanwhile.
TEST(ZipStorage, InflatesOnTheWorkerItIsGiven) {
  Bytes zip = ZipMaker()
                  .add("Novel.scrivx", kBinder)
                  .add("Files/a.rtf", kContent)
                  .add("Files/b.rtf", std::string(5000, 'b'))
                  .bytes();
  declareSize(zip, "Files/b.rtf", 10);
  const auto worker = std::make_shared<platform::Worker>("zip-test");
  // The worker must still be free here, since the opening itself runs on it.
  auto storage = platform::testing::waitUntilDone(ZipScrivStorage::open(zip, "Novel.zip", {}, worker));
  std::promise<void> release;
  // This job has to be queued before the reads so that they wait behind it. It blocks until
  // release is set.
  auto holding =
      worker->run([gate = release.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
  auto binder = storage->read("Novel.scrivx");
  auto content = storage->read("Files/a.rtf");
  auto inflating = storage->read("Files/b.rtf");
  // Lets the caller's loop do all it can, so a read that inflated there would be done by the next
  // check.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(binder.isDone() || content.isDone() || inflating.isDone());

  // Drops the test's reference while the three reads are still waiting, so they must keep alive
  // whatever they need.
  storage.reset();
  release.set_value();
  EXPECT_EQ(platform::testing::waitUntilDone(binder), bytesOf(kBinder));
  EXPECT_EQ(platform::testing::waitUntilDone(content), bytesOf(kContent));
  try {
    platform::testing::waitUntilDone(inflating);
    ADD_FAILURE() << "the entry was read";
  } catch (const ScrivZipException& refusal) {
    EXPECT_STREQ(refusal.what(), "Novel.zip is too large for Tavro to import safely.");
  }
  platform::testing::waitUntilDone(holding);
}

// What opening gave: the package's name and files, or the refusal.
std::string outcomeOf(const std::function<std::shared_ptr<ZipScrivStorage>()>& open) {
  // The opening is passed in as a function so that it runs inside this try, where a refusal thrown
  // by it can be caught.
  try {
    const std::shared_ptr<ZipScrivStorage> storage = open();
    std::string outcome = storage->name() + ":";
    for (const std::string& path : runUntilDone(storage->list())) outcome += " " + path;
    return outcome;
  } catch (const ScrivZipException& refusal) {
    return refusal.what();
  }
}

// Given a worker, the directory is read there too: while the worker is held
// no opening finishes on the caller's loop, and once it is free each gives
// what it gives without one, refusals word for word.
TEST(ZipStorage, ReadsTheDirectoryOnTheWorkerItIsGiven) {
  const Bytes two = ZipMaker().add("A.scriv/A.scrivx", kBinder).add("B.scriv/B.scrivx", kBinder).bytes();
  ZipMaker many;
  many.add("Novel.scrivx", kBinder);
  // Makes four entries with the binder, one more than the limit of 3 in the "too many entries"
  // case.
  for (int i = 0; i < 3; ++i) many.add("Files/" + std::to_string(i) + ".rtf", "x");
  const struct {
    const char* what;
    Bytes zip;
    ZipImportLimits limits;
    std::string outcome;
  } cases[] = {
      {"a project",
       ZipMaker().add("Novel.scriv/Novel.scrivx", kBinder).add("Novel.scriv/Files/a.rtf", kContent).bytes(),
       {},
       "Novel.scriv: Files/a.rtf Novel.scrivx"},
      {"not a zip", bytesOf("PK but not really a zip file"), {}, "Draft.zip isn’t a zip file Tavro can read."},
      {"two projects", two, {}, "Draft.zip holds 2 Scrivener projects. Zip one project on its own and try again."},
      {"too many entries", many.bytes(), {.maxEntries = 3}, "Draft.zip is too large for Tavro to import safely."},
  };
  const auto worker = std::make_shared<platform::Worker>("zip-test");
  std::promise<void> release;
  auto holding =
      worker->run([gate = release.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
  std::vector<platform::Task<std::shared_ptr<ZipScrivStorage>>> openings;
  // Openings are queued in the order of cases, since the checks below pair the two by index.
  for (const auto& c : cases) openings.push_back(ZipScrivStorage::open(c.zip, "Draft.zip", c.limits, worker));
  platform::testing::runUntilIdle();
  for (std::size_t i = 0; i < openings.size(); ++i) EXPECT_FALSE(openings[i].isDone()) << cases[i].what;

  release.set_value();
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const auto& c = cases[i];
    // Both ways of opening are held to the same expected text, so a difference between them shows
    // up as a failure of one.
    EXPECT_EQ(outcomeOf([&] { return platform::testing::waitUntilDone(openings[i]); }), c.outcome) << c.what;
    EXPECT_EQ(outcomeOf([&] { return runUntilDone(ZipScrivStorage::open(c.zip, "Draft.zip", c.limits)); }), c.outcome)
        << c.what << " without a worker";
  }
  platform::testing::waitUntilDone(holding);
}

}  // namespace
}  // namespace tavro::scriv
