/*
 * Drives the pronunciations sheet through its keyed widgets and checks what it shows, what it
 * speaks and what it stores. A test opens the sheet as a detached task over the fixture's library,
 * then finds widgets by key with helpers that wait for them to appear or go. Text reaches the
 * fields as key events or is set directly, and buttons are triggered by their own signal. Results
 * are read back from the rows, from the recording reader, and from the project's JSON file or a
 * repository on the same session.
 */
#include "../../bloc/recording_holders.hpp"
#include "../../generated_project.hpp"
#include "../key_events.hpp"
#include "../pointer_input.hpp"
#include "../view_test_support.hpp"

#include <tavro/ui/library/pronunciations_list.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tavro::ui::library {
namespace {

using platform::testing::runUntilIdle;
using tavro::testing::eventually;

// The lookup is repeated until the widget is visible, and each try overwrites the captured
// pointer. A key that is missing, or belongs to a widget of another type, gives null.
template <typename W>
W* shown(const std::string& key) {
  W* found = nullptr;
  eventually([&] {
    found = dynamic_cast<W*>(ui::testing::findInAnyWindow(key));
    return found != nullptr && found->is_visible();
  });
  return found;
}

// A widget that is still there but hidden counts as gone too. The result must be checked, since
// running out of time only shows as false.
bool gone(const std::string& key) {
  return eventually([&] {
    Gtk::Widget* found = ui::testing::findInAnyWindow(key);
    return found == nullptr || !found->is_visible();
  });
}

// Types the text key by key into the field, as the window system would.
void typeInto(Gtk::Entry& field, const std::string& text) {
  field.grab_focus();
  // The text must be ASCII: each byte becomes a key value by itself, so a letter of several UTF-8
  // bytes would arrive as several wrong keys. "Julio" gives five key presses.
  for (const char c : text) ui::testing::sendKey(field, gdk_unicode_to_keyval(static_cast<guint32>(c)));
  runUntilIdle();
}

// The key must belong to a Gtk::Button, which also holds for the rows that are clicked. A failed
// assertion leaves this helper only; the test itself goes on.
void click(const std::string& key) {
  auto* button = shown<Gtk::Button>(key);
  ASSERT_NE(button, nullptr) << key;
  button->clicked();
  runUntilIdle();
}

// The exit status of the command and what it printed.
std::pair<int, std::string> run(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // Minus one keeps a pipe that could not be opened from passing for a command that succeeded.
  if (pipe == nullptr) return {-1, output};
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // The pipe is closed only after all output is read. pclose gives a wait status, in which exit
  // code 1 appears as 256 on Linux, so callers compare it with zero only.
  return {pclose(pipe), output};
}

// Saves the sheet as laid out and checks that the keyed parts are drawn.
void saveSheet(const std::string& name, const std::vector<std::string>& drawn) {
  Gtk::Widget* list = ui::testing::findInAnyWindow("pron.list");
  ASSERT_NE(list, nullptr);
  auto& window = dynamic_cast<Gtk::Window&>(*list->get_toplevel());
  // Sizes must be settled before drawing, as the ink is measured where each part lies in the
  // window.
  ui::testing::layOutNow(window);
  runUntilIdle();
  const auto picture = ui::testing::savePng(window, name);
  for (const auto& key : drawn) {
    Gtk::Widget* part = ui::testing::findInAnyWindow(key);
    ASSERT_NE(part, nullptr) << key;
    // The smallest part, the remove cross, draws a few dozen pixels.
    EXPECT_GT(ui::testing::inkIn(picture, window, *part), 10) << key;
  }
}

// Each label's text is followed by a bar, so one comparison fixes the labels, their number and
// their order. A missing row gives an empty string.
std::string subtitleOf(const std::string& rowKey) {
  Gtk::Widget* row = ui::testing::findInAnyWindow(rowKey);
  if (row == nullptr) return {};
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*row, labels);
  std::string text;
  for (auto* label : labels) text += label->get_text() + "|";
  return text;
}

class PronunciationsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::ensureGtk();
    library.create("The Lantern", format::ProjectType::novel);
    ui::testing::settleAt(parent, 600, 800);
  }
  // Sheets and dialogs a test left open are closed and the loop is run while the library and the
  // reader still exist, as tasks behind those windows may still use them.
  void TearDown() override {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window != &parent && window->get_visible()) window->close();
    }
    runUntilIdle();
  }
  // Needs an open project, since the path starts from the current project's folder.
  std::filesystem::path stored() const {
    return std::filesystem::path(library.session->current()->summary.path) / "meta" / "pronunciations.json";
  }

  tavro::testing::GeneratedLibrary library;
  bloc::testing::RecordingReadAloud reader;
  Gtk::Window parent;
};

// Julio is added before Anwen, so a file in order of entry can be told from a sorted one.
TEST_F(PronunciationsListTest, AddingJulioReadAsHoolioWritesTheSortedFile) {
  TAVRO_REQUIRE_TOOL(run("python3 --version").first == 0, "python3, to read the stored file");
  platform::detach(showPronunciations(parent, *library.session, &reader));
  auto* hint = shown<Gtk::Label>("pron.hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_NE(hint->get_text().raw().find("“Julio” as “Hoolio”"), std::string::npos);
  saveSheet("pronunciations-empty", {"pron.heading", "pron.hint", "pron.add"});

  for (const auto& [word, say] : {std::pair{"Julio", "Hoolio"}, std::pair{"Anwen", "Anne-wen"}}) {
    click("pron.add");
    auto* dialog = shown<Gtk::Dialog>("pron.dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->get_title(), "Add a pronunciation");
    auto* written = shown<Gtk::Entry>("pron.word");
    auto* spoken = shown<Gtk::Entry>("pron.say");
    ASSERT_TRUE(written && spoken);
    EXPECT_EQ(written->get_placeholder_text(), "Julio");
    EXPECT_EQ(spoken->get_placeholder_text(), "Hoolio");
    typeInto(*written, word);
    typeInto(*spoken, say);
    EXPECT_EQ(written->get_text(), word);
    // The picture and the spoken check are made in the first pass only. The whole list of calls is
    // compared, so it also shows that nothing else was spoken before.
    if (std::string(word) == "Julio") {
      ui::testing::layOutNow(*dialog);
      runUntilIdle();
      const auto picture = ui::testing::savePng(*dialog, "pronunciation-dialog");
      for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{written, spoken, shown<Gtk::Widget>("pron.save"),
                                                                   shown<Gtk::Widget>("pron.say.hear")}) {
        EXPECT_GT(ui::testing::inkIn(picture, *dialog, *part), 30);
      }
      // "Hear it" beside the field says what it holds now.
      click("pron.say.hear");
      EXPECT_EQ(reader.calls, std::vector<std::string>{"say Hoolio"});
    }
    click("pron.save");
    // The old dialog must be gone before the next pass, or the lookup by key could find it instead
    // of the new one.
    ASSERT_TRUE(gone("pron.dialog"));
    ASSERT_NE(shown<Gtk::Widget>(std::string("pron.") + word), nullptr);
  }
  EXPECT_EQ(subtitleOf("pron.Julio"), "Julio|read as “Hoolio”|");
  saveSheet("pronunciations-list", {"pron.Anwen", "pron.Julio", "pron.Julio.remove", "pron.add"});

  // The JSON tool fails on a malformed file and otherwise prints the entries in the file's own
  // order, which the next checks rely on.
  const auto [status, output] = run("python3 -m json.tool '" + stored().string() + "'");
  ASSERT_EQ(status, 0) << output;
  // If Anwen were missing, find would give npos, the largest position, and the check would fail as
  // well.
  EXPECT_LT(output.find("\"Anwen\""), output.find("\"Julio\"")) << output;
  EXPECT_NE(output.find("\"say\": \"Hoolio\""), std::string::npos) << output;

  // Each row's buttons say to assistive tools whose word they act on.
  for (const auto& [key, name] :
       {std::pair{"pron.Julio.hear", "Hear Julio"}, std::pair{"pron.Julio.remove", "Remove Julio"},
        std::pair{"pron.Anwen.hear", "Hear Anwen"}}) {
    EXPECT_STREQ(atk_object_get_name(shown<Gtk::Widget>(key)->get_accessible()->gobj()), name) << key;
  }
  click("pron.Julio.hear");
  EXPECT_EQ(reader.calls.back(), "say Hoolio");
  click("pron.Julio.remove");
  ASSERT_TRUE(gone("pron.Julio"));
  const auto [after, remaining] = run("python3 -m json.tool '" + stored().string() + "'");
  EXPECT_EQ(after, 0);
  EXPECT_EQ(remaining.find("Julio"), std::string::npos) << remaining;
}

// The word is stored before the sheet opens, so its row comes from the file and not from an
// earlier edit in the sheet.
TEST_F(PronunciationsListTest, TappingARowEditsItAndCancelKeepsIt) {
  data::PronunciationRepository repository(*library.session);
  tavro::testing::awaitTask(repository.set("Julio", "Hoolio"));
  platform::detach(showPronunciations(parent, *library.session, &reader));
  click("pron.Julio");
  auto* dialog = shown<Gtk::Dialog>("pron.dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_title(), "Pronunciation");
  auto* written = shown<Gtk::Entry>("pron.word");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->get_text(), "Julio");
  // The field is changed before cancelling, so the load below shows that the edit was dropped.
  written->set_text("Jules");
  click("pron.dialog.cancel");
  ASSERT_TRUE(gone("pron.dialog"));
  EXPECT_EQ(tavro::testing::awaitTask(repository.load()), (std::vector<data::Pronunciation>{{"Julio", "Hoolio"}}));

  click("pron.Julio");
  ASSERT_NE(shown<Gtk::Dialog>("pron.dialog"), nullptr);
  shown<Gtk::Entry>("pron.word")->set_text("Jules");
  click("pron.save");
  // The row's key follows the word, so saving a new spelling must bring up pron.Jules and take
  // pron.Julio away: the entry is replaced, not added to.
  ASSERT_NE(shown<Gtk::Widget>("pron.Jules"), nullptr);
  EXPECT_TRUE(gone("pron.Julio"));
}

}  // namespace
}  // namespace tavro::ui::library
