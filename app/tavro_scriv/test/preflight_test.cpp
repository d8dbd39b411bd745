/*
 * Checks how findings gathered by PreflightIssues turn into a PreflightReport, and how lock files,
 * conflict names and RTF openings are recognised. The report tests add issues by hand and read
 * back a snapshot. The other tests pass literal text straight to the parser or predicate, so no
 * package is needed on disk.
 */
#include "tavro_scriv/preflight.hpp"

#include "../src/package_checks.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

// With sixty paths, p0 to p49 stay and totalPaths records 60. The detail is absent when nothing
// was cut, so its presence marks a shortened list.
TEST(PreflightIssues, PathsAreCutAtFiftyWithTheTotalKept) {
  PreflightIssues issues;
  std::vector<std::string> paths;
  for (int i = 0; i < 60; ++i) paths.push_back("p" + std::to_string(i));
  issues.add(PreflightCode::syncConflicts, "m", paths);
  issues.add(PreflightCode::attachments, "a", {"x"});
  const PreflightReport report = issues.report();
  EXPECT_EQ(report.issues[0].paths.size(), 50u);
  EXPECT_EQ(report.issues[0].paths.back(), "p49");
  EXPECT_EQ(std::get<std::int64_t>(report.issues[0].detail.at("totalPaths")), 60);
  EXPECT_FALSE(report.issues[1].detail.contains("totalPaths"));
}

// Only the blocker turns ok() false; a warning and an info leave it true. Issues print in the
// order added, not by severity.
TEST(PreflightReportForms, SeveritiesAndTextForms) {
  PreflightIssues issues;
  EXPECT_EQ(issues.report().toString(), "PreflightReport(clean)");
  issues.add(PreflightCode::legacyFormat, "old");
  issues.add(PreflightCode::attachments, "att");
  EXPECT_TRUE(issues.report().ok());
  issues.add(PreflightCode::multipleScrivx, "two");
  const PreflightReport report = issues.report();
  EXPECT_FALSE(report.ok());
  ASSERT_EQ(report.blockers().size(), 1u);
  ASSERT_EQ(report.warnings().size(), 1u);
  EXPECT_EQ(report.warnings()[0].code, PreflightCode::legacyFormat);
  EXPECT_EQ(report.toString(),
            "PreflightReport(\n  warning/legacyFormat: old\n  info/attachments: att\n  blocker/multipleScrivx: two)");
}

TEST(LockFile, ReadsKeyValueLines) {
  // Lines without "=" or with an empty key are dropped. Keys are trimmed, so "host " and "host"
  // are one entry and the later value wins, leaving two entries.
  const ScrivLockInfo lock = ScrivLockInfo::parse(
      "[Lock]\r\nhost = Mac\n; note\r# other\n=nokey\nplain\nproject_path=/Users/a/Novel.scriv/\n"
      "host=Mac Pro");
  EXPECT_EQ(lock.host(), "Mac Pro");
  EXPECT_EQ(lock.projectPath(), "/Users/a/Novel.scriv/");
  // The path keeps its trailing slash, yet the name is still the last non-empty part.
  EXPECT_EQ(lock.projectName(), "Novel.scriv");
  EXPECT_EQ(lock.entries.size(), 2u);
}

TEST(LockFile, EmptyValuesAreAbsentAndBackslashesSplit) {
  EXPECT_FALSE(ScrivLockInfo::parse("host=\nproject_path=").host().has_value());
  EXPECT_EQ(ScrivLockInfo::parse("project_path=C:\\\\Books\\\\Novel.scriv").projectName(), "Novel.scriv");
  EXPECT_FALSE(ScrivLockInfo::parse("").projectName().has_value());
}

TEST(PackageTraces, SyncConflictNames) {
  for (const char* name : {"Novel (Ann's conflicted copy 2024-01-01).scrivx", "content [Conflict].rtf",
                           "a.SYNC-CONFLICT-20240101-123456.rtf"}) {
    EXPECT_TRUE(isSyncConflictName(name)) << name;
  }
  // Near misses: a plain copy number, a date of seven digits instead of eight, and the bare word
  // without its marker.
  for (const char* name : {"Novel 2.scrivx", "a.sync-conflict-2024011-123456.rtf", "conflict.rtf"}) {
    EXPECT_FALSE(isSyncConflictName(name)) << name;
  }
}

TEST(PackageTraces, LooksLikeRtf) {
  const auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  // A byte order mark and white space may precede the opening, but the control word itself must be
  // lower case and complete.
  EXPECT_TRUE(looksLikeRtf(bytes("\xef\xbb\xbf\n{\\rtf1")));
  EXPECT_TRUE(looksLikeRtf(bytes(" \t\r\n{\\rtf")));
  EXPECT_FALSE(looksLikeRtf(bytes("{\\RTF1")));
  EXPECT_FALSE(looksLikeRtf(bytes("  {\\rt")));
  EXPECT_FALSE(looksLikeRtf(bytes("")));
  EXPECT_FALSE(looksLikeRtf(bytes("\xef\xbb")));
}

}  // namespace
}  // namespace tavro::scriv
