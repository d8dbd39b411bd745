#include "tavro_format/project_folder.hpp"
#include "tavro_format/ids.hpp"
#include "tavro_format/local_fs_backend.hpp"
#include "tavro_format/memory_backend.hpp"
#include "tavro_format/sha256.hpp"
#include "tavro_format/utc_time.hpp"
#include "test_support.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>

namespace tavro::format {
namespace {

using namespace testing;
using nlohmann::json;
using K = ParagraphKind;
using Paths = std::vector<std::string>;

class ProjectFolderTest : public ::testing::Test {
 protected:
  std::shared_ptr<LocalFsBackend> backend() { return std::make_shared<LocalFsBackend>(temp.path()); }
  json record() { return json::parse(readFile(temp.file(".tavro/local/written.json"))); }

  TempFolder temp;
  ProjectFolder folder{backend()};
};

TEST_F(ProjectFolderTest, VerifiedWriteRecordsTheHashOfWhatItWrote) {
  DocumentText document({para("abcd", {plain(u"Hello "), italic(u"world")})});
  waitUntilDone(folder.writeText("text/a.md", document));
  std::string bytes = readFile(temp.file("text/a.md"));
  EXPECT_EQ(bytes, "Hello *world* <!-- p:abcd -->\n");
  EXPECT_EQ(record(), (json{{"text/a.md", sha256Hex(bytesOf(bytes))}}));
  EXPECT_EQ(waitUntilDone(folder.readText("text/a.md")), document);
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());
}

TEST_F(ProjectFolderTest, FailedCheckLeavesTheOldFileAndRecordUntouched) {
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  std::string before = readFile(temp.file("text/a.md"));
  json recordBefore = record();
  DocumentText twins({para("abcd", u"one"), para("abcd", u"two")});
  try {
    waitUntilDone(folder.writeText("text/a.md", twins));
    FAIL() << "a document with two equal ids was written";
  } catch (const WriteVerificationException& e) {
    EXPECT_EQ(e.path(), "text/a.md");
    EXPECT_EQ(e.reason(), "parse mismatch");
  }
  EXPECT_EQ(readFile(temp.file("text/a.md")), before);
  EXPECT_EQ(record(), recordBefore);
  EXPECT_EQ(waitUntilDone(backend()->list("text")), Paths{"text/a.md"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file("text")), {}), 1);
}

TEST_F(ProjectFolderTest, TextThatDoesNotSurviveTheFileIsRefused) {
  DocumentText lineFeed({para("abcd", u"one\ntwo")});
  try {
    waitUntilDone(folder.writeText("text/a.md", lineFeed));
    FAIL();
  } catch (const WriteVerificationException& e) {
    EXPECT_EQ(e.reason(), "text mismatch");
  }
  EXPECT_FALSE(std::filesystem::exists(temp.file("text/a.md")));
}

// The check reads the written bytes back a paragraph at a time: whatever
// paragraph differs, is missing or is extra, or an id that would be drawn
// afresh at each reading, refuses the write; a document that reads back
// whole, empty paragraphs and bracketed parentheticals included, is written.
TEST_F(ProjectFolderTest, TheReadBackCheckComparesEveryParagraph) {
  using Kind = ParagraphKind;
  const DocumentText oneTwo({para("abcd", u"one"), para("abce", u"two")});
  // Enough six-digit ids for a document's ids to be kept one bit each, the
  // last one perhaps a twin of the first.
  const auto sixDigitIds = [](bool twinAtTheEnd) {
    std::vector<Paragraph> paragraphs;
    for (std::size_t i = 0; i < 2 * ParagraphIds::kSetLimit; ++i) {
      char id[7];
      std::snprintf(id, sizeof id, "%06zx", twinAtTheEnd && i + 1 == 2 * ParagraphIds::kSetLimit ? 0 : i * 7);
      paragraphs.push_back(para(id, u"a"));
    }
    return DocumentText(std::move(paragraphs));
  };
  struct Case {
    std::string name, path;
    DocumentText document;
    std::optional<std::string> encoded;  // else the document's own encoding
    std::string refusal;                 // empty when the write goes through
  } cases[] = {
      {"empty document", "text/a.md", DocumentText(), std::nullopt, ""},
      {"empty paragraphs", "text/a.md", DocumentText({para("abcd", u""), para("abce", u"")}), std::nullopt, ""},
      {"line feed in a later paragraph", "text/a.md", DocumentText({para("abcd", u"one"), para("abce", u"two\nthree")}),
       std::nullopt, "text mismatch"},
      {"twin ids at the end", "text/a.md",
       DocumentText({para("abcd", u"one"), para("abce", u"two"), para("abcd", u"3")}), std::nullopt, "parse mismatch"},
      {"other last paragraph", "text/a.md", oneTwo, "one <!-- p:abcd -->\n\ntwp <!-- p:abce -->\n", "text mismatch"},
      {"paragraph missing", "text/a.md", oneTwo, "one <!-- p:abcd -->\n", "text mismatch"},
      {"paragraph extra", "text/a.md", oneTwo, "one <!-- p:abcd -->\n\ntwo <!-- p:abce -->\n\n3 <!-- p:abcf -->\n",
       "text mismatch"},
      {"paragraph without an id", "text/a.md", oneTwo, "one <!-- p:abcd -->\n\ntwo\n", "parse mismatch"},
      {"twin six-digit ids", "text/a.md", DocumentText({para("00a0f0", u"one"), para("00a0f0", u"two")}), std::nullopt,
       "parse mismatch"},
      {"six-digit ids beside others", "text/a.md",
       DocumentText({para("00a0f0", u"one"), para("00a0f0x", u"two"), para("00a0", u"3")}), std::nullopt, ""},
      {"thousands of six-digit ids", "text/a.md", sixDigitIds(false), std::nullopt, ""},
      {"a twin past thousands of six-digit ids", "text/a.md", sixDigitIds(true), std::nullopt, "parse mismatch"},
      {"script with a bracketed parenthetical", "text/a.fountain",
       DocumentText({para("abcd", u"ANNA", Kind::character), para("abce", u"(quietly)", Kind::parenthetical),
                     para("abcf", u"Go.", Kind::dialogue)}),
       std::nullopt, ""},
      {"script with twin ids", "text/a.fountain",
       DocumentText({para("abcd", u"INT. HOUSE - DAY", Kind::sceneHeading), para("abcd", u"Rain.", Kind::action)}),
       std::nullopt, "parse mismatch"},
  };
  for (const Case& c : cases) {
    std::string refusal;
    try {
      const std::string encoded = c.encoded.value_or(ProjectFolder::encodeText(c.path, c.document));
      waitUntilDone(folder.writeEncodedText(c.path, c.document, encoded));
      EXPECT_EQ(readFile(temp.file(c.path)), encoded) << c.name;
    } catch (const WriteVerificationException& e) {
      refusal = e.reason();
    }
    EXPECT_EQ(refusal, c.refusal) << c.name;
  }
}

// A disk that gives back other bytes than were staged, as a failing disk or
// a faulty cache does: the staged copy reads back damaged.
struct StagedDamage {
  std::string name;
  std::function<Bytes(const Bytes& staged, const Bytes& old)> readBack;
};

void PrintTo(const StagedDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagingBackend final : public LocalFsBackend {
 public:
  DamagingBackend(const std::filesystem::path& root, StagedDamage damage, Bytes old)
      : LocalFsBackend(root), damage_(std::move(damage)), old_(std::move(old)) {}
  Task<std::optional<Bytes>> read(std::string path) override {
    Task<std::optional<Bytes>> reading = LocalFsBackend::read(path);
    std::optional<Bytes> bytes = co_await reading;
    if (bytes && isStagedPath(path)) bytes = damage_.readBack(*bytes, old_);
    co_return bytes;
  }

 private:
  StagedDamage damage_;
  Bytes old_;
};

const StagedDamage stagedDamages[] = {
    {"OneBitFlipped",
     [](const Bytes& staged, const Bytes&) {
       Bytes back = staged;
       back[0] ^= 0x20;  // "new" reads "New"
       return back;
     }},
    // Without its last line feed the text parses as it was meant to.
    {"CutShort", [](const Bytes& staged, const Bytes&) { return Bytes(staged.begin(), staged.end() - 1); }},
    {"TheOldFilesBytes", [](const Bytes&, const Bytes& old) { return old; }},
};

class StagedReadBackTest : public ::testing::TestWithParam<StagedDamage> {
 protected:
  TempFolder temp;
};

// Bytes that read back other than they were written never replace the old
// file, even when they parse as the document meant: the write fails and
// the old file, its record and the folder stay as they were.
TEST_P(StagedReadBackTest, bytesThatReadBackOtherwiseLeaveTheOldFile) {
  const DocumentText old({para("abcd", u"old text")});
  const DocumentText meant({para("abcd", u"new text")});
  waitUntilDone(ProjectFolder(std::make_shared<LocalFsBackend>(temp.path())).writeText("text/a.md", old));
  const std::string before = readFile(temp.file("text/a.md"));
  const std::string recordBefore = readFile(temp.file(".tavro/local/written.json"));
  auto damaging = std::make_shared<DamagingBackend>(temp.path(), GetParam(), bytesOf(before));
  ProjectFolder folder(damaging);
  try {
    waitUntilDone(folder.writeText("text/a.md", meant));
    FAIL() << "the write succeeded";
  } catch (const WriteVerificationException& e) {
    EXPECT_EQ(e.reason(), "read-back bytes differ");
  }
  EXPECT_EQ(readFile(temp.file("text/a.md")), before);
  EXPECT_EQ(readFile(temp.file(".tavro/local/written.json")), recordBefore);
  EXPECT_EQ(waitUntilDone(damaging->listStaged("text")), Paths{});
}

INSTANTIATE_TEST_SUITE_P(Damages, StagedReadBackTest, ::testing::ValuesIn(stagedDamages),
                         [](const auto& info) { return info.param.name; });

TEST(WriteVerificationException, ReadsAsASentence) {
  EXPECT_STREQ(WriteVerificationException("structure.json", "structure mismatch").what(),
               "Write verification failed for structure.json: structure mismatch");
}

// A backend whose writes wait until the test lets them finish.
class GatedBackend : public MemoryBackend {
 public:
  Task<void> write(std::string path, Bytes bytes) override {
    platform::Completer<void> gate;
    gates.push_back(gate);
    Task<void> opened = gate.task();
    co_await opened;
    co_await MemoryBackend::write(std::move(path), std::move(bytes));
  }
  std::vector<platform::Completer<void>> gates;
};

TEST(ProjectFolderQueue, WritesToOneFolderRunInCallOrderAcrossObjects) {
  auto backend = std::make_shared<GatedBackend>();
  ProjectFolder first(backend), second(backend);
  Task<void> a = first.writeText("text/a.md", DocumentText({para("aaaa", u"a")}));
  Task<void> b = second.writeText("text/b.md", DocumentText({para("bbbb", u"b")}));
  runUntilIdle();
  // Only the first write has started; the second waits for it whole.
  ASSERT_EQ(backend->gates.size(), 1u);
  while (!b.isDone()) {
    for (auto& gate : backend->gates) gate.complete();
    runUntilIdle();
  }
  runUntilDone(a);
  runUntilDone(b);
  auto written = json::parse(stringOf(*runUntilDone(backend->read(".tavro/local/written.json"))));
  EXPECT_TRUE(written.contains("text/a.md"));
  EXPECT_TRUE(written.contains("text/b.md"));
}

TEST_F(ProjectFolderTest, AFailedWriteDoesNotStopTheNextOne) {
  Task<void> failing = folder.writeText("text/a.md", DocumentText({para("abcd", u"1"), para("abcd", u"2")}));
  ProjectFolder other(backend());
  Task<void> next = other.writeText("text/b.md", DocumentText({para("abcd", u"fine")}));
  EXPECT_THROW(waitUntilDone(failing), WriteVerificationException);
  waitUntilDone(next);
  EXPECT_EQ(record().size(), 1u);
}

TEST_F(ProjectFolderTest, ExternalChangesFollowTheWrittenRecord) {
  writeFile(temp.file("text/untracked.md"), "x");
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());  // no record yet
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"a")})));
  waitUntilDone(folder.writeText("text/b.md", DocumentText({para("abcd", u"b")})));
  waitUntilDone(folder.acknowledgeExternalChanges());
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());

  writeFile(temp.file("text/a.md"), "edited elsewhere");
  std::filesystem::remove(temp.file("text/b.md"));
  writeFile(temp.file("notes/new.md"), "added");
  writeFile(temp.file("audio/take.wav"), "not tracked");
  writeFile(temp.file("text/c.md.abcdef.tavro-tmp"), "not tracked");
  EXPECT_EQ(waitUntilDone(folder.externalChanges()), (Paths{"text/a.md", "text/b.md", "notes/new.md"}));
  waitUntilDone(folder.acknowledgeExternalChanges());
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());
}

// A restore writes the project's files as Tavro: neither the whole folder's
// nor some paths' restore reads afterwards as a change made elsewhere (a save
// would otherwise keep the restored text again as another device's version).
TEST_F(ProjectFolderTest, RestoredFilesAreRecordedAsWrittenByTavro) {
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"first")})));
  waitUntilDone(folder.writeText("text/b.md", DocumentText({para("abcd", u"first")})));
  const std::string firstA = readFile(temp.file("text/a.md"));
  SnapshotManifest saved = waitUntilDone(folder.snapshots().create(SnapshotReason::manual));
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"second")})));
  waitUntilDone(folder.writeText("text/c.md", DocumentText({para("abcd", u"new")})));

  waitUntilDone(folder.restoreSnapshot(saved.id, std::set<std::string>{"text/a.md"}));
  EXPECT_EQ(readFile(temp.file("text/a.md")), firstA);
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());

  waitUntilDone(folder.restoreSnapshot(saved.id));
  EXPECT_FALSE(std::filesystem::exists(temp.file("text/c.md")));
  EXPECT_FALSE(record().contains("text/c.md"));
  EXPECT_TRUE(waitUntilDone(folder.externalChanges()).empty());

  // A file changed elsewhere and left out of the restore is still reported.
  writeFile(temp.file("text/b.md"), "edited elsewhere");
  waitUntilDone(folder.restoreSnapshot(saved.id, std::set<std::string>{"text/a.md"}));
  EXPECT_EQ(waitUntilDone(folder.externalChanges()), Paths{"text/b.md"});
}

// A restore and a write at the same moment take turns: the written text is
// either the file's after the restore or in the snapshot the restore takes
// first, never lost between the two.
TEST_F(ProjectFolderTest, ARestoreAndAWriteTakeTurnsSoTheWrittenTextIsKept) {
  const DocumentText queued({para("abcd", u"queued")});
  const std::string queuedBytes = ProjectFolder::encodeText("text/a.md", queued);
  for (int round = 0; round < 20; ++round) {
    waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"first")})));
    SnapshotManifest saved = waitUntilDone(folder.snapshots().create(SnapshotReason::manual));

    Task<void> writing = folder.writeText("text/a.md", queued);
    Task<SnapshotManifest> restoring = folder.restoreSnapshot(saved.id);
    waitUntilDone(writing);
    SnapshotManifest before = waitUntilDone(restoring);

    std::optional<Bytes> kept = waitUntilDone(folder.snapshots().fileAt(before, "text/a.md"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(readFile(temp.file("text/a.md")) == queuedBytes || stringOf(*kept) == queuedBytes) << "round " << round;
  }
}

// The state a crash leaves between the document's rename and the record's.
TEST_F(ProjectFolderTest, AStagedRecordIsFinishedWhenItsFileWasReplaced) {
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  std::string newBytes = ProjectFolder::encodeText("text/a.md", DocumentText({para("abcd", u"new")}));
  json staged = record();
  staged["text/a.md"] = sha256Hex(bytesOf(newBytes));
  writeFile(temp.file("text/a.md"), newBytes);
  writeFile(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp"), staged.dump());

  ProjectFolder reopened(backend());
  EXPECT_TRUE(waitUntilDone(reopened.externalChanges()).empty());
  EXPECT_EQ(record(), staged);
  EXPECT_FALSE(std::filesystem::exists(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp")));
}

// The state a crash leaves before the document's rename.
TEST_F(ProjectFolderTest, AStagedRecordIsDroppedWhenItsFileWasNotReplaced) {
  waitUntilDone(folder.writeText("text/a.md", DocumentText({para("abcd", u"old")})));
  json before = record(), staged = record();
  staged["text/a.md"] = std::string(64, 'e');
  writeFile(temp.file(".tavro/local/written.json.0a1b2c.tavro-tmp"), staged.dump());
  writeFile(temp.file(".tavro/local/written.json.d4e5f6.tavro-tmp"), "{ broken");

  EXPECT_TRUE(waitUntilDone(ProjectFolder(backend()).externalChanges()).empty());
  EXPECT_EQ(record(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file(".tavro/local")), {}), 1);
}

// The staged record a crash left is parsed off the main loop: while the
// backend's worker is held, recovery has not finished, though the memory
// backend reads at once; once it is free, a record the files bear out is put
// in place and a damaged one goes.
TEST(InterruptedWriteRecovery, ParsesTheStagedRecordOnTheBackendsWorker) {
  const std::string staged = std::string(ProjectFolder::writtenRecordPath) + ".0a1b2c.tavro-tmp";
  const std::string complete = "{\"text/a.md\": \"" + sha256Hex(bytesOf("a")) + "\"}";
  struct Case {
    const char* label;
    std::string record;
    std::optional<std::string> written;  // the record in place afterwards
  };
  const Case cases[] = {
      {"a record the files bear out", complete, complete},
      {"a damaged record", "{\"text/a.md\": ", std::nullopt},
  };
  for (const Case& c : cases) {
    auto backend = std::make_shared<HeldComputeBackend>();
    waitUntilDone(backend->write("text/a.md", bytesOf("a")));
    waitUntilDone(backend->write(staged, bytesOf(c.record)));
    ProjectFolder folder{backend};

    backend->hold();
    Task<std::vector<std::string>> checking = folder.externalChanges();  // recovers first
    runUntilIdle();
    EXPECT_FALSE(checking.isDone()) << c.label;
    EXPECT_TRUE(waitUntilDone(backend->exists(staged))) << c.label;

    backend->release();
    EXPECT_TRUE(waitUntilDone(checking).empty()) << c.label;
    EXPECT_FALSE(waitUntilDone(backend->exists(staged))) << c.label;
    const std::optional<Bytes> written = waitUntilDone(backend->read(ProjectFolder::writtenRecordPath));
    EXPECT_EQ(written ? std::optional(stringOf(*written)) : std::nullopt, c.written) << c.label;
  }
}

// Digests wait until release(); everything else runs at once, in memory.
class HeldDigestBackend : public MemoryBackend {
 public:
  ~HeldDigestBackend() override {
    if (!released_) release();
  }
  Task<std::optional<FileDigest>> digest(std::string path) override {
    Task<void> waiting = worker_->run([gate = gate_](const platform::CancellationToken&) { gate.wait(); });
    co_await waiting;
    Task<std::optional<FileDigest>> hashing = MemoryBackend::digest(std::move(path));
    co_return co_await hashing;
  }
  void release() {
    released_ = true;
    opened_.set_value();
  }

 private:
  std::promise<void> opened_;
  std::shared_future<void> gate_ = opened_.get_future().share();
  bool released_ = false;
  std::shared_ptr<platform::Worker> worker_ = std::make_shared<platform::Worker>("held-digest");
};

// The files a staged record names are hashed by the backend, where disk
// backends stream them on their file thread, never read whole and hashed on
// the main loop: while digests are held, the record is neither put in place
// nor dropped; once they run, it is put in place only when every file bears
// it out.
TEST(InterruptedWriteRecovery, HashesTheFilesItNamesThroughTheBackend) {
  const std::string staged = std::string(ProjectFolder::writtenRecordPath) + ".0a1b2c.tavro-tmp";
  const auto entry = [](const std::string& path, const std::string& content) {
    return "\"" + path + "\": \"" + sha256Hex(bytesOf(content)) + "\"";
  };
  const std::string complete = "{" + entry("text/a.md", "a") + "}";
  struct Case {
    const char* label;
    std::string record;
    std::optional<std::string> written;  // the record in place afterwards
  };
  const Case cases[] = {
      {"a record the files bear out", complete, complete},
      {"a record of other content", "{" + entry("text/a.md", "b") + "}", std::nullopt},
      {"a record naming a file that is gone", "{" + entry("text/a.md", "a") + ", " + entry("text/gone.md", "g") + "}",
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto backend = std::make_shared<HeldDigestBackend>();
    runUntilDone(backend->write("text/a.md", bytesOf("a")));
    runUntilDone(backend->write(staged, bytesOf(c.record)));
    ProjectFolder folder{backend};

    Task<std::vector<std::string>> checking = folder.externalChanges();  // recovers first
    runUntilIdle();
    EXPECT_FALSE(checking.isDone()) << c.label;
    EXPECT_TRUE(runUntilDone(backend->exists(staged))) << c.label;
    EXPECT_FALSE(runUntilDone(backend->exists(ProjectFolder::writtenRecordPath))) << c.label;

    backend->release();
    waitUntilDone(checking);
    EXPECT_FALSE(runUntilDone(backend->exists(staged))) << c.label;
    const std::optional<Bytes> written = runUntilDone(backend->read(ProjectFolder::writtenRecordPath));
    EXPECT_EQ(written ? std::optional(stringOf(*written)) : std::nullopt, c.written) << c.label;
  }
}

// Sets the time a file or link was last changed to an hour ago.
void makeOld(const std::string& path) {
  timespec ago{::time(nullptr) - 3600, 0};
  const timespec times[2] = {ago, ago};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// What a crash during staging leaves: temporary files nothing lists or reads.
TEST_F(ProjectFolderTest, OldTemporaryFilesOfInterruptedWritesAreRemoved) {
  TempFolder outside;
  writeFile(outside.file("kept"), "not the project's");
  std::filesystem::create_directory_symlink(outside.path(), temp.file("notes"));
  writeFile(temp.file("text/a.md"), "a document");
  std::filesystem::create_symlink(outside.file("kept"), temp.file("text/link.md.0a1b2c.tavro-tmp"));
  makeOld(temp.file("text/link.md.0a1b2c.tavro-tmp"));
  struct Leftover {
    std::string path;
    bool old;
    bool removed;
  };
  const Leftover leftovers[] = {
      {"text/a.md.0a1b2c.tavro-tmp", true, true},
      {"project.json.d4e5f6.tavro-tmp", true, true},
      {"plan/notes/n.md.0a1b2c.tavro-tmp", true, true},
      {"codex/c.md.0a1b2c.tavro-tmp", true, true},
      {".tavro/local/ai_marks.json.0a1b2c.tavro-tmp", true, true},
      {".tavro/objects/" + std::string(64, 'e') + ".0a1b2c.tavro-tmp", true, true},
      // A write outside the queue may still be staging it.
      {"text/b.md.0a1b2c.tavro-tmp", false, false},
      // Not names this program gives its temporary files.
      {"text/b.md.tavro-tmp", true, false},
      {"text/b.md.0A1B2C.tavro-tmp", true, false},
      {"text/.0a1b2c.tavro-tmp", true, false},
      // Folders the project does not write.
      {"audio/take.wav.0a1b2c.tavro-tmp", true, false},
      {"text/deeper/d.md.0a1b2c.tavro-tmp", true, false},
      // Inside a folder reached through a symbolic link.
      {"notes/y.md.0a1b2c.tavro-tmp", true, false},
  };
  for (const Leftover& leftover : leftovers) {
    writeFile(temp.file(leftover.path), "half");
    if (leftover.old) makeOld(temp.file(leftover.path));
  }

  EXPECT_TRUE(waitUntilDone(ProjectFolder(backend()).externalChanges()).empty());
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(std::filesystem::exists(temp.file(leftover.path)), !leftover.removed) << leftover.path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(temp.file("text/link.md.0a1b2c.tavro-tmp")));
  EXPECT_EQ(readFile(outside.file("kept")), "not the project's");
  EXPECT_EQ(readFile(temp.file("text/a.md")), "a document");
}

TEST_F(ProjectFolderTest, DeleteFileForgetsItsRecord) {
  MindMapNode map{"root", "Idea", {}, {}};
  waitUntilDone(folder.writeMindMap(map));
  EXPECT_EQ(waitUntilDone(folder.readMindMap()), map);
  waitUntilDone(folder.writeMindMap(std::nullopt));
  EXPECT_EQ(waitUntilDone(folder.readMindMap()), std::nullopt);
  EXPECT_FALSE(record().contains("plan/mindmap.json"));
}

TEST_F(ProjectFolderTest, ReadsMissingFilesAsTheirDefaults) {
  EXPECT_TRUE(waitUntilDone(folder.readText("text/none.md")).empty());
  EXPECT_EQ(waitUntilDone(folder.readRaw("text/none.md")), std::nullopt);
  EXPECT_TRUE(waitUntilDone(folder.readNotesIndex()).empty());
  EXPECT_EQ(waitUntilDone(folder.readMetaJson("speakers")), std::nullopt);
  EXPECT_TRUE(waitUntilDone(folder.readCodex()).empty());
  try {
    waitUntilDone(folder.readMeta());
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Missing project.json");
  }
  EXPECT_THROW(waitUntilDone(folder.readStructure()), FormatException);
}

// Valid JSON whose one field has the wrong type: the decoder's complaint
// alone would not say which file of the project is damaged.
TEST_F(ProjectFolderTest, AFieldOfTheWrongTypeNamesItsFile) {
  struct Case {
    std::string file;
    std::string field;
    json value;
    std::string message;
  };
  const Case cases[] = {
      {"project.json", "title", 12, "project.json: \"title\" must be a string."},
      {"structure.json", "roots", 7, "structure.json: \"roots\" must be a list."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    waitUntilDone(ProjectFolder::create(backend(), "Moon", ProjectType::novel));
    json damaged = json::parse(readFile(temp.file(c.file)));
    damaged[c.field] = c.value;
    writeFile(temp.file(c.file), damaged.dump());
    try {
      if (c.file == "project.json") {
        waitUntilDone(folder.readMeta());
      } else {
        waitUntilDone(folder.readStructure());
      }
      ADD_FAILURE() << "read a damaged " << c.file;
    } catch (const FormatException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Brackets nested far past the shape of any project file, as a folder shared
// by someone else may hold them: each reader refuses its file by name, and
// nothing on the way copies or prints the value deep enough to overflow.
TEST_F(ProjectFolderTest, DeeplyNestedFilesAreRefusedByName) {
  std::string nestedMembers;
  for (int i = 0; i < 80'000; ++i) nestedMembers += R"({"a":)";
  const std::string closedArrays = std::string(200'000, '[') + "1" + std::string(200'000, ']');
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"open arrays", std::string(400'000, '[')},
      {"nested members", nestedMembers},
      {"a binder node's children",
       R"({"roots": [{"id": "d", "kind": "draft", "title": "Draft", "children": )" + closedArrays + "}]}"},
  };
  const std::vector<std::pair<std::string, std::function<void()>>> readers = {
      {"project.json", [&] { waitUntilDone(folder.readMeta()); }},
      {"structure.json", [&] { waitUntilDone(folder.readStructure()); }},
      {"plan/mindmap.json", [&] { waitUntilDone(folder.readMindMap()); }},
      {"plan/notes.json", [&] { waitUntilDone(folder.readNotesIndex()); }},
      {"meta/speakers.json", [&] { waitUntilDone(folder.readMetaJson("speakers")); }},
  };
  for (const auto& [file, read] : readers) {
    for (const auto& [shape, text] : texts) {
      SCOPED_TRACE(file + " holding " + shape);
      writeFile(temp.file(file), text);
      try {
        read();
        ADD_FAILURE() << "read the file";
      } catch (const FormatException& e) {
        EXPECT_EQ(std::string(e.what()),
                  file + " is not valid JSON: arrays and objects nest more than 256 levels deep");
      }
    }
  }
}

TEST_F(ProjectFolderTest, NotesIndexWritesStyleReferenceOnlyWhenSet) {
  std::vector<PlanNoteRef> notes = {{"n1", "One", "plan/notes/n1.md", false}, {"n2", "Two", "plan/notes/n2.md", true}};
  waitUntilDone(folder.writeNotesIndex(notes));
  json file = json::parse(readFile(temp.file("plan/notes.json")));
  EXPECT_FALSE(file["notes"][0].contains("styleReference"));
  EXPECT_EQ(file["notes"][1]["styleReference"], true);
  EXPECT_EQ(waitUntilDone(folder.readNotesIndex()), notes);
}

// A message quotes a value from a file in part: a colour of a million
// characters once made a notice of a million characters that froze Plan.
TEST_F(ProjectFolderTest, AMessageQuotesOnlyTheStartOfALongValue) {
  const std::string accents = [] {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "\xc3\xa9";
    return text;
  }();
  struct Case {
    std::string colour;
    std::string quoted;
  };
  const std::vector<Case> cases{{"#" + std::string(1'000'000, 'z'), "#" + std::string(39, 'z') + "\u2026"},
                                {"#" + accents, "#" + accents.substr(0, 78) + "\u2026"},
                                {"#" + std::string(39, 'z'), "#" + std::string(39, 'z')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.size());
    writeFile(temp.file("codex/long.md"), "---\nid: c5\nname: Long\ncolor: \"" + c.colour + "\"\n---\n");
    const ProjectFolder::CodexRead read = waitUntilDone(folder.readCodexSkipping());
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0], "codex/long.md: Not a colour: " + c.quoted);
  }
  try {
    parseUtcTime(std::string(100'000, '9'));
    FAIL() << "a time of digits alone was read";
  } catch (const FormatException& unreadable) {
    EXPECT_EQ(std::string(unreadable.what()), "Not a valid time: " + std::string(40, '9') + "\u2026");
  }
}

// A binder node naming a file outside the document folders once made the
// whole project refuse to open: the node is left out, with the nodes below
// it, and named; its neighbours are read. The file is never read.
TEST_F(ProjectFolderTest, PathsFromFilesMustStayAmongTheDocuments) {
  writeFile(temp.file("plan/notes.json"), R"({"notes": [{"id": "x", "title": "x", "file": "project.json"}]})");
  EXPECT_THROW(waitUntilDone(folder.readNotesIndex()), FormatException);
  for (std::string file : {"project.json", ".tavro/local/written.json", "text/../project.json", "/etc/passwd",
                           "../../outside/victim.md"}) {
    SCOPED_TRACE(file);
    const json below = {{"id", "b"}, {"kind", "text"}, {"file", "text/b.md"}};
    json structure = {
        {"roots",
         {{{"id", "d"},
           {"kind", "draft"},
           {"children",
            {{{"id", "n"}, {"kind", "folder"}, {"title", "Victim"}, {"file", file}, {"children", {below}}},
             {{"id", "k"}, {"kind", "text"}, {"title", "Kept"}, {"file", "text/k.md"}}}}}}}};
    writeFile(temp.file("structure.json"), structure.dump());
    const ProjectFolder::StructureRead read = waitUntilDone(folder.readStructureSkipping());
    EXPECT_EQ(read.skipped, (std::vector<BinderNodeLeftOut>{{"n", "Victim", file}}));
    ASSERT_EQ(read.structure.draft().children.size(), 1u);
    EXPECT_EQ(read.structure.draft().children[0].id, "k");
    EXPECT_EQ(read.structure.find("b"), nullptr);
    EXPECT_EQ(waitUntilDone(folder.readStructure()), read.structure);
    EXPECT_THROW(Structure::fromJson(structure), FormatException);
  }
  EXPECT_THROW(waitUntilDone(folder.writeText("project.json", DocumentText())), std::invalid_argument);
  EXPECT_THROW(waitUntilDone(folder.readMetaJson("../project")), std::invalid_argument);
}

// A synopsis of 60 MB, one word, once made a project that the program died
// opening at every start: a title, synopsis or keyword longer than a
// paragraph may be is left out of its node, which opens, and named; none is
// ever written, whichever road it came by, and the file stays as it was.
TEST_F(ProjectFolderTest, NodeTextsPastTheBoundAreLeftOutWhenReadAndNeverWritten) {
  const std::string past(platform::kMaxParagraphLength + 1, 'w');
  const std::string atBound(platform::kMaxParagraphLength, 'w');
  struct Case {
    const char* what;
    json node;  // the fields beside id, kind and file
    std::vector<BinderNodeLeftOut> leftOut;
    BinderNode read;  // title, synopsis and keywords as read
  };
  const auto node = [](std::string title, std::string synopsis, std::vector<std::string> keywords) {
    BinderNode made = BinderNode::make("n", NodeKind::text, std::move(title));
    made.file = "text/n.md";
    made.synopsis = std::move(synopsis);
    made.keywords = std::move(keywords);
    return made;
  };
  const Case cases[] = {
      {"a synopsis of 4 MB",
       {{"title", "Scene"}, {"synopsis", std::string(4 << 20, 'w')}},
       {{"n", "Scene", "text/n.md", "synopsis"}},
       node("Scene", "", {})},
      {"a synopsis one past the bound",
       {{"title", "Scene"}, {"synopsis", past}},
       {{"n", "Scene", "text/n.md", "synopsis"}},
       node("Scene", "", {})},
      // Four bytes of UTF-8 make two UTF-16 units: 20,001 of them pass the bound.
      {"a synopsis of characters past the plane",
       {{"title", "Scene"},
        {"synopsis",
         [] {
           std::string text;
           for (int i = 0; i < 20'001; ++i) text += "\U0001F600";
           return text;
         }()}},
       {{"n", "Scene", "text/n.md", "synopsis"}},
       node("Scene", "", {})},
      {"a title", {{"title", past}}, {{"n", std::string(60, 'w') + "…", "text/n.md", "title"}}, node("", "", {})},
      {"a keyword",
       {{"title", "Scene"}, {"keywords", {"short", past}}},
       {{"n", "Scene", "text/n.md", "keyword"}},
       node("Scene", "", {"short"})},
      {"texts at the bound", {{"title", atBound}, {"synopsis", atBound}}, {}, node(atBound, atBound, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json stored = c.node;
    stored["id"] = "n";
    stored["kind"] = "text";
    stored["file"] = "text/n.md";
    const std::string written = json{{"roots", {{{"id", "d"}, {"kind", "draft"}, {"children", {stored}}}}}}.dump();
    writeFile(temp.file("structure.json"), written);
    const ProjectFolder::StructureRead read = waitUntilDone(folder.readStructureSkipping());
    EXPECT_EQ(read.skipped, c.leftOut);
    ASSERT_EQ(read.structure.draft().children.size(), 1u);
    const BinderNode& got = read.structure.draft().children[0];
    EXPECT_EQ(got.title, c.read.title);
    EXPECT_EQ(got.synopsis, c.read.synopsis);
    EXPECT_EQ(got.keywords, c.read.keywords);
    if (c.leftOut.empty()) continue;

    // Written back as stored, the text is refused and the file left alone.
    const BinderNode whole = BinderNode::fromJson(stored);
    BinderNode root = BinderNode::make("d", NodeKind::draftRoot, "Draft");
    root.children = {whole};
    EXPECT_THROW(waitUntilDone(folder.writeStructure(Structure({root}))), NodeTextTooLongException);
    EXPECT_EQ(readFile(temp.file("structure.json")), written);
  }
}

TEST_F(ProjectFolderTest, SideFilesAndCodexRoundTrip) {
  json speakers = {{"doc", {{"spans", json::array({1, 2.5, "x"})}}}};
  waitUntilDone(folder.writeMetaJson("speakers", speakers));
  EXPECT_EQ(waitUntilDone(folder.readMetaJson("speakers")), speakers);

  CodexEntry bob, alice;
  bob.id = "c2", bob.name = "bob";
  alice.id = "c1", alice.name = "Alice";
  waitUntilDone(folder.writeCodexEntry(bob));
  waitUntilDone(folder.writeCodexEntry(alice));
  auto entries = waitUntilDone(folder.readCodex());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Alice");
  EXPECT_EQ(entries[1].name, "bob");
  // A damaged entry is left out and named; the rest of the cast still loads.
  writeFile(temp.file("codex/broken.md"), "no front matter");
  writeFile(temp.file("codex/colour.md"), "---\nid: c3\nname: Carol\ncolor: \"#zzzzzz\"\n---\n");
  writeFile(temp.file("codex/bytes.md"), "---\nid: c4\nname: D\xff\n---\n");
  const ProjectFolder::CodexRead read = waitUntilDone(folder.readCodexSkipping());
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].name, "Alice");
  std::vector<std::string> skipped = read.skipped;
  std::sort(skipped.begin(), skipped.end());
  ASSERT_EQ(skipped.size(), 3u);
  EXPECT_TRUE(skipped[0].starts_with("codex/broken.md: Codex entry has no front matter")) << skipped[0];
  EXPECT_TRUE(skipped[1].starts_with("codex/bytes.md: ")) << skipped[1];
  EXPECT_EQ(skipped[2], "codex/colour.md: Not a colour: #zzzzzz");
  EXPECT_EQ(waitUntilDone(folder.readCodex()).size(), 2u);
}

// Another tool or a hand copy names an entry's file as it likes
// ("codex/mara.md" holding id c1): the entry the listing shows is the one
// found by its id, and it is written back to its own file.
TEST_F(ProjectFolderTest, ACodexEntryIsFoundAndKeptWhateverItsFileIsNamed) {
  const auto entryFile = [](const std::string& id, const std::string& name) {
    return "---\nid: " + id + "\nname: " + name + "\n---\nAbout " + name + ".\n";
  };
  struct Case {
    std::string what;
    std::map<std::string, std::string> files;
    std::string id;
    std::optional<std::string> found;  // the file that holds it
  };
  const std::vector<Case> cases{
      {"named otherwise", {{"mara.md", entryFile("c1", "Mara Vale")}}, "c1", "codex/mara.md"},
      {"named by its id", {{"c1.md", entryFile("c1", "Mara Vale")}}, "c1", "codex/c1.md"},
      {"its id's name holds another entry",
       {{"c1.md", entryFile("c2", "Tom")}, {"mara.md", entryFile("c1", "Mara Vale")}},
       "c1",
       "codex/mara.md"},
      {"its id's name is damaged",
       {{"c1.md", "no front matter"}, {"mara.md", entryFile("c1", "Mara Vale")}},
       "c1",
       "codex/mara.md"},
      {"copied beside its id's name",
       {{"c1.md", entryFile("c1", "Mara Vale")}, {"a-copy.md", entryFile("c1", "Mara Vale")}},
       "c1",
       "codex/c1.md"},
      {"two copies, neither named by the id",
       {{"b.md", entryFile("c1", "Mara Vale")}, {"a.md", entryFile("c1", "Mara Vale")}},
       "c1",
       "codex/a.md"},
      {"nowhere", {{"mara.md", entryFile("c1", "Mara Vale")}}, "c9", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder project;
    ProjectFolder folder(std::make_shared<LocalFsBackend>(project.path()));
    for (const auto& [name, text] : c.files) writeFile(project.file("codex/" + name), text);

    const std::optional<CodexEntry> entry = waitUntilDone(folder.readCodexEntry(c.id));
    ASSERT_EQ(entry.has_value(), c.found.has_value());
    const ProjectFolder::CodexRead listed = waitUntilDone(folder.readCodexSkipping());
    const auto row = std::find_if(listed.entries.begin(), listed.entries.end(),
                                  [&](const CodexEntry& other) { return other.id == c.id; });
    ASSERT_EQ(row != listed.entries.end(), c.found.has_value());
    // Every copy but the entry's file is named as left out.
    std::size_t copies = 0;
    for (const auto& [name, text] : c.files) copies += text.find("id: " + c.id + "\n") != std::string::npos;
    if (!entry) continue;
    EXPECT_EQ(entry->file, *c.found);
    EXPECT_EQ(row->file, *c.found);
    EXPECT_EQ(entry->name, "Mara Vale");
    EXPECT_EQ(std::count_if(
                  listed.skipped.begin(), listed.skipped.end(),
                  [](const std::string& line) { return line.find("a second file for entry c1") != std::string::npos; }),
              static_cast<std::ptrdiff_t>(copies - 1));

    CodexEntry changed = *entry;
    changed.body = DocumentText({para("abcd", u"Mara keeps the lighthouse.")});
    waitUntilDone(folder.writeCodexEntry(changed));
    EXPECT_EQ(CodexEntry::decode(readFile(project.file(*c.found)), *c.found).body, changed.body);
    for (const auto& [name, text] : c.files) {
      if ("codex/" + name != *c.found) {
        EXPECT_EQ(readFile(project.file("codex/" + name)), text) << name;
      }
    }
    EXPECT_EQ(c.files.contains(c.id + ".md"), std::filesystem::exists(project.file("codex/" + c.id + ".md")));
  }
}

TEST(ProjectFolderCreate, WritesEveryFileOfANewProjectVerified) {
  TempFolder temp;
  auto created = waitUntilDone(
      ProjectFolder::create(std::make_shared<LocalFsBackend>(temp.path()), "Moon", ProjectType::screenplay));
  EXPECT_EQ(created.meta.id.size(), 12u);
  EXPECT_EQ(waitUntilDone(created.folder->readMeta()), created.meta);
  Structure structure = waitUntilDone(created.folder->readStructure());
  const BinderNode* text = structure.find(created.firstTextId);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text->file, "text/" + created.firstTextId + ".fountain");
  EXPECT_EQ(readFile(temp.file("plan/notes.json")), "{\n  \"notes\": []\n}\n");
  auto record = json::parse(readFile(temp.file(".tavro/local/written.json")));
  EXPECT_EQ(record.size(), 4u);
  EXPECT_TRUE(waitUntilDone(created.folder->externalChanges()).empty());
}

}  // namespace
}  // namespace tavro::format
