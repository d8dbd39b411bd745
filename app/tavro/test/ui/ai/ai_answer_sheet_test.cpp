// The answer sheet over a request holder told what the request brought
// back: the answer's text, the space it keeps while there is none, a
// picture in the light and the dark look, and what closing it does to the
// request.
#include "tavro/ui/ai/ai_answer_sheet.hpp"
#include "../../bloc/recording_ai_requests.hpp"
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"
#include "../view_test_support.hpp"
#include "tavro/ui/bundled_fonts.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace tavro::ui {
namespace {

using bloc::AiPhase;
using bloc::AiRequestState;

constexpr auto kLimit = std::chrono::seconds(20);

// The answer is empty unless given, which is how the sheet sees a request whose answer has not
// arrived.
AiRequestState inPhase(AiPhase phase, std::optional<std::string> answer = std::nullopt) {
  AiRequestState state;
  state.phase = phase;
  state.text = "where does the ferry first appear?";
  state.answer = std::move(answer);
  return state;
}

// Null while no sheet is open, so the tests wait on it to learn that the sheet has appeared.
Gtk::Label* answerText() { return dynamic_cast<Gtk::Label*>(testing::findInAnyWindow("ai.answer.text")); }

int preferredHeight(Gtk::Widget& widget) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_height(minimum, natural);
  // The minimum is the height the widget insists on, so it shows the room kept even when the text
  // is empty.
  return minimum;
}

class AiAnswerSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts");
    testing::settleAt(parent, 720, 640);
  }
  void TearDown() override {
    // The theme is applied without naming a window, so it would outlast a test that switched to
    // the dark look.
    applyTheme(buildTheme(TavroThemeKind::paper));
    platform::testing::runUntilIdle();
  }

  bloc::testing::RecordingAiRequests requests;
  Gtk::Window parent;
};

TEST_F(AiAnswerSheetTest, KeepsRoomUntilTheAnswerComesThenShowsItInEachLook) {
  requests.emit(inPhase(AiPhase::answer));
  // The task stays open as long as the sheet does, so isDone() below tells whether something
  // closed it.
  platform::Task<void> shown = showAiAnswerSheet(parent, requests);
  ASSERT_TRUE(platform::testing::waitUntil([] { return answerText() != nullptr; }, kLimit));
  Gtk::Label& text = *answerText();
  EXPECT_EQ(text.get_text(), "");
  // The label is still empty, so this height is reserved room and not the height of any text.
  EXPECT_GE(preferredHeight(text), 120);

  const std::string answer = "The ferry first appears in \u201cThe Landing\u201d, when Mara waits by the water.";
  requests.emit(inPhase(AiPhase::answer, answer));
  // The reference from before is used again: the answer has to arrive in the same label, not in a
  // new sheet.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return text.get_text() == answer; }, kLimit)) << text.get_text();
  EXPECT_LT(preferredHeight(text), 120);  // one line takes its own height
  EXPECT_TRUE(text.get_selectable());

  auto& window = dynamic_cast<Gtk::Window&>(*text.get_toplevel());
  for (const auto& [kind, look] : {std::pair{TavroThemeKind::light, "light"}, {TavroThemeKind::dark, "dark"}}) {
    applyTheme(buildTheme(kind));
    // A new theme can change sizes, so the window is laid out again before its picture is taken
    // and measured.
    testing::layOutNow(window);
    const auto picture = testing::savePng(window, std::string("ai-answer-sheet-") + look);
    // Counts what is drawn where the label lies. Text that blended into its background in one look
    // would leave too little.
    EXPECT_GT(testing::inkIn(picture, window, text), 100) << look;
    EXPECT_GT(testing::inkIn(picture, window, *testing::findInAnyWindow("ai.answer.close")), 30) << look;
  }

  // Neither a press outside it nor Escape closes it; only its own button does.
  const std::string outside = testing::pointerTo(testing::screenPointAt(window, 40, 40)) + " click 1";
  // A real press through the display, because a signal sent to a widget would not show what a
  // click elsewhere does.
  ASSERT_EQ(testing::xdotool(outside), 0) << outside;
  ASSERT_FALSE(shown.isDone()) << "a press outside closed it";
  // The press may have moved the focus away, so the sheet is made active first; otherwise Escape
  // might never reach it and the check would prove nothing.
  testing::activate(window);
  testing::pressKeyIn(window, GDK_KEY_Escape);
  ASSERT_FALSE(shown.isDone()) << "Escape closed it";
  EXPECT_TRUE(window.get_visible());

  testing::clickWithPointer("ai.answer.close");
  platform::testing::waitUntilDone(shown, kLimit);
  // The recorder holds this one call, so the press and the key before it did not reach the request
  // either.
  EXPECT_EQ(requests.calls, std::vector<std::string>{"dismiss"});
  // The task can end before the window is gone, so the loop runs dry before the search for it.
  platform::testing::runUntilIdle();
  EXPECT_EQ(testing::findInAnyWindow("ai.answer"), nullptr);
}

// Closing dismisses the request only while it is still this answer; a
// request that has moved on meanwhile is left alone.
TEST_F(AiAnswerSheetTest, ClosingDismissesOnlyARequestStillAnswering) {
  struct Case {
    const char* what;
    AiPhase atClose;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"still answering", AiPhase::answer, {"dismiss"}},
      {"composing again", AiPhase::composing, {}},
      {"ended", AiPhase::idle, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by all cases, so a dismiss from the case before would otherwise be
    // counted again.
    requests.calls.clear();
    requests.emit(inPhase(AiPhase::answer, "Nowhere before chapter two."));
    platform::Task<void> shown = showAiAnswerSheet(parent, requests);
    ASSERT_TRUE(platform::testing::waitUntil([] { return answerText() != nullptr; }, kLimit));
    // The phase changes while the sheet is open, so what counts is the phase at closing, not the
    // one it was opened in.
    requests.emit(inPhase(c.atClose));
    platform::testing::runUntilIdle();
    auto* close = dynamic_cast<Gtk::Button*>(testing::findInAnyWindow("ai.answer.close"));
    // The button must still be there after the phase change: a request that moves on does not
    // close the sheet by itself.
    ASSERT_NE(close, nullptr);
    close->clicked();
    platform::testing::waitUntilDone(shown, kLimit);
    EXPECT_EQ(requests.calls, c.calls);
    platform::testing::runUntilIdle();
    // Stops the test here, since the next case finds its widgets by the same keys in any window
    // and could pick up a leftover sheet.
    ASSERT_EQ(testing::findInAnyWindow("ai.answer"), nullptr);
  }
}

}  // namespace
}  // namespace tavro::ui
