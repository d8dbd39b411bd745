// The keys beside the text in Write (the keyboard row's, the script bar's),
// clicked with a real pointer: each acts on the text and leaves it the
// keyboard, so the words typed next land at the caret, and the scene's
// file keeps them; Space and Return typed next never press the key again.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "one_program_suite.hpp"
#include "write_steps.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavro::desktop;

// Keys clicked with the caret at the end of what was typed first, each
// followed at once by words typed: the text and the scene's file then.
struct KeyClicked {
  const char* name;
  const char* before;  // typed first
  const char* chord;   // pressed before the clicks, if any, leaving `before` undone
  std::vector<std::pair<const char*, const char*>> clicks;  // a key, and the words typed straight after it
  const char* shown;                                        // the text then
  const char* kept;                                         // in the scene's file then
  // An attribute the words typed after the first key carry.
  const char* attribute = nullptr;
  const char* value = nullptr;
  // The caret's element in a script, made so with the element chip first.
  const char* element = nullptr;
};

// One program for the suite on a project of the kind given, with Mara a
// character of its codex; each case starts on an empty scene with the
// keyboard in it.
class KeysBesideTheText : public ::testing::TestWithParam<KeyClicked> {
 protected:
  static void startOn(const std::string& kind) {
    home = std::make_unique<ScratchHome>();
    const LibraryProject library = makeLibraryWithProject(home->path(), "Night Shift", kind);
    std::filesystem::create_directories(library.projectFolder + "/codex");
    std::ofstream(library.projectFolder + "/codex/c1.md") << "---\nid: c1\nkind: character\nname: Mara\n---\n\nTall.\n";
    program = std::make_unique<Program>(*home);
    program->activate();
  }
  static void TearDownTestSuite() {
    program.reset();
    home.reset();
  }

  void SetUp() override { editor = emptiedEditor(*program); }
  void TearDown() override { startAfreshAfterAFailure(program, *home); }

  static std::string sceneFiles() {
    std::string all;
    for (const char* ending : {".md", ".fountain"}) {
      for (const std::string& path : filesBelow(home->path() + "/Tavro", ending)) {
        if (path.find("/codex/") == std::string::npos) all += readFile(path).value_or("");
      }
    }
    return all;
  }

  void clickTheKeysAndType() {
    const KeyClicked& step = GetParam();
    input::type(step.before);
    program->waitForText(editor, step.before);
    if (step.chord) {
      input::press(step.chord);
      program->waitForText(editor, "");
    }
    if (step.element) chooseElement(step.element);
    if (HasFatalFailure()) return;
    for (const auto& [key, typed] : step.clicks) {
      // The pointer comes to rest on the key, as a hand's does, before it presses.
      input::moveTo(program->waitUntilClickable(Query::byId(key), key).centre());
      input::click(program->waitUntilClickable(Query::byId(key), key).centre());
      input::type(typed);
    }
    program->waitForText(editor, step.shown);
    const std::optional<Element> focused = program->focus();
    EXPECT_TRUE(focused && *focused == editor) << "the keyboard left the text";
    if (step.attribute) {
      EXPECT_EQ(editor.attribute(static_cast<int>(std::string(step.before).size()) + 1, step.attribute), step.value);
    }
    try {
      program->waitUntil([&] { return sceneFiles().find(step.kept) != std::string::npos; },
                         "the scene's file to hold " + std::string(step.kept));
    } catch (const DesktopError&) {
      ADD_FAILURE() << "the scene's file holds:\n" << sceneFiles();
      throw;
    }
  }

  // Clicks the element chip until it reads so (the bar is built again as
  // the element changes, so the chip is looked up afresh each time).
  void chooseElement(const std::string& label) {
    const auto chip = [&] { return program->waitFor(Query::byId("script.element")); };
    for (int clicks = 0; clicks < 8 && chip().name() != label; ++clicks) {
      const std::string before = chip().name();
      input::click(program->waitUntilClickable(Query::byId("script.element"), "the element chip").centre());
      program->waitUntil([&] { return chip().name() != before; }, "the element chip to move on from " + before);
    }
    ASSERT_EQ(chip().name(), label);
  }

  static inline std::unique_ptr<ScratchHome> home;
  static inline std::unique_ptr<Program> program;
  Element editor;
};

std::string caseName(const ::testing::TestParamInfo<KeyClicked>& info) { return info.param.name; }

class KeyboardRowKey : public KeysBesideTheText {
 protected:
  static void SetUpTestSuite() { startOn("novel"); }
};

TEST_P(KeyboardRowKey, ActsAndLeavesTheTextTheKeyboard) { clickTheKeysAndType(); }

// Italic and bold at a bare caret hold for the words typed next.
const KeyClicked kKeyboardRowKeys[] = {
    {"Italic", "Rain ", nullptr, {{"kb.italic", "on glass"}, {"kb.italic", " and sun"}}, "Rain on glass and sun",
     "Rain *on glass* and sun", "style", "italic"},
    {"Bold", "Rain ", nullptr, {{"kb.bold", "on glass"}, {"kb.bold", " and sun"}}, "Rain on glass and sun",
     "Rain **on glass** and sun", "weight", "700"},
    // Return typed next starts a paragraph rather than a second break.
    {"SceneBreak", "Rain", nullptr, {{"kb.sceneBreak", "Next scene starts\n"}}, "Rain\n⁂\nNext scene starts\n",
     "Next scene starts"},
    {"Undo", "Rain", nullptr, {{"kb.undo", "Sun and wind"}}, "Sun and wind", "Sun and wind"},
    {"Redo", "Rain", "ctrl+z", {{"kb.redo", " and wind"}}, "Rain and wind", "Rain and wind"},
};

INSTANTIATE_TEST_SUITE_P(KeysBesideTheText, KeyboardRowKey, ::testing::ValuesIn(kKeyboardRowKeys), caseName);

class ScriptBarKey : public KeysBesideTheText {
 protected:
  static void SetUpTestSuite() { startOn("screenplay"); }
};

TEST_P(ScriptBarKey, ActsAndLeavesTheTextTheKeyboard) { clickTheKeysAndType(); }

// The element chip makes the caret's line a character's cue; the cue's
// suggestion names the character in full.
const KeyClicked kScriptBarKeys[] = {
    {"ElementChip", "ANNA", nullptr, {{"script.element", " LEE\nHello there"}}, "ANNA LEE\nHello there", "ANNA LEE",
     nullptr, nullptr, "Action"},
    {"CharacterSuggestion", "MA", nullptr, {{"script.character.MARA", "\nHello there"}}, "MARA\nHello there", "MARA",
     nullptr, nullptr, "Character"},
};

INSTANTIATE_TEST_SUITE_P(KeysBesideTheText, ScriptBarKey, ::testing::ValuesIn(kScriptBarKeys), caseName);

// A notice's action (Add Clara, once Tag obvious speakers met a name the
// codex lacks), clicked with the pointer: the notice goes, and the words
// typed next land in the text.
TEST(NoticeBesideTheText, ItsActionLeavesTheTextTheKeyboard) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json")
      << R"({"onboardingDone": true, "speakerColours": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
  Program program(home);
  program.activate();
  const Element editor = focusedEditor(program);
  input::type("\"Hi,\" said Clara.");
  const std::string line = "\u201CHi,\u201D said Clara.";  // the quotes made curly as typed
  program.waitForText(editor, line);
  program.click(Query::byId("write.overflow"));
  program.click(Query::byId("write.menu.speakers"));
  EXPECT_EQ(program.waitFor(Query::byId("write.notice.action")).name(), "Add Clara");
  program.waitForFocus(Query::byIdPrefix("doc-"));
  program.click(Query::byId("write.notice.action"));
  input::type(" Then rain.");
  program.waitForText(editor, line + " Then rain.");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
