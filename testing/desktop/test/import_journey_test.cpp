// Files written in other programs, imported through the desktop's file
// chooser as an author does: a screenplay's emphasis arrives styled, prints
// in the PDF's italic and bold faces without its marks, and its centred
// text is written back bold to Fountain, and to DOCX from a manuscript it
// is imported into; a Word manuscript's
// numbered and bulleted lists keep their numbers and bullets, the bullets
// of a list that defines its own level and the numbers of its headings
// among them; a project made of a Word file reads not backed up; a scene
// file copied out of a project reads as the project reads it; a file of
// one-letter lines and a Word file whose text inflates past the bound are
// refused; a file of one word of 40,000 letters prints inside the PDF's
// margins; and a file of the
// largest size imported shows its progress, stops on Cancel leaving
// nothing, and imports whole when left to finish.
#include <gtest/gtest.h>

#include "backup_state.hpp"
#include "import_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The standard output of a command that reads a file the program wrote.
std::string outputOf(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string text;
  char chunk[4096];
  while (std::size_t read = fread(chunk, 1, sizeof chunk, pipe.get())) text.append(chunk, read);
  return text;
}

// Imports the file so and gives the editor of the document the import
// opens.
Element importAsNewProject(Program& program, const std::string& path, const std::string& shown,
                           const std::string& choice = "import.new") {
  startImport(program, path, choice);
  program.waitUntil(
      [&] {
        const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
        return editor.text().find(shown) != std::string::npos;
      },
      "the imported document showing \"" + shown + "\"");
  return program.waitFor(Query::byIdPrefix("doc-"));
}

// Exports the open project in the format through the chooser, typing the
// whole path, and waits until the file holds what ends it.
void exportAs(Program& program, const std::string& format, const std::string& path, const std::string& end) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.export"), "manage.screen");
  const Query choice = Query::byId("export.format." + format);
  program.click(choice);
  program.waitUntil([&] { return program.waitFor(choice).checked(); }, format + " chosen");
  program.click(Query::byId("export.save"));
  program.waitFor(Query::byRole("file chooser"));
  program.waitForFocus(Query::byRole("text"));
  input::press("ctrl+a");
  input::type(path + "\n");
  program.waitUntil([&] { return readFile(path).value_or("").find(end) != std::string::npos; }, path + " written");
  program.waitUntilGone(Query::byRole("file chooser"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));
}

// A Word file whose list defines its first level as a Symbol bullet in
// place of its abstract list's number, after a heading numbered through
// its style, packed by zip as Word packs one.
std::string wordFileWithALevelOverride(const std::string& home) {
  const std::string parts = home + "/override-parts";
  std::filesystem::create_directories(parts + "/word");
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  std::ofstream(parts + "/word/styles.xml")
      << "<w:styles " << w << "><w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>"
      << "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr><w:outlineLvl w:val=\"2\"/></w:pPr>"
      << "</w:style></w:styles>";
  const std::string decimal =
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>";
  std::ofstream(parts + "/word/numbering.xml")
      << "<w:numbering " << w << "><w:abstractNum w:abstractNumId=\"0\">" << decimal << "</w:abstractNum>"
      << "<w:abstractNum w:abstractNumId=\"1\">" << decimal << "</w:abstractNum>"
      << "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      << "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\"><w:lvl w:ilvl=\"0\">"
      << "<w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\uf0b7\"/><w:rPr><w:rFonts "
      << "w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:lvlOverride></w:num></w:numbering>";
  const auto paragraph = [](const std::string& properties, const std::string& text) {
    return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  const std::string item = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr>";
  std::ofstream(parts + "/word/document.xml")
      << "<w:document " << w << "><w:body>" << paragraph("<w:pStyle w:val=\"Heading3\"/>", "Scope")
      << paragraph(item, "Ships") << paragraph(item, "Cranes") << "</w:body></w:document>";
  const std::string file = home + "/Override.docx";
  outputOf("cd '" + parts + "' && zip -q -X -r '" + file + "' word");
  return file;
}

// The character offset of a piece of ASCII text in the editor's text.
int offsetOf(const std::string& text, const std::string& piece) {
  const std::size_t at = text.find(piece);
  EXPECT_NE(at, std::string::npos) << piece << " in " << text;
  return static_cast<int>(at);
}

TEST(ImportJourney, AScriptsEmphasisIsStyledAndPrintedAndAWordFilesListsKeepTheirMarkers) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string script = home.path() + "/Marks.fountain";
  std::ofstream(script) << "Title: Marks\n\nINT. **HOUSE** - DAY\n\nShe *waits*, **long**, _quiet_.\n\n"
                           "ANNA\nIt is *you*. Two \\* stars.\n\n> **THE END** <\n";
  // A Word file with a numbered and a bulleted list, as pandoc writes one.
  const std::string lists = home.path() + "/Lists.docx";
  outputOf("printf '1. First\\n2. Second\\n\\n- Third\\n- Fourth\\n' | pandoc -f markdown -t docx -o '" + lists + "'");
  ASSERT_TRUE(std::filesystem::exists(lists));

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  Element editor = importAsNewProject(program, script, "She waits, long, quiet.");
  const std::string text = editor.text();
  EXPECT_EQ(text.find("**"), std::string::npos) << text;
  EXPECT_EQ(text.find('_'), std::string::npos) << text;
  EXPECT_NE(text.find("Two * stars."), std::string::npos) << text;
  EXPECT_EQ(editor.attribute(offsetOf(text, "waits") + 1, "style"), "italic");
  EXPECT_EQ(editor.attribute(offsetOf(text, "long") + 1, "weight"), "700");
  EXPECT_EQ(editor.attribute(offsetOf(text, "quiet") + 1, "style"), "italic");
  EXPECT_NE(editor.attribute(offsetOf(text, "Two") + 1, "style"), "italic");
  EXPECT_EQ(editor.attribute(offsetOf(text, "THE END") + 1, "weight"), "700");

  // Exported to PDF through the chooser: the marks are gone, the faces are there.
  const std::string pdf = home.path() + "/Marks.pdf";
  exportAs(program, "pdf", pdf, "%%EOF");
  const std::string printed = outputOf("pdftotext '" + pdf + "' -");
  EXPECT_NE(printed.find("She waits, long, quiet."), std::string::npos) << printed;
  EXPECT_EQ(printed.find("**"), std::string::npos) << printed;
  EXPECT_EQ(printed.find('_'), std::string::npos) << printed;
  const std::string fonts = outputOf("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("LiberationMono-Italic"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;

  // Written back to Fountain, the centred text keeps its bold.
  const std::string fountain = home.path() + "/Marks again.fountain";
  exportAs(program, "fountain", fountain, "THE END");
  const std::string rewritten = readFile(fountain).value_or("");
  EXPECT_NE(rewritten.find("\n>**THE END**<\n"), std::string::npos) << rewritten;

  // The Word file's lists arrive with their numbers and bullets.
  editor = importAsNewProject(program, lists, "First");
  const std::string listed = editor.text();
  for (const char* item : {"1. First", "2. Second", "\u2022 Third", "\u2022 Fourth"}) {
    EXPECT_NE(listed.find(item), std::string::npos) << item << " in " << listed;
  }
  // The script imported into that manuscript prints its centred text as a
  // bold heading of its text in DOCX, below the levels Word's titles take.
  importAsNewProject(program, script, "She waits, long, quiet.", "import.current");
  const std::string docx = home.path() + "/Lists and marks.docx";
  exportAs(program, "docx", docx, std::string("PK\x05\x06", 4));
  const std::string document = outputOf("unzip -p '" + docx + "' word/document.xml");
  const std::size_t centred = document.find(">THE END<");
  ASSERT_NE(centred, std::string::npos) << document;
  const std::size_t start = document.rfind("<w:p>", centred);
  const std::string heading = document.substr(start, centred - start);
  EXPECT_NE(heading.find("<w:pStyle w:val=\"Heading3\"/>"), std::string::npos) << heading;
  EXPECT_NE(heading.find("<w:b/>"), std::string::npos) << heading;
  // A list's own level draws its bullet, and the heading keeps its number.
  editor = importAsNewProject(program, wordFileWithALevelOverride(home.path()), "Ships");
  const std::string overridden = editor.text();
  for (const char* item : {"1. Scope", "\u2022 Ships", "\u2022 Cranes"}) {
    EXPECT_NE(overridden.find(item), std::string::npos) << item << " in " << overridden;
  }
  EXPECT_EQ(program.close(), 0);
}

// The boxes pdftotext finds for the words of a PDF, each as its edges.
struct PrintedBox {
  double xMin, xMax, yMin, yMax;
  std::string text;
};

std::vector<PrintedBox> printedBoxes(const std::string& pdf) {
  const std::string bbox = outputOf("pdftotext -bbox '" + pdf + "' -");
  std::vector<PrintedBox> boxes;
  const auto number = [&](std::size_t from, const std::string& name) {
    return std::stod(bbox.substr(bbox.find(name + "=\"", from) + name.size() + 2));
  };
  for (std::size_t at = 0; (at = bbox.find("<word ", at)) != std::string::npos; ++at) {
    const std::size_t close = bbox.find('>', at);
    boxes.push_back({number(at, "xMin"), number(at, "xMax"), number(at, "yMin"), number(at, "yMax"),
                     bbox.substr(close + 1, bbox.find("</word>", close) - close - 1)});
  }
  return boxes;
}

// A file holding the longest paragraph an import makes, one word of
// 39,994 letters and a short one, prints every letter of it in the PDF
// inside the page's margins, the word broken between its letters.
TEST(ImportJourney, AWordOfFortyThousandLettersPrintsInsideTheMargins) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string file = home.path() + "/Long word.md";
  std::ofstream(file) << std::string(39'994, 'x') << " moon\n";

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  importAsNewProject(program, file, "moon");
  const std::string pdf = home.path() + "/Long word.pdf";
  exportAs(program, "pdf", pdf, "%%EOF");
  const std::string printed = outputOf("pdftotext '" + pdf + "' -");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), 'x'), 39'994);
  EXPECT_NE(printed.find("moon"), std::string::npos) << printed.substr(0, 500);
  const std::vector<PrintedBox> boxes = printedBoxes(pdf);
  EXPECT_GT(boxes.size(), 500u);
  // To a tenth of a point: a line set against the right margin in the
  // program's face ends a hundredth past it as its advances add up.
  for (const PrintedBox& box : boxes) {
    EXPECT_GE(box.xMin, 72 - 0.1) << box.text;
    EXPECT_LE(box.xMax, 612 - 72 + 0.1) << box.text;
    EXPECT_GE(box.yMin, 72 - 0.1) << box.text;
    EXPECT_LE(box.yMax, 792 - 72 + 0.1) << box.text;
  }
  EXPECT_EQ(program.close(), 0);
}

// The fixture folder of the export library's DOCX tests packed by zip as a
// Word file in the home.
std::string wordFileOf(const std::string& home, const std::string& fixture, const std::string& name) {
  const std::string file = home + "/" + name + ".docx";
  outputOf("cd '" + (std::filesystem::path(TAVRO_DOCX_FIXTURES) / fixture).string() + "' && zip -q -X -r '" + file +
           "' .");
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  return file;
}

// A Japanese paragraph whose words carry their readings as ruby arrives
// with its words, and a document all in ruby imports; the right-to-left
// words and the numbers Word wraps in direction runs arrive in their
// sentences, where they were once lost; a Word file saved in the standard's
// Strict form imports with its lists and table.
TEST(ImportJourney, RubyAndDirectionRunsKeepTheirWordsAndAStrictWordFileImports) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string ruby = wordFileOf(home.path(), "faults/ruby", "Furigana");
  const std::string allRuby = wordFileOf(home.path(), "faults/all-ruby", "All ruby");
  const std::string strict = wordFileOf(home.path(), "faults/strict", "Strict");
  const std::string direction = wordFileOf(home.path(), "faults/direction-runs", "Direction");

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  const std::string read = importAsNewProject(program, ruby, "東京に行く。").text();
  EXPECT_EQ(read.find("とうきょう"), std::string::npos) << read;
  EXPECT_NE(read.find("The 富士 mountain."), std::string::npos) << read;
  importAsNewProject(program, allRuby, "山川");
  const std::string directed = importAsNewProject(program, direction, "after six.").text();
  for (const char* sentence : {"She wrote: שלום עולם and left.", "Call +972 3 555 0101 after six.", "مرحبا بالعالم"}) {
    EXPECT_NE(directed.find(sentence), std::string::npos) << sentence << " in " << directed;
  }
  const std::string table = importAsNewProject(program, strict, "West").text();
  for (const char* line : {"• Salt", "• Pepper", "1. Boil", "2. Serve", "North", "East", "Ends here."}) {
    EXPECT_NE(table.find(line), std::string::npos) << line << " in " << table;
  }
  EXPECT_EQ(program.close(), 0);
}

// The project folders of the library whose names start so.
std::vector<std::string> projectsNamed(const std::string& projects, const std::string& start) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(projects)) {
    if (entry.path().filename().string().starts_with(start)) found.push_back(entry.path().string());
  }
  return found;
}

// A Word manuscript made into a project once read "backed up" in Manage and
// in Projects, though no backup held a word of it.
TEST(ImportJourney, AProjectMadeFromAWordFileReadsNotBackedUp) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string parts = home.path() + "/manuscript-parts";
  std::filesystem::create_directories(parts + "/word");
  std::ofstream(parts + "/word/document.xml")
      << "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
      << "<w:p><w:r><w:t>The lamp burned low.</w:t></w:r></w:p></w:body></w:document>";
  const std::string file = home.path() + "/Lamp.docx";
  outputOf("cd '" + parts + "' && zip -q -X -r '" + file + "' word");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  importAsNewProject(program, file, "The lamp burned low.");
  const BackupStateShown shown = backupStateShown(program, "Lamp");
  EXPECT_EQ(shown.manage, "Not backed up yet");
  EXPECT_EQ(shown.row, "Novel · open now · not backed up");
  EXPECT_EQ(program.close(), 0);
}

// A scene file copied out of a project, imported as Markdown, once kept
// each paragraph's id as visible text and lost its scene break: it reads as
// the project reads it.
TEST(ImportJourney, ASceneFileCopiedOutOfAProjectReadsAsTheProjectReadsIt) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string file = home.path() + "/Copied.md";
  std::ofstream(file) << "Tom was here. <!-- p:a1b2c3 -->\n\n\u2042 <!-- p:a1b2c4 -->\n\nTom left. <!-- p:a1b2c5 -->\n";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const std::string text = importAsNewProject(program, file, "Tom left.").text();
  EXPECT_EQ(text.find("<!--"), std::string::npos) << text;
  const std::size_t here = text.find("Tom was here."), sceneBreak = text.find("\u2042"), left = text.find("Tom left.");
  ASSERT_NE(sceneBreak, std::string::npos) << text;
  EXPECT_LT(here, sceneBreak) << text;
  EXPECT_LT(sceneBreak, left) << text;
  EXPECT_EQ(program.close(), 0);
}

// A file of one-letter lines, one more than a document takes, once made one
// document of as many paragraphs: it is refused in a sentence that gives the
// bound, and no project is left of it.
TEST(ImportJourney, AFileOfOneLetterLinesIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string projects = std::filesystem::path(library.projectFolder).parent_path().string();
  const std::string letters = home.path() + "/Letters.txt";
  {
    std::string text;
    for (int i = 0; i <= 100'000; ++i) text += "a\n";
    std::ofstream(letters, std::ios::binary) << text;
  }
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  startImport(program, letters);
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "This file would make a document of more than 100,000 paragraphs, more than Tavro imports as one "
               "document. A heading in the file starts a new document.";
      },
      "the file of one-letter lines refused");
  EXPECT_EQ(projectsNamed(projects, "Letters"), std::vector<std::string>{});
  EXPECT_EQ(program.close(), 0);
}

// A Word file of 144 KB whose text inflates to 60 MB, 60,001 paragraphs of
// 1,000 characters, once made a scene of 61 MB that the window took most of
// a gigabyte to hold: it is refused in a sentence that gives the bound, no
// project is left of it, and the window goes on answering.
TEST(ImportJourney, AWordFileThatInflatesPastTheBoundIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string projects = std::filesystem::path(library.projectFolder).parent_path().string();
  const std::string parts = home.path() + "/big-parts";
  std::filesystem::create_directories(parts + "/word");
  {
    const std::string paragraph = "<w:p><w:r><w:t>" + std::string(1000, 'a') + "</w:t></w:r></w:p>";
    std::ofstream document(parts + "/word/document.xml", std::ios::binary);
    document << "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (int i = 0; i <= 60'000; ++i) document << paragraph;
    document << "</w:body></w:document>";
  }
  const std::string file = home.path() + "/Big.docx";
  outputOf("cd '" + parts + "' && zip -q -X -9 -r '" + file + "' word");
  ASSERT_LT(std::filesystem::file_size(file), 400'000u);
  std::filesystem::remove_all(parts);

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  startImport(program, file);
  program.waitUntil(
      [&] {
        const std::optional<Element> said = program.application().find(Query::byId("messenger.snackBar.text"));
        return said && said->name() ==
                           "This file would make more than 16,777,216 characters of text, more than Tavro imports "
                           "from one file.";
      },
      "the Word file that inflates to 60 MB refused");
  EXPECT_EQ(projectsNamed(projects, "Big"), std::vector<std::string>{});
  // The window answers: the author goes on writing in the open project.
  program.click(Query::byId("tab.write"));
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  input::type("Tide ");
  program.waitUntil([&] { return editor.text().starts_with("Tide "); }, "the typed word in the open scene");
  EXPECT_EQ(program.close(), 0);
}

TEST(ImportJourney, ALargeFileShowsItsProgressStopsOnCancelAndImportsWholeWhenLeft) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string projects = std::filesystem::path(library.projectFolder).parent_path().string();
  // 16 MB of short paragraphs in parts of 50,000 each: the most a text
  // import takes, in bytes and near it in paragraphs.
  const std::string path = home.path() + "/Long.md";
  {
    const std::string paragraph = "Rain fell on the harbour wall all night.\n\n";
    std::string text;
    text.reserve(16u << 20);
    for (int i = 0; text.size() + paragraph.size() <= (16u << 20); ++i) {
      text += i % 50'000 == 0 ? "# Part\n\n" : paragraph;
    }
    std::ofstream(path, std::ios::binary) << text;
  }
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  const auto importLong = [&] { startImport(program, path); };

  // Stopped as soon as it shows how far it got: no project is left of it.
  importLong();
  const Element bar = program.waitFor(Query::byId("import.bar"));
  program.click(Query::byId("import.cancel"));
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "Nothing was imported: the import was stopped.";
      },
      "the import stopped");
  program.waitUntilGone(Query::byId("import.progress"));
  EXPECT_EQ(projectsNamed(projects, "Long"), std::vector<std::string>{});

  // Left to finish, it reports its progress as it goes and makes the project.
  // Each wait lasts until the bar moves on or the import is done, so that a
  // slow machine's import is followed as long as it goes on.
  importLong();
  double shown = 0;
  bool done = false;
  while (!done) {
    const double before = shown;
    program.waitUntil(
        [&] {
          const std::optional<Element> progress = program.application().find(Query::byId("import.bar"));
          if (progress) shown = std::max(shown, progress->value().value_or(Value{}).current);
          const std::optional<Element> said = program.application().find(Query::byId("messenger.snackBar.text"));
          done = said && said->name() == "Made \"Long\" from Long.md";
          return done || shown > before;
        },
        "the 16 MB import to go on from " + std::to_string(before) + " or make its project");
  }
  EXPECT_GT(shown, 0.0);
  const std::vector<std::string> made = projectsNamed(projects, "Long");
  ASSERT_EQ(made.size(), 1u);
  std::uintmax_t written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(made[0] + "/text")) written += entry.file_size();
  EXPECT_GT(written, 16u << 20);  // every paragraph is there, each with its id
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
