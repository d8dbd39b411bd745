// Unsaved text while the disk of the database is full: the journal goes to
// the reserve or the crash copy, says which, and is offered again by a later
// process; once there is room again the database takes over.
#include "tavro/data/journal_rescue.hpp"
#include "tavro/data/document_repository.hpp"

#include "data_test_support.hpp"
#include "full_disk.hpp"
#include "start_over_home.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tavro::data {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::Run;
using testing::await;
using testing::TempFolder;
namespace fs = std::filesystem;

DocumentText typed(const std::string& words) {
  return DocumentText({Paragraph("a00001", {Run{platform::toUtf16(words)}})});
}

struct RescueCase {
  std::string name;
  bool reserve;    // a reserve in the support folder
  bool crashCopy;  // a runtime folder on another disk
  JournalSafety safety;
};

void PrintTo(const RescueCase& c, std::ostream* out) { *out << c.name; }

class JournalRescueTest : public ::testing::TestWithParam<RescueCase> {
 protected:
  void SetUp() override {
    fs::create_directories(home);
    fs::create_directories(runtime);
  }
  JournalRescue::Places places() const {
    JournalRescue::Places p;
    if (GetParam().reserve) p.reserveFile = (home / "journal-reserve").string();
    if (GetParam().crashCopy) p.crashCopyFolder = (runtime / "tavro").string();
    p.reserveBytes = 64 << 10;
    return p;
  }

  TempFolder temp;
  fs::path home = temp.path() / "home";
  fs::path runtime = temp.path() / "runtime";
  testing::FullDisk disk{home.string()};
};

TEST_P(JournalRescueTest, aFullDiskKeepsTheJournalWhereItCanAndSaysWhere) {
  const RescueCase& c = GetParam();
  ProjectSummary summary;
  std::string scene;
  {
    testing::StartOverHome first(home, disk, places());
    summary = await(first.projects.create("Novel", format::ProjectType::novel));
    await(first.session.open(summary));
    scene = *summary.lastDocId;
    await(first.documents.journal(scene, typed("Journalled while there was room")));
  }

  {
    testing::StartOverHome second(home, disk, places());
    await(second.session.open(summary));
    disk.fill();
    EXPECT_EQ(await(second.documents.journal(scene, typed("Typed on a full disk"))), c.safety);
    EXPECT_TRUE(disk.full());
    EXPECT_THROW(await(second.documents.save(scene, typed("Typed on a full disk"))), std::exception);
  }  // as good as killed: nothing more is written

  // The author frees some space and starts again.
  disk.free();
  {
    testing::StartOverHome third(home, disk, places());
    await(third.session.open(summary));
    const LoadedDocument loaded = await(third.documents.load(scene));
    ASSERT_TRUE(loaded.recovery);
    const bool kept = c.safety != JournalSafety::none;
    EXPECT_EQ(loaded.recovery->plainText(), kept ? u"Typed on a full disk" : u"Journalled while there was room");

    // The database takes the journal again and the rescue forgets it.
    EXPECT_EQ(await(third.documents.journal(scene, typed("Typed with room again"))), JournalSafety::journal);
    const std::string path = *third.session.current()->structure.find(scene)->file;
    EXPECT_FALSE(await(third.rescue.find(summary.id, path)));
    EXPECT_EQ(await(third.documents.load(scene)).recovery->plainText(), u"Typed with room again");
  }
}

INSTANTIATE_TEST_SUITE_P(Places, JournalRescueTest,
                         ::testing::Values(RescueCase{"TheReserve", true, true, JournalSafety::journal},
                                           RescueCase{"TheReserveAlone", true, false, JournalSafety::journal},
                                           RescueCase{"TheCrashCopyWithoutAReserve", false, true,
                                                      JournalSafety::crashCopy},
                                           RescueCase{"NowhereWithNeither", false, false, JournalSafety::none}),
                         [](const auto& info) { return info.param.name; });

// A reserve of 64 KiB in a home folder on a disk that fills up.
class JournalRescueReserveTest : public ::testing::Test {
 protected:
  JournalRescueReserveTest() {
    fs::create_directories(temp.path() / "home");
    places.reserveFile = (temp.path() / "home/journal-reserve").string();
    places.reserveBytes = 64 << 10;
  }

  TempFolder temp;
  testing::FullDisk disk{temp.path().string() + "/home"};
  JournalRescue::Places places;
};

// A reserve made on a full disk gets no room and takes nothing; the crash
// copy on the other disk does.
TEST_F(JournalRescueReserveTest, aReserveMadeOnAFullDiskClaimsNothing) {
  disk.fill();
  {
    JournalRescue rescue(places, disk.files());
    EXPECT_EQ(await(rescue.keep({"p", "text/a.md", "typed", 1})), JournalSafety::none);
  }
  places.crashCopyFolder = (temp.path() / "runtime").string();
  JournalRescue rescue(places, disk.files());
  EXPECT_EQ(await(rescue.keep({"p", "text/a.md", "typed", 1})), JournalSafety::crashCopy);
  EXPECT_EQ(fs::status(*places.crashCopyFolder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(*places.crashCopyFolder + "/journal-rescue").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// On a disk with little room left the reserve is not taken: the saves
// need that room more.
TEST_F(JournalRescueReserveTest, aDiskNearlyFullKeepsItsRoomForTheSaves) {
  disk.leave(100 << 10);
  JournalRescue rescue(places, disk.files());
  await(rescue.open());
  EXPECT_EQ(disk.left(), 100 << 10);
  EXPECT_EQ(fs::file_size(*places.reserveFile), 0u);
  EXPECT_EQ(await(rescue.keep({"p", "text/a.md", "typed", 1})), JournalSafety::none);
}

// A write torn in the middle of the reserve leaves the copy before it.
TEST_F(JournalRescueReserveTest, aTornWriteLeavesTheCopyBeforeIt) {
  {
    JournalRescue rescue(places);
    EXPECT_EQ(await(rescue.keep({"p", "text/a.md", "first", 1})), JournalSafety::journal);
    EXPECT_EQ(await(rescue.keep({"p", "text/a.md", "second", 2})), JournalSafety::journal);
  }
  EXPECT_EQ(fs::file_size(places.reserveFile.value()), 64u << 10);
  // The newest copy is in the first half; a crash tore it.
  {
    std::fstream reserve(*places.reserveFile, std::ios::in | std::ios::out | std::ios::binary);
    reserve.seekp(30);
    reserve << "torn";
  }
  JournalRescue after(places);
  const auto entry = await(after.find("p", "text/a.md"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->content, "first");
}

}  // namespace
}  // namespace tavro::data
