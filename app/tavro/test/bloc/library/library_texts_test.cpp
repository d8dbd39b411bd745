/*
 * Checks the functions that word ages, sizes, times, sheet headings and notices of what was left
 * out. They are called directly with plain values, so there is no fixture and no test depends on
 * another. Moments are built from local calendar parts, which keeps the expected dates right in
 * whatever time zone the tests run. Notices are compared whole where the grammar of one or several
 * items matters, and by their start where the point is how many items get named.
 */
#include "tavro/bloc/library/library_texts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace tavro::bloc {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// A local calendar moment.
system_clock::time_point localMoment(int year, int month, int day, int hour, int minute) {
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // A negative value has mktime work out whether summer time applies; 0 would put summer moments
  // an hour off in zones that observe it.
  parts.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&parts));
}

TEST(LibraryTextsTest, OpenedAgoCountsWholeUnits) {
  const auto now = localMoment(2026, 3, 20, 12, 0);
  struct Case {
    system_clock::duration age;
    std::string text;
  };
  // The ages sit on both sides of each step, such as 59 and 60 seconds. A negative age, an opening
  // later than now, reads as "just now". "Yesterday" goes by elapsed hours, from 24 up to 48, not
  // by the calendar: 47 h 59 min before noon on 20 March is 12:01 on 18 March, and still
  // "yesterday".
  const Case cases[] = {
      {-hours(3), "just now"},
      {seconds(0), "just now"},
      {seconds(59), "just now"},
      {seconds(60), "1 min ago"},
      {minutes(59) + seconds(59), "59 min ago"},
      {hours(1), "1 h ago"},
      {hours(23) + minutes(59), "23 h ago"},
      {hours(24), "yesterday"},
      {hours(30), "yesterday"},
      {hours(47) + minutes(59), "yesterday"},
      {hours(48), "2 days ago"},
      {days(13) + hours(23), "13 days ago"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openedAgo(now - c.age, now), c.text) << duration_cast<seconds>(c.age).count() << " s";
  }
  // From 14 days on, the date replaces the count. The moment below is 14 days and an hour back by
  // the clock, so at least 14 days have passed even where clocks went forward an hour in between.
  EXPECT_EQ(openedAgo(localMoment(2025, 3, 5, 18, 30), now), "5 Mar 2025");
  EXPECT_EQ(openedAgo(localMoment(2026, 3, 6, 11, 0), now), "6 Mar 2026");  // 14 days
}

TEST(LibraryTextsTest, SizesStepFromBytesToKilobytesToMegabytes) {
  struct Case {
    std::int64_t bytes;
    std::string text;
  };
  // Units step by 1024, and the unit is chosen before rounding: 1048575 bytes is just under 1024
  // KB and is rounded up to it without becoming 1.0 MB. Kilobytes show no decimals, megabytes one.
  // Megabytes are the largest unit, so 5368709120 bytes reads 5120.0 MB.
  const Case cases[] = {{0, "0 bytes"},      {1023, "1023 bytes"}, {1024, "1 KB"},           {1048575, "1024 KB"},
                        {1048576, "1.0 MB"}, {1572864, "1.5 MB"},  {5368709120, "5120.0 MB"}};
  for (const Case& c : cases) EXPECT_EQ(storageSize(c.bytes), c.text) << c.bytes;
}

TEST(LibraryTextsTest, SnapshotTimesAreLocalWithTwoDigitClock) {
  // The hour and minute are padded to two digits, the day is not.
  EXPECT_EQ(snapshotTime(localMoment(2026, 3, 7, 9, 5)), "7 Mar 2026, 09:05");
  EXPECT_EQ(snapshotTime(localMoment(2025, 12, 31, 23, 59)), "31 Dec 2025, 23:59");
}

TEST(LibraryTextsTest, SheetHeadingsTrimAndLoseOneColon) {
  EXPECT_THAT(sheetHeadings("Role:\n\n  Goal "), ElementsAre("Role", "Goal"));
  // One colon goes from each line, so "Aim::" keeps its second. A line holding nothing but a colon
  // is dropped, and " Age :\r\n" also loses the carriage return and the space before its colon.
  EXPECT_THAT(sheetHeadings("Aim::\n : \n Age :\r\n"), ElementsAre("Aim:", "Age"));
  EXPECT_TRUE(sheetHeadings("").empty());
  EXPECT_TRUE(sheetHeadings("\n \n:").empty());
}

TEST(LibraryTextsTest, SheetSummariesNameTheHeadings) {
  format::ProjectMeta meta;
  meta.sheets["place"] = {"Description", "Role in the story"};
  // A kind with an empty heading list reads the same as having no project meta at all, the null
  // case below.
  meta.sheets["character"] = {};
  EXPECT_EQ(sheetSummary(&meta, "place"), "New places start with: Description, Role in the story");
  EXPECT_EQ(sheetSummary(&meta, "character"), "New characters start empty");
  EXPECT_EQ(sheetSummary(nullptr, "character"), "New characters start empty");
}

TEST(LibraryTextsTest, UnlistedFilesAreNamedUpToThree) {
  // These names arrive already escaped: the doubled backslash is one backslash in the string, and
  // the notice repeats it unchanged.
  EXPECT_EQ(
      unlistedFilesNotice({"text/bad\\xFF.md"}),
      "text/bad\\xFF.md is left out of snapshots, as its name is not UTF-8. Rename it so that snapshots keep it.");
  EXPECT_EQ(unlistedFilesNotice({"a\\xE9", "b\\xE9/"}),
            "a\\xE9, b\\xE9/ are left out of snapshots, as their names are not UTF-8. Rename them so that snapshots "
            "keep them.");
  // Five names give three spelled out and 2 counted.
  EXPECT_THAT(unlistedFilesNotice({"a\\xE9", "b\\xE9", "c\\xE9", "d\\xE9", "e\\xE9"}),
              StartsWith("a\\xE9, b\\xE9, c\\xE9 and 2 more are left out"));
}

// Titles and files come from the binder's file as written, control
// characters and all.
TEST(LibraryTextsTest, BinderNodesLeftOutAreNamedByTitleAndFile) {
  // The values are the node's id, title and file; the id does not appear in the sentence. Raw
  // control characters are written as escapes, so the tab becomes \x09 and the escape character
  // \x1B.
  EXPECT_EQ(nodesLeftOutNotice({{"n", "Vic\ttim", "../../outside/\x1b[2J.md"}}),
            "“Vic\\x09tim” (../../outside/\\x1B[2J.md) is left out of the binder, as it names a file outside the "
            "project’s document folders.");
  EXPECT_EQ(nodesLeftOutNotice({{"a", "", "/etc/passwd"}, {"b", "B", "../b.md"}}),
            "“Untitled” (/etc/passwd), “B” (../b.md) are left out of the binder, as they name files outside the "
            "project’s document folders.");
  EXPECT_THAT(nodesLeftOutNotice({{"a", "A", "/a"}, {"b", "B", "/b"}, {"c", "C", "/c"}, {"d", "D", "/d"}}),
              StartsWith("“A” (/a), “B” (/b), “C” (/c) and 1 more are left out"));
}

// A synopsis, title or keyword left out of its node as longer than a node
// opens with is named by its node's title, after any nodes left out whole.
TEST(LibraryTextsTest, TextsLeftOutOfTheirNodesAreNamedByPartAndTitle) {
  // The fourth value names the part that was left out. The nodes above, without one, are reported
  // as left out whole.
  EXPECT_EQ(nodesLeftOutNotice({{"n", "Scene", "text/n.md", "synopsis"}}),
            "The synopsis of “Scene” is left out, as it is longer than 40,000 characters, more than Tavro opens as "
            "one.");
  // The second title holds a literal tab between "Sc" and "ene", which must be kept for the \x09
  // below to match.
  EXPECT_EQ(nodesLeftOutNotice({{"n", "", "text/n.md", "title"}, {"m", "Sc	ene", "text/m.md", "keyword"}}),
            "The title of “Untitled” and a keyword of “Sc\\x09ene” are left out, as they are longer than 40,000 "
            "characters, more than Tavro opens as one.");
  // The two kinds of loss get a sentence each, so one node and one text both keep the singular.
  EXPECT_EQ(nodesLeftOutNotice({{"a", "A", "../a.md"}, {"b", "B", "text/b.md", "synopsis"}}),
            "“A” (../a.md) is left out of the binder, as it names a file outside the project’s document folders. The "
            "synopsis of “B” is left out, as it is longer than 40,000 characters, more than Tavro opens as one.");
  EXPECT_THAT(nodesLeftOutNotice({{"a", "A", "", "synopsis"},
                                  {"b", "B", "", "synopsis"},
                                  {"c", "C", "", "synopsis"},
                                  {"d", "D", "", "synopsis"}}),
              StartsWith("The synopsis of “A”, the synopsis of “B”, the synopsis of “C” and 1 more are left out"));
}

// What was left out has no other copy while no snapshot could keep the
// binder as read: the notice says why, and that the binder stays as it is.
TEST(LibraryTextsTest, ABinderNoSnapshotCouldKeepIsSaidToStayUnchanged) {
  // Carries the failed snapshot's error without throwing it. The notice words ENOSPC as "the disk
  // is full" and does not repeat the exception's own "Cannot write".
  const auto full = std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "Cannot write"));
  EXPECT_EQ(nodesLeftOutNotice({{"n", "Scene", "text/n.md", "synopsis"}}, full),
            "The synopsis of “Scene” is left out, as it is longer than 40,000 characters, more than Tavro opens as "
            "one. Tavro could not keep the binder as it was read in a snapshot (the disk is full), so it changes "
            "nothing in the binder until it can, and what was left out stays in its file.");
}

}  // namespace
}  // namespace tavro::bloc
