/*
 * Checks what ExportService compiles, names and writes, against a generated project that lives on
 * disk. A test opens a project, builds binder nodes whose text files are written as they are made,
 * hangs them under the draft and front matter with lay(), and then runs the service's tasks to
 * their end with awaitTask. Compiled manuscripts are mostly compared through outline(), which
 * flattens documents and blocks into strings, so a failed comparison shows the whole shape at
 * once. open() has to come first, since it creates the project the helpers write into and sets the
 * flag that picks the extension of text files.
 */
#include "tavro/data/export_service.hpp"

#include "../generated_project.hpp"

#include <gtest/gtest.h>
#include <tavro_format/errors.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <unistd.h>
#include <cstdio>
#include <fstream>

namespace tavro::data {
namespace {

using exporting::ExportBlock;
using exporting::ExportManuscript;
using exporting::HeadingBlock;
using exporting::ScriptBlock;
using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::ParagraphKind;
using testing::awaitTask;
namespace fs = std::filesystem;

Paragraph paragraph(std::u16string text, ParagraphKind kind = ParagraphKind::body) {
  return Paragraph(format::newParagraphId(), {format::Run{std::move(text)}}, kind);
}

// A project whose binder the test lays out: front matter, draft and back matter.
class ExportServiceTest : public ::testing::Test {
 protected:
  // Call this before text(): the flag set here decides whether later nodes get a .fountain or a
  // .md file.
  void open(const std::string& title, format::ProjectType type) {
    library.create(title, type);
    script = type == format::ProjectType::screenplay || type == format::ProjectType::stagePlay;
  }

  // Writes the file straight away, but the node joins the binder only once lay() is given it. A
  // test may also keep just the file path and put it on another node.
  BinderNode text(const std::string& title, std::vector<Paragraph> paragraphs) {
    BinderNode node = BinderNode::make(format::newId(8), NodeKind::text, title);
    node.file = "text/" + node.id + (script ? ".fountain" : ".md");
    // With no paragraphs the node still names a file, yet none is written. Tests use this for a
    // scene without text and to write the file's raw bytes themselves.
    if (!paragraphs.empty()) awaitTask(library.folder().writeText(*node.file, DocumentText(std::move(paragraphs))));
    return node;
  }

  BinderNode folder(const std::string& title, std::vector<BinderNode> children) {
    BinderNode node = BinderNode::make(format::newId(8), NodeKind::folder, title);
    node.children = std::move(children);
    return node;
  }

  // Puts the nodes under the draft and the front matter, then reloads.
  void lay(std::vector<BinderNode> draft, std::vector<BinderNode> front = {}) {
    // Replaces the children of both roots rather than adding to them, so leaving out the front
    // argument empties the front matter. The back matter stays as it was. The files are written
    // through the folder, behind the session's back, hence the reload at the end.
    format::Structure structure = awaitTask(library.folder().readStructure());
    auto fill = [&](const std::string& rootId, std::vector<BinderNode> children) {
      // updateNode returns a new structure, which is assigned back so that the second fill builds
      // on the first. The callback moves children away, so it relies on the root's id matching a
      // single node.
      structure = structure.updateNode(rootId, [&](const BinderNode& root) {
        BinderNode filled = root;
        filled.children = std::move(children);
        return filled;
      });
    };
    fill(structure.draft().id, std::move(draft));
    fill(structure.frontMatter().id, std::move(front));
    awaitTask(library.folder().writeStructure(structure));
    awaitTask(library.session->reload());
  }

  // The order here is the order in which compile() puts the documents out.
  std::vector<std::string> roots() {
    const auto& structure = library.structure();
    return {structure.frontMatter().id, structure.draft().id, structure.backMatter().id};
  }

  ExportService service() {
    // A clock fixed at the epoch keeps the time of the run out of the results, and the font source
    // is left empty.
    return ExportService(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
  }

  testing::GeneratedLibrary library;
  bool script = false;
};

// Each document as "title[*]: block | block", * marking a new chapter.
std::vector<std::string> outline(const ExportManuscript& manuscript) {
  std::vector<std::string> lines;
  for (const auto& document : manuscript.documents) {
    std::string line = platform::toUtf8(document.title) + (document.startsChapter ? "*" : "") + ":";
    for (const auto& block : document.blocks) {
      // A scene break has no text to show, so it gets a marker. Act headings are told apart from
      // other script elements, and whatever is none of these falls through to its plain text.
      if (std::holds_alternative<exporting::SceneBreakBlock>(block)) {
        line += " [break]";
      } else if (const auto* heading = std::get_if<HeadingBlock>(&block)) {
        line += " h" + std::to_string(heading->level) + "=" + platform::toUtf8(heading->text);
      } else if (const auto* element = std::get_if<ScriptBlock>(&block)) {
        line += std::string(element->kind == exporting::ScriptElementKind::actHeading ? " act=" : " el=") +
                platform::toUtf8(element->text);
      } else {
        line += " " + platform::toUtf8(exporting::plainText(block));
      }
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(ExportServiceTest, ProseCompilesChaptersScenesAndMatter) {
  open("Book", format::ProjectType::novel);
  // The flag is set on the folder alone, and the text inside it must vanish from the outline as
  // well.
  BinderNode cut = folder("Cut", {text("Inside cut", {paragraph(u"never")})});
  cut.includeInExport = false;
  BinderNode inFrontFolder = text("Deep", {paragraph(u"deep text")});
  lay({folder("Chapter 1", {text("Arrival", {paragraph(u"They came."), paragraph(u"Sub", ParagraphKind::heading2)}),
                            text("Missing", {}), text("Night", {paragraph(u"one\u2028two")})}),
       cut},
      {text("Dedication", {paragraph(u"For A.")}), folder("Extras", {inFrontFolder})});

  // A folder's title becomes a heading, while a text's title is printed only directly under the
  // front matter: Dedication gets an h1, Deep does not. Arrival has no break because it comes
  // first after the chapter title, and Night has one because it follows Arrival. Missing, which
  // has no file, leaves neither a document nor a break. The line separator in Night comes out as a
  // newline.
  auto manuscript = awaitTask(service().compile(true, roots()));
  EXPECT_EQ(outline(manuscript), (std::vector<std::string>{
                                     "Dedication*: h1=Dedication For A.",
                                     "Extras*: h1=Extras",
                                     "Deep: deep text",
                                     "Chapter 1*: h1=Chapter 1",
                                     "Arrival: They came. h2=Sub",
                                     "Night: [break] one\ntwo",
                                 }));
  EXPECT_EQ(manuscript.title, u"Book");
  EXPECT_EQ(manuscript.projectType, "novel");
  EXPECT_TRUE(manuscript.chaptersOnNewPage);

  // Unknown ids are skipped; a root given twice comes twice.
  const auto draft = library.structure().draft().id;
  // The draft compiles to three documents, Chapter 1, Arrival and Night, so naming it twice gives
  // six and the unknown id adds nothing. With the first argument false, even the chapter folder
  // does not start a chapter.
  auto twice = awaitTask(service().compile(false, {"nothing1", draft, draft}));
  EXPECT_EQ(twice.documents.size(), 6u);
  EXPECT_FALSE(twice.documents[0].startsChapter);
}

// A text whose title a heading of an imported file gave opens with that
// heading at its level, as a folder opens with its title, even with no text
// of its own, in one document with its text (so one entry in a contents); a
// chapter starts there and no scene break stands before it. A folder with a
// text of its own (as an imported package's may have) is one document with
// it as well, in the front matter too, where it printed its title twice. A
// matter page prints its title once, and a role a text does not take is
// none: those texts compile as before.
TEST_F(ExportServiceTest, TextsTitledByAHeadingPrintItAsFoldersDo) {
  open("Book", format::ProjectType::novel);
  const auto withRole = [](BinderNode node, const char* role) {
    node.role = role;
    return node;
  };
  BinderNode withText = folder("Four", {text("Inside", {paragraph(u"Fourth.")})});
  // text() is called for the file it writes. Its node is dropped and only the path is kept, which
  // gives the folder a text of its own.
  withText.file = text("Four", {paragraph(u"Its own.")}).file;
  BinderNode frontWithText = folder("Foreword", {text("Note", {paragraph(u"Noted.")})});
  frontWithText.file = text("Foreword", {paragraph(u"Its own words.")}).file;
  // Two has no file but still prints its heading, as its role gives it one. Inside and Note get a
  // break because their folder's own text stands before them, unlike a first scene under a folder
  // that has only a title. Opening gets none, although the front matter before it ended in text:
  // breaks do not carry over from one root to the next.
  lay({text("Opening", {paragraph(u"Before.")}), withRole(text("One", {paragraph(u"First.")}), "heading1"),
       text("Scene", {paragraph(u"Next.")}), withRole(text("Two", {}), "heading2"),
       withRole(text("Three", {paragraph(u"Third.")}), "heading1"),
       withRole(text("Aside", {paragraph(u"Later.")}), "sources"), withText},
      {withRole(text("Preface", {paragraph(u"Why.")}), "heading1"), frontWithText});
  EXPECT_EQ(outline(awaitTask(service().compile(true, roots()))),
            (std::vector<std::string>{"Preface*: h1=Preface Why.", "Foreword*: h1=Foreword Its own words.",
                                      "Note: [break] Noted.", "Opening: Before.", "One*: h1=One First.",
                                      "Scene: [break] Next.", "Two*: h2=Two", "Three*: h1=Three Third.",
                                      "Aside: [break] Later.", "Four*: h1=Four Its own.", "Inside: [break] Fourth."}));
}

// A scene whose file holds a paragraph too long to lay out stops the
// export with a sentence that names the scene, as Write names it, beside
// its file.
TEST_F(ExportServiceTest, AnExportStoppedByADocumentTooLargeNamesItsScene) {
  open("Book", format::ProjectType::novel);
  BinderNode rain = text("Rain at the harbour", {});
  lay({folder("Chapter 1", {rain})});
  // Written after lay() and past writeText, so compile() is the first to meet the long paragraph.
  // One character over the limit is the shortest length that must be refused. The temporary stream
  // closes at the end of the statement, so the bytes are on disk before the export starts.
  std::ofstream(library.projectPath() + "/" + *rain.file)
      << std::string(platform::kMaxParagraphLength + 1, 'z') << " <!-- p:000001 -->\n";
  try {
    awaitTask(service().compile(false, roots()));
    ADD_FAILURE() << "the export went on past the document";
  } catch (const format::DocumentTooLargeException& error) {
    // The limit is spelled out in the expected sentence, not built from kMaxParagraphLength, so
    // changing either one means looking at the other.
    EXPECT_EQ(std::string(error.what()), "\u201CRain at the harbour\u201D (" + *rain.file +
                                             ") holds a paragraph of more than 40,000 characters, more than Tavro "
                                             "lays out as one paragraph.");
  }
}

TEST_F(ExportServiceTest, ScriptsGetActHeadingsAndNoSceneBreaks) {
  open("Play", format::ProjectType::screenplay);
  // Two scenes in a row would have a break between them in prose. Here the only break in the
  // outline is the one Later holds as a paragraph of its own.
  lay({folder("Act One", {text("Opening", {paragraph(u"INT. HALL", ParagraphKind::sceneHeading)}),
                          text("Later", {paragraph(u"ANNA", ParagraphKind::character),
                                         paragraph(u"", ParagraphKind::sceneBreak)})})});
  auto manuscript = awaitTask(service().compile(false, {library.structure().draft().id}));
  EXPECT_EQ(outline(manuscript),
            (std::vector<std::string>{"Act One: act=Act One", "Opening: el=INT. HALL", "Later: el=ANNA [break]"}));
}

TEST_F(ExportServiceTest, CompilingStopsOnceCancelled) {
  open("Book", format::ProjectType::novel);
  platform::CancellationSource cancel;
  // Cancelled before the task starts, so the outcome does not hang on timing.
  cancel.cancel();
  EXPECT_THROW(awaitTask(service().compile(false, roots(), cancel.token())), platform::CancelledError);
}

TEST_F(ExportServiceTest, FileNamesAreSafe) {
  struct Case {
    std::string title;
    ExportFormat format;
    std::string name;
  };
  // Each forbidden character turns into a space, so the colon and the space after it leave two
  // spaces in the first name. A title made up of nothing else falls back to Manuscript.
  const Case cases[] = {
      {"Notes: Draft/2", ExportFormat::markdown, "Notes  Draft 2.md"},
      {"/:*", ExportFormat::pdf, "Manuscript.pdf"},
      {"The Road", ExportFormat::scrivener, "The Road.scriv.zip"},
  };
  open("x", format::ProjectType::novel);
  for (const auto& c : cases) {
    // The name comes from the title in the project's meta, so every case renames the one open
    // project instead of creating another.
    awaitTask(library.session->updateMeta(
        [&](const format::ProjectMeta& meta) {
          auto renamed = meta;
          renamed.title = c.title;
          return renamed;
        },
        "rename"));
    EXPECT_EQ(service().fileName(c.format), c.name);
  }
}

TEST_F(ExportServiceTest, FormatsFollowTheProjectType) {
  using enum ExportFormat;
  // Vectors compare in order, so the sequence of formats is checked too: EPUB comes before PDF for
  // a novel and after it for nonfiction. Inside this body, text is the enumerator and hides the
  // fixture's text() helper.
  EXPECT_EQ(exportFormatsFor(format::ProjectType::novel),
            (std::vector<ExportFormat>{docx, epub, pdf, markdown, text, scrivener}));
  EXPECT_EQ(exportFormatsFor(format::ProjectType::nonfiction),
            (std::vector<ExportFormat>{docx, pdf, epub, markdown, text, scrivener}));
  EXPECT_EQ(exportFormatsFor(format::ProjectType::stagePlay),
            (std::vector<ExportFormat>{fountain, pdf, text, scrivener}));
  // Manage's row says what the sheet offers.
  EXPECT_EQ(exportFormatsSummary(format::ProjectType::novel), "Word, PDF, EPUB, Markdown, text");
  EXPECT_EQ(exportFormatsSummary(format::ProjectType::screenplay), "Fountain, PDF, text, Scrivener");
  EXPECT_EQ(exportFormatsSummary(format::ProjectType::stagePlay), "Fountain, PDF, text, Scrivener");
}

// What `zipinfo` says of an archive, one line per entry.
std::vector<std::string> zipEntries(const std::string& bytes, const fs::path& scratch) {
  fs::path file = scratch / "package.zip";
  std::ofstream(file, std::ios::binary) << bytes;
  // Needs zipinfo on the machine. If the pipe cannot be opened or the tool is not found, the list
  // comes back empty, and it is for the caller to notice that. unique_ptr does not call pclose on
  // a null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("zipinfo '" + file.string() + "'").c_str(), "r"), pclose);
  std::vector<std::string> lines;
  char line[4096];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    // Regular files have a mode that starts with a dash. This drops the archive's header and
    // totals, and directory entries too.
    if (text.starts_with("-")) lines.push_back(text);
  }
  return lines;
}

TEST_F(ExportServiceTest, ScrivenerZipHoldsThePackageFolder) {
  open("Book", format::ProjectType::novel);
  std::string zip = awaitTask(service().exportFile(ExportFormat::scrivener, false, {}));
  auto entries = zipEntries(zip, library.root);
  // An ASSERT, since the loop below would pass without checking anything if the list were empty.
  ASSERT_GT(entries.size(), 5u);
  for (const auto& entry : entries) {
    EXPECT_TRUE(entry.starts_with("-rw-r--r--")) << entry;
    // The leading space ties the match to the start of the path column, so each entry has to lie
    // inside the package folder and not merely mention it.
    EXPECT_NE(entry.find(" Book.scriv/"), std::string::npos) << entry;
  }
}

TEST_F(ExportServiceTest, WritingAPackageFolderNeverLeavesHalfOfOne) {
  open("Book", format::ProjectType::novel);
  fs::path target = library.root / "exports";
  fs::create_directories(target);
  std::string written = awaitTask(service().writeScrivener(target.string()));
  EXPECT_EQ(written, (target / "Book.scriv").string());
  EXPECT_TRUE(fs::exists(target / "Book.scriv" / "Book.scrivx"));

  // The first package is still in place, so the second write has to refuse. The listing that
  // follows shows that the refused attempt left no partial or temporary entry beside it.
  try {
    awaitTask(service().writeScrivener(target.string()));
    ADD_FAILURE() << "wrote over an existing package";
  } catch (const fs::filesystem_error& error) {
    EXPECT_NE(std::string(error.what()).find("There is already a project with that name there"), std::string::npos);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(target)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Book.scriv"});

  // A folder that cannot be written into keeps nothing of the attempt.
  fs::path locked = library.root / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write whatever the permission bits say, so the failure can only be provoked as
  // another user. Read and execute are kept on the folder so that is_empty can still list it.
  if (::geteuid() != 0) {
    EXPECT_ANY_THROW(awaitTask(service().writeScrivener(locked.string())));
    EXPECT_TRUE(fs::is_empty(locked));
  }
  // EXPECT macros do not return from the test, so a failed check above still gets here and the
  // folder becomes writable again.
  fs::permissions(locked, fs::perms::owner_all);
}

// Headings keep their emphasis; a script's first-level heading is its act
// heading, with its emphasis as its other elements have theirs.
TEST_F(ExportServiceTest, HeadingsKeepTheirEmphasis) {
  const std::vector<format::Run> runs{{u"THE "}, {u"END", false, true}};
  const std::vector<exporting::ExportRun> expected{{u"THE "}, {u"END", false, true}};
  for (const format::ProjectType type : {format::ProjectType::novel, format::ProjectType::screenplay}) {
    open("Book", type);
    lay({text("Last", {Paragraph(format::newParagraphId(), runs, ParagraphKind::heading1),
                       Paragraph(format::newParagraphId(), runs, ParagraphKind::heading2)})});
    const ExportManuscript manuscript = awaitTask(service().compile(false, {library.structure().draft().id}));
    ASSERT_EQ(manuscript.documents.size(), 1u);
    // Only the first level differs by project type: a script turns it into an act heading, while
    // the second level is a heading block in both. The vectors are copied so that expected stays
    // whole for the next block and the next type.
    const std::vector<exporting::ExportBlock> blocks{
        script ? exporting::ExportBlock(exporting::scriptBlock(exporting::ScriptElementKind::actHeading, expected))
               : exporting::ExportBlock(exporting::headingBlock(1, std::vector(expected))),
        exporting::headingBlock(2, std::vector(expected))};
    EXPECT_EQ(manuscript.documents[0].blocks, blocks) << format::projectTypeWire(type);
  }
}

TEST_F(ExportServiceTest, TextFormatsAreUtf8) {
  open("Book", format::ProjectType::novel);
  lay({text("Scene", {paragraph(u"Caf\u00e9")})});
  std::string markdown =
      awaitTask(service().exportFile(ExportFormat::markdown, false, {library.structure().draft().id}));
  // U+00E9 takes the two bytes C3 A9 in UTF-8, where a single-byte encoding such as Latin-1 would
  // give just E9.
  EXPECT_NE(markdown.find("Caf\xC3\xA9"), std::string::npos);
  std::string docx = awaitTask(service().exportFile(ExportFormat::docx, false, {library.structure().draft().id}));
  // A docx is a zip archive, and PK is how its first record begins, so the string must carry raw
  // bytes and not converted text.
  EXPECT_TRUE(docx.starts_with("PK"));
}

}  // namespace
}  // namespace tavro::data
