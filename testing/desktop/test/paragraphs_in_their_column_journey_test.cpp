// A contents page's line as Word writes one (tabs, a letter, a dash, a
// chapter's title in right-to-left words, tabs and a page number), which
// Pango lays out wider than its column at some widths, met where an author
// meets it: imported from a Word file or a Markdown file, and pasted into
// Write. At every width the author gives the window, through the window
// manager, the window keeps it and the line shows inside it: Write had
// asked for the line's width and its margins, and so widened the window.
#include <gtest/gtest.h>

#include "import_steps.hpp"
#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <X11/Xlib.h>
#include <tavro_text/offsets.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using namespace tavro::desktop;

struct ContentsLine {
  const char* script;
  const char* letter;
  const char* title;  // of eight words
};

constexpr ContentsLine kArabic = {
    "Arabic", "\u062F",
    "\u062A\u0642\u0631\u064A\u0631 \u0627\u0644\u0623\u0645\u064A\u0646 \u0627\u0644\u0639\u0627\u0645 \u0639\u0646 "
    "\u0623\u0639\u0645\u0627\u0644 \u0627\u0644\u0645\u0646\u0638\u0645\u0629 \u0641\u064A "
    "\u0627\u0644\u0633\u0646\u0629"};
constexpr ContentsLine kContentsLines[] = {
    kArabic,
    {"Hebrew", "\u05D3",
     "\u05D3\u05D5\u05D7 \u05D4\u05DE\u05D6\u05DB\u05D9\u05E8 \u05D4\u05DB\u05DC\u05DC\u05D9 \u05E2\u05DC "
     "\u05E2\u05D1\u05D5\u05D3\u05EA \u05D4\u05D0\u05E8\u05D2\u05D5\u05DF \u05D1\u05E9\u05E0\u05D4 "
     "\u05D4\u05D7\u05D5\u05DC\u05E4\u05EA"},
    {"Persian", "\u067E",
     "\u06AF\u0632\u0627\u0631\u0634 \u062F\u0628\u06CC\u0631\u06A9\u0644 \u062F\u0631\u0628\u0627\u0631\u0647 "
     "\u06A9\u0627\u0631 \u0633\u0627\u0632\u0645\u0627\u0646 \u062F\u0631 \u0633\u0627\u0644 "
     "\u06AF\u0630\u0634\u062A\u0647"},
};

void PrintTo(const ContentsLine& line, std::ostream* out) { *out << line.script; }

// The line as the editor holds it.
std::string shownLine(const ContentsLine& line) {
  return std::string("\t\t\t") + line.letter + "\t-\t" + line.title + "\t\t8";
}

// A Word file of the one line: each tab a tab of its own, the words in
// right-to-left runs, the paragraph right-to-left.
std::string writeWordFile(const std::string& folder, const ContentsLine& line) {
  const std::string parts = folder + "/contents-parts";
  std::filesystem::create_directories(parts + "/word");
  const std::string tab = "<w:r><w:tab/></w:r>";
  const auto rightToLeft = [](const std::string& text) {
    return "<w:r><w:rPr><w:rtl/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
  };
  std::ofstream(parts + "/word/document.xml")
      << "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:pPr>"
      << "<w:bidi/></w:pPr>" << tab << tab << tab << rightToLeft(line.letter) << tab << "<w:r><w:t>-</w:t></w:r>" << tab
      << rightToLeft(line.title) << tab << tab << "<w:r><w:t>8</w:t></w:r></w:p></w:body></w:document>";
  const std::string file = folder + "/Contents.docx";
  const std::string command = "cd '" + parts + "' && zip -q -X -r '" + file + "' word";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return file;
}

int screenWidth() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const int width = DisplayWidth(display, DefaultScreen(display));
  XCloseDisplay(display);
  return width;
}

// The widths the author gives the window in turn, up to 1,280 pixels or the
// screen's width: Pango lays each script's line wider than Write's column
// at some of them.
constexpr int kNarrowest = 700;
constexpr int kStep = 20;
constexpr int kHeight = 700;

class ParagraphsInTheirColumn : public ::testing::Test {
 protected:
  void SetUp() override {
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    // What the window manager's frame adds to the width it is given.
    program.resize(program.windows().front(), kNarrowest, kHeight);
    frame = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed").width - kNarrowest;
  }

  // Imports the file as a new project and gives the editor once it shows
  // the line's page number, having checked that it shows the line so.
  Element imported(const std::string& file, const std::string& line) {
    startImport(program, file);
    program.waitUntil([&] { return program.waitFor(Query::byIdPrefix("doc-")).text().ends_with("\t8"); },
                      "the imported line in Write");
    const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
    EXPECT_EQ(editor.text(), line);
    return editor;
  }

  // Gives the window each width in turn: it keeps each, and the line's
  // letter after its tabs and its page number lie inside it.
  void keepsEveryWidth(const Element& editor, const std::string& what) {
    const std::string text = editor.text();
    const auto letter = static_cast<int>(text.find_first_not_of('\t'));
    const std::u16string units = tavro::text::utf8ToUtf16(text);
    const int pageNumber = static_cast<int>(tavro::text::codePointsBefore(units, units.size())) - 1;
    const int widest = std::min(1280, screenWidth() - 2 * frame);
    for (int width = kNarrowest; width <= widest; width += kStep) {
      program.resize(program.windows().front(), width, kHeight);
      const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
      EXPECT_EQ(window.width, width + frame)
          << what << " made the window " << window.width << " pixels wide where " << width << " were asked";
      program.waitUntilSettled([&] { return editor.characterBox(letter); }, what + " laid out");
      for (const int at : {letter, pageNumber}) {
        const Box place = editor.characterBox(at);
        EXPECT_GE(place.x, window.x) << what << ": character " << at << " lies left of the window " << width
                                     << " pixels wide";
        EXPECT_LE(place.x + place.width, window.x + window.width)
            << what << ": character " << at << " lies right of the window " << width << " pixels wide";
      }
    }
  }

  ScratchHome home;
  LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program{home};
  int frame = 0;
};

class ContentsLineOfAWordFile : public ParagraphsInTheirColumn, public ::testing::WithParamInterface<ContentsLine> {};

TEST_P(ContentsLineOfAWordFile, ShowsInWriteAtEveryWidthOfTheWindow) {
  const std::string line = shownLine(GetParam());
  const Element editor = imported(writeWordFile(home.path(), GetParam()), line);
  keepsEveryWidth(editor, "the line in Write");
  EXPECT_EQ(program.close(), 0);
}

INSTANTIATE_TEST_SUITE_P(ParagraphsInTheirColumn, ContentsLineOfAWordFile, ::testing::ValuesIn(kContentsLines),
                         [](const ::testing::TestParamInfo<ContentsLine>& info) { return info.param.script; });

// The line copied out of Write, the text cleared, and the line pasted
// back with Ctrl+V.
TEST_F(ParagraphsInTheirColumn, APastedLineShowsInWriteAtEveryWidth) {
  const std::string line = shownLine(kArabic);
  const Element editor = imported(writeWordFile(home.path(), kArabic), line);
  input::clickAtCharacter(editor, 0);
  input::press("ctrl+a");
  input::press("ctrl+c");
  input::press("Delete");
  program.waitForText(editor, "");
  input::press("ctrl+v");
  program.waitForText(editor, line);
  keepsEveryWidth(editor, "the pasted line");
  EXPECT_EQ(program.close(), 0);
}

// Markdown reads a paragraph without the white space it starts with.
TEST_F(ParagraphsInTheirColumn, ALineOfAMarkdownFileShowsInWriteAtEveryWidth) {
  const std::string line = shownLine(kArabic);
  const std::string file = home.path() + "/Contents.md";
  std::ofstream(file) << line << "\n";
  const Element editor = imported(file, line.substr(line.find_first_not_of('\t')));
  keepsEveryWidth(editor, "the line in Write");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
