/*
 * Checks the engine picker in three steps: the two lines of its field as plain data, the sheet
 * alone in a window, and the field opening the sheet and taking its answer. The options come from
 * readBy(), which offers the same three engines, one of them unable to run, and the tests then
 * remove or add what they need. The sheet answers by callback, and the field turns that answer
 * into a change of choice or into none.
 */
#include "../view_test_support.hpp"

#include <tavro/ui/speech/engine_picker.hpp>
#include <tavro/ui/speech/engine_tile.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

namespace tavro::ui::speech {
namespace {

using audio::EngineInfo;
using audio::EngineRole;
using audio::EngineState;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using testing::GtkStarted;
using testing::shown;

// The longest a test waits for the sheet to open or close before it fails.
constexpr auto kSheetLimit = std::chrono::seconds(20);

// Builds a row that can read aloud. The size may be left out, as it is for an engine with nothing
// to download.
EngineInfo engine(const std::string& id, const std::string& label, const std::string& model, EngineState state,
                  std::optional<std::int64_t> size = std::nullopt) {
  EngineInfo row;
  row.id = id;
  row.label = label;
  row.model = model;
  row.roles = {EngineRole::reads};
  row.state = state;
  row.downloadBytes = size;
  return row;
}

const EngineInfo kQwen =
    engine("qwen", "Heavy \u00B7 quality speech", "Qwen3-TTS 1.7B", EngineState::installed, 2'079'448'256);
const EngineInfo kSystem = engine("system", "System voice", "this device\u2019s own", EngineState::builtIn);
// The reason it can't run isn't among engine()'s parameters, so it is added here; the lambda lets
// the finished row still be const.
const EngineInfo kMing = [] {
  EngineInfo row = engine("ming", "Medium \u00B7 expressive", "Ming-3.0", EngineState::cantRun);
  row.cant = "not available on this device yet";
  return row;
}();

// `chosen` is taken as it is, so a test can name an engine that isn't among the choices, such as
// "voxcpm". The system voice is both a choice and the automatic engine, which gives it two
// separate rows in the sheet.
EnginePickerOptions readBy(std::optional<std::string> chosen) {
  EnginePickerOptions options;
  options.label = "Read by";
  options.choices = {kQwen, kSystem, kMing};
  options.chosen = std::move(chosen);
  options.automatic = kSystem;
  return options;
}

std::string iconOf(Gtk::Widget& root, const std::string& key) {
  auto* mark = dynamic_cast<Gtk::Image*>(platform::ui::findKeyed(root, key));
  if (!mark) return "";
  return mark->get_icon_name();
}

// A missing label gives a text of its own, so a failure tells it apart from a label that is there
// with the wrong words.
std::string textOf(Gtk::Widget& root, const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(root, key));
  return label ? label->get_text().raw() : "(missing)";
}

// An offered choice comes first, then the automatic engine or the unset label, and "Choose…" when
// there is neither. A choice that isn't offered is treated as no choice at all.
TEST(EnginePickerLinesTest, TheFieldShowsTheChoiceTheAutomaticEngineOrTheUnsetLabel) {
  struct Case {
    const char* name;
    EnginePickerOptions options;
    EnginePickerLines lines;
  };
  // The later options are copies of this one, so they too have no automatic engine: `bare` also
  // loses the label, and `strayUnset` gains a choice that isn't offered.
  EnginePickerOptions unset = readBy(std::nullopt);
  unset.automatic.reset();
  unset.unsetLabel = "As the words around it";
  EnginePickerOptions bare = unset;
  bare.unsetLabel.reset();
  EnginePickerOptions strayUnset = unset;
  strayUnset.chosen = "voxcpm";
  const std::vector<Case> cases = {
      {"a chosen engine", readBy("qwen"), {"Heavy \u00B7 quality speech", "Qwen3-TTS 1.7B"}},
      {"nothing chosen", readBy(std::nullopt), {"Automatic: System voice", "this device\u2019s own"}},
      {"a choice that is not offered", readBy("voxcpm"), {"Automatic: System voice", "this device\u2019s own"}},
      {"the unset label", unset, {"As the words around it", std::nullopt}},
      {"a stray choice with the unset label", strayUnset, {"As the words around it", std::nullopt}},
      {"neither", bare, {"Choose\u2026", std::nullopt}},
  };
  for (const auto& item : cases) EXPECT_EQ(enginePickerLines(item.options), item.lines) << item.name;
}

bool sheetShows() { return shown("engine.sheet") != nullptr; }

// GtkStarted is a base and not a member, because bases are constructed before members and so it
// comes before `window`.
class EnginePickerViewTest : public ::testing::Test, private GtkStarted {
 protected:
  // A test that fails halfway can leave the sheet open, and the next test's search through the
  // shown windows would find it. The fixture's own window is left alone.
  void TearDown() override {
    for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
      if (open != &window) open->hide();
    }
    runUntilIdle();
  }

  // The sheet's content on its own, with the answers it gives.
  Gtk::Widget& showSheet(const EnginePickerOptions& options) {
    // A window holds one child, so an earlier sheet has to go first. A reference returned by an
    // earlier call must not be used after this.
    if (window.get_child()) window.remove();
    // The sheet stands in the window without a dialog round it, so an answer closes nothing and a
    // test can press several rows in turn.
    Gtk::Widget* sheet = makeEnginePickerSheet(options, [this](std::string answer) { answers.push_back(answer); });
    window.add(*sheet);
    testing::settleAt(window, 480, 560);
    return *sheet;
  }
  void press(Gtk::Widget& root, const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(root, key));
    ASSERT_NE(button, nullptr) << key;
    // clicked() sends its signal even on a disabled button, which no user could press. Without
    // this test, a row that can't be chosen would seem to answer.
    if (button->is_sensitive()) button->clicked();
  }

  Gtk::Window window;
  std::vector<std::string> answers;
};

TEST_F(EnginePickerViewTest, TheSheetMarksTheChoiceAndCannotChooseAnEngineThatCannotRun) {
  Gtk::Widget& sheet = showSheet(readBy("qwen"));
  EXPECT_NE(platform::ui::findKeyed(sheet, "engine.sheet"), nullptr);
  EXPECT_EQ(textOf(sheet, "engine.sheet.heading"), "Read by");
  EXPECT_EQ(iconOf(sheet, "engine.automatic.mark"), "radio-symbolic");
  EXPECT_EQ(textOf(sheet, "engine.automatic.subtitle"), "System voice \u00B7 this device\u2019s own");
  EXPECT_EQ(iconOf(sheet, "engine.qwen.mark"), "radio-checked-symbolic");
  // The size is counted in units of 1000: 2,079,448,256 bytes are 2.079 GB, shown as 2.1.
  EXPECT_EQ(textOf(sheet, "engine.qwen.subtitle"), "Qwen3-TTS 1.7B \u00B7 2.1 GB \u00B7 installed \u00B7 in use");
  EXPECT_EQ(iconOf(sheet, "engine.system.mark"), "radio-symbolic");
  EXPECT_EQ(platform::ui::findKeyed(sheet, "engine.unset"), nullptr);
  for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
    applyTheme(buildTheme(kind));
    testing::settleAt(window, 480, 560);
    testing::savePng(window, std::string("engine-picker-sheet-") + (kind == TavroThemeKind::dark ? "dark" : "paper"));
  }
  applyTheme(buildTheme(TavroThemeKind::paper));

  // Four presses follow and three answers are expected: the engine that can't run gives none.
  press(sheet, "engine.ming.tap");
  press(sheet, "engine.system.tap");
  press(sheet, "engine.automatic");
  press(sheet, "engine.more");
  EXPECT_EQ(answers, (std::vector<std::string>{"system", "", kMoreEngines}));
  auto* ming = dynamic_cast<EngineTile*>(platform::ui::findKeyed(sheet, "engine.ming"));
  ASSERT_NE(ming, nullptr);
  EXPECT_FALSE(ming->enabled());
  EXPECT_EQ(ming->subtitle(), "Ming-3.0 \u00B7 not available on this device yet");
}

// A stray choice must not check the automatic or unset row either, though the field shows that
// row's text.
TEST_F(EnginePickerViewTest, AChoiceThatIsNotOfferedChecksNoRow) {
  const std::vector<std::pair<const char*, EnginePickerOptions>> cases = [] {
    EnginePickerOptions unset = readBy("voxcpm");
    unset.automatic.reset();
    unset.unsetLabel = "As the words around it";
    return std::vector<std::pair<const char*, EnginePickerOptions>>{{"with automatic", readBy("voxcpm")},
                                                                    {"with the unset label", unset}};
  }();
  for (const auto& [name, options] : cases) {
    SCOPED_TRACE(name);
    Gtk::Widget& sheet = showSheet(options);
    // The same keys serve both cases. A row the sheet doesn't have has no mark, so it passes as
    // not checked.
    for (const char* key :
         {"engine.automatic.mark", "engine.unset.mark", "engine.qwen.mark", "engine.system.mark", "engine.ming.mark"}) {
      EXPECT_NE(iconOf(sheet, key), "radio-checked-symbolic") << key;
    }
  }
}

TEST_F(EnginePickerViewTest, APickerWithNeitherAutomaticNorUnsetOffersNoNothingRow) {
  EnginePickerOptions options = readBy(std::nullopt);
  // readBy() sets no unset label, so without the automatic engine there is neither.
  options.automatic.reset();
  Gtk::Widget& sheet = showSheet(options);
  EXPECT_EQ(platform::ui::findKeyed(sheet, "engine.automatic"), nullptr);
  EXPECT_EQ(platform::ui::findKeyed(sheet, "engine.unset"), nullptr);
  EXPECT_NE(platform::ui::findKeyed(sheet, "engine.more"), nullptr);
}

TEST_F(EnginePickerViewTest, TheFieldOpensTheSheetAndPassesOnlyRealChoicesOn) {
  std::vector<std::optional<std::string>> changes;
  EnginePickerOptions options = readBy("qwen");
  options.onChanged = [&](std::optional<std::string> id) { changes.push_back(std::move(id)); };
  auto* picker = Gtk::make_managed<EnginePicker>(options);
  if (window.get_child()) window.remove();
  window.add(*picker);
  testing::settleAt(window, 480, 200);
  EXPECT_EQ(textOf(*picker, "engine.picker.first"), "Heavy \u00B7 quality speech");
  EXPECT_EQ(textOf(*picker, "engine.picker.second"), "Qwen3-TTS 1.7B");

  // Each press opens the sheet; the row given answers it.
  for (const char* key : {"engine.system.tap", "engine.automatic", "engine.more"}) {
    picker->clicked();
    ASSERT_TRUE(waitUntil(sheetShows, kSheetLimit)) << key;
    // The sheet isn't inside the fixture's window, so the row is looked for among everything
    // shown.
    auto* row = dynamic_cast<Gtk::Button*>(shown(key));
    ASSERT_NE(row, nullptr) << key;
    row->clicked();
    // The sheet must be gone before the next turn, or the field's next press would be checked
    // against the old one.
    ASSERT_TRUE(waitUntil([] { return !sheetShows(); }, kSheetLimit)) << key;
    runUntilIdle();
  }
  // "More engines…" never changes the choice.
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"system", std::nullopt}));
}

}  // namespace
}  // namespace tavro::ui::speech
