/*
 * Exercises SnapshotStore from taking a snapshot to restoring it, and the UTC time format its
 * manifests use. A snapshot stores file contents as objects named by their SHA-256 and a manifest
 * that maps paths to those names; restore goes the other way and first takes a snapshot of the
 * present state. Most store tests share a fixture with a MemoryBackend and a clock they can move,
 * while the restore and byte-for-byte tests use a real folder, where links, pipes and exact file
 * contents matter. The last tests cover path comparison, tracking rules and time parsing.
 */
#include "tavro_format/snapshots.hpp"
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/memory_backend.hpp"
#include "tavro_format/sha256.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

#include <sys/stat.h>

namespace tavro::format {
namespace {

using namespace testing;
using namespace std::chrono;
using Paths = std::vector<std::string>;

// A fixed project's snapshots as they have always been written.
const char* const kAlphaHash = "decceea23bcd13daa5b229e57dfbccd2fb9fd0049b24d8d4e550e08fe0f46e87";
// These hashes serve twice in the byte test: as values in the manifests below and as the file
// names expected in the objects folder. Changing a content there means changing its hash in both
// places.
const char* const kBetaHash = "977fe4f3da44d8d29129d1135c219221a22a721b6c89862af2178da577ef9b4a";
const char* const kChangedHash = "2057fd5115f0db209104602190776eb84a5fe4607a9381574601db4d8fb7d1cc";
const char* const kEmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char* const kStructureHash = "ca3d163bab055381827226140568f3bef7eaac187cebd76878e0b63e9e442356";
// FIRST and SECOND stand for ids that differ in each run; withIds puts the real ones in before
// comparing. The keys are sorted, and notes/copy.md shares its hash with text/a.md because their
// contents are equal.
const std::string kFirstManifest = R"({
  "createdAt": "2024-05-01T10:00:00.000Z",
  "files": {
    "notes/copy.md": "decceea23bcd13daa5b229e57dfbccd2fb9fd0049b24d8d4e550e08fe0f46e87",
    "plan/empty.md": "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
    "structure.json": "ca3d163bab055381827226140568f3bef7eaac187cebd76878e0b63e9e442356",
    "text/a.md": "decceea23bcd13daa5b229e57dfbccd2fb9fd0049b24d8d4e550e08fe0f46e87",
    "text/b.md": "977fe4f3da44d8d29129d1135c219221a22a721b6c89862af2178da577ef9b4a"
  },
  "id": "FIRST",
  "note": "First",
  "parent": null,
  "reason": "session"
}
)";
// A manifest lists the whole project, not a difference: unchanged files appear again, and
// notes/copy.md is absent because it was deleted before this snapshot.
const std::string kSecondManifest = R"({
  "createdAt": "2024-05-01T10:01:00.000Z",
  "files": {
    "plan/empty.md": "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
    "structure.json": "ca3d163bab055381827226140568f3bef7eaac187cebd76878e0b63e9e442356",
    "text/a.md": "decceea23bcd13daa5b229e57dfbccd2fb9fd0049b24d8d4e550e08fe0f46e87",
    "text/b.md": "2057fd5115f0db209104602190776eb84a5fe4607a9381574601db4d8fb7d1cc"
  },
  "id": "SECOND",
  "note": "Second",
  "parent": "FIRST",
  "reason": "changeset"
}
)";

class SnapshotStoreTest : public ::testing::Test {
 protected:
  void put(const std::string& path, const std::string& text) { runUntilDone(backend.write(path, bytesOf(text))); }
  std::optional<std::string> get(const std::string& path) {
    auto bytes = runUntilDone(backend.read(path));
    return bytes ? std::optional(stringOf(*bytes)) : std::nullopt;
  }
  std::size_t objectCount() { return runUntilDone(store.objects().all()).size(); }

  MemoryBackend backend;
  // Must stand before the store, whose clock reads it through this at each call; a test moves time
  // by assigning to it.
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
  // project.json and the two texts are tracked; the audio file and the store's own local file are
  // not. Their contents are "{}" and "same", which makes two objects.
  EXPECT_EQ(first.files.size(), 3u);
  EXPECT_EQ(first.files.at("text/a.md"), sha256Hex(bytesOf("same")));
  EXPECT_EQ(objectCount(), 2u);

  std::string manifestText = *get(".tavro/snapshots/" + first.id + ".json");
  EXPECT_EQ(manifestText, encodeDeterministicJson(first.toJson()));
  EXPECT_NE(manifestText.find("\"createdAt\": \"2024-05-01T10:00:00.000Z\""), std::string::npos);
  // A missing parent is written as null, while a missing note leaves its key out, as the second
  // manifest shows.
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
  // A stray file among the objects, whose name is no hash, must not upset the store when it looks
  // up what it holds.
  put(".tavro/objects/readme.txt", "not an object");
  SnapshotManifest first = runUntilDone(store.create(SnapshotReason::session));
  const std::string lost = ".tavro/objects/" + first.files.at("text/b.md");
  // The first manifest still names this hash, so relying on the previous snapshot would leave the
  // new one pointing at nothing. The next create has to notice the gap in the objects themselves.
  runUntilDone(backend.remove(lost));
  const int writesBefore = backend.writes();
  SnapshotManifest second = runUntilDone(store.create(SnapshotReason::session));
  EXPECT_EQ(get(lost), "lost");
  EXPECT_EQ(backend.writes() - writesBefore, 2) << "the lost object once, then the manifest";
  EXPECT_EQ(stringOf(*runUntilDone(store.fileAt(second, "text/c.md"))), "lost");
}

// A snapshot holds every tracked file or is refused: what it may copy into
// the store is bounded, counting each new content once and nothing the
// store already holds, and a refused snapshot writes nothing.
TEST_F(SnapshotStoreTest, ASnapshotThatWouldAddMoreThanItsBoundIsRefusedWhole) {
  constexpr std::uint64_t bound = 3u << 20;
  SnapshotStore bounded{backend, [this] { return now; }, bound};
  put("text/a.md", std::string(1u << 20, 'a'));
  put("text/copy.md", std::string(1u << 20, 'a'));
  put("research/b.bin", std::string(1u << 20, 'b'));
  SnapshotManifest first = runUntilDone(bounded.create(SnapshotReason::session));
  EXPECT_EQ(first.files.size(), 3u) << "2 MiB of new content, the copy counted once";

  // New content is now 2 MiB, 1 MiB and one byte, and 5 bytes: 6 bytes over the 3 MiB bound. The
  // message rounds the sum up, so it says 4 MB against 3 MB and not 3 against 3.
  put("research/c.bin", std::string(2u << 20, 'c'));
  put("research/d.bin", std::string((1u << 20) + 1, 'd'));
  put("research/small.txt", "small");
  const int writesBefore = backend.writes();
  const std::size_t objectsBefore = objectCount();
  try {
    runUntilDone(bounded.create(SnapshotReason::externalChange));
    ADD_FAILURE() << "a snapshot past its bound was taken";
  } catch (const StateException& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("it would copy 4 MB of files not kept before, more than the 3 MB one snapshot may add"),
              std::string::npos)
        << message;
    // The small file is no cause: only files past an even share of the bound are named.
    EXPECT_NE(message.find("such as research/c.bin and research/d.bin out of the project folder"), std::string::npos)
        << message;
  }
  // Equal write counts show that the sum is checked before the first copy; otherwise a refusal
  // could leave objects that no manifest names.
  EXPECT_EQ(backend.writes(), writesBefore);
  EXPECT_EQ(objectCount(), objectsBefore);
  EXPECT_EQ(runUntilDone(bounded.list()).size(), 1u);

  // Without c.bin, 1 MiB and 6 bytes are new, which fits. Had the 2 MiB already stored counted
  // too, the sum would again pass the bound by 6 bytes.
  runUntilDone(backend.remove("research/c.bin"));
  SnapshotManifest second = runUntilDone(bounded.create(SnapshotReason::externalChange));
  EXPECT_EQ(second.files.size(), 5u) << "the files already kept do not count against the bound";
}

TEST_F(SnapshotStoreTest, CreationTimesAndIdsOnlyGrow) {
  put("text/a.md", "a");
  SnapshotManifest first = runUntilDone(store.create(SnapshotReason::session));
  SnapshotManifest same = runUntilDone(store.create(SnapshotReason::session));
  now -= hours{1};  // the clock goes back
  SnapshotManifest back = runUntilDone(store.create(SnapshotReason::session));
  // When the clock has not passed the latest snapshot, the new one takes that snapshot's time plus
  // one microsecond. This holds for a standing clock and for one an hour behind, so the order of
  // snapshots never depends on the clock alone.
  EXPECT_EQ(same.createdAt, first.createdAt + microseconds{1});
  EXPECT_EQ(back.createdAt, same.createdAt + microseconds{1});
  // Ids compare as text in order of time because they begin with the time at a fixed width; the
  // random digits at the end decide nothing between different times.
  EXPECT_LT(first.id, same.id);
  EXPECT_LT(same.id, back.id);
  EXPECT_EQ(back.parent, same.id);
  // Six decimals appear once there is a part below the millisecond; a whole millisecond is written
  // with three.
  EXPECT_EQ(formatUtcTime(same.createdAt), "2024-05-01T10:00:00.000001Z");
  auto listed = runUntilDone(store.list());
  ASSERT_EQ(listed.size(), 3u);
  // The list runs from newest to oldest.
  EXPECT_EQ(listed[0], back);
  EXPECT_EQ(listed[2], first);
  EXPECT_EQ(runUntilDone(store.get(same.id)), same);
  EXPECT_EQ(runUntilDone(store.get("nothing")), std::nullopt);
}

// The four hex digits tell apart snapshots taken in one microsecond.
TEST_F(SnapshotStoreTest, SnapshotIdIsBase36MicrosecondsAndFourHexDigits) {
  std::set<std::string> suffixes;
  for (int i = 0; i < 50; ++i) {
    // 1331 microseconds is 1*1296 + 0*36 + 35, so "10z" in base 36. Padded to 12 digits, with a
    // dash and four hex digits, that makes 17 characters.
    const std::string id = snapshotIdFor(UtcTime{microseconds{36 * 36 + 35}});
    ASSERT_EQ(id.size(), 17u) << id;
    EXPECT_EQ(id.substr(0, 13), "00000000010z-");
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 13), std::string::npos) << id;
    suffixes.insert(id.substr(13));
  }
  // Four hex digits may repeat within fifty draws, so this asks for some variety and not for fifty
  // different suffixes.
  EXPECT_GT(suffixes.size(), 1u);
  // 2024-01-01T00:00:00Z.
  EXPECT_EQ(snapshotIdFor(UtcTime{microseconds{1704067200000000}}).substr(0, 13), "00gs1hnx62o0-");
}

TEST_F(SnapshotStoreTest, UnknownReasonsReadAsManual) {
  nlohmann::json manifest = {{"id", "x"},
                             {"parent", nullptr},
                             {"createdAt", "2024-01-01T00:00:00Z"},
                             {"reason", "poem"},
                             {"files", nlohmann::json::object()}};
  // A reason this code does not know must not make the manifest unreadable, so it falls back to
  // manual.
  EXPECT_EQ(SnapshotManifest::fromJson(manifest).reason, SnapshotReason::manual);
  EXPECT_EQ(snapshotReasonFromWire("import_"), SnapshotReason::import_);
  EXPECT_EQ(snapshotReasonLabel(SnapshotReason::emptyTrash), "Empty trash");
}

TEST_F(SnapshotStoreTest, ManifestsNamingUntrackedOrOutsidePathsAreRefused) {
  // In turn: a path that climbs out, the store's own folder, an untracked folder, an empty path
  // segment and an absolute path. Restore writes to the paths a manifest names, so they are
  // refused while reading it.
  for (std::string path : {"../etc/passwd", ".tavro/local/written.json", "audio/a.wav", "text//a.md", "/abs"}) {
    nlohmann::json manifest = {{"id", "x"},
                               {"createdAt", "2024-01-01T00:00:00Z"},
                               {"reason", "session"},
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
  // Restore returns the snapshot it took of the state before. Its note names the restored one by
  // the label of its reason, as that one has no note of its own.
  SnapshotManifest before = runUntilDone(store.restore(saved.id));
  EXPECT_EQ(before.note, "Before restoring External change snapshot");
  EXPECT_EQ(before.reason, SnapshotReason::restore);
  EXPECT_EQ(get("text/a.md"), "old a");
  // A tracked file the snapshot does not list is deleted. The audio file is not listed either, but
  // it is untracked and so stays.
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
  // The snapshot has no text/b.md, so restoring that path means deleting it. text/a.md also
  // differs from the snapshot but was not asked for.
  runUntilDone(store.restore(saved.id, std::set<std::string>{"text/b.md"}));
  EXPECT_EQ(get("text/b.md"), std::nullopt);
  EXPECT_EQ(get("text/a.md"), "a2");
  // An untracked path is a mistake of the caller, hence invalid_argument and not the
  // StateException used for a missing snapshot or object.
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
  // The object keeps its name but no longer matches it, so restore has to hash what it reads.
  // Damaged content is reported in the same words as a missing object.
  put(".tavro/objects/" + saved.files.at("text/b.md"), "tampered");
  try {
    runUntilDone(store.restore(saved.id));
    FAIL();
  } catch (const StateException& e) {
    EXPECT_STREQ(e.what(), "Snapshot object missing for text/b.md");
  }
  // The object for text/a.md is intact, yet the file is untouched: every needed object is checked
  // before the first file is written, and before the snapshot of the present state is taken. A
  // half-restored project would match neither state.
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
  // Two objects, "12345" and "changed", give 5 + 7 bytes. The manifests are not counted.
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

  // Held only after both snapshots are taken, and released before the waits below, which could not
  // finish while parsing is blocked.
  backend.hold();
  Task<std::optional<SnapshotManifest>> getting = store.get(first.id);
  Task<std::vector<SnapshotManifest>> listing = store.list();
  // Lets the main loop do whatever it can; a manifest parsed there would complete one of the tasks
  // and fail the next check.
  runUntilIdle();
  EXPECT_FALSE(getting.isDone() || listing.isDone());

  backend.release();
  EXPECT_EQ(waitUntilDone(getting), first);
  EXPECT_EQ(waitUntilDone(listing), (std::vector<SnapshotManifest>{second, first}));
}

// Every object file's name and content.
std::map<std::string, std::string> objectFiles(const TempFolder& temp) {
  std::map<std::string, std::string> objects;
  for (const auto& entry : std::filesystem::directory_iterator(temp.file(".tavro/objects"))) {
    objects[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return objects;
}

std::string withIds(std::string text, const std::vector<std::pair<std::string, std::string>>& ids) {
  for (const auto& [placeholder, id] : ids) {
    // Each search starts again from the beginning, so a replacement that contained its placeholder
    // would never end. Ids are in lower case and the placeholders in capitals, so that cannot
    // happen here.
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;) text.replace(at, placeholder.size(), id);
  }
  return text;
}

// A link, a pipe or a folder put in a file's place after the snapshot,
// which holds no file there, is not the project's to delete: restoring the
// path leaves it, and the file it points to, as they are.
TEST(SnapshotRestore, LeavesWhatStandsInAFilesPlaceWhereTheSnapshotHasNone) {
  for (const std::string kind : {"link", "pipe", "folder"}) {
    TempFolder temp;
    LocalFsBackend backend(temp.path());
    writeFile(temp.file("structure.json"), "{}\n");
    writeFile(temp.file("text/a.md"), "Alpha\n");
    const std::filesystem::path outside = temp.file("outside.md");
    writeFile(outside, "Outside\n");
    SnapshotStore store{backend, [] { return UtcTime(sys_days{2024y / 5 / 1}); }};
    // Taken before anything stands at text/b.md, so the manifest has no entry for it and a plain
    // file there would be deleted on restore.
    const SnapshotManifest saved = waitUntilDone(store.create(SnapshotReason::changeset));
    const std::filesystem::path file = temp.file("text/b.md");
    if (kind == "link") std::filesystem::create_symlink(outside, file);
    if (kind == "pipe") {
      // Opening a pipe to read waits until someone writes to it, so a restore that tried to read
      // this one would hang.
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    if (kind == "folder") std::filesystem::create_directory(file);
    waitUntilDone(store.restore(saved.id, std::set<std::string>{"text/a.md", "text/b.md"}));
    // symlink_status looks at the link itself. Following it would report on the outside file, and
    // a link left dangling would seem deleted.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file))) << kind << " deleted";
    EXPECT_EQ(readFile(outside), "Outside\n") << kind;
    EXPECT_EQ(readFile(temp.file("text/a.md")), "Alpha\n") << kind;
  }
}

// What snapshots of a fixed project write on disk, byte for byte: the
// manifests (a file's hash, the files left out, the form) and the objects,
// each content once, stay what they have always been, however the files
// come to be hashed.
TEST(SnapshotBytes, StayTheSameForAFixedProject) {
  TempFolder temp;
  LocalFsBackend backend(temp.path());
  const std::string alpha = "Alpha <!-- p:aaaa -->\n";
  writeFile(temp.file("structure.json"), "{}\n");
  writeFile(temp.file("text/a.md"), alpha);
  writeFile(temp.file("text/b.md"), "Beta\n");
  writeFile(temp.file("notes/copy.md"), alpha);
  writeFile(temp.file("plan/empty.md"), "");
  // These three must appear in neither manifest: the store's own file, one in an untracked folder,
  // and a temporary file that lies in a tracked folder but is ruled out by its suffix.
  writeFile(temp.file(".tavro/local/written.json"), "{}");
  writeFile(temp.file("audio/take.wav"), "RIFF");
  writeFile(temp.file("text/b.md.0a1b2c.tavro-tmp"), "partial");
  UtcTime now = sys_days{2024y / 5 / 1} + hours{10};
  SnapshotStore store{backend, [&now] { return now; }};
  const SnapshotManifest first = waitUntilDone(store.create(SnapshotReason::session, "First"));
  writeFile(temp.file("text/b.md"), "Beta, changed\n");
  std::filesystem::remove(temp.file("notes/copy.md"));
  now += minutes{1};
  const SnapshotManifest second = waitUntilDone(store.create(SnapshotReason::changeset, "Second"));

  const std::vector<std::pair<std::string, std::string>> ids = {{"FIRST", first.id}, {"SECOND", second.id}};
  EXPECT_EQ(readFile(temp.file(".tavro/snapshots/" + first.id + ".json")), withIds(kFirstManifest, ids));
  EXPECT_EQ(readFile(temp.file(".tavro/snapshots/" + second.id + ".json")), withIds(kSecondManifest, ids));
  // The old content of text/b.md stays, since the first manifest still needs it. The two copies of
  // alpha share one object, and the empty file has one too.
  EXPECT_EQ(objectFiles(temp), (std::map<std::string, std::string>{
                                   {kAlphaHash, alpha},
                                   {kBetaHash, "Beta\n"},
                                   {kChangedHash, "Beta, changed\n"},
                                   {kEmptyHash, ""},
                                   {kStructureHash, "{}\n"},
                               }));
}

TEST(SnapshotStoreStatic, ChangedPathsTakesPathsOnOneSideAndDifferentHashes) {
  EXPECT_EQ(SnapshotStore::changedPaths({{"x", "1"}}, {{"x", "1"}, {"y", "2"}}), Paths{"y"});
  // x is in both maps with different hashes and z only in the first, so a path counts whichever
  // side lacks it.
  EXPECT_EQ(SnapshotStore::changedPaths({{"x", "1"}, {"z", "3"}}, {{"x", "2"}}), (Paths{"x", "z"}));
  EXPECT_TRUE(SnapshotStore::isTracked("notes/a.md"));
  EXPECT_FALSE(SnapshotStore::isTracked(".tavro/objects/ab"));
  EXPECT_FALSE(SnapshotStore::isTracked("text/a.md.abcdef.tavro-tmp"));
}

// Every form a project file may hold reads as the same instant in UTC; a
// fraction of any length reads to the microsecond without running the
// stack out; anything else is refused.
TEST(UtcTime, ReadsEveryWrittenFormAndRefusesTheRest) {
  const std::string longFraction(1'000'000, '9');
  // An offset is subtracted to reach UTC: 00:30-0130 becomes 02:00. A time without a zone reads as
  // UTC. Digits past the sixth are cut, not rounded, so a million nines give .999999 and never
  // carry into the next second.
  const struct {
    std::string written;
    std::string read;  // empty: refused
  } cases[] = {
      {"2024-02-29T23:59:59.5+01:00", "2024-02-29T22:59:59.500Z"},
      {"2024-01-01T00:00:00.123456Z", "2024-01-01T00:00:00.123456Z"},
      {"2024-01-01T00:00:00,1234567Z", "2024-01-01T00:00:00.123456Z"},
      {"2024-01-01 00:30-0130", "2024-01-01T02:00:00.000Z"},
      {"2024-01-01T23:30:00+0100", "2024-01-01T22:30:00.000Z"},
      {"2024-01-01T12:00", "2024-01-01T12:00:00.000Z"},
      {"2024-05-01T10:00:00." + longFraction + "Z", "2024-05-01T10:00:00.999999Z"},
      {"2024-05-01T10:00:00." + longFraction, "2024-05-01T10:00:00.999999Z"},
      {"2024-05-01T10:00:00." + longFraction + "x", ""},
      {"2024-13-01T00:00:00Z", ""},
      {"2023-02-29T00:00:00Z", ""},
      {"2024-01-01T24:00:00Z", ""},
      {"2024-01-01T00:60Z", ""},
      {"yesterday", ""},
      {"2024-01-01", ""},
      {"2024-01-01T00:00:00.Z", ""},
      {"2024-01-01T00:00.5Z", ""},
      {"2024-01-01T00:00:0Z", ""},
      {"2024-01-01T00:00:00+1", ""},
      {"2024-01-01T00:00:00+01:", ""},
      {"2024-01-01T00:00:00Z ", ""},
      {"2024-01-01t00:00:00Z", ""},
      {"+024-01-01T00:00:00Z", ""},
      {"2024-01-01T00:00:00ZZ", ""},
  };
  for (const auto& c : cases) {
    // Keeps a failure message short for the cases with a million digits.
    const std::string shown = c.written.substr(0, 40);
    if (c.read.empty()) {
      EXPECT_THROW(parseUtcTime(c.written), FormatException) << shown;
    } else {
      // Comparing formatted text also checks the choice between three and six decimals on the way
      // out.
      EXPECT_EQ(formatUtcTime(parseUtcTime(c.written)), c.read) << shown;
    }
  }
}

}  // namespace
}  // namespace tavro::format
