// Our PDF checked with qpdf and read back with poppler's tools.
#include <gtest/gtest.h>

#include "sample_manuscripts.hpp"
#include "tavro_export/fountain.hpp"
#include "tavro_export/pdf.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/temp_folder.hpp"
#include "tool_support.hpp"

namespace tavro::exporting {
namespace {

using namespace testing;
using K = ScriptElementKind;

// Passed to the renderer as the current time in place of the clock, so that two renderings of one
// manuscript can be compared byte for byte, as the worker test does.
const auto kPdfNow = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};

// The faces are loaded on the first call and kept for the rest of the run, so the tests of one
// process share one set and the returned reference stays valid across renderings.
const StandardPdfFonts& standardFonts() {
  static const StandardPdfFonts fonts = StandardPdfFonts::load(TAVRO_EXPORT_FONTS);
  return fonts;
}

// Reads a regular and an italic face from a fixed system folder, so tests that supply their own
// fonts need both files there; the last two fields get no data. A sans family is used because the
// standard prose face is a serif, which lets pdffonts tell the two sets apart.
PdfFonts ownFonts() {
  const std::string folder = "/usr/share/fonts/truetype/liberation2/LiberationSans";
  return {readFile(folder + "-Regular.ttf"), readFile(folder + "-Italic.ttf"), "", ""};
}

// The added paragraph ends the second chapter and holds three characters that test substitution:
// the standard faces print the dash as "--" and the euro sign as "EUR", a supplied font keeps
// both, and the Greek letter comes through in either case.
ExportManuscript prose() {
  ExportManuscript m = novel();
  m.documents[1].blocks.push_back(ParagraphBlock{{plain(u"Dash \u2014 and \u20ac5 and \u03b1.")}});
  return m;
}

// Each added action is one line followed by a blank one, 24 points in all, so the 60 of them need
// 1440 points where a page offers 648. That carries the script past its second page, which the
// page number test needs.
ExportManuscript longScript() {
  ExportManuscript m = screenplay();
  std::vector<ExportBlock>& blocks = m.documents[0].blocks;
  for (int i = 0; i < 60; ++i) {
    blocks.insert(blocks.end(), {script(K::action, u"Line " + platform::toUtf16(std::to_string(i)) + u" of action.")});
  }
  return m;
}

struct Pdf {
  std::string path;
  // Builds a shell command around the quoted path, with the options passed as they stand.
  // pdftotext also gets a closing dash, which makes it print to standard output instead of writing
  // a text file beside the PDF.
  std::string run(const std::string& tool, const std::string& options = "") const {
    int status = 0;
    // The qualified name is needed: inside this member a bare run would find the member itself.
    std::string out =
        testing::run(tool + " " + options + " '" + path + "'" + (tool == "pdftotext" ? " -" : ""), &status);
    // A failing tool is recorded but does not stop the test, and its output is still returned, so
    // checks on that text may fail after this one. Read this message first.
    EXPECT_EQ(status, 0) << tool << ": " << out;
    return out;
  }
};

// The leading colons matter, because within this namespace a plain testing means
// tavro::exporting::testing and not GoogleTest's namespace.
class PdfTools : public ::testing::Test {
 protected:
  // Passing nullopt for the fonts gives the standard faces. The result holds just a path, so two
  // writes under one name in the same test share a file: read the first PDF before the second is
  // written.
  Pdf write(const std::string& name, const ExportManuscript& m, const std::optional<PdfFonts>& fonts) {
    Pdf pdf{temp_ / (name + ".pdf")};
    writeFile(pdf.path, renderPdf(m, fonts, standardFonts(), kPdfNow));
    return pdf;
  }
  // GoogleTest builds a new fixture object for each test, so tests may reuse names such as
  // "standard" without meeting each other's files.
  platform::testing::TempFolder temp_;
};

TEST_F(PdfTools, StructureInformationAndEmbeddedFonts) {
  // All three PDFs are rendered while the list is built, before the first check runs, so they need
  // different names.
  for (const auto& [name, pdf] : {std::pair{"standard", write("standard", prose(), std::nullopt)},
                                  std::pair{"own", write("own", prose(), ownFonts())},
                                  std::pair{"script", write("script", longScript(), ownFonts())}}) {
    EXPECT_TRUE(contains(pdf.run("qpdf", "--check"), "No syntax or stream encoding errors")) << name;
    const std::string info = pdf.run("pdfinfo");
    // US Letter, 8.5 by 11 inches at 72 points to the inch; the margin checks in the other tests
    // start from the same 612 and 792.
    EXPECT_TRUE(contains(info, "612 x 792 pts")) << name << info;
    EXPECT_TRUE(contains(info, "Title:           The Road")) << info;
    EXPECT_TRUE(contains(info, "Author:          Lee")) << info;
    EXPECT_TRUE(contains(info, "Creator:         Tavro")) << info;
    std::istringstream fonts(pdf.run("pdffonts"));
    std::string line;
    // pdffonts prints a row of column names and a row of dashes before the fonts, so two lines are
    // dropped.
    std::getline(fonts, line);
    std::getline(fonts, line);
    int count = 0;
    while (std::getline(fonts, line)) {
      ++count;
      // The three columns say that the font is embedded, that it is a subset, and that it maps its
      // glyphs back to Unicode; without the last, text could not be reliably copied or searched.
      EXPECT_TRUE(contains(line, "yes yes yes")) << name << ": " << line;
    }
    // An empty table would skip the loop above and pass, so at least one font row must have been
    // seen.
    EXPECT_GT(count, 0);
  }
  // A script is set in the typewriter face whatever fonts are supplied.
  const std::string scriptFonts = write("script", longScript(), ownFonts()).run("pdffonts");
  EXPECT_TRUE(contains(scriptFonts, "LiberationMono"));
  EXPECT_FALSE(contains(scriptFonts, "LiberationSans"));
  EXPECT_TRUE(contains(write("own", prose(), ownFonts()).run("pdffonts"), "LiberationSans"));
  EXPECT_TRUE(contains(write("standard", prose(), std::nullopt).run("pdffonts"), "LiberationSerif"));
}

TEST_F(PdfTools, TextHeadersAndSubstitutions) {
  const std::string prosePages = write("standard", prose(), std::nullopt).run("pdftotext", "-layout");
  EXPECT_TRUE(contains(prosePages, "Lee / THE ROAD / 1")) << prosePages;
  EXPECT_TRUE(contains(prosePages, "Dash -- and EUR5 and \u03b1.")) << prosePages;
  // The count matches the pieces between spaces, headings and the lone dash included: 2 + 3 + 2
  // for the first chapter and 2 + 2 + 6 for the second make 17. The scene break adds nothing.
  EXPECT_TRUE(contains(prosePages, "about 17 words")) << prosePages;
  EXPECT_TRUE(contains(prosePages, "THE ROAD"));
  const std::string own = write("own", prose(), ownFonts()).run("pdftotext", "-layout");
  EXPECT_TRUE(contains(own, "Dash \u2014 and \u20ac5 and \u03b1.")) << own;
  const std::string scriptPages = write("script", longScript(), std::nullopt).run("pdftotext", "-layout");
  // pdftotext ends a page with a form feed, so the second one closes the title page and the first
  // page of script. The text up to it must show no "1.", and the page after it must open with
  // "2.".
  const std::size_t second = scriptPages.find('\f', scriptPages.find('\f') + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_FALSE(contains(scriptPages.substr(0, second), "1.")) << scriptPages;
  EXPECT_TRUE(contains(scriptPages.substr(second, 200), "2.")) << scriptPages.substr(second, 200);
  EXPECT_TRUE(contains(scriptPages, "Written by"));
  // The title page of a script carries no word count, unlike that of prose.
  EXPECT_FALSE(contains(scriptPages, "words"));
}

// The 6 steps over "Pages:", and stoi skips the blanks that pad the column before the number.
int pages(const Pdf& pdf) {
  const std::string info = pdf.run("pdfinfo");
  return std::stoi(info.substr(info.find("Pages:") + 6));
}

TEST_F(PdfTools, PageGroupsAndLongParagraphs) {
  ExportManuscript m = novel();
  m.chaptersOnNewPage = false;
  // Two pages are the title page and one page holding both chapters; with the flag set, each
  // chapter takes a page of its own and the count becomes 3.
  EXPECT_EQ(pages(write("flowing", m, std::nullopt)), 2);
  m.chaptersOnNewPage = true;
  EXPECT_EQ(pages(write("chapters", m, std::nullopt)), 3);
  // One paragraph of 1501 words cannot fit on a page, so it has to be split. Four pages mean the
  // title page and at least three of text, and finding "end" shows that the last line was not
  // dropped.
  std::u16string words;
  for (int i = 0; i < 1500; ++i) words += u"word ";
  const Pdf longPdf = write("long", manuscript({{u"D", false, 0, {para(words + u"end")}}}), std::nullopt);
  EXPECT_GE(pages(longPdf), 4);
  EXPECT_TRUE(contains(longPdf.run("pdftotext"), "end"));
}

TEST_F(PdfTools, ExportRunsOnTheWorkerAndGivesTheSameBytes) {
  platform::Worker worker("pdf");
  const std::string bytes =
      platform::testing::waitUntilDone(exportPdf(worker, novel(), std::nullopt, standardFonts(), kPdfNow));
  // Equality holds only while rendering depends on nothing but its arguments; a clock reading or a
  // random identifier in the file would break it.
  EXPECT_EQ(bytes, renderPdf(novel(), std::nullopt, standardFonts(), kPdfNow));
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
}

// Searching for the word between ">" and "</word>" matches it whole, so "It" does not stop at a
// longer word. The search then runs backwards to the nearest xMin, which belongs to the same tag.
// A missing word gives -1, which is far from any margin tested here and fails the check.
double firstX(const std::string& bbox, const std::string& word) {
  const std::size_t at = bbox.find(">" + word + "</word>");
  if (at == std::string::npos) return -1;
  const std::size_t x = bbox.rfind("xMin=\"", at);
  return std::stod(bbox.substr(x + 6));
}

TEST_F(PdfTools, MarginsAndIndents) {
  const std::string proseBox = write("standard", prose(), std::nullopt).run("pdftotext", "-bbox");
  // The margin is 72 points. A chapter title stands on it, and the first line of a paragraph is
  // indented by 36 more, to 108.
  EXPECT_NEAR(firstX(proseBox, "Chapter"), 72, 0.5) << proseBox.substr(0, 2000);
  EXPECT_NEAR(firstX(proseBox, "It"), 108, 0.5);
  const std::string scriptBox = write("script", longScript(), std::nullopt).run("pdftotext", "-bbox");
  // Action starts 108 points from the edge, an inch and a half, and dialogue another inch further
  // in, at 180.
  EXPECT_NEAR(firstX(scriptBox, "Rain"), 108, 0.5);
  EXPECT_NEAR(firstX(scriptBox, "Is"), 108 + 72, 0.5);
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;

// The boxes of every word pdftotext finds, page by page.
struct WordBox {
  // Counted from 1, with the title page as page 1, so a page's printed number in a script is one
  // less.
  int page;
  // In points from the top left corner of the page, with y growing downwards: yMax is the bottom
  // of a word.
  double xMin, xMax, yMin, yMax;
  std::string text;
};

// Walks from one "<" to the next, counting page tags and reading word tags, so a word belongs to
// the last page opened before it. The text is taken as it stands in the markup, without decoding
// entities such as &amp;.
std::vector<WordBox> wordBoxes(const std::string& bbox) {
  std::vector<WordBox> words;
  int page = 0;
  // Finds the named attribute from the tag's start and steps over its name, the equals sign and
  // the quote: 4 + 2 characters for xMin. stod then stops at the closing quote.
  auto number = [&](std::size_t from, const std::string& name) {
    return std::stod(bbox.substr(bbox.find(name + "=\"", from) + name.size() + 2));
  };
  for (std::size_t at = 0; (at = bbox.find('<', at)) != std::string::npos; ++at) {
    if (bbox.compare(at, 5, "<page") == 0) ++page;
    if (bbox.compare(at, 6, "<word ") != 0) continue;
    const std::size_t close = bbox.find('>', at);
    const std::size_t end = bbox.find("</word>", close);
    words.push_back({page, number(at, "xMin"), number(at, "xMax"), number(at, "yMin"), number(at, "yMax"),
                     bbox.substr(close + 1, end - close - 1)});
  }
  return words;
}

TEST_F(PdfTools, NoLineRunsIntoTheBottomMargin) {
  // Every line height the layouts use: double-spaced prose, headings,
  // single-spaced script elements, and lines in a script falling back
  // to other fonts.
  std::vector<ExportBlock> prose;
  std::vector<ExportBlock> lines;
  // Of the 90 rounds, 13 give headings (0, 7, up to 84), 7 of them document titles and 6 section
  // headings, and 77 give paragraphs. The mix moves the line heights to different places at the
  // foot of each page.
  for (int i = 0; i < 90; ++i) {
    const std::u16string n = platform::toUtf16(std::to_string(i));
    if (i % 7 == 0) {
      // A chapter's title at 13 points and a section's at 12.
      prose.emplace_back(HeadingBlock{1, u"Heading " + n, {}, i % 2 == 0});
    } else {
      // The long runs of x and y make the paragraph wrap, so page breaks can also fall inside one.
      prose.emplace_back(para(u"Paragraph " + n + u" runs over one line: " + std::u16string(30, u'x') + u" and " +
                              std::u16string(40, u'y')));
    }
    // Every fifth line adds a Chinese and an Arabic word, which the typewriter face does not draw,
    // so lines with taller fallback faces are measured too.
    const std::u16string text = u"Line " + n + (i % 5 == 0 ? u" \u4e2d\u6587 \u0645\u0631\u062d\u0628\u0627" : u"");
    lines.emplace_back(std::in_place_type<ScriptBlock>,
                       i % 3 == 0 ? ScriptElementKind::character : ScriptElementKind::dialogue, text);
  }
  ExportManuscript scriptManuscript = screenplay();
  scriptManuscript.documents[0].blocks = lines;
  // A script's lines are 12 points apart while its faces are taller: the
  // half of a face's leading above and below its line may reach into the
  // margins, by less than a point.
  struct Layout {
    const char* name;
    Pdf pdf;
    // How far in points a word's box may reach past the margin: 0.01 only absorbs rounding, while
    // 1.0 allows for the script's taller faces.
    double overhang;
  };
  for (const auto& [name, pdf, overhang] :
       {Layout{"prose", write("prose", manuscript({{u"D", false, 0, prose}}), std::nullopt), 0.01},
        Layout{"script", write("script", scriptManuscript, std::nullopt), 1.0}}) {
    const std::vector<WordBox> words = wordBoxes(pdf.run("pdftotext", "-bbox"));
    // With no words parsed, the loop below would check nothing and pass, so a fair number of boxes
    // is required first.
    ASSERT_GT(words.size(), 200u) << name;
    int lastPage = 0;
    for (const WordBox& word : words) {
      lastPage = std::max(lastPage, word.page);
      // A script's page number stands in the top margin.
      if (word.text == std::to_string(word.page - 1) + ".") continue;
      EXPECT_LE(word.yMax, 792 - 72 + overhang) << name << " page " << word.page << ": " << word.text;
      EXPECT_GE(word.yMin, 72 - overhang) << name << " page " << word.page << ": " << word.text;
    }
    // The title page and at least two pages of text, so that the text meets a page end at least
    // once.
    EXPECT_GE(lastPage, 3) << name;
  }
}

// Zero times gives an empty text.
std::u16string repeated(const std::u16string& piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Splits at white space. An empty text gives no words, which lets cases without short words before
// or after go through the same checks.
std::vector<std::string> words(const std::u16string& text) {
  std::vector<std::string> out;
  std::istringstream in(platform::toUtf8(text));
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// A word wider than the text column breaks between its characters, never
// inside a cluster of them, and the words around it break at words: every
// character is printed, on a page and inside the margins, the short words
// whole and each line's piece of the long word whole clusters, set from the
// side its direction starts at.
TEST_F(PdfTools, AWordWiderThanTheColumnBreaksBetweenItsCharacters) {
  struct Case {
    const char* name;
    std::u16string before;
    std::u16string cluster;  // the long word is this, repeated
    std::size_t clusters;
    std::u16string after;
    // A lower bound on the lines the long word takes, not an exact count, since the number that
    // fits depends on the face.
    std::size_t fewestLines;
    bool rightToLeft = false;
  };
  const Case cases[] = {
      {"OneLineAndABit", u"", u"x", 110, u"", 2},
      {"ManyLines", u"", u"x", 39'994, u"moon", 500},
      {"BetweenShortWords", u"The tide came in and went out", u"y", 2'000, u"and the gulls cried over the sand", 20},
      {"CombiningMarks", u"Then", u"e\u0301", 600, u"end", 7},
      {"Flags", u"Then", u"\U0001F1EB\U0001F1F7", 400, u"end", 4},
      {"Ideographs", u"", u"\u6f22", 3'000, u"\u5b57", 30},
      {"RightToLeft", u"", u"\u05d0", 1'000, u"", 10, true},
  };
  for (const Case& c : cases) {
    for (const bool own : {false, true}) {
      const std::string name = std::string(c.name) + (own ? " own fonts" : " standard fonts");
      const std::u16string word = repeated(c.cluster, c.clusters);
      const std::u16string text = c.before + (c.before.empty() ? u"" : u" ") + word + u" " + c.after;
      const Pdf pdf = write(c.name, manuscript({{u"D", false, 0, {para(text)}}}),
                            own ? std::optional<PdfFonts>(ownFonts()) : std::nullopt);
      std::vector<std::string> printed;
      std::vector<WordBox> boxes;
      for (const WordBox& box : wordBoxes(pdf.run("pdftotext", "-bbox"))) {
        // The title page, and each page's header in the top margin.
        if (box.page == 1 || box.yMax < 72 + 18) continue;
        // The text column runs from x = 72 to x = 540, 468 points wide, with 0.01 allowed for
        // rounding.
        EXPECT_GE(box.xMin, 72 - 0.01) << name << " page " << box.page << ": " << box.text;
        EXPECT_LE(box.xMax, 612 - 72 + 0.01) << name << " page " << box.page << ": " << box.text;
        EXPECT_LE(box.yMax, 792 - 72 + 0.01) << name << " page " << box.page << ": " << box.text;
        printed.push_back(box.text);
        boxes.push_back(box);
      }
      const std::vector<std::string> before = words(c.before);
      const std::vector<std::string> after = words(c.after);
      // This one has to stop the test: the iterator arithmetic below steps over the short words at
      // both ends and would leave the vector if fewer were printed.
      ASSERT_GE(printed.size(), before.size() + c.fewestLines + after.size()) << name;
      EXPECT_EQ(std::vector(printed.begin(), printed.begin() + static_cast<std::ptrdiff_t>(before.size())), before)
          << name;
      EXPECT_EQ(std::vector(printed.end() - static_cast<std::ptrdiff_t>(after.size()), printed.end()), after) << name;
      const std::string cluster = platform::toUtf8(c.cluster);
      std::string pieces;
      for (std::size_t i = before.size(); i < printed.size() - after.size(); ++i) {
        const std::string& piece = printed[i];
        // The length test alone is not enough. An e with its accent is 3 bytes in UTF-8, so a
        // piece of 90 bytes must be exactly 30 of them; a line starting with a stray accent could
        // have a length divisible by 3 but would not equal the repeated cluster.
        EXPECT_TRUE(!piece.empty() && piece.size() % cluster.size() == 0 &&
                    piece == platform::toUtf8(repeated(c.cluster, piece.size() / cluster.size())))
            << name << ": a line of the long word breaks a cluster: " << piece;
        pieces += piece;
      }
      // Joined again, the pieces must give the long word exactly, so nothing is lost, doubled or
      // hyphenated where lines break.
      EXPECT_EQ(pieces, platform::toUtf8(word)) << name;
      // Every line stands against the margin its direction starts at, but
      // for the paragraph's first line's indent.
      for (std::size_t first = 0, end = 0; first < boxes.size(); first = end) {
        double start = c.rightToLeft ? boxes[first].xMax : boxes[first].xMin;
        // Collects the boxes of one line: those that follow on the same page with tops less than a
        // point apart. Since end starts one past first, the outer loop moves on with each pass.
        // What remains is the line's leftmost edge, or its rightmost one for text that runs from
        // the right.
        for (end = first + 1; end < boxes.size() && boxes[end].page == boxes[first].page &&
                              std::abs(boxes[end].yMin - boxes[first].yMin) < 1;
             ++end) {
          start = c.rightToLeft ? std::max(start, boxes[end].xMax) : std::min(start, boxes[end].xMin);
        }
        if (c.rightToLeft) {
          // The line must reach x = 503.5 or beyond: the right margin at 540 less the 36-point
          // indent and half a point. From the left the matching limit is 108.5. The indent is
          // allowed on each line, not just the first.
          EXPECT_GE(start, 612 - 72 - 36 - 0.5) << name << " page " << boxes[first].page << ": " << boxes[first].text;
        } else {
          EXPECT_LE(start, 72 + 36 + 0.5) << name << " page " << boxes[first].page << ": " << boxes[first].text;
        }
      }
    }
  }
}

// A screenplay page is a minute: single-spaced Courier at 12 points a line
// from the top margin, so that 54 lines of action fill a page, whether they
// are one element's lines or elements of their own a blank line apart.
// A script's emphasis prints in the italic and bold faces, and its marks
// are gone while the literal asterisks stay.
// A heading of a text is set lighter than the chapter's title above it,
// whatever its level: a first-level one under a second-level title was set
// in bold at 13 points, above the title's bold italic at 12.
TEST_F(PdfTools, AHeadingUnderAChaptersTitleIsSetBelowIt) {
  const Pdf pdf =
      write("sections",
            manuscript({{u"Data Types",
                         false,
                         0,
                         {title(2, u"Data Types"), HeadingBlock{1, u"Scalar Types"}, para(u"One value.")}}}),
            std::nullopt);
  const std::string fonts = pdf.run("pdffonts");
  EXPECT_TRUE(contains(fonts, "LiberationSerif-BoldItalic")) << fonts;
  EXPECT_TRUE(contains(fonts, "LiberationSerif-Italic")) << fonts;
  // The space after the name is part of the check: pdffonts pads the column with blanks, so "Bold
  // " finds the plain bold face and not the start of "BoldItalic".
  EXPECT_FALSE(contains(fonts, "LiberationSerif-Bold ")) << fonts;
}

TEST_F(PdfTools, ScriptEmphasisPrintsInItsFaces) {
  // The sample is taken for its project type, which selects the script layout; its own documents
  // are replaced by those read from the fixture.
  ExportManuscript m = screenplay();
  m.documents.clear();
  for (ImportedDocument& document :
       importFountain(platform::toUtf16(readFile(std::string(TAVRO_FOUNTAIN_FIXTURES) + "/emphasis.fountain")), u"f")) {
    m.documents.push_back({document.title, false, 0, std::move(document.blocks)});
  }
  const Pdf pdf = write("emphasis", m, std::nullopt);
  const std::string fonts = pdf.run("pdffonts");
  for (const char* face : {"LiberationMono-Italic", "LiberationMono-Bold ", "LiberationMono-BoldItalic"}) {
    EXPECT_TRUE(contains(fonts, face)) << face << "\n" << fonts;
  }
  const std::string text = pdf.run("pdftotext", "-layout");
  for (const char* line : {"INT. HOUSE - DAY", "She waits, long, underlined, both.", "(softly)",
                           "It is you. Two * stars*,", "snake_case."}) {
    EXPECT_TRUE(contains(text, line)) << line << "\n" << text;
  }
}

TEST_F(PdfTools, AScriptPageHoldsFiftyFourLines) {
  struct Case {
    const char* name;
    std::vector<ExportBlock> blocks;
    std::size_t firstPageLines;
    double pitch;
  };
  std::u16string lines;
  std::vector<ExportBlock> elements;
  for (int i = 0; i < 70; ++i) {
    const std::u16string line = u"Line" + platform::toUtf16(std::to_string(i)) + u" of action.";
    // Line breaks join the 70 lines into one action element for the first case, while the second
    // case gives each line an element of its own.
    lines += (i > 0 ? u"\n" : u"") + line;
    elements.push_back(script(K::action, line));
  }
  // Between the margins lie 792 - 144 = 648 points. At 12 points a line that is 54 lines; with a
  // blank line after each element the step is 24 points, and 27 fit.
  const Case cases[] = {{"lines", {script(K::action, lines)}, 54, 12}, {"elements", elements, 27, 24}};
  for (const Case& c : cases) {
    ExportManuscript m = screenplay();
    m.documents[0].blocks = c.blocks;
    std::vector<WordBox> page;
    for (const WordBox& word : wordBoxes(write(c.name, m, std::nullopt).run("pdftotext", "-bbox"))) {
      // Page 2 is the first page of script. Just the first word of each line starts with "Line",
      // so one box stands for one line.
      if (word.page == 2 && word.text.starts_with("Line")) page.push_back(word);
    }
    ASSERT_EQ(page.size(), c.firstPageLines) << c.name;
    EXPECT_NEAR(page.front().xMin, 108, 2) << c.name;
    EXPECT_NEAR(page.front().yMin, 72, 2) << c.name;
    // The last element starts at 72 + 26 * 24 = 696 and ends at 708, which is 720 less its blank
    // line; the last of 54 single lines ends at 720.
    EXPECT_NEAR(page.back().yMax, 792 - 72 - (c.pitch - 12), 2) << c.name;
    for (std::size_t i = 1; i < page.size(); ++i) EXPECT_NEAR(page[i].yMin - page[i - 1].yMin, c.pitch, 0.01) << c.name;
  }
}

}  // namespace
}  // namespace tavro::exporting

namespace tavro::exporting {
namespace {

using namespace testing;

// One line in each of seven scripts, with the words pdftotext must give
// back in reading order.
struct ScriptLine {
  const char* script;
  std::u16string line;
  // Chooses how the line is checked: as one piece of text, or word by word and then by the places
  // of its letters.
  bool rightToLeft;
};

const ScriptLine kScriptLines[] = {
    {"Chinese", u"\u6211\u4eec\u4eca\u5929\u53bb\u516c\u56ed\u6563\u6b65\u3002", false},
    {"Japanese", u"\u4eca\u65e5\u306f\u516c\u5712\u3092\u6563\u6b69\u3057\u307e\u3057\u305f\u3002", false},
    {"Korean", u"\uc624\ub298 \uacf5\uc6d0\uc5d0\uc11c \uc0b0\ucc45\ud588\uc2b5\ub2c8\ub2e4.", false},
    {"Arabic",
     u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a \u0627\u0644\u0645\u062f\u064a\u0646\u0629",
     true},
    {"Hebrew", u"\u05d4\u05dc\u05db\u05e0\u05d5 \u05d4\u05d9\u05d5\u05dd \u05dc\u05e4\u05d0\u05e8\u05e7", true},
    {"Devanagari",
     u"\u0939\u092e \u0906\u091c \u092a\u093e\u0930\u094d\u0915 \u092e\u0947\u0902 \u091f\u0939\u0932\u0928\u0947 "
     u"\u0917\u090f\u0964",
     false},
    {"Thai",
     u"\u0e27\u0e31\u0e19\u0e19\u0e35\u0e49\u0e40\u0e23\u0e32\u0e44\u0e1b\u0e40\u0e14\u0e34\u0e19\u0e40\u0e25\u0e48"
     u"\u0e19",
     false},
};

std::vector<std::string> wordsOf(const std::u16string& line) {
  std::vector<std::string> words;
  std::istringstream in(platform::toUtf8(line));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The letters of the boxes as they stand from left to right on the page.
std::string lettersLeftToRight(const std::vector<WordBox>& boxes) {
  std::string letters;
  // The words are joined in the order pdftotext lists them with nothing between, which is why the
  // caller removes the spaces from the line it looks for.
  for (const WordBox& box : boxes) letters += box.text;
  return letters;
}

// Chinese, Japanese and Korean share characters that each draws its own
// way: the face follows the manuscript's language where it names one of
// them, else the text's kana or hangul.
TEST_F(PdfTools, HanCharactersTakeTheFaceOfTheirLanguage) {
  struct Case {
    const char* name;
    std::string language;
    std::u16string text;
    const char* face;
  };
  // Kana or hangul decide when the language is "en"; Chinese characters alone then get the
  // simplified Chinese face. The "ja" and "zh-Hant-TW" cases hold no kana or hangul, so there the
  // language has to decide.
  const Case cases[] = {
      {"kana", "en", u"\u4eca\u65e5\u306f\u6563\u6b69", "CJKjp"},
      {"japanese", "ja", u"\u65e5\u672c\u8a9e", "CJKjp"},
      {"hangul", "en", u"\uc624\ub298 \u6f22\u5b57", "CJKkr"},
      {"chinese", "en", u"\u6211\u4eec\u4eca\u5929", "CJKsc"},
      {"traditional", "zh-Hant-TW", u"\u6f22\u5b57", "CJKtc"},
  };
  for (const Case& c : cases) {
    for (const bool isScript : {false, true}) {
      ExportManuscript m = isScript ? screenplay() : novel();
      m.language = c.language;
      m.documents = {{u"D", false, 0, {isScript ? ExportBlock(script(K::action, c.text)) : ExportBlock(para(c.text))}}};
      const std::string fonts =
          write(std::string(c.name) + (isScript ? "-script" : ""), m, std::nullopt).run("pdffonts");
      EXPECT_TRUE(contains(fonts, c.face)) << c.name << (isScript ? " script" : "") << "\n" << fonts;
      // The other three faces must be absent, so that one manuscript is not set in a mixture of
      // regional forms.
      for (const char* other : {"CJKjp", "CJKkr", "CJKsc", "CJKtc"}) {
        if (std::string_view(other) != c.face) {
          EXPECT_FALSE(contains(fonts, other)) << c.name << ": " << other;
        }
      }
    }
  }
}

TEST_F(PdfTools, EveryScriptIsShapedEmbeddedAndReadsBack) {
  std::vector<ExportBlock> paragraphs, actions;
  for (const ScriptLine& line : kScriptLines) {
    paragraphs.push_back(para(line.line));
    actions.push_back(script(ScriptElementKind::action, line.line));
  }
  ExportManuscript scriptManuscript = screenplay();
  scriptManuscript.documents[0].blocks = actions;
  const ExportManuscript proseManuscript = manuscript({{u"D", false, 0, paragraphs}});
  for (const auto& [name, pdf] : {std::pair{"standard", write("standard", proseManuscript, std::nullopt)},
                                  std::pair{"own", write("own", proseManuscript, ownFonts())},
                                  std::pair{"script", write("script", scriptManuscript, ownFonts())}}) {
    const std::string text = pdf.run("pdftotext");
    const std::vector<WordBox> boxes = wordBoxes(pdf.run("pdftotext", "-bbox"));
    for (const ScriptLine& line : kScriptLines) {
      const std::vector<std::string> words = wordsOf(line.line);
      if (!line.rightToLeft) {
        // The whole line is sought as one piece, so each sample must be short enough not to wrap.
        EXPECT_TRUE(contains(text, platform::toUtf8(line.line))) << name << " " << line.script << ":\n" << text;
        continue;
      }
      // Read back in reading order, set from the right.
      std::size_t at = 0;
      for (const std::string& word : words) {
        // Each search starts where the last word was found, so the words must come in reading
        // order and not merely be present.
        at = text.find(word, at);
        EXPECT_NE(at, std::string::npos) << name << " " << line.script << " " << word << ":\n" << text;
      }
      // The letters are reversed and the spaces removed: a line "abc de" is sought as "edcba", the
      // order in which its letters stand on the page from left to right.
      std::u16string seen(line.line.rbegin(), line.line.rend());  // no surrogates in these lines
      std::erase(seen, u' ');
      EXPECT_TRUE(contains(lettersLeftToRight(boxes), platform::toUtf8(seen))) << name << " " << line.script;
    }
    // No sample line holds a question mark, so one in the text would be a character that did not
    // come through.
    EXPECT_FALSE(contains(text, "?")) << name << text;
    // The faces that drew them are embedded as subsets that map back to text.
    const std::string fonts = pdf.run("pdffonts");
    for (const char* face : {"NotoSerifCJK", "NotoSansArabic", "NotoSansDevanagari", "NotoSansThai"}) {
      // Both sides are made strings because comparing two const char pointers would compare
      // addresses. The loop variable is a copy, so giving it the script's monospaced face leaves
      // the list as it is.
      if (name == std::string("script") && face == std::string("NotoSerifCJK")) face = "NotoSansMonoCJK";
      EXPECT_TRUE(contains(fonts, face)) << name << ": " << face << "\n" << fonts;
    }
    std::istringstream rows(fonts);
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    while (std::getline(rows, row)) EXPECT_TRUE(contains(row, "yes yes yes")) << name << ": " << row;
  }
}

}  // namespace
}  // namespace tavro::exporting
