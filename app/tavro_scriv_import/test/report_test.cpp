/*
 * Pins the exact sentences and JSON an import gives its author: single notes, the whole report,
 * and the wording made from preflight issues. The wording tests build issues by hand and pass them
 * to importWording one at a time, then inside a PreflightReport to importWarnings and
 * importBlockers, which sort them. The last test takes its report from opening a package on disk,
 * so the wording also meets a path the opener itself recorded. Whole strings are compared, so a
 * change of wording has to be made here too.
 */
#include "tavro_scriv_import/report.hpp"
#include "tavro_scriv_import/wording.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using C = PreflightCode;

// The message is one that no expected wording contains, so a case fails if importWording passes it
// through instead of building its sentence from the code, paths and detail.
PreflightIssue issue(C code, std::vector<std::string> paths = {}, PreflightDetail detail = {}) {
  return PreflightIssue{code, "the opener's own message", std::move(paths), std::move(detail)};
}

TEST(ImportNoteForms, TextAndJsonShowThePathOnlyWhenThereIsOne) {
  const ImportNote bare{"Chapter", "came in empty", std::nullopt};
  const ImportNote withPath{"Chapter", "came in empty", "Files/Data/A/content.rtf"};
  EXPECT_EQ(bare.toString(), "Chapter: came in empty");
  EXPECT_EQ(withPath.toString(), "Chapter: came in empty (Files/Data/A/content.rtf)");
  // The key has to be missing, not null: contains() is also true for a key that holds null.
  EXPECT_FALSE(bare.toJson().contains("path"));
  // Comparing the dumped text fixes the key order as well as the values; keys sorted by name would
  // put path first.
  EXPECT_EQ(withPath.toJson().dump(),
            R"({"title":"Chapter","reason":"came in empty","path":"Files/Data/A/content.rtf"})");
  // The two notes differ in their path alone, so equality has to take the path in.
  EXPECT_NE(bare, withPath);
  // The caller gives only title and path; plainTextNote supplies the reason itself.
  EXPECT_EQ(plainTextNote("Chapter", "text/a.md").toString(),
            "Chapter: its bold and italic could not be kept, so it came in as plain text (text/a.md)");
}

// Only some fields are set, yet the whole key list is expected: a field left at its default is
// still written out.
TEST(ImportReportJson, KeepsEveryFieldInOrder) {
  ScrivImportReport report;
  report.projectTitle = "Novel";
  report.documents = 3;
  report.draftWords = 120;
  report.preflightWarnings = {"A warning."};
  report.moved = {ImportNote{"Templates", "kept in Research", std::nullopt}};
  report.planNotes = 2;
  const auto json = report.toJson();
  std::vector<std::string> keys;
  // Iteration follows insertion order in an ordered_json, whereas a plain nlohmann::json would
  // give the keys sorted by name and fail the comparison.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"projectTitle",      "documents",      "draftDocuments",
                                            "draftWords",        "words",          "folders",
                                            "researchFiles",     "skipped",        "oddParagraphs",
                                            "unreadable",        "images",         "notesCarried",
                                            "documentNotes",     "objectsLeftOut", "snapshotsNotImported",
                                            "preflightWarnings", "moved",          "placeholders",
                                            "characters",        "places",         "planNotes"}));
  EXPECT_EQ(json["draftWords"], 120);
  EXPECT_EQ(json["preflightWarnings"], nlohmann::ordered_json::array({"A warning."}));
  EXPECT_EQ(json["moved"][0]["title"], "Templates");
  // Nothing was put in skipped, so this holds the empty case to an array; a JSON value that is
  // created and never filled would be null.
  EXPECT_TRUE(json["skipped"].is_array());
}

// The number in a sentence comes from totalPaths when the detail has it, otherwise from the listed
// paths, otherwise it is 1. So three paths with totalPaths 12 read "12 document(s)", paths a and b
// read "2", and missingMedia with neither reads "1".
TEST(ImportWording, CountsHostsAndFolderNames) {
  // Details are optional, and each sentence must still read well without them. An empty lock host
  // counts as no host, so no dangling "on" appears, and unknown missing folders fall back to
  // naming all three. Links are named up to three: with a, b, c, d the list ends "c…" while the
  // count still says 4.
  const struct {
    const char* what;
    PreflightIssue issue;
    std::string wording;
  } cases[] = {
      {"count beyond the listed paths", issue(C::missingContent, {"a", "b", "c"}, {{"totalPaths", std::int64_t{12}}}),
       "12 document(s) had text when Scrivener last saw them, but their files are missing; sync probably hasn’t "
       "finished. They will import empty. Wait for sync to finish for a complete import."},
      {"no count, no paths", issue(C::missingMedia), "1 PDF, picture or other file(s) are missing from the project."},
      {"listed paths", issue(C::unreadableContent, {"a", "b"}),
       "2 document file(s) can’t be read (empty, cut short or not downloaded). They will import with whatever text "
       "can be read."},
      {"lock without details", issue(C::userLock),
       "Scrivener may have this project open. Tavro only reads it, but if Scrivener is saving right now the copy "
       "could miss the latest changes. Close Scrivener first if you can."},
      {"lock with an empty host", issue(C::userLock, {}, {{"lock", std::map<std::string, std::string>{{"host", ""}}}}),
       "Scrivener may have this project open. Tavro only reads it, but if Scrivener is saving right now the copy "
       "could miss the latest changes. Close Scrivener first if you can."},
      {"lock with a host", issue(C::userLock, {}, {{"lock", std::map<std::string, std::string>{{"host", "mac-1"}}}}),
       "Scrivener may have this project open on mac-1. Tavro only reads it, but if Scrivener is saving right now the "
       "copy could miss the latest changes. Close Scrivener first if you can."},
      {"two missing folders",
       issue(C::missingRootFolder, {}, {{"missing", std::vector<std::string>{"Research", "Trash"}}}),
       "This project has no Research, Trash folder; Tavro makes an empty one."},
      {"missing folders unknown", issue(C::missingRootFolder),
       "This project has no Draft, Research or Trash folder; Tavro makes an empty one."},
      {"three links", issue(C::linksLeftOut, {"a.rtf", "b.rtf", "c.rtf"}),
       "3 linked file(s) point outside the project, or nowhere, and were left out of the copy: a.rtf, b.rtf, c.rtf. "
       "Copy the files into the project to import them."},
      {"more links than shown", issue(C::linksLeftOut, {"a", "b", "c", "d"}),
       "4 linked file(s) point outside the project, or nowhere, and were left out of the copy: a, b, c…. Copy the "
       "files into the project to import them."},
  };
  // importWording returns an optional, so a code that lost its wording compares unequal and fails
  // under its label, without the optional being unwrapped.
  for (const auto& c : cases) EXPECT_EQ(importWording(c.issue), c.wording) << c.what;
  // These codes have no sentence for the author. They must give nullopt, not an empty string,
  // because importWarnings is expected to leave such issues out.
  for (C silent : {C::attachments, C::legacyFormat, C::mobileStub, C::orphanDataFolders, C::searchIndexStale,
                   C::unknownItemTypes, C::unknownXml}) {
    EXPECT_EQ(importWording(issue(silent)), std::nullopt) << toString(silent);
  }
}

TEST(ImportWording, WarningsAndBlockersOfAReport) {
  // Five issues, three outcomes: searchIndexStale and unknownItemTypes are silent, scrivxMissing
  // blocks, and largeProject and duplicateIds warn. The warnings are expected in the order of the
  // issues.
  const PreflightReport report{{issue(C::searchIndexStale), issue(C::largeProject), issue(C::unknownItemTypes),
                                issue(C::scrivxMissing), issue(C::duplicateIds)}};
  EXPECT_EQ(
      importWarnings(report),
      (std::vector<std::string>{"This is a large project, so importing it will take a while and use more storage.",
                                "Some items in this project share an id. Each is imported as its own document."}));
  // Only the number of blockers is held here, so scrivxMissing must not turn up among the warnings
  // nor a warning here.
  EXPECT_EQ(importBlockers(report).size(), 1u);
  EXPECT_TRUE(importWarnings(PreflightReport{{issue(C::searchIndexStale)}}).empty());
}

TEST(ImportWording, ALinkLeavingARealPackageIsWordedForTheAuthor) {
  test::PackageFolder folder;
  test::writeCleanPackage(folder);
  // writeOutside gives the link its target, a file beyond the package folder, which is what makes
  // the opener report linksLeftOut.
  folder.link("Files/Data/A/notes.rtf", folder.writeOutside("diary.rtf", "{\\rtf1 private}"));
  const ScrivOpenResult opened = folder.open();
  // A link that leaves the package is a warning, not a blocker: the opener still has to hand over
  // a package. ASSERT stops the test here, since the wording means little if opening failed.
  ASSERT_NE(opened.package, nullptr);
  // The whole list is compared, so the package from writeCleanPackage must raise no warning of its
  // own. The path is named relative to the package folder.
  EXPECT_EQ(importWarnings(opened.report),
            std::vector<std::string>{"1 linked file(s) point outside the project, or nowhere, and were left out of "
                                     "the copy: Files/Data/A/notes.rtf. Copy the files into the project to import "
                                     "them."});
}

}  // namespace
}  // namespace tavro::scriv
