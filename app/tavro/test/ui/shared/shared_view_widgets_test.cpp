/*
 * Checks smaller shared pieces of the interface: tooltip wrapping, licence notices and their
 * window, text fields, the text prompt, and the two widgets that change pages. The notice tests
 * write files into a temporary folder or read the program's data folder, register sources and
 * compare what the registry collects. The widget tests build real windows, run the main loop until
 * layout or a task has settled, and then read GTK, Pango or ATK state directly. Animation is
 * switched through GTK's default settings object, which the whole process shares, so tests that
 * change it also set it again at their end.
 */
#include "tavro/ui/open_source_notices.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/quiet_switcher.hpp"
#include "tavro/ui/safe_text_field.hpp"
#include "tavro/ui/shared/licences_window.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"
#include "tavro/ui/tab_transition.hpp"

#include "../key_events.hpp"
#include "../keyboard_walk.hpp"
#include "../view_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/settings.h>
#include <gtkmm/textview.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace tavro::ui {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using platform::ui::LicenceNotice;

// A title with no place to break, as its tooltip lays it out in lines: each
// line draws as many glyphs as it holds letters, so no hyphen the title does
// not hold is drawn where a line breaks it.
TEST(WrappedTooltipTest, AWordBrokenBetweenLinesDrawsNoHyphen) {
  Gtk::OffscreenWindow window;
  // With 251 letters and no space, lines can only break inside the word, which is where Pango
  // would normally draw a hyphen.
  Gtk::Label* label = wrappedTooltipLabel(std::string(251, 'W'));
  window.add(*label);
  window.show_all();
  runUntilIdle();
  PangoLayout* layout = label->get_layout()->gobj();
  ASSERT_GT(pango_layout_get_line_count(layout), 1) << "the title in one line";
  const char* text = pango_layout_get_text(layout);
  int number = 0;
  // The list belongs to the layout and is only read here, so it must be neither changed nor freed.
  for (GSList* lines = pango_layout_get_lines_readonly(layout); lines != nullptr; lines = lines->next, ++number) {
    const auto* line = static_cast<PangoLayoutLine*>(lines->data);
    int glyphs = 0;
    // A line is made of runs, each with its own glyph string. A drawn hyphen would be one glyph
    // more than the line has letters.
    for (GSList* runs = line->runs; runs != nullptr; runs = runs->next) {
      glyphs += static_cast<PangoGlyphItem*>(runs->data)->glyphs->num_glyphs;
    }
    // A line's start and length are counted in bytes, so g_utf8_strlen turns them into a count of
    // characters before the comparison.
    EXPECT_EQ(glyphs, g_utf8_strlen(text + line->start_index, line->length)) << "line " << number;
  }
}

TEST(NoticesTest, CombinedNoticeFileSplitsIntoHeadedSections) {
  struct Case {
    const char* text;
    std::vector<LicenceNotice> notices;
  };
  // Within a section the first " ===" ends the heading and the rest, trimmed, is the text. That is
  // why "x === y" survives whole under "delta", and why a preamble or an unclosed heading, which
  // lack that mark, are dropped.
  const Case cases[] = {
      {"=== alpha ===\nMIT text\n\n=== beta ===\n  Apache text  \n",
       {{{"alpha"}, "MIT text"}, {{"beta"}, "Apache text"}}},
      {"preamble without a heading\n=== gamma ===\nkept", {{{"gamma"}, "kept"}}},
      {"=== empty ===\n", {{{"empty"}, ""}}},
      {"=== unclosed heading\ntext", {}},
      {"   \n\n", {}},
      // Text before the first heading counts as a section when it has " ===".
      {"a line with === inside\n=== delta ===\nx === y", {{{"a line with"}, "inside"}, {{"delta"}, "x === y"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(zezuzLicences(c.text), c.notices) << c.text;
}

TEST(NoticesTest, FontNoticesComeFromTheDataFolderWhenAsked) {
  // The process number keeps test runs going on at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("tavro-notices-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "fonts");
  std::filesystem::create_directories(folder / "licences");
  std::ofstream(folder / "fonts" / "Literata-OFL.txt") << "Literata licence";
  std::ofstream(folder / "licences" / "zezuz3-mini.txt") << "=== model ===\nmodel licence\n";

  platform::ui::LicenceRegistry registry;
  registerFontLicences(registry, folder);
  // Sources are counted, not notices: these two go on to yield the nine notices below.
  EXPECT_EQ(registry.sourceCount(), 2u);
  // Read when the page asks, not when registered.
  std::ofstream(folder / "fonts" / "Inter-OFL.txt") << "Inter licence";
  auto notices = registry.collect();
  // The texts were already read into the notices, so the folder can go before the checks, and a
  // failed check leaves nothing behind.
  std::filesystem::remove_all(folder);

  std::vector<std::vector<std::string>> names;
  for (const auto& notice : notices) names.push_back(notice.packages);
  using Names = std::vector<std::string>;
  // The order is part of the check, and the indices below depend on it: 4 is the first names and 6
  // the model. The name "model" comes from the heading inside the file, not from the file's name.
  EXPECT_THAT(names, ::testing::ElementsAre(
                         Names{"Literata"}, Names{"Inter"}, Names{"antislop-sampler (phrase list)"},
                         Names{"llama.cpp", "ggml"}, Names{"English first names (the speech normaliser's name lists)"},
                         Names{"Ming-3.0-tts (model and reference code)"}, Names{"model"},
                         Names{"vezu-ruvu (the Vuzirivovu voices)"},
                         Names{"dizione (the Vuzirivovu voices’ phonemizer, ported to C++ for Tavro)"}));
  EXPECT_EQ(notices[0].text, "Literata licence");
  EXPECT_EQ(notices[1].text, "Inter licence");
  EXPECT_THAT(notices[2].text, ::testing::HasSubstr("slop_phrase_prob_adjustments.json"));
  EXPECT_THAT(notices[4].text, ::testing::HasSubstr("public domain"));
  EXPECT_EQ(notices[6].text, "model licence");
}

// The small voices' notices: their model and phonemizer always, the word
// lists' notice files as shipped, the runtime while it is in the library
// folder.
TEST(NoticesTest, BasicVoiceNoticesListTheVoicesPartsAndTheRuntimeWhenThere) {
  const auto root = std::filesystem::temp_directory_path() / ("tavro-voice-notices-" + std::to_string(getpid()));
  // The data folder sits one level down because the runtime is looked for in "lib" beside it, not
  // inside it.
  const auto data = root / "data";
  const auto assets = data / "packages" / "tavro_tinyvoca" / "assets";
  // Builds a new registry for each call, so that the second call reflects the files added since
  // the first. Only the first 24 bytes of a text are kept: "Wikipedia Homograph Data, Apache" is
  // cut before the comma.
  auto names = [&] {
    platform::ui::LicenceRegistry registry;
    registerBasicVoiceLicences(registry, data);
    std::vector<std::string> out;
    for (const auto& notice : registry.collect())
      out.push_back(notice.packages.front() + ": " + notice.text.substr(0, 24));
    return out;
  };
  std::filesystem::create_directories(assets / "licences");
  const std::string model = "vezu-ruvu (the Vuzirivovu voices): Copyright the vezu-ruvu ";
  const std::string phonemizer =
      "dizione (the Vuzirivovu voices’ phonemizer, ported to C++ for Tavro): Copyright the dizione au";
  // The licences folder exists but is empty, and that must add no notices and cause no failure.
  EXPECT_THAT(names(), ::testing::ElementsAre(model, phonemizer));
  std::ofstream(assets / "licences" / "LICENSE.cmudict") << "Centre for Speech Technology Research";
  std::ofstream(assets / "licences" / "LICENSE.homograph-data") << "Wikipedia Homograph Data, Apache";
  std::filesystem::create_directories(root / "lib");
  // An empty file is enough, since only its presence matters. The licence text expected below
  // therefore cannot come from it.
  std::ofstream(root / "lib" / "libonnxruntime.so.1") << "";
  EXPECT_THAT(names(), ::testing::ElementsAre(
                           model, phonemizer,
                           "CMU Pronouncing Dictionary (the Vuzirivovu voices’ dictionary): Centre for Speech Techno",
                           "Wikipedia Homograph Data (the Vuzirivovu voices’ homographs): Wikipedia Homograph Data",
                           "ONNX Runtime (the Vuzirivovu voices’ runtime): MIT License\n\nCopyright ("));
  std::filesystem::remove_all(root);
}

// The program's own data folder: every notice once, also when its sources
// are registered again, and among them the models' and word lists'.
TEST(NoticesTest, TheProgramListsEachNoticeOnceWithTheModelsAndWordLists) {
  platform::ui::LicenceRegistry registry;
  registerFontLicences(registry, TAVRO_TEST_DATA_DIR);
  // The two registrations overlap: the font one also brings notices for the small voices, as an
  // earlier test shows. The registry has to merge the repeats.
  registerBasicVoiceLicences(registry, TAVRO_TEST_DATA_DIR);
  std::vector<std::vector<std::string>> names;
  for (const auto& notice : registry.collect()) {
    // Counted before this notice's own names are added, so a count above 0 means that an earlier
    // notice had the same packages.
    EXPECT_EQ(std::count(names.begin(), names.end(), notice.packages), 0) << notice.packages.front();
    names.push_back(notice.packages);
  }
  using Names = std::vector<std::string>;
  for (const char* wanted : {"ZEZUZ3-Mini (the speech engine's model)", "vezu-ruvu (the Vuzirivovu voices)",
                             "CMU Pronouncing Dictionary (the Vuzirivovu voices’ dictionary)",
                             "Wikipedia Homograph Data (the Vuzirivovu voices’ homographs)"}) {
    // Matches a notice that lists exactly this one package, not one that merely includes it.
    EXPECT_THAT(names, ::testing::Contains(Names{wanted}));
  }
}

TEST(NoticesTest, ProgramDataFolderHoldsBothFontNotices) {
  platform::ui::LicenceRegistry registry;
  registerFontLicences(registry, TAVRO_TEST_DATA_DIR);
  auto notices = registry.collect();
  // Stops the test here if there are fewer than two, as the next lines index the first two without
  // a check.
  ASSERT_GE(notices.size(), 2u);
  EXPECT_THAT(notices[0].text, ::testing::HasSubstr("SIL Open Font License"));
  EXPECT_THAT(notices[1].text, ::testing::HasSubstr("Inter Project Authors"));
}

// Tab leaves a multi-line field for the next control and types nothing.
TEST(SafeFieldTest, TabMovesOnFromAMultiLineField) {
  testing::ensureGtk();
  SafeTextFieldOptions lines;
  // More than one line makes the input a text view, which by itself would take Tab as a character
  // to insert. The cast below relies on that type.
  lines.maxLines = 4;
  auto* field = safeTextField(TextFieldDecoration{"Transcript", ""}, "lines.field", lines);
  Gtk::Window window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Button next("Next");
  column.pack_start(*field);
  column.pack_start(next);
  window.add(column);
  window.show_all();
  runUntilIdle();
  auto* text = static_cast<Gtk::TextView*>(platform::ui::findKeyed(*field, "lines.field"));
  text->get_buffer()->set_text("One line");
  text->grab_focus();
  // The key goes to the window, not to the field, so it takes the usual route through the focused
  // widget.
  testing::sendKey(window, GDK_KEY_Tab);
  runUntilIdle();
  // The text is checked as well as the focus, because a Tab that moved on but also left a tab
  // character would still be wrong.
  EXPECT_EQ(text->get_buffer()->get_text().raw(), "One line");
  EXPECT_EQ(window.get_focus(), &next);
}

// The licences open over the window they were asked from, in its middle,
// and Escape closes them.
TEST(LicencesWindowTest, OpensCentredOnItsWindowAndEscapeClosesIt) {
  testing::ensureGtk();
  Gtk::Window parent;
  Gtk::Button about("About");
  parent.add(about);
  // Moves the parent off the screen's corner, so that being centred on it is distinct from lying
  // at the origin.
  parent.move(40, 30);
  testing::settleAt(parent, 900, 800);
  openLicencesWindow(about);
  Gtk::Window* licences = nullptr;
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        auto* page = testing::shown("licences.page");
        // Sets the outer pointer as a side effect of polling, so it is valid once the wait has
        // succeeded.
        licences = page ? static_cast<Gtk::Window*>(page->get_toplevel()) : nullptr;
        return licences != nullptr;
      },
      std::chrono::seconds(5)));
  EXPECT_EQ(licences->get_transient_for(), &parent);
  int px = 0, py = 0, x = 0, y = 0;
  parent.get_window()->get_origin(px, py);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        licences->get_window()->get_origin(x, y);
        // An origin of 0, 0 is read as not yet placed, so the position is measured only after the
        // window has moved.
        return x != 0 || y != 0;
      },
      std::chrono::seconds(5)));
  // Compares middles, not corners. A parent of 900 by 800 with its origin at 40, 30 has its middle
  // at 490, 430, and the licences window may be off by up to 40 pixels each way, which leaves room
  // for window decorations.
  const int centreX = px + parent.get_allocated_width() / 2;
  const int centreY = py + parent.get_allocated_height() / 2;
  EXPECT_NEAR(x + licences->get_allocated_width() / 2, centreX, 40);
  EXPECT_NEAR(y + licences->get_allocated_height() / 2, centreY, 40);

  testing::activate(*licences);
  testing::pressKeyIn(*licences, GDK_KEY_Escape);
  EXPECT_TRUE(platform::testing::waitUntil([] { return !testing::shown("licences.page"); }, std::chrono::seconds(5)));
}

// A screen reader finds every field, named by its label, one line or
// several; an obscured one tells it only its bullets.
TEST(SafeFieldTest, FieldIsInTheAccessibilityTreeNamedByItsLabel) {
  testing::ensureGtk();
  struct Case {
    const char* label;
    int maxLines;
  };
  // One label with a single line and one with three, so that both kinds of input are covered.
  for (const Case& c : {Case{"Title", 1}, Case{"Synopsis", 3}}) {
    SCOPED_TRACE(c.label);
    auto* field = safeTextFormField(TextFieldDecoration{c.label, ""}, "Harbour", "safe.field", nullptr, c.maxLines);
    Gtk::Widget* input = platform::ui::findKeyed(*field, "safe.field");
    ASSERT_NE(input, nullptr);
    // This accessible is borrowed from the widget and must not be released here.
    AtkObject* accessible = gtk_widget_get_accessible(input->gobj());
    EXPECT_STREQ(atk_object_get_name(accessible), c.label);
    // The input is reached from the field's own accessible, as a walk of the
    // tree reaches it.
    bool reached = false;
    // Searches depth first for the very same object. It is a std::function because a lambda has no
    // name by which to call itself.
    std::function<void(AtkObject*)> walk = [&](AtkObject* object) {
      reached = reached || object == accessible;
      for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
        // Unlike the accessible above, a child comes with a new reference, which is given back
        // once its subtree has been walked.
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        walk(child);
        g_object_unref(child);
      }
    };
    walk(gtk_widget_get_accessible(GTK_WIDGET(field->gobj())));
    EXPECT_TRUE(reached);
    // The field was never put into a container that would own it, so the test deletes it.
    delete field;
  }

  SafeTextFieldOptions secret;
  secret.obscureText = true;
  auto* hidden = safeTextField(TextFieldDecoration{"Key", ""}, "key.field", secret);
  auto* entry = static_cast<Gtk::Entry*>(platform::ui::findKeyed(*hidden, "key.field"));
  EXPECT_FALSE(entry->get_visibility());
  EXPECT_EQ(entry->get_invisible_char(), U'•');
  entry->set_text("sk-secret");
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(entry->gobj()));
  EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_PASSWORD_TEXT);
  // An end of -1 asks for the text to its end. The returned string is a fresh copy that the caller
  // must free.
  gchar* shown = atk_text_get_text(ATK_TEXT(accessible), 0, -1);
  // Looks for a part of the entered text, so that showing even that part to assistive tools would
  // fail.
  EXPECT_EQ(std::string(shown).find("secret"), std::string::npos) << shown;
  g_free(shown);
  delete hidden;
}

// Sets the options by position, for example promptOptions("Draft", true) for a multi-line field.
PromptOptions promptOptions(std::string initial, bool multiline = false, bool selectAll = false,
                            bool allowEmpty = false) {
  PromptOptions options;
  options.initial = std::move(initial);
  options.multiline = multiline;
  options.selectAll = selectAll;
  options.allowEmpty = allowEmpty;
  return options;
}

// Drives the prompt dialog through its keyed controls.
class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    parent.show();
  }
  // The task comes back with the dialog on screen and waiting for a click or Enter.
  platform::Task<std::optional<std::string>> open(PromptOptions options) {
    auto task = promptText(parent, "Rename", "Title", "Save", std::move(options));
    runUntilIdle();
    return task;
  }
  // Suits one-line prompts only, as a multi-line prompt puts a text view under the same key.
  // Looking it up on each call makes it follow whichever prompt is open.
  Gtk::Entry& entry() { return *static_cast<Gtk::Entry*>(testing::findInAnyWindow("prompt.field")); }
  Gtk::Button& ok() { return *static_cast<Gtk::Button*>(testing::findInAnyWindow("prompt.ok")); }

  Gtk::Window parent;
};

TEST_F(PromptTest, ReturnsTheTrimmedText) {
  // Blanks go from both ends, the line break included, while the space between the words stays.
  auto result = open(promptOptions("  Chapter One \n"));
  ok().clicked();
  EXPECT_EQ(runUntilDone(result), "Chapter One");
}

TEST_F(PromptTest, BlankTextDisablesTheActionUnlessEmptyIsAllowed) {
  auto strict = open({});
  // Three spaces count as blank because the trimmed text decides. With " x " one letter remains
  // and the action comes back.
  entry().set_text("   ");
  EXPECT_FALSE(ok().get_sensitive());
  entry().set_text(" x ");
  EXPECT_TRUE(ok().get_sensitive());
  // Closes this prompt before the next opens, as both use the same keys. Cancelling gives no value
  // at all.
  static_cast<Gtk::Button*>(testing::findInAnyWindow("prompt.cancel"))->clicked();
  EXPECT_FALSE(runUntilDone(strict).has_value());

  auto lenient = open(promptOptions("", false, false, true));
  EXPECT_TRUE(ok().get_sensitive());
  entry().activate();  // Enter in an empty field still does nothing
  runUntilIdle();
  EXPECT_FALSE(lenient.isDone());
  ok().clicked();
  EXPECT_EQ(runUntilDone(lenient), "");
}

// The action buttons stand clear below the field, one line or several,
// never touching it.
TEST_F(PromptTest, TheActionsStandClearOfTheField) {
  for (const bool multiline : {false, true}) {
    SCOPED_TRACE(multiline ? "several lines" : "one line");
    auto result = open(promptOptions("Harbour", multiline));
    Gtk::Widget& input = *testing::findInAnyWindow("prompt.field");
    // Positions mean nothing before the first layout, when the button's height still reads 1.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return ok().get_allocated_height() > 1; }, std::chrono::seconds(5)));
    int x = 0, fieldBottom = 0, okTop = 0;
    Gtk::Widget& top = *ok().get_toplevel();
    // Takes the field's lower edge and the button's upper edge into the coordinates of the same
    // toplevel, so that their difference is the gap between them. The x results are not used.
    input.translate_coordinates(top, 0, input.get_allocated_height(), x, fieldBottom);
    ok().translate_coordinates(top, 0, 0, x, okTop);
    EXPECT_GE(okTop - fieldBottom, 12) << "the field ends at " << fieldBottom << ", the button starts at " << okTop;
    static_cast<Gtk::Button*>(testing::findInAnyWindow("prompt.cancel"))->clicked();
    EXPECT_FALSE(runUntilDone(result).has_value());
  }
}

TEST_F(PromptTest, EnterSubmitsOneLineFields) {
  auto result = open(promptOptions("Draft"));
  // Activating an entry is what pressing Enter in it does.
  entry().activate();
  EXPECT_EQ(runUntilDone(result), "Draft");
}

TEST_F(PromptTest, MultiLineFieldNeverClosesOnEnter) {
  auto result = open(promptOptions("line", true));
  auto* field = static_cast<Gtk::TextView*>(testing::findInAnyWindow("prompt.field"));
  ASSERT_NE(field, nullptr);
  // This is the signal a text view uses to put typed text at the cursor, so it stands in for Enter
  // without a key event.
  g_signal_emit_by_name(field->gobj(), "insert-at-cursor", "\n");
  runUntilIdle();
  EXPECT_FALSE(result.isDone());
  ok().clicked();
  // The inserted line break is trimmed away on saving, so the result equals the initial text.
  EXPECT_EQ(runUntilDone(result), "line");
}

TEST_F(PromptTest, SelectionFollowsSelectAll) {
  struct Case {
    PromptOptions options;
    int start, end;
  };
  // "Title" has five letters, so a full selection runs from 0 to 5. Without selectAll the cursor
  // stands behind the last letter, at 5, with nothing selected.
  const Case cases[] = {
      {promptOptions("Title", false, true), 0, 5},
      {promptOptions("Title"), 5, 5},
      {promptOptions("", false, true), 0, 0},
  };
  for (const auto& c : cases) {
    auto result = open(c.options);
    int start = -1, end = -1;
    entry().get_selection_bounds(start, end);
    // Equal bounds mean that nothing is selected, and the cursor position then stands for both.
    // Bounds left at their initial -1 also end up here.
    if (start == end) start = end = entry().get_position();
    EXPECT_EQ(start, c.start) << c.options.initial;
    EXPECT_EQ(end, c.end) << c.options.initial;
    // Each prompt has to close before the next round, or entry() could find the old one.
    static_cast<Gtk::Button*>(testing::findInAnyWindow("prompt.cancel"))->clicked();
    runUntilDone(result);
  }
}

TEST(TabTransitionTest, AnimatesOnlyOnAChangeWithMotionOn) {
  testing::ensureGtk();
  auto settings = Gtk::Settings::get_default();
  Gtk::Window window;
  Gtk::Label child("page");
  TabTransition transition(child, 3);
  window.add(transition);
  window.show_all();

  EXPECT_FALSE(transition.animating()) << "the first appearance is not animated";
  // Setting the index it already has is no change, so nothing starts.
  transition.setIndex(3);
  EXPECT_FALSE(transition.animating());

  settings->property_gtk_enable_animations() = true;
  transition.setIndex(1);
  EXPECT_TRUE(transition.animating());
  // Read before the main loop runs again, so this is the value the animation starts from: it
  // begins part of the way along, not at 0.
  EXPECT_DOUBLE_EQ(transition.value(), 0.35);
  EXPECT_NEAR(child.get_opacity(), 0.725, 0.01) << "the curve's value at 0.35 of its way";

  settings->property_gtk_enable_animations() = false;
  // With animations off, the new index must also end the one still running and leave the page
  // fully opaque at once.
  transition.setIndex(2);
  EXPECT_FALSE(transition.animating());
  EXPECT_DOUBLE_EQ(child.get_opacity(), 1.0);
  settings->property_gtk_enable_animations() = true;
}

// The page rises as it is drawn, from 1.2 % of its height below its place,
// about a quarter of that left at the start of the curve: it keeps its
// place and size throughout, so no frame of the animation lays the page
// out again.
TEST(TabTransitionTest, ThePageRisesWithoutBeingLaidOutAgain) {
  testing::ensureGtk();
  auto settings = Gtk::Settings::get_default();
  // Kept so that the process-wide setting can be put back as it was found.
  const bool animated = settings->property_gtk_enable_animations();
  settings->property_gtk_enable_animations() = true;
  struct Case {
    int height;
    int firstRise;
  };
  // The start of the curve is at about 0.725, so 0.275 of the way is left. For a height of 400
  // that is 4.8 times 0.275, about 1.3, shown as 1. For 1000 it is 12 times 0.275, which is 3.3,
  // shown as 3.
  for (const Case c : {Case{400, 1}, Case{1000, 3}}) {
    SCOPED_TRACE(c.height);
    Gtk::Window window;
    Gtk::Label child("page");
    TabTransition transition(child, 0);
    window.add(transition);
    testing::settleAt(window, 600, c.height);
    const Gtk::Allocation placed = child.get_allocation();
    // The rise is a share of the page's height, so the expected pixels hold only if the page fills
    // the window.
    ASSERT_EQ(placed.get_height(), c.height);
    int layouts = 0;
    // Connected after the window has settled, so the layouts of its first appearance are not
    // counted.
    sigc::connection counting = child.signal_size_allocate().connect([&](Gtk::Allocation&) { ++layouts; });

    transition.setIndex(1);
    EXPECT_TRUE(transition.animating());
    EXPECT_EQ(transition.rise(), c.firstRise);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !transition.animating(); }, std::chrono::seconds(5)));
    EXPECT_EQ(transition.rise(), 0) << "at rest in its place";
    EXPECT_EQ(layouts, 0) << "the page was laid out again while it rose";
    const Gtk::Allocation now = child.get_allocation();
    EXPECT_EQ(std::make_pair(now.get_y(), now.get_height()), std::make_pair(placed.get_y(), placed.get_height()));
    // The handler refers to a counter local to this round, so it is cut off before the widgets are
    // torn down, which could otherwise still call it.
    counting.disconnect();
  }
  settings->property_gtk_enable_animations() = animated;
}

// A page shown after the window was first shown comes whole, every control
// in it, not as an empty frame.
TEST(QuietSwitcherTest, APageShowsWithEverythingInIt) {
  testing::ensureGtk();
  Gtk::Window window;
  QuietSwitcher pages;
  window.add(pages);
  // The first page is there before show_all and would be shown by it in any case. Only the second
  // one tests what the switcher does itself.
  pages.show(Gtk::make_managed<Gtk::Label>("first"), "first");
  window.show_all();

  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* title = Gtk::make_managed<Gtk::Label>("second");
  auto* action = Gtk::make_managed<Gtk::Button>("Start");
  page->pack_start(*title);
  page->pack_start(*action);
  // Nothing here shows the box, the label or the button, and GTK widgets start hidden, so the
  // switcher has to show the page with its contents.
  pages.show(page, "second");
  testing::settleAt(window, 300, 200);
  EXPECT_EQ(pages.identity(), "second");
  // A widget is mapped only when it and its ancestors are shown. Had the switcher shown just the
  // box, the label and the button would fail here.
  EXPECT_TRUE(title->get_mapped());
  EXPECT_TRUE(action->get_mapped());
}

}  // namespace
}  // namespace tavro::ui
