#include "tavro_scriv/package.hpp"

#include "package_fixture.hpp"
#include "tavro_rtf/document.hpp"
#include "tavro_rtf/utf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;
using platform::testing::runUntilDone;
using test::binderXml;
using test::item;
using test::PackageFolder;
using test::standardItems;
using Codes = std::vector<PreflightCode>;
using C = PreflightCode;

TEST(PackageOpening, CleanPackageOpensWithoutIssues) {
  PackageFolder folder;
  test::writeCleanPackage(folder);
  folder.write("Files/version.txt", " 23 \n").write("Files/Data/A/synopsis.txt", "The start.");
  const ScrivOpenResult result = folder.open();
  EXPECT_EQ(result.report.toString(), "PreflightReport(clean)");
  ASSERT_NE(result.package, nullptr);
  const ScrivProject& project = result.package->project();
  EXPECT_EQ(project.layout(), ScrivLayout::data);
  EXPECT_EQ(project.versionText(), "23");
  const ScrivItemPtr chapter = project.itemById("A");
  ASSERT_TRUE(chapter && chapter->files);
  EXPECT_EQ(chapter->files->content, (ScrivFileRef{"Files/Data/A/content.rtf", true}));
  EXPECT_EQ(chapter->files->notes, (ScrivFileRef{"Files/Data/A/notes.rtf", false}));
  EXPECT_EQ(chapter->synopsis, "The start.");
  const auto content = runUntilDone(result.package->contentBytes(*chapter));
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(std::string(content->begin(), content->end()), "{\\rtf1 Hello}");
  EXPECT_FALSE(runUntilDone(result.package->notesBytes(*chapter)).has_value());
}

// One generated package per preflight code; each raises exactly these codes.
struct FixtureCase {
  const char* name;
  std::function<void(PackageFolder&)> make;
  Codes expected;
  bool opens;
};

class PreflightFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PreflightFixtures, RaiseExactlyTheirCodes) {
  PackageFolder folder;
  GetParam().make(folder);
  const ScrivOpenResult result = folder.open();
  EXPECT_EQ(test::codesOf(result.report), GetParam().expected) << result.report.toString();
  EXPECT_EQ(result.package != nullptr, GetParam().opens);
}

std::string manyItems(int n) {
  std::string items;
  for (int i = 0; i < n; ++i) items += "<BinderItem UUID=\"I" + std::to_string(i) + "\" Type=\"Text\"/>";
  return items;
}

const std::string kMobileItems = standardItems();

INSTANTIATE_TEST_SUITE_P(
    Codes, PreflightFixtures,
    ::testing::Values(
        FixtureCase{"scrivxMissing",
                    [](PackageFolder& f) { f.write("Files/Data/A/content.rtf", "{\\rtf1}"); },
                    {C::scrivxMissing},
                    false},
        FixtureCase{
            "zippedProject", [](PackageFolder& f) { f.write("Novel Backup.ZIP", "PK"); }, {C::zippedProject}, false},
        FixtureCase{"preScrivxProject",
                    [](PackageFolder& f) { f.write("binder.scrivproj", "x"); },
                    {C::preScrivxProject},
                    false},
        FixtureCase{"multipleScrivx",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Novel 2.scrivx", binderXml(standardItems()));
                    },
                    {C::multipleScrivx},
                    false},
        FixtureCase{"scrivxUnreadable",
                    [](PackageFolder& f) { f.write("Novel.scrivx", "<ScrivenerProject>"); },
                    {C::scrivxUnreadable},
                    false},
        FixtureCase{"notAScrivenerProject",
                    [](PackageFolder& f) { f.write("Novel.scrivx", "<plist/>"); },
                    {C::notAScrivenerProject},
                    false},
        FixtureCase{"binderMissing",
                    [](PackageFolder& f) { f.write("Novel.scrivx", "<ScrivenerProject Version=\"2.0\"/>"); },
                    {C::binderMissing},
                    false},
        FixtureCase{"mobileBinderMissing",
                    [](PackageFolder& f) { f.write("Novel.scrivx", "<ScrivenerProject MobileStub=\"Yes\"/>"); },
                    {C::mobileBinderMissing},
                    false},
        FixtureCase{"unsupportedFormatVersion",
                    [](PackageFolder& f) { f.write("Novel.scrivx", binderXml(standardItems(), "Version=\"3.0\"")); },
                    {C::unsupportedFormatVersion},
                    false},
        FixtureCase{"userLock",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/user.lock", "host=Mac\nproject_path=/Users/a/Novel.scriv\n");
                    },
                    {C::userLock},
                    true},
        FixtureCase{"syncConflicts",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/Data/A/content (Ann's conflicted copy).rtf", "{\\rtf1}");
                    },
                    {C::syncConflicts},
                    true},
        FixtureCase{"cloudPlaceholders",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/Data/A/.notes.rtf.icloud", "");
                    },
                    {C::cloudPlaceholders},
                    true},
        FixtureCase{"legacyFormat",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx",
                              binderXml("<BinderItem ID=\"0\" Type=\"DraftFolder\"/><BinderItem ID=\"1\" "
                                        "Type=\"ResearchFolder\"/><BinderItem ID=\"2\" Type=\"TrashFolder\"/>"
                                        "<BinderItem ID=\"3\" Type=\"Text\"/>",
                                        "Version=\"1.0\""));
                      f.write("Files/Docs/3.rtf", "{\\rtf1 old}");
                    },
                    {C::legacyFormat},
                    true},
        FixtureCase{"layoutMismatch",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", binderXml(standardItems()));
                      f.write("Files/Docs/3.rtf", "{\\rtf1}");
                    },
                    {C::layoutMismatch},
                    true},
        FixtureCase{"mobileStub",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", "<ScrivenerProject MobileStub=\"Yes\"/>");
                      f.write("Mobile/binder.mob", binderXml(standardItems()));
                      f.write("Mobile/Data/A/content.rtf", "{\\rtf1}");
                    },
                    {C::mobileStub},
                    true},
        FixtureCase{"pendingMobileChanges",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Mobile/pending.plist", "x");
                    },
                    {C::pendingMobileChanges},
                    true},
        FixtureCase{"encodingFallback",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", binderXml(standardItems("", item("Folder", "F", "Caf\xe9"))));
                      f.write("Files/Data/A/content.rtf", "{\\rtf1}");
                    },
                    {C::encodingFallback},
                    true},
        FixtureCase{"duplicateIds",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", binderXml(standardItems(item("Text", "a", "Again"))));
                      f.write("Files/Data/A/content.rtf", "{\\rtf1}");
                    },
                    {C::duplicateIds},
                    true},
        FixtureCase{"missingRootFolder",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx",
                              binderXml(item("DraftFolder", "D", "Draft") + item("ResearchFolder", "R", "Research")));
                    },
                    {C::missingRootFolder},
                    true},
        FixtureCase{"missingContent",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.remove("Files/Data/A");
                      f.write("Files/search.indexes",
                              "<SearchIndexes><Documents><Document ID=\"a\"><Text>Once</Text></Document>"
                              "</Documents></SearchIndexes>");
                    },
                    {C::missingContent},
                    true},
        FixtureCase{"missingMedia",
                    [](PackageFolder& f) {
                      f.write(
                          "Novel.scrivx",
                          binderXml(standardItems(
                              "", item("PDF", "P", "Map", "<MetaData><FileExtension>pdf</FileExtension></MetaData>"))));
                      f.write("Files/Data/A/content.rtf", "{\\rtf1}");
                    },
                    {C::attachments, C::missingMedia},
                    true},
        FixtureCase{"unreadableContent",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/Data/A/notes.rtf", "");
                    },
                    {C::unreadableContent},
                    true},
        FixtureCase{
            "unknownItemTypes",
            [](PackageFolder& f) { f.write("Novel.scrivx", binderXml(standardItems(item("Sketch", "S", "Odd")))); },
            {C::unknownItemTypes},
            true},
        FixtureCase{"largeProject",
                    [](PackageFolder& f) { f.write("Novel.scrivx", binderXml(standardItems(manyItems(4998)))); },
                    {C::largeProject},
                    true},
        FixtureCase{"attachments",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", binderXml(standardItems("", item("Image", "P", "Photo"))));
                      f.write("Files/Data/P/content.png", "png");
                    },
                    {C::attachments},
                    true},
        FixtureCase{"orphanDataFolders",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/Data/GONE/content.rtf", "{\\rtf1}");
                    },
                    {C::orphanDataFolders},
                    true},
        FixtureCase{"searchIndexStale",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.write("Files/search.indexes", "<SearchIndexes><Documents/></SearchIndexes>");
                      f.age("Files/search.indexes", -3600);
                    },
                    {C::searchIndexStale},
                    true},
        FixtureCase{"linksLeftOut",
                    [](PackageFolder& f) {
                      test::writeCleanPackage(f);
                      f.link("Files/Data/A/notes.rtf", f.writeOutside("notes.rtf", "{\\rtf1 elsewhere}"));
                      f.link("Research", f.root().parent_path());
                      f.link("Files/Data/A/gone.rtf", f.root().parent_path() / "gone.rtf");
                    },
                    {C::linksLeftOut},
                    true},
        FixtureCase{"unknownXml",
                    [](PackageFolder& f) {
                      f.write("Novel.scrivx", binderXml(standardItems(), "Version=\"2.0\"", "<Mystery/>"));
                    },
                    {C::unknownXml},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The import leaves such files where they are (a note stands in each one's
// place), and the check before it says so.
TEST(PackageOpening, AttachmentsAreSaidToStayInScrivener) {
  PackageFolder folder;
  folder.write("Novel.scrivx",
               binderXml(standardItems(
                   "", item("Image", "P", "Photo") +
                           item("PDF", "Q", "Map", "<MetaData><FileExtension>pdf</FileExtension></MetaData>"))));
  folder.write("Files/Data/P/content.png", "png").write("Files/Data/Q/content.pdf", "%PDF");
  const ScrivOpenResult result = folder.open();
  const auto* issue = test::issueOf(result.report, C::attachments);
  ASSERT_NE(issue, nullptr);
  EXPECT_EQ(issue->message,
            "2 PDF, picture, web page or other file item(s) stay in Scrivener: Tavro can’t hold files like these yet, "
            "so each becomes a note that says where it is.");
}

// A type's line breaks and tabs are shown escaped in the sentence, so that
// a name cannot break it over lines; the counts keep the name as it is.
TEST(PackageOpening, UnknownTypesAreNamedWithTheirControlCharactersEscaped) {
  struct Case {
    const char* type;  // as the binder writes it
    std::string raw;
    std::string shown;
  };
  const Case cases[] = {
      {"Sketch&#10;&#9;Odd", "Sketch\n\tOdd", "Sketch\\n\\tOdd"},
      {"A&#13;B&#1;C", "A\rB\001C", "A\\rB\\u0001C"},
      {"Back\\slash\u2028end", "Back\\slash\u2028end", "Back\\\\slash\\u2028end"},
      {"Plain Caf\u00e9", "Plain Caf\u00e9", "Plain Caf\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    PackageFolder folder;
    folder.write("Novel.scrivx", binderXml(standardItems(item(c.type, "S", "Odd"))));
    const ScrivOpenResult result = folder.open();
    const auto* issue = test::issueOf(result.report, C::unknownItemTypes);
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->message, "Some binder items have types Tavro does not know (" + c.shown +
                                  "). They are shown as plain items and kept exactly as they are.");
    EXPECT_EQ(std::get<PreflightCounts>(issue->detail.at("types")), (PreflightCounts{{c.raw, 1}}));
  }
}

TEST(PackageOpening, LegacyBinderReadsTheDocsLayout) {
  PackageFolder folder;
  folder.write("Novel.scrivx", binderXml("<BinderItem ID=\"12\" Type=\"Image\"/><BinderItem ID=\"3\" Type=\"Text\"/>",
                                         "Version=\"1.5\""));
  folder.write("Files/Docs/12.jpg", "jpg").write("Files/Docs/12_notes.rtf", "{\\rtf1}");
  folder.write("Files/Docs/120.rtf", "{\\rtf1}").write("Files/Docs/3.rtfd/TXT.rtf", "{\\rtf1}");
  const ScrivOpenResult result = folder.open();
  ASSERT_NE(result.package, nullptr);
  const ScrivProject& project = result.package->project();
  EXPECT_EQ(project.layout(), ScrivLayout::docs);
  EXPECT_EQ(project.scrivenerGeneration(), 2);
  const ScrivItemFiles& image = *project.itemById("ID:12")->files;
  EXPECT_EQ(image.media, (ScrivFileRef{"Files/Docs/12.jpg", true}));
  EXPECT_EQ(image.notes, (ScrivFileRef{"Files/Docs/12_notes.rtf", true}));
  EXPECT_EQ(image.content, (ScrivFileRef{"Files/Docs/12.rtf", false}));
  EXPECT_FALSE(image.folder.has_value());
  EXPECT_EQ(project.itemById("ID:3")->files->content, (ScrivFileRef{"Files/Docs/3.rtfd/TXT.rtf", true}));
  ASSERT_TRUE(result.report.has(C::legacyFormat));
  EXPECT_EQ(std::get<std::string>(test::issueOf(result.report, C::legacyFormat)->detail.at("version")), "1.5");
}

TEST(PackageOpening, FolderSpelledInLowerCaseIsFound) {
  PackageFolder folder;
  folder.write("Novel.scrivx",
               binderXml(standardItems(
                   "", item("PDF", "ABCD", "Map", "<MetaData><FileExtension>pdf</FileExtension></MetaData>"))));
  folder.write("Files/Data/A/content.rtf", "{\\rtf1}").write("files/data/abcd/content.rtf", "{\\rtf1}");
  folder.write("Snapshots/ABCD.snapshots/1.rtf", "{\\rtf1}");
  const ScrivOpenResult result = folder.open();
  const ScrivItemFiles& files = *result.package->project().itemById("abcd")->files;
  EXPECT_EQ(files.folder, "files/data/abcd");
  EXPECT_EQ(files.content, (ScrivFileRef{"files/data/abcd/content.rtf", true}));
  EXPECT_EQ(files.media, (ScrivFileRef{"files/data/abcd/content.pdf", false}));
  EXPECT_EQ(files.snapshots, (std::vector<std::string>{"Snapshots/ABCD.snapshots/1.rtf"}));
}

TEST(PackageOpening, BlockerMessagesNameTheirFiles) {
  const struct {
    const char* version;
    std::string message;
  } versions[] = {
      {"Version=\"3.0\"", "This project uses Scrivener file format 3.0, which Tavro does not know yet."},
      {"Version=\"2.0.1\"", "This project uses Scrivener file format 2.0.1, which Tavro does not know yet."},
      {"", "The binder file has no format version, so Tavro cannot tell how to read it."},
  };
  for (const auto& v : versions) {
    PackageFolder folder;
    folder.write("Novel.scrivx", binderXml("", v.version));
    const ScrivOpenResult result = folder.open();
    ASSERT_EQ(result.report.issues.size(), 1u);
    EXPECT_EQ(result.report.issues[0].message, v.message);
    EXPECT_EQ(result.report.issues[0].paths, (std::vector<std::string>{"Novel.scrivx"}));
  }
  PackageFolder unreadable;
  unreadable.write("Novel.scrivx", "<ScrivenerProject MobileStub=\"Yes\"/>").write("Mobile/binder.mob", "not xml");
  EXPECT_EQ(unreadable.open().report.issues.at(0).message,
            "This project was created on iOS and its binder (Mobile/binder.mob) is unreadable. Let Scrivener for iOS "
            "finish syncing, or open it on the desktop first.");
}

// A binder nested 5,000 deep once put the XML reader's class name in the
// author's sentence; a damaged binder and one nested too deeply are said in
// plain words, with where the reading stopped.
TEST(PackageOpening, AnUnreadableBinderIsSaidInPlainWords) {
  std::string deep = item("Text", "Z", "Bottom");
  for (int i = 0; i < 600; ++i)
    deep = item("Folder", "F" + std::to_string(i), "Level", "<Children>" + deep + "</Children>");
  const struct {
    std::string scrivx;
    std::string start;
  } cases[] = {
      {"<ScrivenerProject>", "The binder file is damaged (missing closing tag </ScrivenerProject>, at byte 18)."},
      {binderXml(item("DraftFolder", "D", "Draft", "<Children>" + deep + "</Children>")),
       "The binder file is damaged (elements are nested too deeply, at byte "},
  };
  for (const auto& c : cases) {
    PackageFolder folder;
    folder.write("Novel.scrivx", c.scrivx);
    const ScrivOpenResult result = folder.open();
    ASSERT_EQ(result.report.issues.size(), 1u);
    EXPECT_EQ(result.report.issues[0].code, PreflightCode::scrivxUnreadable);
    const std::string& message = result.report.issues[0].message;
    EXPECT_EQ(message.substr(0, c.start.size()), c.start) << message;
    EXPECT_TRUE(message.ends_with("). Open the project in desktop Scrivener first.")) << message;
    EXPECT_EQ(message.find("Exception"), std::string::npos) << message;
  }
}

TEST(PackageOpening, LockAssessmentFollowsTheProjectName) {
  PackageFolder folder;
  test::writeCleanPackage(folder);
  folder.write("Files/user.lock", "project_path=/Users/a/Novel.scriv\n");
  const auto assessment = [&](const std::string& name) {
    const ScrivOpenResult result = folder.open(name);
    const PreflightIssue* lock = test::issueOf(result.report, C::userLock);
    EXPECT_NE(lock, nullptr);
    return lock ? std::get<LockAssessment>(lock->detail.at("assessment")) : LockAssessment::possiblyOpen;
  };
  EXPECT_EQ(assessment("Novel.scriv"), LockAssessment::possiblyOpen);
  EXPECT_EQ(assessment("Novel copy.scriv"), LockAssessment::likelyStale);
  const ScrivOpenResult stale = folder.open("Novel copy.scriv");
  EXPECT_EQ(test::issueOf(stale.report, C::userLock)->message,
            "Scrivener left a lock from \"/Users/a/Novel.scriv\" on another computer. This copy has a different "
            "name, so the lock is probably left over from a copy or a crash. Tavro opens it read-only and never "
            "removes the lock.");
  EXPECT_TRUE(std::filesystem::exists(folder.root() / "Files/user.lock"));
}

TEST(PackageOpening, CountedMessages) {
  PackageFolder folder;
  test::writeCleanPackage(folder);
  folder.write("Files/Data/A/content (conflicted copy).rtf", "x");
  EXPECT_EQ(folder.open().report.issues.at(0).message,
            "This project contains 1 sync conflict copy. Resolve them in desktop Scrivener and your sync app first; "
            "Tavro opens it read-only until then.");
  folder.write("Files/Data/A/notes [conflict].rtf", "x");
  EXPECT_TRUE(folder.open().report.issues.at(0).message.starts_with("This project contains 2 sync conflict copies."));
  PackageFolder missingTrash;
  missingTrash.write("Novel.scrivx",
                     binderXml(item("DraftFolder", "D", "Draft") + item("ResearchFolder", "R", "Research")));
  const PreflightIssue issue = missingTrash.open().report.issues.at(0);
  EXPECT_EQ(issue.message, "The binder has no Trash folder.");
  EXPECT_EQ(std::get<std::vector<std::string>>(issue.detail.at("missing")), (std::vector<std::string>{"Trash"}));
}

TEST(PackageOpening, LinksLeftOutAreNamedBeforeABlocker) {
  PackageFolder folder;
  folder.link("Novel.scrivx", folder.writeOutside("Novel.scrivx", binderXml(standardItems())));
  folder.link("Files/Data/A/content.rtf", folder.writeOutside("content.rtf", "{\\rtf1 Hello}"));
  folder.write("Files/Data/A/notes.rtf", "{\\rtf1 Notes}");
  const ScrivOpenResult result = folder.open();
  ASSERT_EQ(test::codesOf(result.report), (Codes{C::linksLeftOut, C::scrivxMissing})) << result.report.toString();
  const PreflightIssue& links = result.report.issues[0];
  EXPECT_EQ(links.severity(), PreflightSeverity::warning);
  EXPECT_EQ(links.message,
            "2 symbolic link(s) lead outside the project folder, or nowhere, and were left out. Copy what they point "
            "to into the project, then reopen, to include it.");
  EXPECT_EQ(links.paths, (std::vector<std::string>{"Files/Data/A/content.rtf", "Novel.scrivx"}));
}

TEST(PackageOpening, LargeProjectLimitsAreInclusive) {
  for (const int extra : {4996, 4997}) {  // 5000 and 5001 items with the four standard ones
    PackageFolder folder;
    folder.write("Novel.scrivx", binderXml(standardItems(manyItems(extra))));
    EXPECT_EQ(folder.open().report.has(C::largeProject), extra == 4997) << extra;
  }
}

// A document file past the bound is refused by name before it is read; one
// at the bound is read like any other.
TEST(PackageOpening, DocumentFilesPastTheSizeBoundAreRefusedByName) {
  struct Case {
    const char* label;
    const char* path;
    std::int64_t size;
    bool opens;
  };
  const Case cases[] = {
      {"content at the bound", "Files/Data/A/content.rtf", kMaxDocumentFileBytes, true},
      {"content one byte past", "Files/Data/A/content.rtf", kMaxDocumentFileBytes + 1, false},
      {"notes one byte past", "Files/Data/A/notes.rtf", kMaxDocumentFileBytes + 1, false},
  };
  for (const Case& c : cases) {
    PackageFolder folder;
    test::writeCleanPackage(folder);
    folder.write(c.path, "{\\rtf1 x}");
    // Sparse, so that the size costs no disk.
    std::filesystem::resize_file(folder.root() / c.path, static_cast<std::uintmax_t>(c.size));
    if (c.opens) {
      const ScrivOpenResult result = folder.open();
      ASSERT_NE(result.package, nullptr) << c.label;
      const ScrivItemPtr chapter = result.package->project().itemById("A");
      const auto content = runUntilDone(result.package->contentBytes(*chapter));
      EXPECT_EQ(content ? static_cast<std::int64_t>(content->size()) : -1, c.size) << c.label;
      continue;
    }
    try {
      folder.open();
      ADD_FAILURE() << c.label << ": opened";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "The document file \"" + std::string(c.path) +
                                  "\" in the Scrivener project is larger than 64 MB, more than Tavro reads for one "
                                  "document.")
          << c.label;
    }
  }
}

// A storage that keeps the most bytes any read of each file gave.
class ReadRecording : public LocalScrivStorage {
 public:
  using LocalScrivStorage::LocalScrivStorage;
  platform::Task<std::optional<Bytes>> read(std::string path) override {
    auto reading = LocalScrivStorage::read(path);
    co_return kept(path, co_await reading);
  }
  platform::Task<std::optional<Bytes>> readAtMost(std::string path, std::int64_t limit) override {
    auto reading = LocalScrivStorage::readAtMost(path, limit);
    co_return kept(path, co_await reading);
  }
  std::map<std::string, std::int64_t> mostRead;

 private:
  std::optional<Bytes> kept(const std::string& path, std::optional<Bytes> bytes) {
    if (bytes) mostRead[path] = std::max(mostRead[path], static_cast<std::int64_t>(bytes->size()));
    return bytes;
  }
};

// Every file of a package but a document's is read no further than one
// byte past its bound, so that one of a gigabyte of white space costs no
// more than one just past the bound: past it, the binder (the .scrivx, or a
// phone's binder.mob) stops the opening with a sentence, a synopsis is left
// for the import to refuse, and the lock, the version, the search index and
// the settings count as read as nothing. The lock and the version, a few
// lines, and the settings have bounds far below the binder's: a lock of 58
// MB and settings with names of 30 million letters held a gigabyte.
TEST(PackageOpening, FilesOfThePackageAreReadNoFurtherThanOnePastTheirBounds) {
  const std::string binderTooLarge =
      "This Scrivener project’s binder file is larger than 64 MB, more than Tavro reads, so nothing was imported.";
  const std::string mobileStub = "<ScrivenerProject MobileStub=\"Yes\"/>";
  const std::string scrivx = binderXml(standardItems());
  const std::int64_t pastBinderBound = kMaxBinderFileBytes + (1 << 20);
  struct Case {
    const char* what;
    std::string scrivx;  // the .scrivx as written, before its padding
    const char* padded;  // the file made longer, sparse, to size
    std::int64_t size;
    std::int64_t mostRead;
    std::string refusal;  // the blocker, none when it opens
  };
  const Case cases[] = {
      {"a synopsis file of eight times its bound", scrivx, "Files/Data/A/synopsis.txt", 8 * kMaxSynopsisFileBytes,
       kMaxSynopsisFileBytes + 1, ""},
      {"a .scrivx past its bound", scrivx, "Novel.scrivx", pastBinderBound, kMaxBinderFileBytes + 1, binderTooLarge},
      {"a phone's binder past its bound", mobileStub, "Mobile/binder.mob", pastBinderBound, kMaxBinderFileBytes + 1,
       binderTooLarge},
      {"a phone's binder at its bound", mobileStub, "Mobile/binder.mob", kMaxBinderFileBytes, kMaxBinderFileBytes, ""},
      {"a version file", scrivx, "Files/version.txt", pastBinderBound, kMaxSideFileBytes + 1, ""},
      {"a lock", scrivx, "Files/user.lock", pastBinderBound, kMaxSideFileBytes + 1, ""},
      {"a search index", scrivx, "Files/search.indexes", pastBinderBound, kMaxBinderFileBytes + 1, ""},
      {"a template's settings", scrivx, "Settings/templateinfo.xml", pastBinderBound, kMaxSettingsFileBytes + 1, ""},
      {"a script format's settings", scrivx, "Settings/scriptformat.xml", pastBinderBound, kMaxSettingsFileBytes + 1,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string padded = c.padded;
    PackageFolder folder;
    folder.write("Novel.scrivx", c.scrivx).write("Files/Data/A/content.rtf", "{\\rtf1 Hello}");
    folder.write("Mobile/Data/A/content.rtf", "{\\rtf1 Hello}").write("Files/Data/A/synopsis.txt", "s");
    // The phone's binder is whole XML, its padding white space; the
    // others' padding is never parsed.
    if (padded == "Mobile/binder.mob") {
      folder.write(padded, scrivx + std::string(static_cast<std::size_t>(c.size) - scrivx.size(), ' '));
    } else {
      folder.write(padded, "2");
      std::filesystem::resize_file(folder.root() / padded, static_cast<std::uintmax_t>(c.size));
    }
    const auto storage = std::make_shared<ReadRecording>(folder.root());
    const ScrivOpenResult result = runUntilDone(ScrivPackage::open(storage, "Novel.scriv", {}));
    if (c.refusal.empty()) {
      ASSERT_NE(result.package, nullptr) << result.report.toString();
      EXPECT_FALSE(runUntilDone(result.package->templateInfo()).has_value());
      EXPECT_FALSE(runUntilDone(result.package->scriptFormatName()).has_value());
      const ScrivItemPtr chapter = result.package->project().itemById("A");
      EXPECT_EQ(chapter->synopsisTooLong, padded.ends_with("synopsis.txt"));
      EXPECT_FALSE(result.package->project().versionText().has_value());
    } else {
      EXPECT_EQ(result.package, nullptr);
      ASSERT_EQ(test::codesOf(result.report), Codes{C::beyondBounds}) << result.report.toString();
      EXPECT_EQ(result.report.issues[0].message, c.refusal);
      EXPECT_EQ(result.report.issues[0].paths, std::vector<std::string>{padded});
    }
    EXPECT_EQ(storage->mostRead[padded], c.mostRead);
  }
}

TEST(PackageOpening, SettingsFiles) {
  PackageFolder folder;
  test::writeCleanPackage(folder);
  folder.write("Settings/scriptformat.xml", "<ScriptFormat><Name> Screenplay </Name></ScriptFormat>");
  folder.write("Settings/templateinfo.xml", "\xef\xbb\xbf<Template><Category>Fiction</Category></Template>");
  const ScrivOpenResult result = folder.open();
  EXPECT_EQ(runUntilDone(result.package->scriptFormatName()), "Screenplay");
  const auto info = runUntilDone(result.package->templateInfo());
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->title, "");
  EXPECT_EQ(info->category, "Fiction");
  folder.write("Settings/scriptformat.xml", "<broken");
  EXPECT_FALSE(runUntilDone(result.package->scriptFormatName()).has_value());
}

TEST(PackageOpening, MobileProjectIsNeverCheckedForPendingChanges) {
  PackageFolder folder;
  folder.write("Novel.scrivx", "<ScrivenerProject MobileStub=\"Yes\"/>");
  folder.write("Mobile/binder.mob", binderXml(standardItems()));
  folder.write("Mobile/Data/A/content.rtf", "{\\rtf1}").write("Mobile/Data/STRAY/content.rtf", "{\\rtf1}");
  const ScrivOpenResult result = folder.open();
  EXPECT_EQ(test::codesOf(result.report), (Codes{C::mobileStub, C::orphanDataFolders}));
  EXPECT_EQ(result.package->project().layout(), ScrivLayout::mobile);
  EXPECT_TRUE(result.package->project().stubDocument().has_value());
  EXPECT_EQ(result.package->project().binderPath(), "Mobile/binder.mob");
}

// ---- a package a Mac copied to a drive without its file metadata ----

// Everything the opening found: codes, then per item its files, synopsis and
// decoded text.
std::string whatOpened(const ScrivOpenResult& result) {
  std::string out;
  for (const PreflightIssue& issue : result.report.issues) out += std::string(toString(issue.code)) + "\n";
  if (!result.package) return out + "not opened";
  for (const ScrivItemPtr& item : result.package->project().allItems()) {
    out += item->id() + " " + item->title.value_or("") + "\n";
    if (!item->files) continue;
    const ScrivItemFiles& files = *item->files;
    out += "  " + files.content.toString() + " " + files.notes.toString() + " " + files.comments.toString() + "\n";
    for (const std::string& snapshot : files.snapshots) out += "  snapshot " + snapshot + "\n";
    out += "  synopsis " + item->synopsis.value_or("-") + "\n";
    if (const auto bytes = runUntilDone(result.package->contentBytes(*item))) {
      const auto document = rtf::RtfDocument::parse(*bytes);
      for (const auto& paragraph : document->paragraphs()) {
        out += "  text " + rtf::toUtf8(paragraph.text()) + "\n";
      }
    }
  }
  return out;
}

// Copies the package, putting a "._" twin beside every file and folder.
void copyAsMacToFat(const fs::path& from, PackageFolder& to) {
  constexpr std::string_view kAppleDouble("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ", 24);
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = it->path().lexically_relative(from);
    const std::string twin = (relative.parent_path() / ("._" + relative.filename().string())).generic_string();
    to.write(twin, kAppleDouble);
    if (it->is_regular_file()) to.write(relative.generic_string(), test::readFile(it->path()));
  }
  to.write("._Novel.scrivx", kAppleDouble);
  to.write(".DS_Store", "Bud1").write("Files/Data/.DS_Store", "Bud1");
  to.write("__MACOSX/Files/Data/A/._content.rtf", kAppleDouble).write("__MACOSX/Novel.scrivx", "<ScrivenerProject/>");
}

TEST(PackageOpening, MacCopyOpensLikeTheOriginal) {
  PackageFolder original;
  test::writeCleanPackage(original);
  // A byte-order mark and a blank line before the RTF: readable to the checks and the reader alike.
  original.write("Files/Data/A/content.rtf", "\xEF\xBB\xBF\r\n{\\rtf1 Hello}")
      .write("Files/Data/A/notes.rtf", "{\\rtf1 A note}")
      .write("Files/Data/A/synopsis.txt", "The start.")
      .write("Snapshots/A.snapshots/2024-01-01-10-00-00-0100.rtf", "{\\rtf1 Old}")
      .write("Files/version.txt", "23");
  PackageFolder copy;
  copyAsMacToFat(original.root(), copy);
  ASSERT_TRUE(fs::exists(copy.root() / "Files/Data/A/._content.rtf"));

  const ScrivOpenResult before = original.open();
  ASSERT_NE(before.package, nullptr) << before.report.toString();
  const ScrivOpenResult after = copy.open();
  EXPECT_EQ(whatOpened(after), whatOpened(before));
  EXPECT_NE(whatOpened(before).find("snapshot Snapshots/A.snapshots/"), std::string::npos);
  EXPECT_NE(whatOpened(before).find("text Hello\n"), std::string::npos);
  EXPECT_FALSE(before.report.has(PreflightCode::unreadableContent)) << before.report.toString();
  for (const std::string& path : after.package->index().paths()) EXPECT_FALSE(isMacCopyLeftover(path)) << path;
}

TEST(PackageIndexing, MacCopyLeftoversAtAnyDepth) {
  const PackageIndex index({"._Novel.scrivx", "Novel.scrivx", "Files/._binder.autosave", "Files/.DS_Store",
                            "__MACOSX/Novel.scrivx", "Files/Data/A/content.rtf", "Files/Data/._A/content.rtf",
                            "Files/Data/A/.content.rtf.icloud", "Files/Data/A/_content.rtf"});
  EXPECT_EQ(index.paths(), (std::vector<std::string>{"Novel.scrivx", "Files/Data/A/content.rtf",
                                                     "Files/Data/A/.content.rtf.icloud", "Files/Data/A/_content.rtf"}));
}

}  // namespace
}  // namespace tavro::scriv
