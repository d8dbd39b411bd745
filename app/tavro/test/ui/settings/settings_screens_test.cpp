/*
 * Drives the settings screens of a running app through their widgets and checks what reaches the
 * preferences file, the app state and the labels. Tests of a whole screen share one route: start
 * the app, enter its shell, push a location, wait for a keyed widget, act on it, then wait for the
 * stored value or the changed label. Widgets are found by string keys in any open window, since
 * sheets and dialogs are windows of their own. Changes arrive through the main loop, so a check
 * that follows an action usually waits for its effect first. The model picker is the exception: it
 * is built directly in a bare window with made-up models.
 */
#include "../../app/app_start_fixture.hpp"
#include "../keyboard_walk.hpp"

#include <tavro/ai/ai_command.hpp>
#include <tavro/bloc/settings/server_address.hpp>
#include <tavro/ui/settings/model_picker.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_ai/prompts.hpp>

#include <pango/pangocairo.h>
#include <nlohmann/json.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>

namespace tavro::app {
namespace {

using ui::testing::findInAnyWindow;

// Waits for the keyed widget and reads its text. A widget that is missing or is no label gives
// "(no label)", so a comparison fails with a readable text instead of a null pointer being
// followed.
std::string labelOnceShown(const std::string& key) {
  waitFor(key);
  auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
  return label ? label->get_text().raw() : "(no label)";
}

// Every shown widget whose key starts with prefix.
void collectKeys(Gtk::Widget& widget, const std::string& prefix, std::vector<std::string>& keys) {
  // An unmapped widget ends the walk for everything inside it too, so rows on a hidden page are
  // not collected.
  if (!widget.get_mapped()) return;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test that does not scan the rest of the key.
  if (std::string key = platform::ui::keyOf(widget); key.rfind(prefix, 0) == 0) keys.push_back(key);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectKeys(*child, prefix, keys);
  }
}

// The command rows of the command words screen (not the prefix, the
// shortcuts or the labels inside the rows).
int commandRows() {
  std::vector<std::string> keys;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) collectKeys(*window, "commandWords.", keys);
  // The part after "commandWords." decides: "newParagraph" has no further dot and counts as a row,
  // while "newParagraph.subtitle" belongs to the inside of a row and does not. The three names
  // excluded by hand have no dot either, so without them the count would be too high.
  return static_cast<int>(std::count_if(keys.begin(), keys.end(), [](const std::string& key) {
    const std::string kind = key.substr(std::string("commandWords.").size());
    return kind.find('.') == std::string::npos && kind != "prefix" && kind != "reset" && kind != "screen";
  }));
}

// Every character of every shown label that none of the interface's own
// faces draws, with the label's text: such a character falls back to a
// symbol face whose strokes break apart at the interface's sizes.
std::vector<std::string> charactersOutsideTheInterfacesFaces() {
  // The default font map belongs to Pango and is not released here; the context and the fonts
  // loaded below are owned by this function and are released at its end.
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  std::vector<PangoFont*> faces;
  for (const char* face : {"Inter 12", "Literata 12", "DejaVu Sans 12"}) {
    PangoFontDescription* description = pango_font_description_from_string(face);
    // Loading can give null, and that null is kept in the list, so both the character test and the
    // release loop check each face before using it.
    faces.push_back(pango_font_map_load_font(fonts, context, description));
    pango_font_description_free(description);
  }
  std::vector<Gtk::Label*> labels;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) ui::testing::collect(*window, labels);
  std::vector<std::string> outside;
  for (Gtk::Label* label : labels) {
    // Labels are gathered whether shown or not, so the ones not on screen are dropped here. A
    // caller must therefore wait for new content to appear before it relies on the result.
    if (!label->get_mapped()) continue;
    const Glib::ustring text = label->get_text();
    // Iterating over the ustring yields whole code points, not bytes, so a middle dot is looked up
    // as one character.
    for (const gunichar character : text) {
      // Spaces and zero-width characters draw no strokes, so a face that lacks them does no harm.
      if (g_unichar_isspace(character) || g_unichar_iszerowidth(character)) continue;
      const bool drawn = std::any_of(faces.begin(), faces.end(),
                                     [&](PangoFont* face) { return face && pango_font_has_char(face, character); });
      // The longest code point, "U+10FFFF", takes nine bytes with its terminator, so the buffer
      // has room to spare.
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
      // The brackets make the right-hand side a std::string first; without them two character
      // pointers would be added, which does not compile. A character is listed once for each time
      // it occurs.
      if (!drawn) outside.push_back(code + (" in \"" + text.raw() + "\""));
    }
  }
  for (PangoFont* face : faces) {
    if (face) g_object_unref(face);
  }
  g_object_unref(context);
  return outside;
}

// Adds to the app-starting fixture what the settings tests share: opening a location, reading the
// stored preferences, keyboard steps and pictures of the screens. The parameterised fixtures
// further down inherit all of it.
class SettingsScreens : public AppStart {
 protected:
  // The file is read and parsed again on each call, so the result is what has been written to
  // disk, not what the app holds in memory.
  nlohmann::json preferences() const {
    return nlohmann::json::parse(services::testing::readFile(support() + "/preferences.json"));
  }

  // Waits until the preferences file holds the value under key.
  void waitForPreference(const std::string& key, const nlohmann::json& value) {
    // A fatal assertion in a helper ends only the helper: when the wait fails, the failure is
    // recorded but the calling test runs on.
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          auto stored = preferences();
          // Presence is checked first because indexing a non-const json object adds a missing key
          // as null, which would make an absent value look like a stored null.
          return stored.contains(key) && stored[key] == value;
        },
        kLimit))
        << key << " is " << preferences().value(key, nlohmann::json()).dump();
  }

  // Starts the app, enters the shell and pushes the location. The push is not awaited, so the
  // screen need not be there on return; callers wait for one of its keys before touching it.
  // Preferences a test wants in force from the start must be written before this call.
  TavroAppState& open(const std::string& location, std::any extra = {}) {
    TavroApp& app = start();
    enterShell(app.state());
    platform::detach(app.state().router().push(location, std::move(extra)));
    return app.state();
  }

  // The screen in the light and the dark look, then in the look it had.
  void picture(const std::string& name, TavroAppState& state) {
    // The theme is remembered because taking the pictures really changes the setting; putting it
    // back keeps the rest of the test on the look it started with. Each call writes two pictures,
    // named after the look.
    const ui::TavroThemeKind before = state.settings().state().theme;
    for (ui::TavroThemeKind look : {ui::TavroThemeKind::light, ui::TavroThemeKind::dark}) {
      services::testing::await(state.settings().setTheme(look));
      ui::testing::settleAt(*window_, 1100, 760);
      ui::testing::savePng(*window_, name + "-" + std::string(ui::themeKindName(look)));
    }
    services::testing::await(state.settings().setTheme(before));
    ui::testing::settleAt(*window_, 1100, 760);
  }

  // A sheet or dialog window once it has laid out and drawn its content.
  static void pictureOfWindowHolding(const std::string& key, const std::string& name) {
    // The key's widget is used without a null check, so the caller must already have waited for
    // it. Its toplevel is the sheet itself, not the app's main window.
    auto* window = dynamic_cast<Gtk::Window*>(findInAnyWindow(key)->get_toplevel());
    // One pass is not enough to count on, since idle work can ask for a new layout and a layout
    // can queue new drawing; the fixed number of rounds lets these feed each other and still ends.
    for (int round = 0; round < 20; ++round) {
      platform::testing::runUntilIdle();
      window->check_resize();
      while (gtk_events_pending()) gtk_main_iteration_do(false);
    }
    ui::testing::savePng(*window, name);
  }

  // The theme and the instruction texts are the process's own.
  void TearDown() override {
    AppStart::TearDown();
    // These two resets come after the base teardown so that they have the last word; without them
    // a reworded command or a changed theme would carry over into the next test of the same
    // process.
    ai::Prompts::setOverrides({});
    ui::applyTheme(ui::buildTheme(services::AppSettings{}.theme));
  }

  // A key press as the window gets it from the display.
  void press(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    ui::testing::pressKeyIn(*window_, keyval, modifiers);
    // Handlers and focus changes set off by the key are run before returning, so a test can read
    // the new focus straight away.
    platform::testing::runUntilIdle();
  }

  // Gives the key of the main window's focused widget. Focus inside a sheet is not seen here,
  // because a sheet is a separate window.
  std::string focusedKey() {
    Gtk::Widget* focus = window_->get_focus();
    return focus ? platform::ui::keyOf(*focus) : "(none)";
  }

  // Tabs forward until the widget with key has the focus.
  bool tabTo(const std::string& key) {
    std::string walked;
    // The focus is compared before each press, so a widget that already has it is found without a
    // Tab. The limit of 80 ends a walk that circles without meeting the key, and the keys passed
    // on the way are then put in the failure message.
    for (int step = 0; step < 80; ++step) {
      if (focusedKey() == key) return true;
      walked += focusedKey() + " ";
      press(GDK_KEY_Tab);
    }
    ADD_FAILURE() << "walked " << walked;
    return false;
  }

  // Fills a one-line entry or a multi-line text view, whichever the key names. The new text
  // replaces the old; a widget of another kind is left as it is.
  void setText(const std::string& key, const std::string& text) {
    waitFor(key);
    if (auto* entry = dynamic_cast<Gtk::Entry*>(findInAnyWindow(key))) {
      entry->set_text(text);
    } else if (auto* view = dynamic_cast<Gtk::TextView*>(findInAnyWindow(key))) {
      view->get_buffer()->set_text(text);
    }
  }
};

// Cancelling the disclosure must leave AI off in the state, in the file and on the screen, and
// only agreeing turns it on. Going on from editing to full then needs no second agreement.
TEST_F(SettingsScreens, TurningAiOnAsksFirstAndShowsTheAiSection) {
  TavroAppState& state = open("/settings");
  waitFor("settings.screen");
  EXPECT_EQ(labelOnceShown("settings.scope"),
            "For every project on this device. Settings for one project are on its card in Manage.");
  picture("settings-ai-off", state);

  click("settings.ai.editing");
  waitFor("ai.disclosure");
  pictureOfWindowHolding("ai.disclosure", "ai-disclosure");
  click("ai.disclosure.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("ai.disclosure") == nullptr; }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.settings().state().aiMode, services::AiMode::off);
  // The default of "off" covers a file without the key: refusing may leave nothing stored, and
  // that counts as off too.
  EXPECT_EQ(preferences().value("aiMode", "off"), "off");
  EXPECT_FALSE(shows("settings.ai.model"));

  click("settings.ai.editing");
  click("ai.disclosure.ok");
  waitForPreference("aiMode", "editing");
  waitFor("settings.ai.model");
  // Amounts are kept in dollars and shown in credits of US$0.01, so a warning at 25 credits stands
  // for 0.25 and a stop at 100 credits for 1.00.
  EXPECT_EQ(labelOnceShown("settings.ai.warn.title"), "Warn above 25 credits");
  EXPECT_EQ(labelOnceShown("settings.ai.cap.title"), "Stop each request at 100 credits");
  EXPECT_EQ(labelOnceShown("settings.ai.model.subtitle"), "Claude Sonnet 5.5");
  picture("settings-ai-on", state);

  // Editing to full never asks again.
  click("settings.ai.full");
  waitForPreference("aiMode", "full");
  EXPECT_EQ(findInAnyWindow("ai.disclosure"), nullptr);
}

// The AI section opens with the relay credits; nothing answers at the relay's
// address, so the balance stays unknown.
// The AI card's sparkle is the assistant's icon, and every label the screen
// shows, with AI off and on, draws in the interface's own faces.
TEST_F(SettingsScreens, TheAiSparkleIsTheAssistantsIconAndEveryLabelDrawsInTheInterfacesFaces) {
  open("/settings");
  waitFor("settings.screen");
  EXPECT_EQ(charactersOutsideTheInterfacesFaces(), std::vector<std::string>{});
  EXPECT_EQ(labelOnceShown("settings.aiCard.title"), "AI \u00b7 off");
  std::vector<Gtk::Image*> images;
  // The search starts at the title's parent, so other images elsewhere on the screen are not
  // counted as the card's icon.
  ui::testing::collect(*findInAnyWindow("settings.aiCard.title")->get_parent(), images);
  // The count has to stop the test when it is wrong, because taking the front of an empty list is
  // undefined.
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images.front()->property_icon_name().get_value(), "starred-symbolic");
  click("settings.ai.editing");
  click("ai.disclosure.ok");
  waitForPreference("aiMode", "editing");
  // The AI rows must be on screen before the labels are checked again, since labels not yet shown
  // are skipped and would pass unseen.
  waitFor("settings.ai.marks");
  EXPECT_EQ(labelOnceShown("settings.aiCard.title"), "AI \u00b7 on");
  EXPECT_EQ(charactersOutsideTheInterfacesFaces(), std::vector<std::string>{});
}

TEST_F(SettingsScreens, TheAiSectionLeadsWithTheCreditsRowWhichOpensTheCreditsSheet) {
  // Written before the app starts, so the screen opens with AI already on and no disclosure has to
  // be answered.
  writePreferencesWithRelay({{"aiMode", "editing"}});
  open("/settings");
  waitFor("settings.ai.credits");
  // Under the section's heading, the credits row comes first, the model's
  // after it.
  Gtk::Widget* credits = findInAnyWindow("settings.ai.credits");
  auto* section = dynamic_cast<Gtk::Container*>(credits->get_parent());
  ASSERT_NE(section, nullptr);
  const std::vector<Gtk::Widget*> rows = section->get_children();
  // Guards the three fixed indexes below: heading, credits row, model row.
  ASSERT_GE(rows.size(), 3u);
  auto* heading = dynamic_cast<Gtk::Label*>(rows[0]);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->get_text(), "AI");
  EXPECT_EQ(rows[1], credits);
  EXPECT_EQ(rows[2], findInAnyWindow("settings.ai.model"));
  // The dash after the middle dot stands in place of the number while the balance is unknown; the
  // sheet below shows the same dash.
  EXPECT_EQ(labelOnceShown("settings.ai.credits.title"), "AI credits \u00b7 \u2013");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(findInAnyWindow("settings.ai.credits")->gobj())),
               "AI credits \u00b7 \u2013");
  EXPECT_EQ(labelOnceShown("settings.ai.credits.subtitle"),
            "1 credit is US$0.01. Every request shows its estimate first.");
  click("settings.ai.credits");
  waitFor("credits.sheet");
  EXPECT_EQ(labelOnceShown("credits.balance"), "\u2013 credits left");
  auto* sheet = dynamic_cast<Gtk::Window*>(findInAnyWindow("credits.sheet")->get_toplevel());
  // Asks the window to close as a window manager would. The request is handled later by the main
  // loop, hence the wait for the sheet to go.
  gtk_window_close(sheet->gobj());
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("credits.sheet") == nullptr; }, kLimit));
}

// The dictation switch is named by its row's title, which follows its state.
TEST_F(SettingsScreens, TheDictationSwitchSaysWhetherItIsOn) {
  open("/settings");
  waitFor("settings.voice");
  ui::testing::activate(*window_);
  // The switch is looked up and focused once, so both presses rely on the same widget staying in
  // place while its title changes.
  Gtk::Widget& control = *findInAnyWindow("settings.voice");
  control.grab_focus();
  // Dictation starts off, so the first Space turns it on and the second turns it off again.
  for (const bool on : {true, false}) {
    press(GDK_KEY_space);
    waitForPreference("voiceOn", on);
    const std::string title = on ? "Dictation \u00b7 on" : "Dictation \u00b7 off";
    EXPECT_EQ(labelOnceShown("settings.voice.title"), title);
    // The name given to assistive tools is waited for separately, as it need not change at the
    // same moment as the visible title.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return std::string(control.get_accessible()->get_name()) == title; },
                                             kLimit))
        << "named " << control.get_accessible()->get_name().raw() << " while " << (on ? "on" : "off");
  }
}

// Every control is reached with Tab, chosen with Space and moved with the
// arrow keys.
TEST_F(SettingsScreens, TheKeyboardAloneWalksTheScreenAndMovesTheSliders) {
  TavroAppState& state = open("/settings");
  waitFor("settings.screen");
  ui::testing::activate(*window_);
  findInAnyWindow("settings.voice")->grab_focus();
  // The AI modes are one stop, on the mode in force; the arrows move on to
  // the others.
  ASSERT_TRUE(tabTo("settings.ai.off"));
  // Two steps lead from off over editing to full. The arrows move only the focus; the mode changes
  // with the Space that follows.
  press(GDK_KEY_Right);
  press(GDK_KEY_Right);
  EXPECT_EQ(focusedKey(), "settings.ai.full");
  press(GDK_KEY_space);
  waitFor("ai.disclosure.ok");
  findInAnyWindow("ai.disclosure.ok")->activate();
  waitForPreference("aiMode", "full");
  waitFor("settings.ai.cap");
  // The disclosure was a window of its own, so the main window is made active again before the
  // walk goes on.
  ui::testing::activate(*window_);
  findInAnyWindow("settings.ai.editing")->grab_focus();

  ASSERT_TRUE(tabTo("settings.ai.cap"));
  // Two steps down take the cap from its initial 1.00 to 0.90, which makes each arrow press worth
  // US$0.05, or 5 credits.
  press(GDK_KEY_Left);
  press(GDK_KEY_Left);
  waitForPreference("aiCapUsd", 0.9);
  ASSERT_TRUE(tabTo("settings.fontScale"));
  press(GDK_KEY_Right);
  waitForPreference("fontScale", 1.1);
  EXPECT_EQ(labelOnceShown("settings.fontScale.title"), "Text size · 110%");
  // Reaching a control beyond the sliders shows that they let Tab through, and the cap is read
  // again to show that walking on did not move it.
  ASSERT_TRUE(tabTo("settings.privacy"));
  EXPECT_EQ(state.settings().state().aiCapUsd, 0.9);
}

// Each row of choices (AI mode, theme, mind map view) is one Tab stop, on
// the choice in force, as the new project's type is: the walk passes each
// row's other choices by.
TEST_F(SettingsScreens, EachRowOfChoicesIsOneTabStop) {
  open("/settings");
  waitFor("settings.screen");
  ui::testing::activate(*window_);
  findInAnyWindow("settings.voice")->grab_focus();
  std::vector<std::string> walked;
  // The walk ends at the privacy row or after 80 steps. Each key is noted before Tab is pressed,
  // so the starting switch is on the list and the privacy row is not.
  for (int step = 0; step < 80 && focusedKey() != "settings.privacy"; ++step) {
    walked.push_back(focusedKey());
    press(GDK_KEY_Tab);
  }
  const auto stops = [&](const std::string& prefix) {
    return std::count_if(walked.begin(), walked.end(), [&](const std::string& key) { return key.starts_with(prefix); });
  };
  // AI has to stay off for this count: the model row and the sliders share the prefix
  // "settings.ai." and would add stops of their own. The card's "settings.aiCard" keys do not
  // match, because of the dot.
  EXPECT_EQ(stops("settings.ai."), 1);
  EXPECT_EQ(stops("settings.theme."), 1);
  EXPECT_EQ(stops("settings.mindMapView."), 1);
  EXPECT_NE(std::find(walked.begin(), walked.end(), "settings.theme.paper"), walked.end())
      << "the theme in force takes the stop";
}

TEST_F(SettingsScreens, TheSpeechPageLeadsToTheCommandWordsWhileVoiceIsOn) {
  TavroAppState& state = open("/settings/speech?at=readAloud");
  waitFor("speech.screen");
  EXPECT_TRUE(shows("speech.dictation.off"));
  EXPECT_FALSE(shows("speech.commandWords"));
  // The setting is changed behind the open page, which has to swap its rows by itself without
  // being opened again.
  services::testing::await(state.settings().setVoice(true));
  waitFor("speech.commandWords");
  EXPECT_FALSE(shows("speech.dictation.off"));
  EXPECT_TRUE(shows("speech.mic"));
  click("speech.commandWords");
  waitFor("commandWords.screen");
}

TEST_F(SettingsScreens, MyVoicesIsReachedFromTheSpeechPageAndNewVoiceOpensTheVoiceScreen) {
  TavroAppState& state = open("/settings/speech");
  click("speech.myVoices");
  waitFor("myVoices.screen");
  EXPECT_TRUE(shows("myVoices.empty"));
  click("myVoices.new");
  waitFor("voice.tabs");
  // The voice screen has a location outside the settings, yet popping it must lead back to the
  // list of voices it was opened from.
  EXPECT_EQ(state.router().location(), "/voice");
  EXPECT_EQ(labelOnceShown("voice.title"), "New voice");
  picture("voice-screen-app", state);
  state.router().pop();
  waitFor("myVoices.screen");
}

// One turn of the mouse wheel down over the widget, as the window gets it
// from the display: offered to the widget, then to what holds it.
void turnWheelDownOver(Gtk::Widget& widget) {
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  // Freeing the event also drops a reference to its window, so one is taken here; otherwise the
  // widget's own window would lose a reference it still needs.
  event->scroll.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  // The monotonic clock counts microseconds and event times are milliseconds: 5,000,000 becomes
  // 5,000.
  event->scroll.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
  event->scroll.direction = GDK_SCROLL_DOWN;
  // The point is the middle of the widget, so the pointer counts as being over the slider itself.
  event->scroll.x = widget.get_allocation().get_x() + widget.get_allocated_width() / 2.0;
  event->scroll.y = widget.get_allocation().get_y() + widget.get_allocated_height() / 2.0;
  // An event made by hand carries no device, so the display's pointer is set as its source.
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_propagate_event(GTK_WIDGET(widget.gobj()), event);
  gdk_event_free(event);
  platform::testing::runUntilIdle();
}

// Turning the wheel to scroll the page moves no slider that passes under
// the pointer; a slider the author has taken (it has the focus) moves.
TEST_F(SettingsScreens, TheWheelOverASliderScrollsThePageUntilTheSliderIsTaken) {
  TavroAppState& state = open("/settings");
  // Setting the mode through the state passes by the disclosure, which has its own test; here only
  // the sliders it brings are wanted.
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  waitFor("settings.ai.warn");
  // A low window makes the page longer than its view. On a page that fits, there would be nothing
  // to scroll and the check below could not hold.
  ui::testing::settleAt(*window_, 1024, 600);
  ui::testing::activate(*window_);
  for (const std::string key : {"settings.ai.warn", "settings.ai.cap", "settings.fontScale"}) {
    SCOPED_TRACE(key);
    auto* slider = dynamic_cast<Gtk::Scale*>(findInAnyWindow(key));
    ASSERT_NE(slider, nullptr);
    auto* page = dynamic_cast<Gtk::ScrolledWindow*>(slider->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
    ASSERT_NE(page, nullptr);
    // Back to the top for each slider, so that any scrolling seen afterwards comes from this
    // slider's own three turns.
    page->get_vadjustment()->set_value(0);
    findInAnyWindow("settings.voice")->grab_focus();
    const double before = slider->get_value();
    for (int turn = 0; turn < 3; ++turn) turnWheelDownOver(*slider);
    // Exact comparison of doubles is right here, because a value nobody touched must be the very
    // same one.
    EXPECT_EQ(slider->get_value(), before);
    EXPECT_GT(page->get_vadjustment()->get_value(), 0) << "the page scrolls under the wheel";

    slider->grab_focus();
    ASSERT_TRUE(slider->has_focus());
    turnWheelDownOver(*slider);
    EXPECT_NE(slider->get_value(), before) << "the slider taken moves with the wheel";
  }
}

TEST_F(SettingsScreens, LoweringTheCapBelowTheWarningMovesBoth) {
  TavroAppState& state = open("/settings");
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  waitFor("settings.ai.cap");
  auto* cap = dynamic_cast<Gtk::Scale*>(findInAnyWindow("settings.ai.cap"));
  ASSERT_NE(cap, nullptr);
  // The cap drops from 1.00 to 0.10, below the initial warning of 0.25. A warning above the cap
  // could never be reached, so it is pulled down to 0.10 as well.
  cap->set_value(0.10);
  waitForPreference("aiCapUsd", 0.1);
  waitForPreference("aiWarnUsd", 0.1);
  EXPECT_EQ(labelOnceShown("settings.ai.cap.title"), "Stop each request at 10 credits");

  // Raising the cap leaves the warning where it was.
  cap->set_value(0.5);
  waitForPreference("aiCapUsd", 0.5);
  // At 0.50 the cap is above the warning again, and the warning stays at 0.10 instead of springing
  // back to 0.25.
  EXPECT_EQ(preferences()["aiWarnUsd"], 0.1);

  services::testing::await(state.settings().setFontScale(1.25));
  platform::testing::runUntilIdle();
  EXPECT_EQ(labelOnceShown("settings.fontScale.title"), "Text size · 125%");
}

TEST_F(SettingsScreens, ThePickerSearchesOnlyAboveFifteenModels) {
  start();
  // With the eight models the picker lists besides these, seven own models make 15, which is not
  // above the limit, and eight make 16, which is. The two runs sit on either side of the boundary.
  for (int ownModels : {7, 8}) {
    bloc::ApiKeysState keys;
    bloc::ProviderAccount account{ai::ApiProvider::custom, "http://127.0.0.1:1234", {}, true};
    for (int i = 0; i < ownModels; ++i) {
      ai::ModelInfo model;
      model.id = "custom:m" + std::to_string(i);
      account.models.push_back(model);
    }
    keys.accounts.push_back(account);
    Gtk::Window window;
    std::string chosen;
    window.add(
        *ui::settings::makeModelPickerView({"model", "haiku-5.5", keys, false}, [&](std::string id) { chosen = id; }));
    ui::testing::settleAt(window, 500, 700);
    const bool searchable = platform::ui::findKeyed(window, "settings.ai.modelSearch") != nullptr;
    EXPECT_EQ(searchable, ownModels + 8 > 15) << ownModels;
    ASSERT_NE(platform::ui::findKeyed(window, "settings.ai.model.custom:m0"), nullptr);
    if (searchable) {
      ui::testing::savePng(window, "settings-model-picker");
      // The capital M is deliberate: the search has to find "custom:m3" whatever the case.
      dynamic_cast<Gtk::Entry*>(platform::ui::findKeyed(window, "settings.ai.modelSearch"))->set_text("M3");
      auto visible = [&](const std::string& id) {
        // Rows that do not match are hidden, not removed, so they can still be found by key and
        // have to be asked for their visibility.
        return platform::ui::findKeyed(window, "settings.ai.model." + id)->is_visible();
      };
      // The filter may act a little after the typing. Waiting for a row that must vanish shows it
      // has run; the rows after it can then be checked at once.
      ASSERT_TRUE(platform::testing::waitUntil([&] { return !visible("custom:m0"); }, kLimit));
      EXPECT_TRUE(visible("custom:m3"));
      EXPECT_FALSE(visible("haiku-5.5"));
      dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(window, "settings.ai.model.custom:m3"))->clicked();
      EXPECT_EQ(chosen, "custom:m3");
    }
  }

  // An optional setting offers "None" only while nothing is searched for.
  Gtk::Window window;
  bloc::ApiKeysState keys;
  keys.accounts.push_back(bloc::ProviderAccount{ai::ApiProvider::custom, std::nullopt, {}, true});
  // Ten own models take the list above the limit, so the search field this part needs is there.
  for (int i = 0; i < 10; ++i) {
    ai::ModelInfo model;
    model.id = "custom:f" + std::to_string(i);
    keys.accounts[0].models.push_back(model);
  }
  // An optional tells a callback that ran from one that never did; a plain string would look the
  // same in both cases.
  std::optional<std::string> chosen;
  window.add(*ui::settings::makeModelPickerView({"fuzzerModel", "", keys, true}, [&](std::string id) { chosen = id; }));
  ui::testing::settleAt(window, 500, 700);
  auto* none = platform::ui::findKeyed(window, "settings.ai.fuzzerModel.none");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton*>(none)->get_active()) << "no fuzzer model yet";
  auto* search = dynamic_cast<Gtk::Entry*>(platform::ui::findKeyed(window, "settings.ai.fuzzerModelSearch"));
  ASSERT_NE(search, nullptr);
  search->set_text("nothing like this");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !none->is_visible(); }, kLimit));
  EXPECT_FALSE(platform::ui::findKeyed(window, "settings.ai.fuzzerModel.custom:f1")->is_visible());
  search->set_text("");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return none->is_visible(); }, kLimit));
  dynamic_cast<Gtk::Button*>(none)->clicked();
  EXPECT_EQ(chosen, "");
}

TEST_F(SettingsScreens, CommandWordsAreStoredInLowerCaseAndResetRemovesThem) {
  TavroAppState& state = open("/settings/commands");
  waitFor("commandWords.screen");
  // The count with AI off. The same screen opened with AI on, at the end of the test, lists 43, so
  // five rows depend on AI.
  EXPECT_EQ(commandRows(), 38);
  picture("command-words", state);

  click("commandWords.newParagraph");
  // The input is split at the comma, trimmed and lowered: "Foo , BAR" is stored as "foo" and
  // "bar", and the row shows them joined again as "foo, bar".
  setText("prompt.field", "Foo , BAR");
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return preferences().contains("grammarConfig"); }, kLimit));
  // The preference is itself a JSON text kept as a string inside the JSON file, hence the second
  // parse.
  const auto config = nlohmann::json::parse(preferences()["grammarConfig"].get<std::string>());
  EXPECT_EQ(config["commandWords"]["newParagraph"], nlohmann::json({"foo", "bar"}));
  EXPECT_EQ(labelOnceShown("commandWords.newParagraph.subtitle"), "foo, bar");

  click("commandWords.reset");
  // A reset takes the whole entry out of the file instead of writing the default words into it.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !preferences().contains("grammarConfig"); }, kLimit));

  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  // The screen is left and pushed anew, so the second count is taken from a screen built with AI
  // on.
  state.router().pop();
  platform::detach(state.router().push("/settings/commands"));
  waitFor("commandWords.screen");
  EXPECT_EQ(commandRows(), 43);
}

TEST_F(SettingsScreens, AnAiCommandKeepsItsSlotsAndLeavingUnsavedAsks) {
  TavroAppState& state = open("/settings/ai-commands");
  waitFor("commands.screen");
  picture("ai-commands", state);
  // Commands the program no longer offers are not listed.
  for (const char* gone : {"commands.tagSpeakers", "commands.fuzz", "commands.summariseScene", "commands.stepCast"}) {
    EXPECT_EQ(findInAnyWindow(gone), nullptr) << gone;
  }
  // Only the reference is kept; the text is asked for again at the end, so it shows the wording in
  // force then.
  const ai::AiCommand& branch = ai::aiCommand("fleshOutBranch");
  click("commands.fleshOutBranch");
  waitFor("commands.edit");

  // This wording leaves out {branch}, the slot that carries the command's subject, so the editor
  // names the missing slot and refuses to save.
  setText("commands.edit.text", "flesh out the branch with a few child ideas");
  EXPECT_EQ(labelOnceShown("commands.edit.error"), "Keep {branch}: it says what the command is about.");
  EXPECT_FALSE(findInAnyWindow("commands.edit.save")->get_sensitive());

  setText("commands.edit.text", "grow {branch}");
  EXPECT_TRUE(findInAnyWindow("commands.edit.save")->get_sensitive());
  picture("ai-command-edit", state);
  click("commands.edit.save");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return preferences().contains("aiCommands"); }, kLimit));
  // Only the reworded command is stored, as a JSON text inside the preferences, so commands left
  // alone keep following their built-in wording.
  EXPECT_EQ(preferences()["aiCommands"], R"({"fleshOutBranch":"grow {branch}"})");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("commands.fleshOutBranch.edited"); }, kLimit))
      << "the list below marks the reworded command";

  // Saving the built-in text drops the rewording and its mark.
  click("commands.edit.default");
  click("commands.edit.save");
  // With the last rewording gone an empty object remains, unlike the command words, whose reset
  // removes the key.
  waitForPreference("aiCommands", "{}");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return branch.text() == branch.builtIn; }, kLimit));

  // Unsaved changes keep the screen until the author discards them.
  setText("commands.edit.text", "another {branch}");
  // Unlike a plain pop, this lets the screen object. It is not awaited because the question it
  // raises is answered by the clicks that follow.
  platform::detach(state.router().maybePop());
  waitFor("leave");
  click("leave.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("leave") == nullptr; }, kLimit));
  // Cancelling must leave the editor in place; the second attempt below then asks again and is let
  // through by discarding.
  EXPECT_EQ(state.router().location(), "/settings/ai-commands/edit");
  platform::detach(state.router().maybePop());
  click("leave.discard");
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.router().location() == "/settings/ai-commands"; }, kLimit));
  waitFor("commands.fleshOutBranch");
  EXPECT_EQ(findInAnyWindow("commands.fleshOutBranch.edited"), nullptr);
}

TEST_F(SettingsScreens, WritingRulesDropBlankLinesKeepTheVersionAndReset) {
  // The steps of open() are written out here because the stored rules have to be saved after the
  // app has started and before the screen reads them.
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  ai::Humaniser stored;
  stored.version = 3;
  stored.common = {"Old rule"};
  services::testing::await(state.provider().read<data::WritingRulesRepository>().save(stored));
  platform::detach(state.router().push("/settings/writing-rules"));
  waitFor("rules.common");
  waitFor("rules.reset");
  EXPECT_FALSE(shows("rules.save"));

  // Four lines go in: one with spaces around it, an empty one, one of spaces only and a plain one.
  // Two trimmed rules must come out.
  setText("rules.common", "  Short sentences. \n\n   \nNo clichés");
  waitFor("rules.save");
  picture("writing-rules", state);
  click("rules.save");
  // The old rules are already in the file with one common rule, so waiting for the key alone would
  // succeed at once; the count of two is what shows the new save.
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return nlohmann::json::parse(preferences()["writingRules"].get<std::string>())["common"].size() == 2; },
      kLimit));
  const auto saved = nlohmann::json::parse(preferences()["writingRules"].get<std::string>());
  EXPECT_EQ(saved["common"], nlohmann::json({"Short sentences.", "No clichés"}));
  // The version comes from the rules saved at the start, and editing the common rules must carry
  // it along unchanged.
  EXPECT_EQ(saved["version"], 3);
  EXPECT_EQ(saved["families"]["gpt"], nlohmann::json::array());

  click("rules.reset");
  click("rules.reset.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !preferences().contains("writingRules"); }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([] { return !shows("rules.reset"); }, kLimit));
  EXPECT_FALSE(shows("rules.save")) << "filling with the defaults is no edit";
}

// An account whose key cannot be read says why, on its row, in the row's
// name to assistive tools and in its sheet beside the empty key field:
// behind a locked keyring the key waits for the keyring's unlock; with no
// keyring made, or a keyring that does not hold it, the key is missing and
// is to be added again. Listing the providers asks the author nothing.
struct UnreadKey {
  // The name becomes the end of the test's name, where only letters, digits and underscores are
  // allowed. The last field is the exact sentence expected on the row, in its accessible name and
  // in the sheet.
  const char* name;
  bool stored, locked, noKeyring;
  const char* said;
};

class SettingsScreensUnreadKey : public SettingsScreens, public ::testing::WithParamInterface<UnreadKey> {};

TEST_P(SettingsScreensUnreadKey, IsSaidToWaitForTheKeyringOrToBeMissing) {
  const UnreadKey& c = GetParam();
  // The account is stored with a model but without its key, since keys live in the keyring; this
  // is what lets an account exist whose key cannot be read.
  writePreferencesWithRelay(
      {{"aiMode", "full"}, {bloc::ApiKeysCubit::preferenceKey, R"({"openai":{"models":[{"id":"openai:gpt-x"}]}})"}});
  keepSecretsInMemory();
  if (c.stored) services::testing::MemorySecretStore::store("tavro.apikey.openai", "sk-held", nullptr, nullptr);
  // The store's switches are static and outlive a test, so each case sets them all, and the count
  // of questions starts again from zero.
  services::testing::MemorySecretStore::locked = c.locked;
  services::testing::MemorySecretStore::noKeyring = c.noKeyring;
  services::testing::MemorySecretStore::questions = 0;
  open("/settings/api-keys");
  EXPECT_EQ(labelOnceShown("apiKeys.openai.subtitle"), c.said);
  EXPECT_EQ(atk_object_get_name(gtk_widget_get_accessible(findInAnyWindow("apiKeys.openai")->gobj())),
            "OpenAI: " + std::string(c.said));
  click("apiKeys.openai");
  EXPECT_EQ(labelOnceShown("apiKeys.keyState"), c.said);
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("apiKeys.key"))->get_placeholder_text(), "Paste your key");
  // Still zero after the list and the sheet have been opened: neither has made the keyring ask for
  // anything.
  EXPECT_EQ(services::testing::MemorySecretStore::questions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keyrings, SettingsScreensUnreadKey,
    ::testing::Values(UnreadKey{"BehindALockedKeyring", true, true, false,
                                "Keys not available until the keyring is unlocked."},
                      UnreadKey{"WithNoKeyringMade", false, false, true,
                                "This computer has no keyring yet, so the key is missing from it. Add it again."},
                      UnreadKey{"NotInTheKeyring", false, false, false,
                                "The key is missing from this computer\u2019s keyring. Add it again."}),
    [](const ::testing::TestParamInfo<UnreadKey>& info) { return std::string(info.param.name); });

// The own server's account works without a key, but its sheet calls a key
// saved only while one is held.
class SettingsScreensOwnServerKey : public SettingsScreens, public ::testing::WithParamInterface<bool> {};

// Runs once with a key held and once without. In both cases no key state is shown, because for
// this account a missing key is nothing to report.
TEST_P(SettingsScreensOwnServerKey, TheSheetCallsAKeySavedOnlyWhileOneIsHeld) {
  const bool held = GetParam();
  writePreferencesWithRelay({{"aiMode", "full"},
                             {bloc::ApiKeysCubit::preferenceKey,
                              R"({"custom":{"base":"http://127.0.0.1:8001","models":[{"id":"custom:harbour-7b"}]}})"}});
  keepSecretsInMemory();
  if (held) services::testing::MemorySecretStore::store("tavro.apikey.custom", "sk-held", nullptr, nullptr);
  open("/settings/api-keys");
  click("apiKeys.custom");
  waitFor("apiKeys.key");
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("apiKeys.key"))->get_placeholder_text(),
            held ? "Saved. Paste a new one to replace it." : "Paste your key");
  EXPECT_FALSE(shows("apiKeys.keyState"));
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsScreensOwnServerKey, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithAKeyHeld" : "WithNone");
                         });

// A provider's sheet opens with the keyboard in its first field, where the
// author pastes, not on the line that names the key page.
TEST_F(SettingsScreens, AProvidersSheetOpensInItsFirstField) {
  open("/settings/api-keys");
  waitFor("apiKeys.screen");
  for (const auto& [provider, field] : {std::pair{"openai", "apiKeys.key"}, std::pair{"custom", "apiKeys.base"}}) {
    SCOPED_TRACE(provider);
    click(std::string("apiKeys.") + provider);
    waitFor(field);
    // This asks for the focus within the sheet's own window, so it holds even if the display has
    // not made that window the active one.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return findInAnyWindow(field)->is_focus(); }, kLimit));
    // Escape goes to the sheet's window, not the main one. The wait after it matters for the loop,
    // as the next provider's row is clicked once this sheet is gone.
    ui::testing::pressKeyIn(*dynamic_cast<Gtk::Window*>(findInAnyWindow(field)->get_toplevel()), GDK_KEY_Escape);
    EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows(field); }, kLimit));
  }
}

TEST_F(SettingsScreens, TheApiKeysScreenListsEveryProvider) {
  TavroAppState& state = open("/settings/api-keys");
  waitFor("apiKeys.screen");
  for (const char* provider : {"anthropic", "openai", "gemini", "deepseek", "openrouter", "custom"}) {
    EXPECT_TRUE(shows(std::string("apiKeys.") + provider)) << provider;
  }
  EXPECT_EQ(labelOnceShown("apiKeys.custom.subtitle"), "LM Studio, Ollama, llama.cpp or a company gateway");
  picture("api-keys", state);
  click("apiKeys.custom");
  waitFor("apiKeys.base");
  // An address that crosses the network unencrypted is warned about as it is typed.
  const std::vector<std::pair<std::string, bool>> addresses = {
      {"http://192.168.1.20:1234", true},
      {"http://127.0.0.1:1234", false},
      {"https://models.example.org/v1", false},
      {"http://models.example.org/v1", true},
      {"not an address", false},
  };
  for (const auto& [address, warned] : addresses) {
    setText("apiKeys.base", address);
    // Comparing with the expected value lets one wait serve both directions, a warning that must
    // appear and one that must go away.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("apiKeys.unencrypted") == warned; }, kLimit))
        << address;
  }
  setText("apiKeys.base", "http://192.168.1.20:1234");
  EXPECT_EQ(labelOnceShown("apiKeys.unencrypted"), bloc::kUnencryptedServerWarning);
  // A key together with an unencrypted address is refused on saving, where the address alone only
  // brought the warning.
  setText("apiKeys.key", "sk-lan-secret");
  click("apiKeys.save");
  EXPECT_EQ(labelOnceShown("apiKeys.error"), bloc::kKeyInTheClearMessage);
  pictureOfWindowHolding("apiKeys.base", "api-keys-sheet");
  // The raw file text is searched, not a parsed field, so the key would be noticed wherever in the
  // preferences it had been written.
  EXPECT_EQ(services::testing::readFile(support() + "/preferences.json").find("sk-lan-secret"), std::string::npos);

  // The sheet stays open with the author's input until dismissed.
  auto* sheet = dynamic_cast<Gtk::Window*>(findInAnyWindow("apiKeys.base")->get_toplevel());
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("apiKeys.base"))->get_text(), "http://192.168.1.20:1234");
  gtk_window_close(sheet->gobj());
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("apiKeys.base") == nullptr; }, kLimit));
}

}  // namespace
}  // namespace tavro::app
