/*
 * Drives modal sheets, confirm dialogs and keyed menus through real GTK windows, and checks the
 * sheet's height arithmetic and the context-menu key test as plain functions. Each fixture owns a
 * window and a helper that starts the task, runs the main loop until idle and hands the task back
 * still open. The test then finds widgets by their keys, clicks them or sends events, and runs the
 * task to its end to read the answer. The same keys serve one opening after another, so a test
 * must finish one sheet, dialog or menu before it opens the next.
 */
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include "../view_test_support.hpp"

#include <tavro/bloc/settings/ai_settings_texts.hpp>

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tavro::ui {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;

TEST(SheetGeometryTest, HeightsFollowTheKindOfSheet) {
  struct Case {
    const char* name;
    SheetOptions options;
    int window, content;
    SheetHeights expected;
  };
  SheetOptions tall;
  tall.tall = true;
  SheetOptions history = tall;
  history.openFraction = 0.75;
  SheetOptions fitted;
  SheetOptions bare;
  bare.dragHandle = false;
  // Shares are taken of the window's height: 1000 gives 600 at 60 % and 950 at 95 %, while 800
  // with an opening fraction of 0.75 gives 600 and 760. A fitted sheet ignores the opening share
  // and takes content plus 28 for the handle, so 200 becomes 228. Content of 2000 runs into the
  // same 95 % ceiling, and then the three heights are equal.
  const Case cases[] = {
      {"tall opens at 60 % and grows to 95 %", tall, 1000, 50, {600, 600, 950}},
      {"tall with its own opening height", history, 800, 50, {600, 600, 760}},
      {"fitted takes its content and the handle", fitted, 1000, 200, {228, 228, 228}},
      {"fitted without a handle", bare, 1000, 200, {200, 200, 200}},
      {"fitted stops at 95 %", fitted, 1000, 2000, {950, 950, 950}},
  };
  for (const auto& c : cases) {
    auto heights = sheetHeights(c.options, c.window, c.content);
    EXPECT_EQ(heights.open, c.expected.open) << c.name;
    EXPECT_EQ(heights.min, c.expected.min) << c.name;
    EXPECT_EQ(heights.max, c.expected.max) << c.name;
  }
}

TEST(SheetGeometryTest, DraggingTheHandleResizesWithinBoundsOrCloses) {
  const SheetHeights heights{600, 600, 950};
  struct Case {
    int start, dy;
    bool dismissible;
    std::optional<int> expected;
  };
  // A positive dy is a pull downwards, so the wanted height is start minus dy. From 600, a dy of
  // -900 asks for 1500 and is held at the maximum of 950. A dy of 100 asks for 500, under the
  // minimum but near enough to return to 600, while 300 asks for 300 and yields no height, which
  // stands for closing.
  const Case cases[] = {
      {600, -200, true, 800},          // up
      {600, -900, true, 950},          // no higher than the top
      {800, 100, true, 700},           // back down a little
      {600, 100, true, 600},           // a short pull down springs back
      {600, 300, true, std::nullopt},  // a long one closes
      {600, 300, false, 600},          // unless the sheet may not be dismissed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sheetHeightAfterDrag(heights, c.start, c.dy, c.dismissible), c.expected) << c.start << " by " << c.dy;
  }
}

// Returns the first visible toplevel with a widget of this key inside it. Hidden windows are
// passed over, so a null result also serves as the sign that a sheet or dialog has gone. Several
// callers dereference the result at once and so rely on the sheet being open.
Gtk::Window* windowHolding(const std::string& key) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_visible() && platform::ui::findKeyed(*window, key)) return window;
  }
  return nullptr;
}

// Hands a key press straight to the widget, without waiting for the main loop or for keyboard
// focus. The widget must be realized, since its GDK window goes into the event.
void sendKey(Gtk::Widget& widget, guint keyval, GdkModifierType state = GdkModifierType(0)) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // Freeing the event drops a reference on its window, so the event needs one of its own. Without
  // it the widget's window would lose a reference it still counts on.
  event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->key.keyval = keyval;
  event->key.state = state;
  gtk_widget_event(GTK_WIDGET(widget.gobj()), event);
  gdk_event_free(event);
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    // The tests' numbers rest on this size: a tall sheet opens at 600 because the window is 1000
    // high, and a sheet's width is compared with 720 in a window 800 wide.
    testing::settleAt(parent, 800, 1000);
  }

  // A sheet with one button that closes it with 7.
  platform::Task<std::optional<int>> open(SheetOptions options) {
    // Replaces whatever key the caller set, so that the tests can look the sheet up under one
    // name.
    options.key = "test.sheet";
    auto task = showModalSheet<int>(parent, options, [](SheetCloser<int> closer) {
      auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>("Seven"), "test.seven");
      // The closer is captured by value because the click comes long after this builder has
      // returned.
      button->signal_clicked().connect([closer] { closer.close(7); });
      return button;
    });
    // Lets the sheet appear before the caller searches for it. The task is still pending
    // afterwards, as nothing has closed the sheet yet.
    runUntilIdle();
    return task;
  }

  Gtk::Window parent;
};

TEST_F(SheetTest, ClosesWithTheValueItsContentGives) {
  auto result = open({});
  ASSERT_NE(windowHolding("test.sheet"), nullptr);
  static_cast<Gtk::Button*>(testing::findInAnyWindow("test.seven"))->clicked();
  EXPECT_EQ(runUntilDone(result), 7);
  EXPECT_EQ(windowHolding("test.sheet"), nullptr);
}

TEST_F(SheetTest, EscapeAndTheDimmedAreaDismissOnlyADismissibleSheet) {
  for (bool dismissible : {true, false}) {
    SheetOptions options;
    options.dismissible = dismissible;

    auto byEscape = open(options);
    sendKey(*windowHolding("test.sheet"), GDK_KEY_Escape);
    runUntilIdle();
    EXPECT_EQ(byEscape.isDone(), dismissible);

    // In the first round Escape has already closed the sheet, so a new one is needed for the
    // click. In the second round the sheet that ignored Escape is still open and takes the click
    // itself.
    if (dismissible) {
      EXPECT_FALSE(runUntilDone(byEscape).has_value());
      byEscape = open(options);
    }
    std::vector<Gtk::DrawingArea*> scrims;
    testing::collect(*windowHolding("test.sheet"), scrims);
    // The dimmed area has no key and is recognised by its type. A second drawing area in the
    // sheet's window would make the choice ambiguous, hence the exact count.
    ASSERT_EQ(scrims.size(), 1u);
    GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
    // The event gets its own reference here too, which gdk_event_free gives back.
    click->button.window = GDK_WINDOW(g_object_ref(scrims[0]->get_window()->gobj()));
    click->button.button = 1;
    gtk_widget_event(GTK_WIDGET(scrims[0]->gobj()), click);
    gdk_event_free(click);
    runUntilIdle();
    EXPECT_EQ(byEscape.isDone(), dismissible);
    // Neither Escape nor the click closes this one, so its button has to, or the wait below would
    // have nothing to wait for.
    if (!dismissible) static_cast<Gtk::Button*>(testing::findInAnyWindow("test.seven"))->clicked();
    runUntilDone(byEscape);
  }
}

TEST_F(SheetTest, ABackHandlerDecidesWhatEscapeDoes) {
  struct Case {
    bool dismissible;
    bool answer;
  };
  // The handler's answer wins over the dismissible flag both ways: true closes a sheet that may
  // not be dismissed, and false keeps open one that may.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    int asked = 0;
    SheetOptions options;
    options.dismissible = c.dismissible;
    // Both captures refer to variables of this round of the loop, so the sheet must be closed
    // before the round ends. The final wait sees to that.
    options.back = [&asked, &c] {
      ++asked;
      return c.answer;
    };
    auto result = open(options);
    sendKey(*windowHolding("test.sheet"), GDK_KEY_Escape);
    runUntilIdle();
    EXPECT_EQ(asked, 1) << c.dismissible << c.answer;
    EXPECT_EQ(result.isDone(), c.answer) << c.dismissible << c.answer;
    if (!c.answer) static_cast<Gtk::Button*>(testing::findInAnyWindow("test.seven"))->clicked();
    // Closing by way of the handler gives no value. When the handler refused, the 7 from the
    // button shows that the sheet was still working.
    EXPECT_EQ(runUntilDone(result), c.answer ? std::nullopt : std::optional(7));
  }
}

TEST_F(SheetTest, ASheetGoesWithItsWindow) {
  auto result = open({});
  // Hiding the parent must also complete the task, otherwise whoever awaits the sheet would wait
  // on after its window is gone.
  parent.hide();
  EXPECT_FALSE(runUntilDone(result).has_value());
  EXPECT_EQ(windowHolding("test.sheet"), nullptr);
}

TEST_F(SheetTest, AFittedSheetFollowsContentThatGrowsOrShrinksAfterOpening) {
  Gtk::Box* column = nullptr;
  auto result = showModalSheet<int>(parent, SheetOptions{.key = "test.sheet"}, [&column](SheetCloser<int>) {
    column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->pack_start(*Gtk::make_managed<Gtk::Label>("One line"), Gtk::PACK_SHRINK);
    return column;
  });
  auto* sheet = testing::findInAnyWindow("test.sheet");
  // A widget reports a height of 1 until it has been laid out, so anything larger means that the
  // opening height can be read.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return sheet->get_allocated_height() > 1; }, std::chrono::seconds(5)));
  const int opened = sheet->get_allocated_height();
  // The content and the handle's 28 pixels, all of it on screen.
  const auto fitsItsContent = [&] {
    int minimum = 0, natural = 0;
    // The height is asked for at 720 pixels, the width the sheet gives its content in this window,
    // since a label's height may depend on its width.
    column->get_preferred_height_for_width(720, minimum, natural);
    // The new size arrives in a later layout pass, so the check polls for it instead of reading it
    // once.
    const bool fits = platform::testing::waitUntil([&] { return sheet->get_allocated_height() == natural + 28; },
                                                   std::chrono::seconds(5));
    EXPECT_TRUE(fits) << sheet->get_allocated_height() << ", not " << natural + 28;
  };

  for (int i = 0; i < 12; ++i) column->pack_start(*Gtk::make_managed<Gtk::Label>("Another line"), Gtk::PACK_SHRINK);
  // Widgets added after opening start out hidden and take no room until they are shown.
  column->show_all();
  fitsItsContent();
  const int grown = sheet->get_allocated_height();
  EXPECT_GT(grown, opened);

  // The sheet shrinks with it, where it can no longer hold the lines gone.
  const std::vector<Gtk::Widget*> lines = column->get_children();
  // The list is a snapshot, so removing children does not shift its indices. Of 13 lines, indices
  // 1 to 8 go and 5 stay, which is why the height must end between the one-line height and the
  // grown one.
  for (std::size_t i = 1; i < 9; ++i) column->remove(*lines[i]);
  fitsItsContent();
  EXPECT_LT(sheet->get_allocated_height(), grown);
  EXPECT_GT(sheet->get_allocated_height(), opened);
  sendKey(*windowHolding("test.sheet"), GDK_KEY_Escape);
  runUntilDone(result);
}

// Content that asks for more width than the sheet has (a text from a file
// that no view bounded) is laid out at its own width and cut: the sheet and
// its window keep the width they were given.
TEST_F(SheetTest, ContentWiderThanTheSheetLeavesItAndItsWindowTheirWidth) {
  auto result = showModalSheet<int>(parent, SheetOptions{.key = "test.sheet"}, [](SheetCloser<int>) {
    // An unbroken run of letters offers no space to wrap at, so the label's own width is far
    // beyond 720.
    return Gtk::make_managed<Gtk::Label>(std::string(4'000, 'W'));
  });
  runUntilIdle();
  auto* sheet = testing::findInAnyWindow("test.sheet");
  ASSERT_NE(sheet, nullptr);
  Gtk::Window* window = windowHolding("test.sheet");
  int minimum = 0;
  int natural = 0;
  // The minimum is what counts here: GTK does not lay a window out below it, so a minimum wider
  // than the parent would force the sheet's window wider.
  window->get_preferred_width(minimum, natural);
  EXPECT_LE(minimum, parent.get_allocated_width()) << "the sheet's window asks for " << minimum << " pixels";
  sheet->get_preferred_width(minimum, natural);
  EXPECT_LE(minimum, 720) << "the sheet asks for " << minimum << " pixels";
  sendKey(*window, GDK_KEY_Escape);
  runUntilDone(result);
}

TEST_F(SheetTest, TallSheetOpensAtItsShareOfTheWindow) {
  SheetOptions options;
  options.tall = true;
  auto result = open(options);
  auto* sheet = testing::findInAnyWindow("test.sheet");
  // Waits for the first layout, as the height still reads 1 before it.
  platform::testing::waitUntil([&] { return sheet->get_allocated_height() > 1; }, std::chrono::seconds(5));
  EXPECT_EQ(sheet->get_allocated_height(), 600);
  EXPECT_LE(sheet->get_allocated_width(), 720);
  sendKey(*windowHolding("test.sheet"), GDK_KEY_Escape);
  runUntilDone(result);
}

class ConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    parent.show();
  }
  platform::Task<bool> ask() {
    ConfirmOptions options;
    options.key = "test.confirm";
    options.title = "Delete “Novel”?";
    options.text = "It moves to Recently deleted, where you can restore it.";
    options.confirmLabel = "Delete";
    options.confirmKey = "test.confirm.yes";
    auto task = confirmDialog(parent, options);
    runUntilIdle();
    return task;
  }
  Gtk::Window parent;
};

TEST_F(ConfirmTest, OnlyTheConfirmingButtonAnswersYes) {
  auto yes = ask();
  static_cast<Gtk::Button*>(testing::findInAnyWindow("test.confirm.yes"))->clicked();
  EXPECT_TRUE(runUntilDone(yes));

  auto cancelled = ask();
  // The options name only the confirming button's key. The dialog supplies this one itself.
  static_cast<Gtk::Button*>(testing::findInAnyWindow("test.confirm.cancel"))->clicked();
  EXPECT_FALSE(runUntilDone(cancelled));

  auto dismissed = ask();
  // This is the response a dialog gives when its window is closed by the window manager, and it
  // must count as a no.
  static_cast<Gtk::Dialog*>(windowHolding("test.confirm"))->response(Gtk::RESPONSE_DELETE_EVENT);
  EXPECT_FALSE(runUntilDone(dismissed));
  EXPECT_EQ(windowHolding("test.confirm"), nullptr);
}

// A long text (the question before AI is turned on) is laid out at the
// width the window gives it: no band of empty space above or below it, as
// when its height was reckoned at its narrowest.
TEST_F(ConfirmTest, ALongTextTakesTheHeightItNeedsAtItsWidth) {
  ConfirmOptions options;
  options.key = "test.confirm";
  options.title = "Turn on AI?";
  options.text = bloc::kAiDisclosureText;
  options.confirmKey = "test.confirm.yes";
  auto answer = confirmDialog(parent, options);
  // The main loop has not run yet, so confirmDialog must have shown the dialog by the time it
  // returns.
  Gtk::Window* dialog = windowHolding("test.confirm");
  ASSERT_NE(dialog, nullptr);
  std::vector<Gtk::Label*> labels;
  testing::collect(*dialog, labels);
  // The label has no key of its own, so it is picked out by its exact text.
  const auto text = std::find_if(labels.begin(), labels.end(),
                                 [](Gtk::Label* label) { return label->get_text() == bloc::kAiDisclosureText; });
  ASSERT_NE(text, labels.end());
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return (*text)->get_allocated_width() > 1; }, std::chrono::seconds(5)));
  runUntilIdle();
  int needed = 0;
  int natural = 0;
  (*text)->get_preferred_height_for_width((*text)->get_allocated_width(), needed, natural);
  const int margins = (*text)->get_margin_top() + (*text)->get_margin_bottom();
  // Only too much height fails. The margins and 4 pixels are allowed on top of the natural height
  // at the width the label really got.
  EXPECT_LE((*text)->get_allocated_height(), natural + margins + 4)
      << "the text's " << natural << " px lie in " << (*text)->get_allocated_height() << " px";
  static_cast<Gtk::Button*>(testing::findInAnyWindow("test.confirm.yes"))->clicked();
  EXPECT_TRUE(runUntilDone(answer));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    window.add(anchor);
    testing::settleAt(window, 400, 300);
  }
  // The second default entry is disabled by its fourth field, which the first test checks through
  // its sensitivity.
  platform::Task<std::optional<std::string>> open(std::vector<MenuEntry> entries = {
                                                      {"menu.rename", "Rename…", "document-edit-symbolic"},
                                                      {"menu.delete", "Delete", "", false, true},
                                                  }) {
    auto task = showKeyedMenu(anchor, entries, MenuPlacement::atRect(Gdk::Rectangle(10, 10, 1, 16)));
    runUntilIdle();
    return task;
  }
  // Reaches the menu as the parent of one of its items, so a list of entries passed to open() must
  // include "menu.rename".
  Gtk::Menu& menu() { return *static_cast<Gtk::Menu*>(testing::findInAnyWindow("menu.rename")->get_parent()); }
  Gtk::Window window;
  Gtk::Label anchor{"anchor"};
};

TEST_F(MenuTest, AnswersWithTheChosenEntrysKeyOrNothing) {
  auto chosen = open();
  EXPECT_FALSE(testing::findInAnyWindow("menu.delete")->get_sensitive());
  auto& rename = *static_cast<Gtk::MenuItem*>(testing::findInAnyWindow("menu.rename"));
  menu().select_item(rename);
  menu().activate_item(rename);
  EXPECT_EQ(runUntilDone(chosen), "menu.rename");

  auto closed = open();
  // Closing the menu without a choice must still finish the task, with no key.
  menu().popdown();
  EXPECT_EQ(runUntilDone(closed), std::nullopt);
}

// An entry naming what it acts on, a character of 39,000 letters say: the
// menu once took the name's whole width, far past the screen.
TEST_F(MenuTest, AnEntryNamingSomethingLongStaysWithinTheScreen) {
  auto chosen = open({{"menu.rename", "Rename…", "document-edit-symbolic"},
                      {"menu.speaker", "Spoken by " + std::string(39'000, 'm') + "…", ""}});
  int minimum = 0;
  int natural = 0;
  menu().get_preferred_width(minimum, natural);
  // The natural width is the one the menu takes when it has room, so that is the one held against
  // the screen.
  EXPECT_LE(natural, menu().get_screen()->get_width());
  menu().popdown();
  EXPECT_EQ(runUntilDone(chosen), std::nullopt);
}

TEST(ContextMenuKeysTest, MenuAndShiftF10OpenIt) {
  struct Case {
    guint keyval;
    guint state;
    bool opens;
  };
  const Case cases[] = {
      {GDK_KEY_Menu, 0, true},
      {GDK_KEY_F10, GDK_SHIFT_MASK, true},
      {GDK_KEY_F10, 0, false},
      {GDK_KEY_Return, GDK_SHIFT_MASK, false},
  };
  for (const auto& c : cases) {
    // The event is zeroed and has no window, which suffices because the function decides by key
    // and modifiers. F10 needs Shift, and Shift alone does not make another key count.
    GdkEventKey event{};
    event.keyval = c.keyval;
    event.state = c.state;
    EXPECT_EQ(opensContextMenu(&event), c.opens) << c.keyval;
  }
}

}  // namespace
}  // namespace tavro::ui
