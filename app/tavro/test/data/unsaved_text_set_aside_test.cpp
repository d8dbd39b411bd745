// Unsaved text too long to open is set aside in a file of the project's own.
// Where that file cannot be written (a full disk, something in the way of
// the set-aside folder), the text stays where it was found, through the
// author's journal writes and saves, until an open can set it aside; and
// the notice says where it is.
#include "tavro/data/document_repository.hpp"
#include "tavro/data/journal_rescue.hpp"

#include "data_test_support.hpp"
#include "full_disk.hpp"
#include "start_over_home.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace tavro::data {
namespace {

using format::DocumentText;
using format::Paragraph;
using testing::await;
using ::testing::HasSubstr;
using testing::TempFolder;
namespace fs = std::filesystem;

// One paragraph past the longest a document opens with.
DocumentText pastTheBound() {
  return DocumentText({Paragraph("a00001", {format::Run{std::u16string(200'000, u'x')}})});
}

// Whether the texts are that one text alone, said briefly where not: a
// text past the bound printed whole would bury the failure.
::testing::AssertionResult holdsOnly(const std::vector<std::string>& texts, const std::string& text) {
  if (texts.size() == 1 && texts.front() == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << texts.size() << " texts, none or others than the one expected";
}

using testing::contentOf;
using testing::reserveIn;
using testing::saidAs;
using testing::StartOverHome;

// The journal's entries holding unsaved text.
std::vector<std::string> unsavedIn(AppDatabase& database) {
  std::vector<std::string> texts;
  std::vector<JournalEntry> entries = await(database.journalEntries().select());
  for (JournalEntry& entry : entries) {
    if (!entry.flushed) texts.push_back(std::move(entry.content));
  }
  return texts;
}

class UnsavedTextSetAsideTest : public ::testing::Test {
 public:
  // The disk that fills up holds the home folder, or only what is beneath
  // its folder limited.
  explicit UnsavedTextSetAsideTest(const std::string& limited = "")
      : disk(limited.empty() ? home.string() : (home / limited).string()) {}

  void SetUp() override {
    fs::create_directories(home);
    fs::create_directories(outside);
    StartOverHome first(home, disk, reserveIn(home));
    summary = await(first.projects.create("Novel", format::ProjectType::novel));
    await(first.session.open(summary));
    scene = *summary.lastDocId;
    path = *first.session.current()->structure.find(scene)->file;
    await(first.documents.save(scene, saidAs("On disk")));
  }
  std::string unopenable() const { return format::ProjectFolder::encodeText(path, pastTheBound()); }
  fs::path setAsideFolder() const { return fs::path(summary.path) / ".tavro/local/set-aside"; }
  // The files set aside, with what they hold.
  std::vector<std::string> setAside() const {
    std::vector<std::string> held;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(setAsideFolder(), error)) {
      if (fs::is_regular_file(fs::symlink_status(entry.path()))) held.push_back(contentOf(entry.path()));
    }
    return held;
  }

  TempFolder temp;
  fs::path home = temp.path() / "home";
  fs::path outside = temp.path() / "outside";
  testing::FullDisk disk;
  ProjectSummary summary;
  std::string scene;
  std::string path;
};

// What stands in the way of setting the text aside, and how the notice says it.
struct Obstacle {
  std::string name;
  std::function<void(UnsavedTextSetAsideTest&, const StartOverHome&)> put;
  std::string why;
  // The disk as a failed write leaves it, which the test's disk counts as full.
  std::function<void(UnsavedTextSetAsideTest&)> afterTheFailedWrite = [](UnsavedTextSetAsideTest&) {};
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

// The projects' disk fills up, the database's has room for its pages.
class SetAsideInTheWayTest : public UnsavedTextSetAsideTest, public ::testing::WithParamInterface<Obstacle> {
 protected:
  SetAsideInTheWayTest() : UnsavedTextSetAsideTest("projects") {}

  // Takes the obstacle away, as the author would.
  void clear() {
    disk.free();
    std::error_code error;
    fs::remove_all(setAsideFolder(), error);
  }
};

// The entry that could not be set aside is still there after the author
// typed, journalled, saved and went back to the saved text, and at the
// next start; once the way is clear, an open sets it aside and drops it.
TEST_P(SetAsideInTheWayTest, TheTextStaysInTheJournalThroughSavesUntilItCanBeSetAside) {
  const Obstacle& obstacle = GetParam();
  {
    StartOverHome start(home, disk, reserveIn(home));
    await(start.session.open(summary));
    await(start.documents.journal(scene, pastTheBound()));
    obstacle.put(*this, start);

    const LoadedDocument loaded = await(start.documents.load(scene));
    obstacle.afterTheFailedWrite(*this);
    EXPECT_EQ(loaded.text, saidAs("On disk"));
    EXPECT_FALSE(loaded.recovery);
    ASSERT_TRUE(loaded.notice);
    EXPECT_THAT(*loaded.notice, HasSubstr("cannot be opened: it holds a paragraph of more than 40,000 characters"));
    EXPECT_THAT(*loaded.notice, HasSubstr("Nor could it be set aside in the project's folder: " + obstacle.why));
    EXPECT_THAT(*loaded.notice, HasSubstr("until an open of the document can set it aside"));
    EXPECT_THAT(*loaded.notice, HasSubstr("It stays in Tavro's journal of unsaved text, " + start.database.path()));
    EXPECT_TRUE(testing::entriesOf(outside).empty()) << "nothing is written outside";

    // The author types, the journal follows and the scene saves; typing
    // back to the saved text discards the journal.
    await(start.documents.journal(scene, saidAs("On disk, typed")));
    await(start.documents.save(scene, saidAs("On disk, typed")));
    await(start.documents.journal(scene, saidAs("On disk, typed again")));
    await(start.documents.discardJournal(scene));
    EXPECT_TRUE(holdsOnly(unsavedIn(start.database), unopenable()));
  }
  {
    StartOverHome again(home, disk, reserveIn(home));
    await(again.session.open(summary));
    const LoadedDocument loaded = await(again.documents.load(scene));
    obstacle.afterTheFailedWrite(*this);
    EXPECT_THAT(loaded.notice.value_or(""), HasSubstr("Nor could it be set aside"));
    await(again.documents.save(scene, saidAs("Saved at the next start")));
    EXPECT_TRUE(holdsOnly(unsavedIn(again.database), unopenable()));

    clear();
    const LoadedDocument cleared = await(again.documents.load(scene));
    EXPECT_THAT(cleared.notice.value_or(""), HasSubstr("was set aside: it holds a paragraph"));
    EXPECT_TRUE(holdsOnly(setAside(), unopenable()));
    EXPECT_TRUE(unsavedIn(again.database).empty());
    EXPECT_FALSE(await(again.documents.load(scene)).notice) << "said once set aside";
  }
  EXPECT_TRUE(testing::entriesOf(outside).empty());
}

// The names the set-aside file takes in the next seconds, by the clock.
std::vector<std::string> comingNames(const StartOverHome& start, const std::string& path) {
  const std::int64_t now = toDbTime(start.clock.wallNow()).time_since_epoch().count();
  std::vector<std::string> names;
  for (std::int64_t second = now; second < now + 5; ++second) {
    names.push_back(std::to_string(second) + "-" + fs::path(path).filename().string());
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SetAsideInTheWayTest,
    ::testing::Values(Obstacle{"ALinkToAFolderOutside",
                               [](UnsavedTextSetAsideTest& test, const StartOverHome&) {
                                 fs::create_directories(test.setAsideFolder().parent_path());
                                 fs::create_directory_symlink(test.outside, test.setAsideFolder());
                               },
                               "the way to .tavro/local/set-aside/"},
                      Obstacle{"AFile",
                               [](UnsavedTextSetAsideTest& test, const StartOverHome&) {
                                 fs::create_directories(test.setAsideFolder().parent_path());
                                 std::ofstream(test.setAsideFolder()) << "a file";
                               },
                               "something other than a folder stands on the way to .tavro/local/set-aside"},
                      Obstacle{"AFifo",
                               [](UnsavedTextSetAsideTest& test, const StartOverHome&) {
                                 fs::create_directories(test.setAsideFolder().parent_path());
                                 ASSERT_EQ(::mkfifo(test.setAsideFolder().c_str(), 0600), 0);
                               },
                               "something other than a folder stands on the way to .tavro/local/set-aside"},
                      Obstacle{"LinksUnderTheComingNames",
                               [](UnsavedTextSetAsideTest& test, const StartOverHome& start) {
                                 fs::create_directories(test.setAsideFolder());
                                 for (const std::string& name : comingNames(start, test.path)) {
                                   fs::create_symlink(test.outside / name, test.setAsideFolder() / name);
                                 }
                               },
                               "the way to .tavro/local/set-aside/"},
                      Obstacle{"AFullDisk",
                               [](UnsavedTextSetAsideTest& test, const StartOverHome&) { test.disk.leave(190 << 10); },
                               "the disk is full", [](UnsavedTextSetAsideTest& test) { test.disk.leave(190 << 10); }}),
    [](const auto& info) { return info.param.name; });

// Text held since an earlier open and newer text that cannot be opened
// either are set aside at one open, in the same second, a file each.
TEST_F(UnsavedTextSetAsideTest, TextsSetAsideAtOneOpenKeepAFileEach) {
  StartOverHome start(home, disk, reserveIn(home));
  await(start.session.open(summary));
  await(start.documents.journal(scene, pastTheBound()));
  fs::create_directories(setAsideFolder().parent_path());
  std::ofstream(setAsideFolder()) << "a file in the way";
  EXPECT_THAT(await(start.documents.load(scene)).notice.value_or(""), HasSubstr("Nor could it be set aside"));
  const DocumentText newer({Paragraph("a00001", {format::Run{std::u16string(200'000, u'y')}})});
  await(start.documents.journal(scene, newer));
  fs::remove(setAsideFolder());

  const LoadedDocument loaded = await(start.documents.load(scene));
  const std::string notice = loaded.notice.value_or("");
  EXPECT_NE(notice.find("was set aside"), notice.rfind("was set aside")) << notice;
  std::vector<std::string> kept = setAside();
  std::sort(kept.begin(), kept.end());
  EXPECT_TRUE(kept.size() == 2 && kept[0] == unopenable() && kept[1] == format::ProjectFolder::encodeText(path, newer))
      << kept.size() << " files set aside";
  EXPECT_TRUE(unsavedIn(start.database).empty());
}

// Text the database refused (its disk full) is in the rescue: set aside
// once, its notice said once, with no second file at the next open.
TEST_F(UnsavedTextSetAsideTest, RescuedTextIsSetAsideOnce) {
  StartOverHome start(home, disk, reserveIn(home));
  await(start.session.open(summary));
  disk.fill();
  EXPECT_EQ(await(start.documents.journal(scene, pastTheBound())), JournalSafety::journal) << "the reserve took it";
  disk.free();

  const LoadedDocument first = await(start.documents.load(scene));
  EXPECT_THAT(first.notice.value_or(""), HasSubstr("was set aside: it holds a paragraph"));
  EXPECT_TRUE(holdsOnly(setAside(), unopenable()));
  start.clock.advance(std::chrono::seconds(2));  // a second file would take another name
  EXPECT_FALSE(await(start.documents.load(scene)).notice);
  EXPECT_EQ(setAside().size(), 1u);
  EXPECT_FALSE(await(start.rescue.find(summary.id, path)));
}

// Rescued text that cannot be set aside either, the disk still full: it is
// kept in the rescue apart from what the author types next, which the
// rescue takes as well, and is set aside once the disk has room.
TEST_F(UnsavedTextSetAsideTest, RescuedTextThatCannotBeSetAsideOutlivesTheNextJournal) {
  {
    StartOverHome start(home, disk, reserveIn(home));
    await(start.session.open(summary));
    disk.fill();
    await(start.documents.journal(scene, pastTheBound()));
    const LoadedDocument loaded = await(start.documents.load(scene));
    EXPECT_THAT(loaded.notice.value_or(""),
                HasSubstr("It stays in Tavro's reserve for unsaved text, " + (home / "journal-reserve").string()));
    EXPECT_EQ(await(start.documents.journal(scene, saidAs("Typed on the full disk"))), JournalSafety::journal);
  }
  disk.free();
  StartOverHome later(home, disk, reserveIn(home));
  await(later.session.open(summary));
  const LoadedDocument loaded = await(later.documents.load(scene));
  EXPECT_EQ(loaded.recovery, saidAs("Typed on the full disk"));
  EXPECT_THAT(loaded.notice.value_or(""), HasSubstr("was set aside: it holds a paragraph"));
  EXPECT_TRUE(holdsOnly(setAside(), unopenable()));
}

// A load under way when its project closes and another opens ends on the
// project it began on: the text that cannot be opened is set aside in that
// project's folder, never in the one opened meanwhile.
TEST_F(UnsavedTextSetAsideTest, ALoadUnderWayWhenAnotherProjectOpensEndsOnItsOwnProject) {
  StartOverHome start(home, disk, reserveIn(home));
  const ProjectSummary other = await(start.projects.create("Other", format::ProjectType::novel));
  await(start.session.open(summary));
  await(start.documents.journal(scene, pastTheBound()));

  platform::Task<LoadedDocument> loading = start.documents.load(scene);
  start.session.close();
  await(start.session.open(other));
  const LoadedDocument loaded = await(std::move(loading));
  EXPECT_EQ(loaded.text, saidAs("On disk"));
  EXPECT_THAT(loaded.notice.value_or(""), HasSubstr("was set aside: it holds a paragraph"));
  EXPECT_TRUE(holdsOnly(setAside(), unopenable()));
  EXPECT_FALSE(fs::exists(fs::path(other.path) / ".tavro/local/set-aside"));
}

}  // namespace
}  // namespace tavro::data
