#include "../view_test_support.hpp"
#include "tavro/data/project_search.hpp"
#include "tavro/ui/changeset_review/changeset_item_card.hpp"
#include "tavro/ui/changeset_review/changeset_screen.hpp"
#include "tavro/ui/diff_text.hpp"
#include "tavro/ui/find_replace/find_screen.hpp"
#include "tavro/ui/find_replace/find_snippet.hpp"

#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <tavro_platform/ui/line_wrap.hpp>

namespace tavro::ui {
namespace {

using editor::ChangesetItem;
using editor::DiffOp;
using editor::DiffSegment;

// The labels a comparison's pieces are drawn in, once laid out.
std::vector<Gtk::Label*> piecesOf(DiffText& text) {
  std::vector<Gtk::Label*> labels;
  testing::collect(text, labels);
  return labels;
}

// The comparison of a word of 1,000 such letters followed by "moon", which
// becomes "moons": too long for any line.
DiffText* longWordComparison(char letter) {
  const std::string word(1'000, letter);
  return Gtk::make_managed<DiffText>(editor::diffWords(word + " moon", word + " moons"));
}

// Two widgets one under the other in the window, laid out at 400 by 300.
void layOutOneUnderTheOther(Gtk::Window& window, Gtk::Box& column, Gtk::Widget& top, Gtk::Widget& bottom) {
  column.pack_start(top);
  column.pack_start(bottom);
  window.add(column);
  testing::settleAt(window, 400, 300);
}

TEST(DiffTextTest, SpansCarryTheirColoursAndScreenReadersHearTheChanges) {
  const std::vector<DiffSegment> segments = editor::diffWords("the cat <sat>", "the dog <sat>");
  const std::string markup = DiffText::markup(segments, kPaperColors);
  const std::string blue = cssColor(kPaperColors.blue), red = cssColor(kPaperColors.red);
  EXPECT_NE(markup.find("font_family=\"Literata\""), std::string::npos);
  EXPECT_NE(markup.find("line_height=\"1.5\""), std::string::npos);
  EXPECT_NE(markup.find("foreground=\"" + cssColor(kPaperColors.ink) + "\""), std::string::npos);
  EXPECT_NE(markup.find("<span foreground=\"" + blue + "\" background=\"" + blue +
                        "\" bgalpha=\"8%\" underline=\"single\">dog</span>"),
            std::string::npos)
      << markup;
  EXPECT_NE(markup.find("<span foreground=\"" + red + "\" background=\"" + red +
                        "\" bgalpha=\"8%\" strikethrough=\"true\">cat</span>"),
            std::string::npos)
      << markup;
  EXPECT_NE(markup.find("&lt;sat&gt;"), std::string::npos) << "the author's text is never markup";
  EXPECT_EQ(DiffText::spokenText(segments), "the removed: cat added: dog <sat>");
  EXPECT_EQ(DiffText::spokenText(editor::diffWords("The lamp, lit.", "The lantern, lit.")),
            "The removed: lamp added: lantern, lit.");

  testing::ensureGtk();
  Gtk::Window window;
  auto* text = Gtk::make_managed<DiffText>(segments);
  window.add(*text);
  testing::settleAt(window, 400, 300);
  std::string shown;
  for (Gtk::Label* piece : piecesOf(*text)) shown += piece->get_text();
  EXPECT_EQ(shown, "the catdog <sat>");
  EXPECT_EQ(text->get_accessible()->get_name(), DiffText::spokenText(segments));
}

// A comparison holding a word longer than any line wraps it between
// characters, and is never measured narrower than a few words: wrapped at
// words, or laid out a line a letter at its narrowest, a word of 40,000
// letters took minutes to show.
TEST(DiffTextTest, ALongWordWrapsBetweenCharactersAndTheLabelKeepsSomeWordsWide) {
  testing::ensureGtk();
  Gtk::Window window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  DiffText* longWord = longWordComparison('x');
  auto* prose = Gtk::make_managed<DiffText>(editor::diffWords("the cat sat", "the dog sat"));
  layOutOneUnderTheOther(window, column, *longWord, *prose);
  ASSERT_FALSE(piecesOf(*longWord).empty());
  EXPECT_EQ(piecesOf(*longWord).front()->get_line_wrap_mode(), Pango::WRAP_CHAR);
  EXPECT_EQ(piecesOf(*prose).front()->get_line_wrap_mode(), Pango::WRAP_WORD_CHAR);

  const Glib::RefPtr<Pango::Layout> someLetters = longWord->create_pango_layout(std::string(20, 'x'));
  int lettersWidth = 0, lettersHeight = 0;
  someLetters->get_pixel_size(lettersWidth, lettersHeight);
  int narrowest = 0, natural = 0;
  longWord->get_preferred_width(narrowest, natural);
  EXPECT_GE(narrowest, lettersWidth * 3 / 4) << "a line of the narrowest comparison holds some words";
}

// A comparison asks for the width a comparison of one word asks for,
// whatever its paragraph holds: one laid out on a line (a long word, a
// contents page's line of tabs and right-to-left words) asked for the
// whole line's width, and passed it up to the window.
TEST(DiffTextTest, AComparisonAsksForNoWidthOfItsText) {
  testing::ensureGtk();
  const std::string contentsLine =
      "\t\t\t\u062F\t-\t\u062A\u0642\u0631\u064A\u0631 \u0627\u0644\u0623\u0645\u064A\u0646 "
      "\u0627\u0644\u0639\u0627\u0645 \u0639\u0646 \u0623\u0639\u0645\u0627\u0644 "
      "\u0627\u0644\u0645\u0646\u0638\u0645\u0629 \u0641\u064A \u0627\u0644\u0633\u0646\u0629\t\t";
  std::string words;
  for (int i = 0; i < 200; ++i) words += "harbour ";
  const std::vector<std::pair<const char*, std::vector<DiffSegment>>> cases = {
      {"a contents page's line", editor::diffWords(contentsLine + "8", contentsLine + "9")},
      {"a long word", editor::diffWords(std::string(2'000, 'x') + "moon", std::string(2'000, 'x') + "sun")},
      {"words", editor::diffWords(words + "moon", words + "sun")},
  };
  const auto askedBy = [](DiffText& text) {
    Gtk::Window window;
    Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
    column.pack_start(text);
    window.add(column);
    testing::settleAt(window, 400, 300);
    int narrowest = 0, natural = 0;
    text.get_preferred_width(narrowest, natural);
    window.remove();
    return std::pair(narrowest, natural);
  };
  DiffText oneWord(editor::diffWords("moon", "sun"));
  const std::pair<int, int> asked = askedBy(oneWord);
  for (const auto& [name, segments] : cases) {
    DiffText text(segments);
    EXPECT_EQ(askedBy(text), asked) << name;
    EXPECT_FALSE(piecesOf(text).empty()) << name << " laid out";
  }
}

// A word broken between lines shows its letters as the text holds them: no
// line of a comparison or of a paragraph shown beside its AI proposal ends
// in a hyphen the text does not hold ("qqqq-"), as the PDF has none.
TEST(DiffTextTest, AWordBrokenBetweenLinesDrawsNoHyphenItDoesNotHold) {
  testing::ensureGtk();
  Gtk::Window window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  DiffText* comparison = longWordComparison('q');
  // A word of letters long enough to break, in a paragraph that wraps at words.
  auto* proposal = Gtk::make_managed<platform::ui::ParagraphLabel>("A harbour " + std::string(200, 'q') + " lights");
  layOutOneUnderTheOther(window, column, *comparison, *proposal);
  const std::vector<Gtk::Label*> pieces = piecesOf(*comparison);
  ASSERT_FALSE(pieces.empty());
  const std::vector<std::pair<const char*, Gtk::Label*>> cases = {{"the comparison", pieces.front()},
                                                                  {"the proposal's paragraph", proposal}};
  for (const auto& [name, label] : cases) {
    PangoLayout* layout = label->get_layout()->gobj();
    EXPECT_GT(pango_layout_get_line_count(layout), 2) << name << " breaks its word between lines";
    int hyphened = 0;
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
      for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next) {
        if (static_cast<PangoGlyphItem*>(run->data)->item->analysis.flags & PANGO_ANALYSIS_FLAG_NEED_HYPHEN) {
          ++hyphened;
        }
      }
    }
    EXPECT_EQ(hyphened, 0) << name << " draws a hyphen at a line's end";
  }
}

// The pieces a comparison is drawn in join to its diff; none is longer than
// a piece may be; a piece of words ends after white space, and a long run of
// letters with marks is never cut between a letter and its mark.
TEST(DiffTextTest, PiecesJoinToTheDiffAndCutWhereTheTextAllows) {
  std::string marked;
  for (int i = 0; i < 3'000; ++i) marked += "e\u0301";  // e and a combining acute
  std::string words;
  for (int i = 0; i < 1'500; ++i) words += "moon ";
  const std::string longWord(40'000, 'x');
  const std::vector<std::pair<const char*, std::vector<DiffSegment>>> cases = {
      {"a long word", editor::diffWords(longWord + "moon", longWord + "sun")},
      {"words", editor::diffWords(words, words + "sun")},
      {"letters with marks", editor::diffWords(marked, marked + "x")},
      {"nothing", {}}};
  for (const auto& [name, diff] : cases) {
    const std::vector<std::vector<DiffSegment>> pieces = diffPieces(diff);
    std::string joined, shown;
    for (const DiffSegment& segment : diff) shown += segment.text;
    for (const std::vector<DiffSegment>& piece : pieces) {
      std::string text;
      for (const DiffSegment& segment : piece) {
        EXPECT_FALSE(segment.text.empty()) << name;
        text += segment.text;
      }
      EXPECT_LE(text.size(), kDiffPieceBytes) << name;
      EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) << name;
      EXPECT_NE(g_utf8_get_char(text.data()), gunichar{0x301}) << name << ": a piece starts with a mark";
      if (std::string(name) == "words" && joined.size() + text.size() < shown.size()) {
        EXPECT_EQ(text.back(), ' ') << name << ": a piece of words ends after a space";
      }
      joined += text;
    }
    EXPECT_EQ(joined, shown) << name;
    // Each piece but the last holds at least half of what a piece may.
    EXPECT_LE(pieces.size(), shown.size() / (kDiffPieceBytes / 2) + 1) << name;
  }
}

TEST(ChangesetItemBodyTest, EachKindGivesItsDiff) {
  auto item = [](editor::ChangeDetail detail) { return ChangesetItem{.id = "i0", .detail = std::move(detail)}; };
  struct Case {
    const char* name;
    ChangesetItem item;
    std::vector<DiffSegment> diff;
  };
  const std::vector<Case> cases = {
      {"TextEdit",
       item(editor::TextEditItem{.expected = "a cat", .newRuns = {format::Run{u"a dog"}}}),
       {{DiffOp::same, "a "}, {DiffOp::removed, "cat"}, {DiffOp::added, "dog"}}},
      {"InsertedParagraphsAreOneAddition",
       item(editor::InsertParagraphsItem{.paragraphs = {"One.", "Two."}}),
       {{DiffOp::added, "One.\nTwo."}}},
      {"BlankInsertionShowsNothing", item(editor::InsertParagraphsItem{.paragraphs = {" ", "\t"}}), {}},
      {"CodexUpdate",
       item(editor::CodexUpdateItem{.text = "Tall.", .expected = "Short."}),
       {{DiffOp::removed, "Short"}, {DiffOp::added, "Tall"}, {DiffOp::same, "."}}},
      {"NewCodexEntryIsAllAdded",
       item(editor::CodexEntryItem{.op = editor::CodexEntryOp::create, .text = "A sailor."}),
       {{DiffOp::added, "A sailor."}}},
      {"ChangedCodexEntry",
       item(editor::CodexEntryItem{.op = editor::CodexEntryOp::update, .text = "A sailor.", .expected = "A baker."}),
       {{DiffOp::same, "A "}, {DiffOp::removed, "baker"}, {DiffOp::added, "sailor"}, {DiffOp::same, "."}}},
      {"DeletedCodexEntryWithoutText", item(editor::CodexEntryItem{.op = editor::CodexEntryOp::delete_}), {}},
      {"LabelAndStatus", item(editor::LabelStatusItem{.docIds = {"a"}, .label = "Red"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(itemDiff(c.item), c.diff);
  }
}

// The matches of one document share its title: each switch's name says
// what its own item changes, so that assistive tools tell them apart.
TEST(ChangesetItemBodyTest, EachSwitchIsNamedWithWhatItsItemChanges) {
  auto item = [](editor::ChangeDetail detail) {
    return ChangesetItem{.id = "i0", .title = "Imported: harbour", .detail = std::move(detail)};
  };
  struct Case {
    ChangesetItem item;
    std::string name;
  };
  const std::string longer(80, 'w');
  const Case cases[] = {
      {item(editor::TextEditItem{.expected = "The lamp was lit.", .newRuns = {format::Run{u"The lantern was lit."}}}),
       "Accept: Imported: harbour: lamp to lantern"},
      {item(editor::TextEditItem{.expected = "A lamp, a lamp.", .newRuns = {format::Run{u"A lantern, a lamp."}}}),
       "Accept: Imported: harbour: lamp to lantern"},
      // Two matches of one paragraph: the change is named once.
      {item(editor::TextEditItem{.expected = "Tom met Tom.", .newRuns = {format::Run{u"Ann met Ann."}}}),
       "Accept: Imported: harbour: Tom to Ann"},
      {item(editor::TextEditItem{.expected = "The lamp and the cat, the lamp.",
                                 .newRuns = {format::Run{u"The lantern and the dog, the lantern."}}}),
       "Accept: Imported: harbour: lamp to lantern; cat to dog"},
      {item(editor::TextEditItem{.expected = "a b c d e", .newRuns = {format::Run{u"A B C D E"}}}),
       "Accept: Imported: harbour: a to A; b to B; c to C; 2 more changes"},
      {item(editor::InsertParagraphsItem{.paragraphs = {"The ferry left at dawn.", "Nobody waved."}}),
       "Accept: Imported: harbour: adds The ferry left at dawn. Nobody waved."},
      {item(editor::InsertParagraphsItem{.paragraphs = {longer}}),
       "Accept: Imported: harbour: adds " + std::string(59, 'w') + "\u2026"},
      {item(editor::LabelStatusItem{.docIds = {"a"}, .label = "Red"}), "Accept: Imported: harbour"},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptName(c.item), c.name);
}

TEST(FindSnippetTest, WindowAroundTheFirstMatchWithEllipses) {
  const platform::Regex cat = data::ProjectSearch::pattern("cat", {});
  auto repeat = [](std::size_t n) { return std::u16string(n, u'x'); };
  struct Case {
    const char* name;
    std::u16string text;
    bool leading;
    bool trailing;
    std::size_t beforeLength;
  };
  const std::vector<Case> cases = {
      {"StartsAt40", repeat(40) + u"cat" + repeat(60), false, false, 40},
      {"StartsAt41", repeat(41) + u"cat" + repeat(60), true, false, 40},
      {"EndsMoreThan60BeforeTheEnd", u"cat" + repeat(61), false, true, 0},
      {"EndsExactly60BeforeTheEnd", u"cat" + repeat(60), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FindSnippet snippet = findSnippet(c.text, cat);
    EXPECT_TRUE(snippet.matched);
    EXPECT_EQ(snippet.leadingEllipsis, c.leading);
    EXPECT_EQ(snippet.trailingEllipsis, c.trailing);
    EXPECT_EQ(snippet.before.size(), c.beforeLength);
    EXPECT_EQ(snippet.match, u"cat");
    EXPECT_LE(snippet.after.size(), kSnippetAfter);
  }

  // The window never splits a character outside the basic plane.
  const std::u16string emoji = u"\U0001F600";
  const FindSnippet wide = findSnippet(u"y" + emoji + repeat(39) + u"cat", cat);
  EXPECT_EQ(wide.before, repeat(39)) << "the start would fall inside the pair";
  EXPECT_TRUE(wide.leadingEllipsis);

  const FindSnippet none = findSnippet(u"no match", cat);
  EXPECT_FALSE(none.matched);
  EXPECT_EQ(none.before, u"no match");
  const std::string markup = snippetMarkup(findSnippet(repeat(41) + u"Cat & co", cat), kPaperColors);
  EXPECT_NE(markup.find("\u2026x"), std::string::npos);
  EXPECT_NE(
      markup.find("weight=\"600\" background=\"" + cssColor(kPaperColors.amber) + "\" bgalpha=\"30%\">Cat</span>"),
      std::string::npos)
      << markup;
  EXPECT_NE(markup.find(" &amp; co"), std::string::npos);
}

TEST(FindReviewTextsTest, CountsAndLabels) {
  EXPECT_EQ(matchCountText(1, 1), "1 match in 1 document");
  EXPECT_EQ(matchCountText(2, 1), "2 matches in 1 document");
  EXPECT_EQ(matchCountText(3, 3), "3 matches in 3 documents");
  EXPECT_EQ(noMatchesText(data::SearchScope::scene), "No matches in this scene.");
  EXPECT_EQ(noMatchesText(data::SearchScope::everything), "No matches in everything.");
  EXPECT_EQ(appliedSnackText(1), "Applied 1 change");
  EXPECT_EQ(appliedSnackText(3), "Applied 3 changes");

  bloc::ChangesetReviewState state;
  state.changeset = std::make_shared<const editor::Changeset>(
      editor::Changeset{.items = {ChangesetItem{.id = "i0"}, ChangesetItem{.id = "i1"}}});
  state.accepted = bloc::AcceptedItems(*state.changeset, false);
  state.accepted.toggle("i1");
  EXPECT_EQ(applyButtonText(state), "Apply 1 change");
  EXPECT_EQ(acceptedCountText(state), "1 of 2 accepted");
  EXPECT_EQ(itemOutcome(state, "i0"), "Skipped");
  state.status = bloc::ReviewStatus::applied;
  EXPECT_EQ(itemOutcome(state, "i1"), "\u2713 Applied");
  state.status = bloc::ReviewStatus::undone;
  EXPECT_EQ(itemOutcome(state, "i1"), "Undone");
  state.status = bloc::ReviewStatus::applying;
  // How far the staging has come, once it has begun.
  for (const auto& [percent, label] : std::vector<std::pair<int, std::string>>{
           {0, "Applying\u2026"}, {1, "Applying\u2026 1%"}, {40, "Applying\u2026 40%"}, {99, "Applying\u2026 99%"}}) {
    state.stagedPercent = percent;
    EXPECT_EQ(applyButtonText(state), label) << percent;
  }

  EXPECT_EQ(incompleteText(editor::Changeset{}), "");
  EXPECT_EQ(incompleteText(editor::Changeset{.incomplete = true}), "Incomplete: stopped at your cost cap");
  EXPECT_EQ(incompleteText(editor::Changeset{.incomplete = true, .cutOff = true}).rfind("The reply was cut off", 0),
            0u);
}

}  // namespace
}  // namespace tavro::ui
