// Writing by voice on the running write screen, with a double of the
// dictation state holder: voice mode and the switch back to typing, the
// microphone, the strip, the command chip, the cheat sheet, the speaker
// sheet and the performances dialog, and pictures of each in both looks.
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_holders.hpp"

#include <tavro/editor/speaker_marks.hpp>
#include <tavro/ui/tavro_colors.hpp>
#include <tavro/ui/write/performances_dialog.hpp>
#include <tavro/ui/write/speaker_sheet.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/grid.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tavro::app {
namespace {

using namespace std::chrono_literals;

// A performances holder for one segment whose takes a test sets, recording
// what it is asked.
class RecordingPerformances final : public bloc::PerformancesHolder {
 public:
  const bloc::PerformancesState& performancesState() const override { return state; }
  platform::Stream<bloc::PerformancesState> performancesStates() const override { return states.stream(); }
  // Stores the state before it is sent, so that a listener reading performancesState() during the
  // event finds the same takes as the event carries.
  void emit(bloc::PerformancesState next) {
    state = std::move(next);
    states.add(state);
  }
  // Like the other requests here, it notes the call and leaves the takes alone; the test decides
  // with emit what comes of it.
  platform::Task<void> start() override {
    calls.push_back("start");
    co_return;
  }
  platform::Task<void> more() override {
    calls.push_back("more");
    co_return;
  }
  void play(std::size_t index) override { calls.push_back("play " + std::to_string(index)); }
  platform::Task<void> use(std::size_t index) override {
    calls.push_back("use " + std::to_string(index));
    co_return;
  }
  void seek(std::chrono::milliseconds to) override { calls.push_back("seek " + std::to_string(to.count())); }
  platform::Task<void> close() override {
    calls.push_back("close");
    co_return;
  }

  // A test sets this directly before the dialog opens, as its first state; later changes go
  // through emit.
  bloc::PerformancesState state;
  platform::StreamController<bloc::PerformancesState> states;
  // The requests in the order they came, an argument following its name after a space, as in "use
  // 0" or "seek 1500".
  std::vector<std::string> calls;
};

// The colours a widget is drawn in, as its style sheet gives them.
ui::Rgb rgbOf(const GdkRGBA& colour) {
  // Turns a channel from 0 to 1 into a byte, rounding to the nearest: 0.5 gives 127.5, plus 0.5 is
  // 128. Without the half, the cast would cut off the fraction and a colour could miss its
  // expected value by one. Opacity is dropped.
  auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255.0 + 0.5); };
  return ui::Rgb{channel(colour.red), channel(colour.green), channel(colour.blue)};
}
// Asks for the colour of the normal state, whatever state the widget is in, so that hover or focus
// does not change the result.
ui::Rgb textColourOf(Gtk::Widget& widget) {
  GdkRGBA colour;
  gtk_style_context_get_color(widget.get_style_context()->gobj(), GTK_STATE_FLAG_NORMAL, &colour);
  return rgbOf(colour);
}
ui::Rgb groundOf(Gtk::Widget& widget) {
  GdkRGBA* colour = nullptr;
  // GTK allocates the colour it returns here, so it is converted first and then freed by this
  // function.
  gtk_style_context_get(widget.get_style_context()->gobj(), GTK_STATE_FLAG_NORMAL, "background-color", &colour,
                        nullptr);
  const ui::Rgb rgb = rgbOf(*colour);
  gdk_rgba_free(colour);
  return rgb;
}

// Puts a second write screen in a window of its own beside the application's. Both work on the
// same state holders, but the dictation double is given to this one. The helpers with "here" in
// their names search this window; shows, click and findInAnyWindow from the base are for the
// application's own screen, its dialogs and its sheets. Tests of the speaker sheet and the
// performances dialog do without the second screen.
class WriteVoiceTest : public WriteTab {
 protected:
  // A second write screen over the application's state holders, given the
  // dictation double, in a window of its own.
  Gtk::Window& screenWith(TavroAppState& state) {
    auto& provider = state.provider();
    bloc::LaterHolders later;
    // One double stands in for both holders, so requests made through either end up in the same
    // list, in order.
    later.dictation = &dictation;
    later.voiceTarget = &dictation;
    screen = std::make_unique<ui::write::WriteScreen>(ui::write::WriteScreenLinks{
        state.editor(), *state.services().session, state.settings(), state.planNotes(), state.messenger(), nullptr,
        ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
        provider.read<data::BinderRepository>(), provider.read<bloc::AiStarters>(), later});
    window.add(*screen);
    ui::testing::settleAt(window, 900, 700);
    return window;
  }

  // A hidden widget can still be found by its key, so being mapped is what counts as shown.
  bool showsHere(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    return widget && widget->get_mapped();
  }
  // Null when the key is not in this window; a test that casts the result directly has to know
  // that the widget exists.
  Gtk::Widget* here(const std::string& key) { return platform::ui::findKeyed(window, key); }
  void clickHere(const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(here(key));
    ASSERT_NE(button, nullptr) << key;
    button->clicked();
    platform::testing::runUntilIdle();
  }

  // Replaces the double's state and sends it to the screen, then lets the screen catch up. The
  // argument is taken by value, so a test may pass dictation.state itself to send it again
  // unchanged.
  void dictate(bloc::DictationState next) {
    dictation.state = std::move(next);
    dictation.states.add(dictation.state);
    platform::testing::runUntilIdle();
  }

  // Saves the widget in each look and checks that where `part` lies the
  // picture shows the look.
  static void saveInBothLooks(TavroAppState& state, Gtk::Widget& widget, const std::string& name) {
    // The whole widget is the part checked, for pictures that nothing else surrounds.
    saveInBothLooks(state, widget, widget, name);
  }
  static void saveInBothLooks(TavroAppState& state, Gtk::Widget& widget, Gtk::Widget& part, const std::string& name) {
    for (const auto& [theme, look] :
         {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
      // The theme is stored and the main loop run before the picture is taken; otherwise it could
      // still show the look before.
      services::testing::await(state.settings().setTheme(theme));
      platform::testing::runUntilIdle();
      const auto path = ui::testing::savePng(widget, name + "-" + look);
      EXPECT_TRUE(ui::testing::showsLook(path, widget, part, ui::colorsFor(theme))) << name;
    }
    // Goes back to light, so that what follows in the test does not depend on which look came
    // last.
    services::testing::await(state.settings().setTheme(ui::TavroThemeKind::light));
  }

  // Members are destroyed in reverse order: the window goes first, then the screen, and last the
  // double, to which the screen was given a pointer. Moving the double below the screen would
  // leave that pointer dangling while the screen is torn down.
  bloc::testing::RecordingDictation dictation;
  std::unique_ptr<ui::write::WriteScreen> screen;
  Gtk::Window window;
};

TEST_F(WriteVoiceTest, InVoiceModeALetterStopsDictationFocusesTheTextAndIsTyped) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  // The setting allows voice at all; the mode in the double's state then says whether the author
  // is dictating. Both are needed for the voice controls.
  services::testing::await(state.settings().setVoice(true));
  // Set before the screen is made, so the screen has to take its mode from the state it finds,
  // with no event sent.
  dictation.state.voiceMode = true;
  dictation.state.status = bloc::DictationStatus::listening;
  Gtk::Window& shown = screenWith(state);
  ui::testing::activate(shown);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsHere("voice.controls"); }, kLimit));
  EXPECT_FALSE(showsHere("write.keyboardRow"));
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(here("voice.hint"))->get_text()),
            "Listening · say \"edit\" before a command");
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(here("write.emptyHint"))->get_text()),
            "Start typing, or tap the mic and talk.");
  // Dictated words not yet final take the hint's place.
  bloc::DictationState partial = dictation.state;
  // A copy with one field changed, so that the mode and status stay as they were and the hint
  // reacts to the words alone.
  partial.partial = "the ferry";
  dictate(partial);
  EXPECT_FALSE(showsHere("write.emptyHint"));
  partial.partial.clear();
  dictate(partial);
  EXPECT_TRUE(showsHere("write.emptyHint"));
  auto* text = &screen->documentView()->textView();
  EXPECT_FALSE(text->is_focus()) << "voice mode keeps the focus off the text";

  // A key without a character changes nothing.
  ui::testing::pressKeyIn(shown, GDK_KEY_Shift_L);
  EXPECT_TRUE(dictation.calls.empty());
  ui::testing::pressKeyIn(shown, GDK_KEY_a);
  // The microphone stops before the mode is switched off, and the same key press still reaches the
  // document: the letter that ends dictation is not lost.
  EXPECT_EQ(dictation.calls, (std::vector<std::string>{"stop", "setMode off"}));
  EXPECT_EQ(state.editor().state().ops->flatten().text, u"a");
  // Sends the double's state as the key press left it, upon which the screen gives the text the
  // focus and swaps the voice controls for the keyboard row.
  dictate(dictation.state);
  EXPECT_TRUE(text->is_focus());
  EXPECT_FALSE(showsHere("voice.controls"));
  EXPECT_TRUE(showsHere("write.keyboardRow"));
  EXPECT_TRUE(showsHere("kb.mic"));
  EXPECT_TRUE(showsHere("kb.help"));
}

// While the screen holds the keyboard, dictating or just stopped, the caret
// keys move the text's caret, where dictated words go, and dictation goes on.
TEST_F(WriteVoiceTest, CaretKeysMoveTheTextsCaretWhileDictatingAndJustAfter) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  dictation.state.voiceMode = true;
  dictation.state.status = bloc::DictationStatus::listening;
  Gtk::Window& shown = screenWith(state);
  ui::testing::activate(shown);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsHere("voice.controls"); }, kLimit));
  const auto& ops = state.editor().state().ops;
  ops->insertText(u"The ferry left at dawn.");
  const std::string paragraph = ops->caret().nodeId;
  // Inserting left the caret after the words; from the start, Control+End has a way to go.
  ops->placeCaret({paragraph, 0});
  platform::testing::runUntilIdle();

  ui::testing::pressKeyIn(shown, GDK_KEY_End, GDK_CONTROL_MASK);
  // The sentence is 23 characters long and the document's sole text, so its end is offset 23.
  EXPECT_EQ(ops->caret(), (editor_kit::DocumentPosition{paragraph, 23}));
  EXPECT_TRUE(dictation.calls.empty()) << "moving the caret keeps dictating";
  EXPECT_FALSE(screen->documentView()->textView().is_focus());

  // Dictation has ended but nothing has given the text the focus, so the keys still arrive at the
  // screen.
  bloc::DictationState stopped = dictation.state;
  stopped.voiceMode = false;
  stopped.status = bloc::DictationStatus::idle;
  dictate(stopped);
  ui::testing::pressKeyIn(shown, GDK_KEY_Home, GDK_CONTROL_MASK);
  EXPECT_EQ(ops->caret(), (editor_kit::DocumentPosition{paragraph, 0}));
  // One character on from offset 0, where Control+Home left the caret.
  ui::testing::pressKeyIn(shown, GDK_KEY_Right);
  EXPECT_EQ(ops->caret(), (editor_kit::DocumentPosition{paragraph, 1}));
}

// Each change of voice mode or of dictation's status keeps the input mode
// with the project's resume point, and the open document; the stored caret
// and scroll stay as they were.
TEST_F(WriteVoiceTest, TheInputModeGoesWithTheResumePointAndLeavesCaretAndScroll) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  data::ProjectSession& session = *state.services().session;
  const std::string projectId = session.current()->summary.id;
  const std::string docId = *state.editor().state().docId;
  // A position the new document's own caret would not give, so a save that wrote the view's caret
  // or scroll along with the mode would be noticed.
  const data::CursorPosition caret{"p-stored", 3};
  services::testing::await(session.repository().saveResume(projectId, docId, {caret, std::nullopt, 120.0}));
  // Starts from typed, so the first dictated found below must have been stored by the screen.
  ASSERT_EQ(session.current()->summary.inputMode, data::InputMode::typed);
  // Voice mode set before the screen came (the first start's "Talk") goes
  // with the project as the screen comes, so that it comes back dictating.
  dictation.state.voiceMode = true;
  screenWith(state);
  // Reads the repository afresh each time, not the session's summary, so the checks see what was
  // stored.
  const auto stored = [&] { return *services::testing::await(session.repository().get(projectId)); };
  ASSERT_TRUE(platform::testing::waitUntil([&] { return stored().inputMode == data::InputMode::dictated; }, kLimit));
  EXPECT_EQ(stored().cursor, caret);
  EXPECT_EQ(stored().lastScroll, 120.0);
  struct Step {
    bool voiceMode;
    bloc::DictationStatus status;
    data::InputMode saved;
  };
  // The stored mode follows voiceMode and not the status: listening with the mode off is typed,
  // paused with it on is dictated. Each step expects the opposite of the one before, the first
  // following the dictated stored above, so no wait can be met by a value left over.
  const Step steps[] = {
      {false, bloc::DictationStatus::idle, data::InputMode::typed},
      {true, bloc::DictationStatus::listening, data::InputMode::dictated},
      {false, bloc::DictationStatus::listening, data::InputMode::typed},
      {true, bloc::DictationStatus::paused, data::InputMode::dictated},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(data::inputModeName(step.saved)));
    bloc::DictationState next = dictation.state;
    next.voiceMode = step.voiceMode;
    next.status = step.status;
    dictate(next);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return stored().inputMode == step.saved; }, kLimit));
    const data::ProjectSummary summary = stored();
    // The document and position are checked after each step, since the mode is stored alongside
    // them and any one save could overwrite them.
    EXPECT_EQ(summary.lastDocId, docId);
    EXPECT_EQ(summary.cursor, caret);
    EXPECT_EQ(summary.lastScroll, 120.0);
  }
}

// Voice mode set before the project's document opened (the first start's
// "Talk", chosen as the first project is made) goes with the project once
// the document has opened, so that it comes back dictating.
TEST_F(WriteVoiceTest, AModeSetBeforeTheDocumentOpensGoesWithTheProjectOnceItHas) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::testing::await(state.settings().setVoice(true));
  dictation.state.voiceMode = true;
  // The screen comes before the project here, the reverse of the other tests: at this point there
  // is no project to keep the mode with, and the screen has to make up for it later.
  screenWith(state);
  openNewProject(state);
  data::ProjectSession& session = *state.services().session;
  const std::string projectId = session.current()->summary.id;
  // No dictation event is sent after the project opens, so the opening document must itself bring
  // about the save.
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] {
        return services::testing::await(session.repository().get(projectId))->inputMode == data::InputMode::dictated;
      },
      kLimit));
}

// After the keys the row holds More, then the microphone, then the help
// button.
TEST_F(WriteVoiceTest, TheKeyboardRowEndsWithMoreThenTheMicrophoneThenHelp) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  Gtk::Window& shown = screenWith(state);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsHere("kb.help"); }, kLimit));
  // Positions are known once the widgets have been laid out, so the layout is forced before they
  // are measured.
  ui::testing::layOutNow(shown);
  std::vector<std::pair<int, std::string>> fromTheLeft;
  // Named in an order other than the expected one, so that the sort by position has to produce it.
  // Redo stands for the keys before More.
  for (const char* key : {"kb.help", "kb.more", "kb.mic", "kb.redo"}) {
    int x = 0;
    int y = 0;
    // All positions are taken relative to the window, as the widgets may sit in different
    // containers.
    ASSERT_TRUE(here(key)->translate_coordinates(shown, 0, 0, x, y)) << key;
    fromTheLeft.emplace_back(x, key);
  }
  // Pairs compare by their first member, so this orders the keys by their left edge.
  std::sort(fromTheLeft.begin(), fromTheLeft.end());
  std::vector<std::string> order;
  for (const auto& [x, key] : fromTheLeft) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"kb.redo", "kb.more", "kb.mic", "kb.help"}));
  // The row's More and the header's are told apart by assistive tools.
  EXPECT_STREQ(atk_object_get_name(here("kb.more")->get_accessible()->gobj()), "More for the text");
  EXPECT_STREQ(atk_object_get_name(here("write.overflow")->get_accessible()->gobj()), "More");
}

// While the author dictates, the status line names the engine that listens,
// with a green dot while it does; a blocked microphone and a notice take
// its place. Typing shows no label.
TEST_F(WriteVoiceTest, InVoiceModeTheStatusLineNamesTheEngineOrTheBlockedMicrophone) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  dictation.state.voiceMode = true;
  dictation.state.status = bloc::DictationStatus::listening;
  dictation.state.engineLabel = "Moonshine Small";
  screenWith(state);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsHere("write.engine"); }, kLimit));
  const auto line = [&] { return std::string(static_cast<Gtk::Label*>(here("write.engine"))->get_text()); };
  // The dot is the first child of the box that holds the label; its "live" class is what turns on
  // the colour of a listening engine.
  const auto live = [&] {
    return here("write.engine")->get_parent()->get_children().front()->get_style_context()->has_class("live");
  };
  EXPECT_EQ(line(), "Moonshine Small");
  EXPECT_TRUE(live());
  EXPECT_TRUE(showsHere("write.wordCount")) << "the count stays beside it";

  // The engine's label stays set in this state, so the blocked microphone has to win over it.
  bloc::DictationState blocked = dictation.state;
  blocked.status = bloc::DictationStatus::permissionDenied;
  dictate(blocked);
  EXPECT_EQ(line(), "Microphone blocked");
  EXPECT_FALSE(live());
  // The status is still permissionDenied: a notice comes before the line's own words for it.
  blocked.notice = "The microphone is in use elsewhere";
  dictate(blocked);
  EXPECT_EQ(line(), "The microphone is in use elsewhere");

  // The status stays permissionDenied and the notice is cleared, so it is the mode being off that
  // hides the label.
  bloc::DictationState typing = blocked;
  typing.voiceMode = false;
  typing.notice.reset();
  dictate(typing);
  EXPECT_FALSE(showsHere("write.engine"));
}

// The voice setting is not turned on here, while the double claims voice mode. The screen must go
// by the setting: no controls, no microphone, and a letter typed makes no request of the holder.
TEST_F(WriteVoiceTest, WithVoiceOffTheScreenNeverDictatesWhateverTheHolderSays) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  dictation.state.voiceMode = true;
  Gtk::Window& shown = screenWith(state);
  EXPECT_FALSE(showsHere("voice.controls"));
  EXPECT_FALSE(showsHere("kb.mic"));
  EXPECT_FALSE(showsHere("kb.help"));
  EXPECT_TRUE(showsHere("write.keyboardRow"));
  // With the focus in the text the key has somewhere to go, as in ordinary typing.
  screen->documentView()->textView().grab_focus();
  ui::testing::pressKeyIn(shown, GDK_KEY_b);
  EXPECT_TRUE(dictation.calls.empty());
}

// Follows one holder through the controls: each button is checked by the request it records, and
// each change of the screen by a state sent with dictate. The list of calls is cleared between
// stages, so each comparison covers its own clicks.
TEST_F(WriteVoiceTest, TheStripMicrophoneAndChipDriveTheHolder) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  // Voice mode without listening, which is why the big microphone offers to start.
  dictation.state.voiceMode = true;
  screenWith(state);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsHere("voice.controls"); }, kLimit));
  EXPECT_EQ(std::string(static_cast<Gtk::Button*>(here("strip.help"))->get_label()), "edit …");
  clickHere("strip.comma");
  clickHere("strip.quote");
  clickHere("voice.bigMic");
  EXPECT_EQ(dictation.calls, (std::vector<std::string>{"inject comma", "inject quote", "toggle"}));
  EXPECT_EQ(here("voice.bigMic")->get_accessible()->get_name(), "Start dictation");
  EXPECT_FALSE(showsHere("voice.quoteBadge"));

  bloc::DictationState listening = dictation.state;
  listening.status = bloc::DictationStatus::listening;
  // An open quote turns the same strip button round: it asked for "inject quote" above and asks
  // for "inject unquote" below.
  listening.quoteOpen = true;
  dictate(listening);
  EXPECT_EQ(here("voice.bigMic")->get_accessible()->get_name(), "Stop dictation");
  EXPECT_TRUE(showsHere("voice.quoteBadge"));
  dictation.calls.clear();
  clickHere("strip.quote");
  EXPECT_EQ(dictation.calls, std::vector<std::string>{"inject unquote"});

  EXPECT_FALSE(showsHere("voice.chip"));
  bloc::DictationState offered = listening;
  // An offer can be accepted or typed out instead, but not undone, as nothing has been done yet.
  offered.chip = bloc::CommandChip{
      bloc::ChipKind::offer, "Add “Mara” as a character?", "add mara", std::nullopt, std::string("Mara"), true, false};
  dictate(offered);
  ASSERT_TRUE(showsHere("voice.chip"));
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(here("chip.text"))->get_text()), "Add “Mara” as a character?");
  EXPECT_TRUE(showsHere("chip.typeIt"));
  EXPECT_FALSE(showsHere("chip.undo"));
  // The chip stands out in the look's inverse colours, its words and its
  // buttons' words too.
  for (const auto kind : {ui::TavroThemeKind::light, ui::TavroThemeKind::dark}) {
    SCOPED_TRACE(ui::themeKindName(kind));
    services::testing::await(state.settings().setTheme(kind));
    platform::testing::runUntilIdle();
    const ui::TavroColors& colours = ui::colorsFor(kind);
    EXPECT_EQ(groundOf(*here("voice.chip")), colours.inverseSurface);
    EXPECT_EQ(textColourOf(*here("chip.text")), colours.onInverseSurface);
    // The words are drawn by the label inside the button, which has a style of its own, so the
    // label's colour is read and not the button's.
    EXPECT_EQ(textColourOf(*static_cast<Gtk::Button*>(here("chip.add"))->get_child()), colours.onInverseSurface);
  }
  saveInBothLooks(state, window, "write-voice-controls");
  dictation.calls.clear();
  clickHere("chip.add");
  clickHere("chip.typeIt");
  EXPECT_EQ(dictation.calls, (std::vector<std::string>{"chipAccept", "chipTypeIt"}));

  // The help chip opens what can be said.
  clickHere("strip.help");
  waitFor("cheatSheet");
  EXPECT_TRUE(shows("cheatSheet.write"));
  EXPECT_FALSE(shows("cheatSheet.ai")) << "AI is off";
  // The cheat sheet is in a window of its own, so the picture and the Escape key go to that window
  // and not to the write screen's.
  auto& sheet = *dynamic_cast<Gtk::Window*>(findInAnyWindow("cheatSheet")->get_toplevel());
  // Assistive tools read each card's lines as the screen shows them: row by
  // row from the top, the phrase before what it does.
  std::vector<Gtk::Grid*> grids;
  ui::testing::collect(*findInAnyWindow("cheatSheet.write"), grids);
  ASSERT_EQ(grids.size(), 1u);
  AtkObject* lines = grids.front()->get_accessible()->gobj();
  // Each line as row and column, in the order assistive tools meet them. Pairs compare row first,
  // so a sorted list such as (0, 0), (0, 1), (1, 0), (1, 1) is reading order.
  std::vector<std::pair<int, int>> read;
  for (int i = 0; i < atk_object_get_n_accessible_children(lines); ++i) {
    // The accessible child comes with a reference of its own, given back at the end of each turn;
    // the widget taken from it is borrowed.
    AtkObject* child = atk_object_ref_accessible_child(lines, i);
    Gtk::Widget* label = Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(child)));
    read.emplace_back(grids.front()->child_property_top_attach(*label),
                      grids.front()->child_property_left_attach(*label));
    g_object_unref(child);
  }
  // Two rows of two at least, since an empty or single-entry list would count as sorted whatever
  // the order.
  ASSERT_GE(read.size(), 4u);
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end())) << "read out of the screen's order";
  EXPECT_EQ(read.front(), std::make_pair(0, 0));
  saveInBothLooks(state, sheet, "write-cheat-sheet");
  ui::testing::pressKeyIn(sheet, GDK_KEY_Escape);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows("cheatSheet"); }, kLimit));
}

// Uses the application's own screen. The speaker is tagged through the sheet, the sheet is opened
// again from the paragraph menu, a new name is cancelled, and the tag is removed by way of the
// keyboard row.
TEST_F(WriteVoiceTest, TheSpeakerSheetTagsTheQuoteAndCancellingANewNameChangesNothing) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  const std::string mara = services::testing::await(state.planNotes().createCodexEntry("character", "Mara"));
  // The project's new entry may open the document again.
  platform::testing::runUntilIdle();
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  waitFor("write.editor");
  type(*dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor")), "\"Ahoy,\" she said.");
  auto& ops = *state.editor().state().ops;
  // Offset 2 lies inside the quote, after the quotation mark and the "A"; the sheet works on the
  // quote around the caret.
  ops.placeCaret({ops.caret().nodeId, 2});
  // Fetches the operations from the state at each call, because the document may be opened again
  // between checks. The "(none)" keeps an untagged quote apart from any id.
  const auto speakerHere = [&] {
    const auto speaker = editor::SpeakerOps(*state.editor().state().ops).speakerAtCaret();
    return speaker ? speaker->speakerId() : std::string("(none)");
  };

  // The sheet's task runs on by itself while the test presses the buttons that end it.
  platform::detach(ui::write::showSpeakerSheet(*window_, state.editor(), state.planNotes()));
  waitFor("speakerSheet");
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(findInAnyWindow("speakerSheet.target"))->get_text()), "“Ahoy,”");
  EXPECT_FALSE(shows("speaker.remove")) << "no speaker tagged yet";
  // The sheet stands over the dimmed screen.
  saveInBothLooks(state, *findInAnyWindow("speakerSheet")->get_toplevel(), *findInAnyWindow("speakerSheet"),
                  "write-speaker-sheet");
  click("speaker." + mara);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return speakerHere() == mara; }, kLimit)) << speakerHere();

  // The paragraph menu names her and opens the sheet again.
  auto* shownView = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  ASSERT_NE(shownView, nullptr);
  Gtk::TextView& text = shownView->textView();
  GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
  // Freeing the event also releases its window, so it is given a reference of its own; without it
  // the text view would lose one it still needs.
  key->key.window = GDK_WINDOW(g_object_ref(text.get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
  key->key.keyval = GDK_KEY_Menu;
  gtk_widget_event(GTK_WIDGET(text.gobj()), key);
  gdk_event_free(key);
  platform::testing::runUntilIdle();
  auto* entry = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("write.ctx.speaker"));
  ASSERT_NE(entry, nullptr);
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*entry, labels);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(std::string(labels.front()->get_text()), "Spoken by Mara…");
  auto* menu = static_cast<Gtk::Menu*>(entry->get_parent());
  menu->select_item(*entry);
  menu->activate_item(*entry);
  // The remove button is offered once a speaker is tagged, so waiting for it shows both that the
  // sheet opened and that it knows of the tag.
  waitFor("speaker.remove");
  auto& again = *dynamic_cast<Gtk::Window*>(findInAnyWindow("speakerSheet")->get_toplevel());
  ui::testing::pressKeyIn(again, GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("speakerSheet"); }, kLimit));

  // Tagged now: the sheet offers to remove it; a new name cancelled does nothing.
  platform::detach(ui::write::showSpeakerSheet(*window_, state.editor(), state.planNotes()));
  waitFor("speaker.remove");
  click("speaker.new");
  waitFor("prompt.cancel");
  click("prompt.cancel");
  platform::testing::runUntilIdle();
  // Still one character, the Mara made at the start: the cancelled prompt added nobody.
  EXPECT_EQ(state.planNotes().state().codexOf("character").size(), 1u);
  EXPECT_EQ(speakerHere(), mara);
  // The keyboard row's More button leads to the same sheet.
  click("kb.more");
  // The menu item exists once More has been clicked, and its parent is the menu to activate it in.
  auto* more = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("kb.speaker"));
  ASSERT_NE(more, nullptr);
  auto* moreMenu = static_cast<Gtk::Menu*>(more->get_parent());
  moreMenu->select_item(*more);
  moreMenu->activate_item(*more);
  click("speaker.remove");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return speakerHere() == "(none)"; }, kLimit));
}

// Mara is not in the codex, so tagging finds a name with no entry to point to. The notice's button
// creates the entry and runs the tagging again, which is why the test waits first for the entry
// and then for the tag.
TEST_F(WriteVoiceTest, TagObviousSpeakersWithOneUnknownOffersToAddHerAndTagsAgain) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  type(view, "\"Ahoy,\" said Mara.");
  static_cast<Gtk::Button*>(findInAnyWindow("write.overflow"))->clicked();
  platform::testing::runUntilIdle();
  auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("write.menu.speakers"));
  ASSERT_NE(item, nullptr);
  auto* menu = static_cast<Gtk::Menu*>(item->get_parent());
  menu->select_item(*item);
  menu->activate_item(*item);
  waitFor("write.notice.action");
  auto* action = dynamic_cast<Gtk::Button*>(findInAnyWindow("write.notice.action"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(std::string(action->get_label()), "Add Mara");
  action->clicked();
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.planNotes().state().codexOf("character").size() == 1; }, kLimit));
  const std::string mara = state.planNotes().state().codexOf("character").front().id;
  EXPECT_EQ(state.planNotes().state().codexOf("character").front().name, "Mara");
  // Tagged again: the quote now carries her.
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] {
        const auto& ops = state.editor().state().ops;
        // A new codex entry may open the document again, so for a moment there may be no
        // operations or no paragraph. The wait then tries again instead of reading a first
        // paragraph that is not there.
        if (!ops || ops->document().size() == 0) return false;
        // Offset 1 is just past the opening quotation mark, inside the quoted words.
        const auto speaker = editor::speakerAt(ops->document().nodeAt(0).text, 1);
        return speaker && speaker->speakerId() == mara;
      },
      kLimit));
}

TEST_F(WriteVoiceTest, ThePerformancesDialogListsTakesMakesMoreAndHopsWithTheKeys) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  auto performances = std::make_shared<RecordingPerformances>();
  bloc::PerformancesState takes;
  takes.loaded = true;
  // Nine takes, take0 to take8, each 750 seconds long: 12 times 60 plus 30, shown as 12:30.
  for (int i = 0; i < 9; ++i) takes.audios.push_back({"take" + std::to_string(i), 750s});
  // The take in use and the one selected differ, so the in-use mark and the arrow keys cannot be
  // confused. The position of 67 seconds shows as 1:07.
  takes.chosen = 1;
  takes.selected = 8;
  takes.position = 67s;
  performances->state = takes;
  bool closed = false;
  // The lambda is kept in a variable because the running coroutine reaches its captures through
  // it; a temporary would be gone once the task was detached. The flag is set after the dialog's
  // own task has ended.
  auto showing = [&]() -> platform::Task<void> {
    platform::Task<void> dialog = ui::write::showPerformances(*window_, performances, "Ahoy, the ferry is late.");
    co_await dialog;
    closed = true;
  };
  platform::detach(showing());
  waitFor("performances.dialog");
  EXPECT_EQ(performances->calls.front(), "start");
  // Each request makes three takes and twelve is the most, so nine still leaves exactly enough
  // room.
  EXPECT_TRUE(findInAnyWindow("performances.more")->get_sensitive()) << "9 + 3 = 12";
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(findInAnyWindow("performances.at"))->get_text()), "1:07");
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(findInAnyWindow("performances.duration"))->get_text()), "12:30");
  // The take in use carries a mark, while another offers a button to use it.
  EXPECT_TRUE(shows("performances.1.inUse"));
  EXPECT_TRUE(shows("performances.0.use"));
  saveInBothLooks(state, *findInAnyWindow("performances.dialog"), "write-performances");

  click("performances.more");
  click("performances.0.use");
  auto& dialog = *dynamic_cast<Gtk::Window*>(findInAnyWindow("performances.dialog"));
  ui::testing::pressKeyIn(dialog, GDK_KEY_Up);
  // Take 8 is selected, so Up goes to 7 and plays it. Nothing the double was asked has changed its
  // takes, hence the index is the one set above.
  EXPECT_EQ(performances->calls, (std::vector<std::string>{"start", "more", "use 0", "play 7"}));

  // A take still being made has no audio and no length yet, but already has its place in the list
  // as the tenth.
  takes.audios.push_back({std::nullopt, 0ms});
  takes.making = true;
  performances->emit(takes);
  platform::testing::runUntilIdle();
  EXPECT_FALSE(findInAnyWindow("performances.more")->get_sensitive()) << "a take is being made";
  takes.making = false;
  // The finished take fills its place, leaving ten. Nothing is being made any more, so it is the
  // limit that keeps the button off.
  takes.audios.back() = {std::string("take9"), 750s};
  performances->emit(takes);
  platform::testing::runUntilIdle();
  EXPECT_FALSE(findInAnyWindow("performances.more")->get_sensitive()) << "10 + 3 > 12";
  // Take 8 is still the selected one, and neither the take being made nor its arrival moved the
  // position.
  EXPECT_EQ(std::string(static_cast<Gtk::Label*>(findInAnyWindow("performances.at"))->get_text()), "1:07");

  click("performances.done");
  // The flag is awaited before the last call is read, so closing has run its course by then.
  EXPECT_TRUE(platform::testing::waitUntil([&] { return closed; }, kLimit));
  EXPECT_EQ(performances->calls.back(), "close");
}

}  // namespace
}  // namespace tavro::app
