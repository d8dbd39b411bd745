/*
 * Exports a filled project, writes the resulting files to disk as a package, and reads them back
 * by separate routes: the import's reader, xmllint and LibreOffice, sha1sum, and a whole import
 * into a new project folder. The fixture repeats the export before each test, so the tests share
 * only its members and the small helpers for titles, children and shell commands. The tests that
 * call xmllint, soffice or sha1sum fail when that tool is not installed.
 */
#include "export_fixture.hpp"
#include "package_fixture.hpp"

#include <tavro_format/local_fs_backend.hpp>
#include <tavro_scriv_import/fresh_folder_backend.hpp>
#include <tavro_scriv_import/importer.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace tavro::scriv_export {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// What `sha1sum` says of a file.
std::string sha1sumOf(const fs::path& path) {
  std::string command = "sha1sum '" + path.string() + "'";
  // The pipe's deleter is pclose, which unique_ptr skips when popen returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // Forty hex digits and a terminator. sha1sum prints the digest before the file name, so the
  // first 40 bytes are enough, and a shorter read means that it failed.
  char digest[41] = {};
  if (!pipe || std::fread(digest, 1, 40, pipe.get()) != 40) return "";
  return digest;
}

std::vector<std::string> titlesOf(const std::vector<scriv::ScrivItemPtr>& items) {
  std::vector<std::string> titles;
  for (const auto& item : items) titles.push_back(item->title.value_or("?"));
  return titles;
}

// The reference points into the item tree, so the package must outlive it. The first match wins,
// and a missing title throws, which ends the test with that title in the message.
const scriv::ScrivItem& child(const std::vector<scriv::ScrivItemPtr>& items, const std::string& title) {
  for (const auto& item : items) {
    if (item->title == title) return *item;
  }
  throw std::out_of_range("no item " + title);
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The project must be filled before the export, which reads what it then holds; the package
    // folder gets its files last.
    project.fill();
    result = project.exportPackage();
    for (const auto& [path, bytes] : result.files) package.write(path, format::stringOf(bytes));
  }

  ExportFixture project{"Novel"};
  ScrivExportResult result;
  scriv::test::PackageFolder package;
};

TEST_F(RoundTrip, TheReaderOpensTheExportWithoutComplaint) {
  auto opened = package.open();
  ASSERT_NE(opened.package, nullptr) << opened.report.toString();
  EXPECT_TRUE(opened.report.issues.empty()) << opened.report.toString();

  // This local hides the fixture's member of the same name, hence this->project further down.
  const auto& project = opened.package->project();
  const auto& binder = project.binder();
  EXPECT_EQ(titlesOf(binder), (std::vector<std::string>{"Manuscript", "Front Matter", "Characters", "Places", "Notes",
                                                        "Research", "Template Sheets", "Trash"}));
  // The positions follow the titles checked above: 0 is Manuscript, 5 Research and 6 Template
  // Sheets.
  EXPECT_EQ(binder[0]->type.name, "DraftFolder");
  EXPECT_EQ(binder[5]->type.name, "ResearchFolder");
  EXPECT_EQ(binder.back()->type.name, "TrashFolder");

  const auto& chapter = child(binder[0]->children, "Chapter 1");
  EXPECT_EQ(chapter.type.name, "Folder");
  EXPECT_EQ(chapter.labelId, 1);
  EXPECT_EQ(chapter.statusId, 0);
  EXPECT_EQ(titlesOf(chapter.children), (std::vector<std::string>{"Scene A", "Scene B"}));
  const auto& sceneB = child(chapter.children, "Scene B");
  // The flag is optional: absent and false both pass, and only an explicit true fails.
  EXPECT_NE(sceneB.includeInCompile, std::optional<bool>(true));
  EXPECT_EQ(child(chapter.children, "Scene A").synopsis, "Mara reaches the harbour.");
  // The template is stored as an id, so the check follows it to the item that carries it.
  EXPECT_EQ(chapter.defaultChildTemplateId(), child(binder[6]->children, "Scene template").uuid);

  std::vector<std::string> labels;
  for (const auto& label : project.labelSettings().labels) labels.push_back(label.title);
  // The package's list has one entry more than the project's, "No Label" at the front, so the
  // project's label 1 stands at position 2.
  ASSERT_EQ(labels.size(), this->project.meta.labels.size() + 1);
  EXPECT_EQ(labels[0], "No Label");
  EXPECT_EQ(labels[2], this->project.meta.labels[1].name);
  std::vector<std::string> keywords;
  for (const auto& keyword : project.keywords()) keywords.push_back(keyword.title);
  EXPECT_EQ(keywords, (std::vector<std::string>{"rain", "night", "dog"}));
}

// What a shell command prints, or nothing when it fails.
std::optional<std::string> outputOf(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, read);
  // The exit status is needed here, so release() takes the handle from the pointer; otherwise the
  // deleter would close it a second time.
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return output;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST_F(RoundTrip, OtherToolsReadTheFiles) {
  // A successful xmllint --noout prints nothing, yet the optional then holds an empty string and
  // counts as true: the exit status is what is tested.
  EXPECT_TRUE(outputOf("xmllint --noout " + quoted(package.root() / "Novel.scrivx") + " 2>&1"));
  EXPECT_TRUE(outputOf("xmllint --noout " + quoted(package.root() / "Files/styles.xml") + " 2>&1"));

  // LibreOffice reads Scene A's RTF as the scene's text. Its plain "Text" filter
  // writes the locale's encoding, so ask for UTF-8 whatever the machine's locale.
  auto opened = package.open();
  ASSERT_NE(opened.package, nullptr);
  const auto& chapter = child(opened.package->project().binder()[0]->children, "Chapter 1");
  std::string uuid = *child(chapter.children, "Scene A").uuid;
  fs::path out = package.root().parent_path() / "converted";
  // A profile folder of its own keeps the conversion apart from the user's settings and from a
  // LibreOffice that is already running.
  std::string command = "soffice -env:UserInstallation=file://" + (package.root().parent_path() / "profile").string() +
                        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir " + quoted(out) + " " +
                        quoted(package.root() / "Files/Data" / uuid / "content.rtf") + " >/dev/null 2>&1";
  ASSERT_TRUE(outputOf(command));
  // The converter keeps the stem of its input: content.rtf becomes content.txt.
  std::string text = scriv::test::readFile(out / "content.txt");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::string lines;
  for (char c : text) {
    if (c != '\r') lines += c;
  }
  // The four escaped bytes are U+1F600 in UTF-8, and the "#" line is the scene break.
  EXPECT_EQ(lines, "The sea was loud \xF0\x9F\x98\x80\n#\nMorning came.\n");
}

TEST_F(RoundTrip, ChecksumsAgreeWithSha1sum) {
  std::string checksums = scriv::test::readFile(package.root() / "Files/Data/docs.checksum");
  std::size_t lines = 0;
  for (std::size_t start = 0; start < checksums.size();) {
    std::size_t end = checksums.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = checksums.size();
    std::string line = checksums.substr(start, end - start);
    auto equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << line;
    // Each line is a path under Files/Data, "=", and the digest. EXPECT lets the loop go on, so
    // one run names all the files that differ.
    EXPECT_EQ(line.substr(equals + 1), sha1sumOf(package.root() / "Files/Data" / line.substr(0, equals))) << line;
    ++lines;
    start = end + 1;
  }
  // Without the count an empty list would pass, as the loop would compare nothing.
  EXPECT_EQ(lines, 13u);
}

TEST_F(RoundTrip, ReimportingKeepsTitlesTextsNotesLabelsAndStatuses) {
  auto opened = package.open();
  ASSERT_NE(opened.package, nullptr);
  fs::path destination = package.root().parent_path() / "Reimported";
  scriv::ScrivImportRequest request{"Novel.scriv", package.root().string(), "Novel again", opened.report, {}, {}};
  waitUntilDone(scriv::ScrivImporter::importPackage(
      opened.package, std::make_shared<scriv::FreshFolderBackend>(destination.string()), std::move(request)));

  // Reading through a new ProjectFolder checks what reached the disk, not what the importer held
  // in memory.
  format::ProjectFolder back(std::make_shared<format::LocalFsBackend>(destination.string()));
  auto structure = waitUntilDone(back.readStructure());
  auto meta = waitUntilDone(back.readMeta());
  // Both pointers are used after the loop, so structure has to stay in scope. Should a title occur
  // twice, the last one wins here.
  const format::BinderNode* sceneA = nullptr;
  const format::BinderNode* chapter = nullptr;
  for (const auto& flat : structure.flatten()) {
    if (flat.node->title == "Scene A") sceneA = flat.node;
    if (flat.node->title == "Chapter 1") chapter = flat.node;
  }
  ASSERT_NE(sceneA, nullptr);
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(sceneA->synopsis, "Mara reaches the harbour.");
  ASSERT_TRUE(sceneA->file);
  auto text = waitUntilDone(back.readText(*sceneA->file));
  ASSERT_FALSE(text.empty());
  const auto& first = text.paragraphs()[0];
  EXPECT_EQ(first.plainText(), u"The sea was loud \U0001F600");
  std::vector<TextRun> expected = {TextRun{u"The "}, TextRun{u"sea", true}, TextRun{u" was "},
                                   TextRun{u"loud", false, true}, TextRun{u" \U0001F600"}};
  EXPECT_EQ(first.runs(), expected);
  // The scene break that LibreOffice shows as "#" is an empty line in the project's text.
  EXPECT_EQ(text.plainText(), u"The sea was loud \U0001F600\n\nMorning came.");

  ASSERT_TRUE(chapter->label);
  ASSERT_TRUE(chapter->status);
  // Labels and statuses are compared by name, looked up through the ids that the new project uses.
  // Both returns must have one type, hence the explicit std::string.
  auto nameOf = [](const auto& list, const std::string& id) {
    for (const auto& each : list) {
      if (each.id == id) return each.name;
    }
    return std::string("?");
  };
  EXPECT_EQ(nameOf(meta.labels, *chapter->label), project.meta.labels[1].name);
  EXPECT_EQ(nameOf(meta.statuses, *chapter->status), project.meta.statuses[0].name);
  // The notes file is named after the reimported scene's id.
  auto notes = waitUntilDone(back.readText("notes/" + sceneA->id + ".md"));
  EXPECT_EQ(notes.plainText(), u"Check the tide tables.");
}

}  // namespace
}  // namespace tavro::scriv_export
