#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/memory_backend.hpp"
#include "tavro_format/sha256.hpp"
#include "tavro_format/snapshots.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::format {
namespace {

using namespace testing;
using namespace std::chrono;
using Paths = std::vector<std::string>;

class SnapshotStoreTest : public ::testing::Test {
 protected:
  void put(const std::string& path, const std::string& text) { runUntilDone(backend.write(path, bytesOf(text))); }
  std::optional<std::string> get(const std::string& path) {
    auto bytes = runUntilDone(backend.read(path));
    return bytes ? std::optional(stringOf(*bytes)) : std::nullopt;
  }
  std::size_t objectCount() { return runUntilDone(store.objects().all()).size(); }

  MemoryBackend backend;
  UtcTime now = sys_days{2024y / 5 / 1} + hours{10};
  SnapshotStore store{backend, [this] { return now; }};
};

TEST_F(SnapshotStoreTest, RecordsTrackedFilesOnlyAndStoresEachContentOnce) {
  put("project.json", "{}");
  put("text/a.md", "same");
  put("text/b.md", "same");
  put("audio/take.wav", "sound");
  put(".tavro/local/written.json", "{}");
  SnapshotManifest first = runUntilDone(store.create(SnapshotReason::session, "Scene 1"));
  EXPECT_EQ(first.parent, std::nullopt);
  EXPECT_EQ(first.files.size(), 3u);
  EXPECT_EQ(first.files.at("text/a.md"), sha256Hex(bytesOf("same")));
  EXPECT_EQ(objectCount(), 2u);

  std::string manifestText = *get(".tavro/snapshots/" + first.id + ".json");
  EXPECT_EQ(manifestText, encodeDeterministicJson(first.toJson()));
  EXPECT_NE(manifestText.find("\"createdAt\": \"2024-05-01T10:00:00.000Z\""), std::string::npos);
  EXPECT_NE(manifestText.find("\"parent\": null"), std::string::npos);

  const int writesBefore = backend.writes();
  SnapshotManifest second = runUntilDone(store.create(SnapshotReason::structure));
  EXPECT_EQ(objectCount(), 2u);
  EXPECT_EQ(backend.writes() - writesBefore, 1) << "nothing changed: only a manifest is written";
  EXPECT_EQ(second.parent, first.id);
  EXPECT_EQ(second.note, std::nullopt);
  EXPECT_EQ(second.toJson().contains("note"), false);
}

TEST_F(SnapshotStoreTest, AnObjectMissingFromTheStoreIsStoredAgainAndOnlyOnce) {
  put("text/a.md", "kept");
  put("text/b.md", "lost");
  put("text/c.md", "lost");
  put(".tavro/objects/readme.txt", "not an object");
  SnapshotManifest first = runUntilDone(store.create(SnapshotReason::session));
  const std::string lost = ".tavro/objects/" + first.files.at("text/b.md");
  runUntilDone(backend.remove(lost));
  const int writesBefore = backend.writes();
  SnapshotManifest second = runUntilDone(store.create(SnapshotReason::session));
  EXPECT_EQ(get(lost), "lost");
  EXPECT_EQ(backend.writes() - writesBefore, 2) << "the lost object once, then the manifest";
  EXPECT_EQ(stringOf(*runUntilDone(store.fileAt(second, "text/c.md"))), "lost");
}

TEST_F(SnapshotStoreTest, CreationTimesAndIdsOnlyGrow) {
  put("text/a.md", "a");
  SnapshotManifest first = runUntilDone(store.create(SnapshotReason::session));
  SnapshotManifest same = runUntilDone(store.create(SnapshotReason::session));
  now -= hours{1};  // the clock goes back
  SnapshotManifest back = runUntilDone(store.create(SnapshotReason::session));
  EXPECT_EQ(same.createdAt, first.createdAt + microseconds{1});
  EXPECT_EQ(back.createdAt, same.createdAt + microseconds{1});
  EXPECT_LT(first.id, same.id);
  EXPECT_LT(same.id, back.id);
  EXPECT_EQ(back.parent, same.id);
  EXPECT_EQ(formatUtcTime(same.createdAt), "2024-05-01T10:00:00.000001Z");
  auto listed = runUntilDone(store.list());
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], back);
  EXPECT_EQ(listed[2], first);
  EXPECT_EQ(runUntilDone(store.get(same.id)), same);
  EXPECT_EQ(runUntilDone(store.get("nothing")), std::nullopt);
}

TEST_F(SnapshotStoreTest, SnapshotIdIsBase36MicrosecondsAndFourHexDigits) {
  std::string id = snapshotIdFor(UtcTime{microseconds{36 * 36 + 35}});
  EXPECT_EQ(id.substr(0, 13), "00000000010z-");
  EXPECT_EQ(id.size(), 17u);
}

TEST_F(SnapshotStoreTest, UnknownReasonsReadAsManual) {
  nlohmann::json manifest = {{"id", "x"}, {"parent", nullptr}, {"createdAt", "2024-01-01T00:00:00Z"},
                             {"reason", "poem"}, {"files", nlohmann::json::object()}};
  EXPECT_EQ(SnapshotManifest::fromJson(manifest).reason, SnapshotReason::manual);
  EXPECT_EQ(snapshotReasonFromWire("import_"), SnapshotReason::import_);
  EXPECT_EQ(snapshotReasonLabel(SnapshotReason::emptyTrash), "Empty trash");
}

TEST_F(SnapshotStoreTest, ManifestsNamingUntrackedOrOutsidePathsAreRefused) {
  for (std::string path : {"../etc/passwd", ".tavro/local/written.json", "audio/a.wav", "text//a.md", "/abs"}) {
    nlohmann::json manifest = {{"id", "x"}, {"createdAt", "2024-01-01T00:00:00Z"}, {"reason", "session"},
                               {"files", {{path, std::string(64, 'a')}}}};
    EXPECT_THROW(SnapshotManifest::fromJson(manifest), FormatException) << path;
  }
}

TEST_F(SnapshotStoreTest, RestoreOfEverythingPutsBackTheSnapshotAndDeletesNewFiles) {
  put("text/a.md", "old a");
  put("audio/take.wav", "sound");
  SnapshotManifest saved = runUntilDone(store.create(SnapshotReason::externalChange));
  put("text/a.md", "new a");
  put("text/new.md", "new");
  SnapshotManifest before = runUntilDone(store.restore(saved.id));
  EXPECT_EQ(before.note, "Before restoring External change snapshot");
  EXPECT_EQ(before.reason, SnapshotReason::restore);
  EXPECT_EQ(get("text/a.md"), "old a");
  EXPECT_EQ(get("text/new.md"), std::nullopt);
  EXPECT_EQ(get("audio/take.wav"), "sound");
  // The restore can be undone through the snapshot it took.
  runUntilDone(store.restore(before.id));
  EXPECT_EQ(get("text/a.md"), "new a");
  EXPECT_EQ(get("text/new.md"), "new");
}

TEST_F(SnapshotStoreTest, RestoreOfOnePathTouchesOnlyThatPath) {
  put("text/a.md", "a");
  SnapshotManifest saved = runUntilDone(store.create(SnapshotReason::session));
  put("text/a.md", "a2");
  put("text/b.md", "b");
  runUntilDone(store.restore(saved.id, std::set<std::string>{"text/b.md"}));
  EXPECT_EQ(get("text/b.md"), std::nullopt);
  EXPECT_EQ(get("text/a.md"), "a2");
  EXPECT_THROW(runUntilDone(store.restore(saved.id, std::set<std::string>{".tavro/local/written.json"})),
               std::invalid_argument);
}

TEST_F(SnapshotStoreTest, RestoreFailsWithoutWritingWhenAnObjectIsMissingOrDamaged) {
  put("text/a.md", "a");
  put("text/b.md", "b");
  SnapshotManifest saved = runUntilDone(store.create(SnapshotReason::session));
  put("text/a.md", "a2");
  put("text/b.md", "b2");
  std::size_t snapshotsBefore = runUntilDone(store.list()).size();
  put(".tavro/objects/" + saved.files.at("text/b.md"), "tampered");
  try {
    runUntilDone(store.restore(saved.id));
    FAIL();
  } catch (const StateException& e) {
    EXPECT_STREQ(e.what(), "Snapshot object missing for text/b.md");
  }
  EXPECT_EQ(get("text/a.md"), "a2");
  EXPECT_EQ(runUntilDone(store.list()).size(), snapshotsBefore);
  try {
    runUntilDone(store.restore("nothing"));
    FAIL();
  } catch (const StateException& e) {
    EXPECT_STREQ(e.what(), "No snapshot nothing");
  }
}

TEST_F(SnapshotStoreTest, ReadsFilesAsTheyWereAndCountsStorage) {
  put("text/a.md", "12345");
  SnapshotManifest saved = runUntilDone(store.create(SnapshotReason::manual));
  put("text/a.md", "changed");
  EXPECT_EQ(stringOf(*runUntilDone(store.fileAt(saved, "text/a.md"))), "12345");
  EXPECT_EQ(runUntilDone(store.fileAt(saved, "text/none.md")), std::nullopt);
  runUntilDone(store.create(SnapshotReason::manual));
  EXPECT_EQ(runUntilDone(store.storageBytes()), 12);
}

// Manifests are parsed off the main loop: while the backend's worker is held,
// no read of one finishes, though the memory backend reads at once; once it
// is free they give what was written.
TEST(SnapshotManifestReading, ParsesOnTheBackendsWorker) {
  HeldComputeBackend backend;
  UtcTime now = sys_days{2024y / 5 / 1} + hours{10};
  SnapshotStore store{backend, [&now] { return now; }};
  waitUntilDone(backend.write("text/a.md", bytesOf("a")));
  const SnapshotManifest first = waitUntilDone(store.create(SnapshotReason::session, "First"));
  now += minutes{1};
  const SnapshotManifest second = waitUntilDone(store.create(SnapshotReason::manual));

  backend.hold();
  Task<std::optional<SnapshotManifest>> getting = store.get(first.id);
  Task<std::vector<SnapshotManifest>> listing = store.list();
  runUntilIdle();
  EXPECT_FALSE(getting.isDone() || listing.isDone());

  backend.release();
  EXPECT_EQ(waitUntilDone(getting), first);
  EXPECT_EQ(waitUntilDone(listing), (std::vector<SnapshotManifest>{second, first}));
}

TEST(SnapshotStoreStatic, ChangedPathsTakesPathsOnOneSideAndDifferentHashes) {
  EXPECT_EQ(SnapshotStore::changedPaths({{"x", "1"}}, {{"x", "1"}, {"y", "2"}}), Paths{"y"});
  EXPECT_EQ(SnapshotStore::changedPaths({{"x", "1"}, {"z", "3"}}, {{"x", "2"}}), (Paths{"x", "z"}));
  EXPECT_TRUE(SnapshotStore::isTracked("notes/a.md"));
  EXPECT_FALSE(SnapshotStore::isTracked(".tavro/objects/ab"));
  EXPECT_FALSE(SnapshotStore::isTracked("text/a.md.abcdef.tavro-tmp"));
}

TEST(UtcTime, ParsesAndFormatsIso8601) {
  EXPECT_EQ(formatUtcTime(parseUtcTime("2024-02-29T23:59:59.5+01:00")), "2024-02-29T22:59:59.500Z");
  EXPECT_EQ(formatUtcTime(parseUtcTime("2024-01-01T00:00:00.123456Z")), "2024-01-01T00:00:00.123456Z");
  for (std::string bad : {"2024-13-01T00:00:00Z", "yesterday", "2024-01-01"}) {
    EXPECT_THROW(parseUtcTime(bad), FormatException) << bad;
  }
}

}  // namespace
}  // namespace tavro::format
