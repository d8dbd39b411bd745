// The platform's standard editing keys in the scene's editor, pressed on a
// real keyboard: each deletes, cuts, pastes, overwrites or selects as the
// desktop's own text views do, and what it leaves is the scene's text.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "one_program_suite.hpp"
#include "write_steps.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// One press (or typed text) and what the scene then holds; a selection to
// see too where the key selects.
struct KeyStep {
  Chord press;
  std::string typed;
  std::string holds;
  std::optional<Range> selected = std::nullopt;
};

struct KeyCase {
  const char* name;
  std::string start;  // typed first, the caret left at its end
  std::vector<KeyStep> steps;
};

const std::vector<KeyCase> kKeyCases = {
    {"CtrlBackspaceDeletesTheWordBefore", "Rain on the glass",
     {{"ctrl+BackSpace", "", "Rain on the "}, {"ctrl+BackSpace", "", "Rain on "}}},
    {"CtrlDeleteDeletesTheWordAfter", "Rain on the glass",
     {{"Home", "", "Rain on the glass"}, {"ctrl+Delete", "", " on the glass"}, {"ctrl+KP_Delete", "", " the glass"}}},
    {"CtrlShiftBackspaceDeletesToTheParagraphStart", "First\nSecond line",
     {{"ctrl+shift+BackSpace", "", "First\n"}, {"ctrl+shift+BackSpace", "", "First"}}},
    {"CtrlShiftDeleteDeletesToTheParagraphEnd", "First line\nSecond",
     {{"ctrl+Home", "", "First line\nSecond"},
      {"ctrl+Right", "", "First line\nSecond"},
      {"ctrl+shift+Delete", "", "First\nSecond"},
      {"ctrl+shift+Delete", "", "FirstSecond"}}},
    {"ShiftDeleteCutsAndShiftInsertPastes", "Rain on",
     {{"shift+Home", "", "Rain on", Range{0, 7}},
      {"shift+Delete", "", ""},
      {"shift+Insert", "", "Rain on"},
      {"shift+Insert", "", "Rain onRain on"}}},
    {"CtrlInsertCopies", "Rain",
     {{"shift+Home", "", "Rain", Range{0, 4}}, {"ctrl+Insert", "", "Rain"}, {"End", "", "Rain"},
      {"shift+Insert", "", "RainRain"}}},
    {"InsertTogglesOverwrite", "Rain",
     {{"Home", "", "Rain"}, {"Insert", "P", "Pain"}, {"Insert", "S", "PSain"}}},
    // Keys typed over text are one run of typing: one Ctrl+Z takes both back.
    {"KeysTypedOverUndoAsOneRun", "Rain",
     {{"Home", "", "Rain"}, {"Insert", "Pl", "Plin"}, {"ctrl+z", "", "Rain"}, {"Insert", "S", "SRain"}}},
    {"CtrlSlashSelectsAllAndShiftCtrlAOrCtrlBackslashGiveItUp", "One\nTwo",
     {{"ctrl+slash", "", "One\nTwo", Range{0, 7}},
      {"ctrl+shift+a", "", "One\nTwo", Range{7, 7}},
      {"ctrl+slash", "", "One\nTwo", Range{0, 7}},
      {"ctrl+backslash", "", "One\nTwo", Range{7, 7}}}},
};

// One program for the suite; each case starts from an empty scene with the
// keyboard in it.
class EditingKeysJourney : public OneProgramSuite<EditingKeysJourney> {
 protected:

  void pressKeys(const KeyCase& keys);

};

// A table in one test, so that the program starts once for all the keys.
TEST_F(EditingKeysJourney, EachKeyDoesWhatTheDesktopsTextViewsDo) {
  for (const KeyCase& keys : kKeyCases) {
    SCOPED_TRACE(keys.name);
    pressKeys(keys);
  }
}

// A word double clicked and given a style, then typed over: the words that
// replace it carry the style it was just given, not the plain text's before.
TEST_F(EditingKeysJourney, TypingOverAWordJustStyledKeepsItsStyle) {
  const struct {
    const char* keys;
    const char* attribute;
    const char* value;
  } styles[] = {{"ctrl+b", "weight", "700"}, {"ctrl+i", "style", "italic"}};
  for (const auto& style : styles) {
    SCOPED_TRACE(style.keys);
    const Element editor = emptiedEditor(*program);
    input::type("Rain on glass");
    program->waitForText(editor, "Rain on glass");
    const Box word = editor.characterBox(6);
    input::doubleClick({word.x + 1, word.y + word.height / 2});
    program->waitUntil([&] { return editor.selection() == Range{5, 7}; }, "the word on selected");
    input::press(style.keys);
    program->waitUntil([&] { return editor.attribute(5, style.attribute) == style.value; }, "the word styled");
    input::type("in");
    program->waitForText(editor, "Rain in glass");
    EXPECT_EQ(editor.attribute(5, style.attribute), style.value);
    EXPECT_EQ(editor.attribute(6, style.attribute), style.value);
    EXPECT_NE(editor.attribute(2, style.attribute), style.value) << "the word before styled";
  }
}

void EditingKeysJourney::pressKeys(const KeyCase& keys) {
  const Element editor = emptiedEditor(*program);
  input::type(keys.start);
  program->waitForText(editor, keys.start);
  for (const KeyStep& step : keys.steps) {
    SCOPED_TRACE(step.press);
    input::press(step.press);
    if (!step.typed.empty()) input::type(step.typed);
    program->waitForText(editor, step.holds);
    if (step.selected) {
      // An empty selection is the caret alone.
      const Range wanted = *step.selected;
      program->waitUntil(
          [&] {
            const Range shown = editor.selection();
            if (wanted.start == wanted.end) return shown.start == shown.end && editor.caret() == wanted.start;
            return shown == wanted;
          },
          step.press + " to leave the selection " + std::to_string(wanted.start) + "-" + std::to_string(wanted.end));
    }
  }
}

}  // namespace
