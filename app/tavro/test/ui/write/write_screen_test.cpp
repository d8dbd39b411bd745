// The write tab in the running application: the first document of a new
// project in the editor view, typed into through the view's input method and
// saved, and the screen's states around it.
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"
#include "write_tab_fixture.hpp"

#include <tavro/data/binder_repository.hpp>
#include <tavro/ui/editor_style_sheet.hpp>
#include <tavro/ui/write/project_title_button.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/clipboard.h>
#include <gtkmm/label.h>

namespace tavro::app {
namespace {

TEST_F(WriteTab, TextTypedIntoTheViewIsShownInLiterataCountedAndSavedWhenTheWindowCloses) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  EXPECT_EQ(labelText("write.title"), state.editor().state().title);
  EXPECT_FALSE(state.editor().state().title.empty());
  EXPECT_EQ(labelText("write.wordCount"), "0 words");
  EXPECT_TRUE(shows("write.emptyHint"));
  EXPECT_TRUE(view.textView().is_focus()) << "the opened document takes the focus";

  type(view, "Rain on the glass.");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().wordCount == 4; }, kLimit));
  EXPECT_EQ(labelText("write.wordCount"), "4 words");
  EXPECT_FALSE(shows("write.emptyHint"));
  EXPECT_EQ(view.textView().get_buffer()->get_text(), "Rain on the glass.");
  // The title follows a rename, for assistive tools too, and the count the
  // next words (the screen sets them only when they change).
  data::BinderRepository binder(*state.services().session);
  services::testing::await(binder.rename(*state.editor().state().docId, "Low Tide"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().title == "Low Tide"; }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_EQ(labelText("write.title"), "Low Tide");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(view.textView().gobj()))), "Low Tide");
  type(view, " Wind.");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().wordCount == 5; }, kLimit));
  EXPECT_EQ(labelText("write.wordCount"), "5 words");
  std::vector<std::string> families;
  for (const auto& tag : view.textView().get_buffer()->begin().get_tags()) {
    families.push_back(tag->property_family().get_value());
  }
  EXPECT_NE(std::find(families.begin(), families.end(), "Literata"), families.end());

  closeWindow();
  EXPECT_TRUE(savedOnDisk("Rain on the glass."));
}

// A writer gives the open text back rewritten: the screen holds the keys
// typed while the text's new view waits to go in, and the new view gets
// them in their order.
TEST_F(WriteTab, KeysTypedWhileTheReopenedTextsViewWaitsGoIntoIt) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  waitForTextFocus();
  type(view, "Rain");
  const bloc::DocumentSet scene({*state.editor().state().docId});
  services::testing::await(state.editor().holdForWriter(scene));
  state.editor().giveBack(scene, scene);
  // Asked a turn of the loop at a time: the view shown has gone and the new
  // one waits.
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("write.editor") == nullptr; }, kLimit));
  for (guint key : {GDK_KEY_space, GDK_KEY_u, GDK_KEY_p}) ui::testing::deliverKeyIn(*window_, key);
  waitFor("write.editor");
  auto* shown = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  ASSERT_NE(shown, nullptr);
  platform::testing::runUntilIdle();
  EXPECT_EQ(shown->textView().get_buffer()->get_text(), "Rain up");
}

// Undo and redo, by key or by the keyboard row, act before the keys typed
// straight after them, as the author pressed them: nothing the loop queued
// runs in between.
TEST_F(WriteTab, UndoAndRedoActBeforeTheKeysTypedStraightAfter) {
  struct Step {
    const char* name;
    std::vector<const char*> actions;  // "ctrl+z", "ctrl+shift+z", or a key of the keyboard row
    const char* typed;
    const char* shown;
  };
  const Step steps[] = {
      {"Ctrl+Z", {"ctrl+z"}, "Sun", "Sun"},
      {"Ctrl+Shift+Z", {"ctrl+z", "ctrl+shift+z"}, " and wind", "Rain and wind"},
      {"Undo key", {"kb.undo"}, "Sun", "Sun"},
      {"Redo key", {"ctrl+z", "kb.redo"}, " and wind", "Rain and wind"},
  };
  TavroApp& app = start();
  auto& view = openNewProject(app.state());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ui::testing::pressKeyIn(*window_, GDK_KEY_a, GDK_CONTROL_MASK);
    ui::testing::pressKeyIn(*window_, GDK_KEY_Delete);
    ASSERT_EQ(view.textView().get_buffer()->get_text(), "");
    type(view, "Rain");
    for (const std::string action : step.actions) {
      if (action == "ctrl+z") {
        ui::testing::deliverKeyIn(*window_, GDK_KEY_z, GDK_CONTROL_MASK);
      } else if (action == "ctrl+shift+z") {
        ui::testing::deliverKeyIn(*window_, GDK_KEY_Z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
      } else {
        // Made clickable by the undo just before, as the author sees it.
        platform::testing::runUntilIdle();
        dynamic_cast<Gtk::Button&>(*findInAnyWindow(action)).clicked();
      }
    }
    type(view, step.typed);
    EXPECT_EQ(std::string(view.textView().get_buffer()->get_text()), step.shown);
  }
}

TEST_F(WriteTab, ADocumentThatIsGoneSaysSoAndLeadsToTheContents) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  state.editor().add(bloc::EditorOpenRequested("n9999999"));
  waitFor("write.missing");
  EXPECT_EQ(labelText("write.missing"), "This document isn't here any more.");
  EXPECT_FALSE(shows("write.editor"));
  EXPECT_FALSE(shows("write.wordCount"));
  click("write.openContents");
  EXPECT_EQ(state.router().location(), "/contents");
}

// The document's file cannot be replaced while a folder stands in its
// place: the banner says so, and Retry saves once the way is clear.
TEST_F(WriteTab, AFailedSaveShowsTheBannerUntilRetrySucceeds) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  const auto files = documentFiles();
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files.front();
  fs::remove(file);
  fs::create_directories(file / "blocker");
  EXPECT_FALSE(shows("write.saveFailed"));

  type(view, "Gulls.");
  services::testing::await(state.editor().flushNow());
  waitFor("write.saveFailed");
  EXPECT_EQ(state.editor().state().saveStatus, bloc::SaveStatus::failed);
  EXPECT_EQ(labelText("write.saveFailed.text"),
            "Couldn't save. \u201C" + state.editor().state().title + "\u201D (text/" + file.filename().string() +
                ") is a folder rather than a file, so Tavro writes nothing over it. Your text is safe in the recovery "
                "journal.");

  fs::remove_all(file);
  click("write.saveFailed.retry");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().saveStatus == bloc::SaveStatus::saved; },
                                           kLimit));
  EXPECT_FALSE(shows("write.saveFailed"));
  EXPECT_NE(services::testing::readFile(file).find("Gulls."), std::string::npos);
}

// Text in the journal that the file lacks is offered when the document
// opens; Recover saves it as the document and opens it again with it.
TEST_F(WriteTab, RecoverReopensTheDocumentWithTheJournalsText) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  const std::string scene = *state.editor().state().docId;
  const std::string note = services::testing::await(state.planNotes().createNote("Tides"));
  state.editor().add(bloc::EditorOpenRequested("note:" + note));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, "note:" + note); }, kLimit));
  services::testing::await(state.services().documents->journal(
      scene, format::DocumentText({format::Paragraph("p00001", {{u"Lost harbour"}})})));

  state.editor().add(bloc::EditorOpenRequested(scene));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, scene); }, kLimit));
  waitFor("write.recovery");
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*findInAnyWindow("write.recovery"), labels);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front()->get_text(), "Recover 2 unsaved words from the last session?");

  click("write.recovery.recover");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
        return view && view->textView().get_buffer()->get_text() == "Lost harbour";
      },
      kLimit));
  EXPECT_FALSE(shows("write.recovery")) << "an empty file leaves nothing more to recover";
  EXPECT_TRUE(savedOnDisk("Lost harbour"));
}

// Ctrl+Tab leaves the text, and with Tab and the arrows from there every
// control of the screen is reached: the screen, which holds the focus
// between documents, is no stop that keeps its controls out. The text asks
// for the focus again a little after it opens, in case what opened it took
// the focus back; the author's own key just after keeps it where it went.
TEST_F(WriteTab, TheKeyboardAloneLeavesTheTextWithCtrlTabAndReachesEveryControl) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  ui::testing::activate(*window_);
  waitForTextFocus();
  ui::testing::pressKeyIn(*window_, GDK_KEY_Tab, GDK_CONTROL_MASK);
  Gtk::Widget* chosen = window_->get_focus();
  ASSERT_NE(chosen, &view.textView()) << "Ctrl+Tab leaves the text";
  EXPECT_FALSE(platform::testing::waitUntil([&] { return view.textView().is_focus(); }, std::chrono::seconds(1)))
      << "the text took the focus back from the author";
  EXPECT_EQ(window_->get_focus(), chosen);

  std::set<std::string> focusable = ui::testing::focusableKeys(*findInAnyWindow("write.screen"));
  focusable.erase("write.screen");  // it takes the focus only when given it
  EXPECT_TRUE(focusable.count("write.overflow")) << "the walk covers the header";
  const std::set<std::string> reached = ui::testing::keysReachedByKeyboard(
      *window_, view.textView(), {{GDK_KEY_Tab}, {GDK_KEY_Down}, {GDK_KEY_Tab, GDK_CONTROL_MASK}});
  EXPECT_FALSE(reached.count("write.screen")) << "the screen itself is no stop";
  for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
}

// The edit toolbar a long press opens just as the document shows leaves
// the keyboard in the text; moved to it with Ctrl+Tab, the keyboard stays
// there when the text asks for it again, though no press of a key or
// button opened the toolbar (the gesture ends in a timer's call). Return on
// its Paste pastes, and the text has the keyboard again once it closes.
TEST_F(WriteTab, TheEditToolbarOpenedAsTheDocumentShowsKeepsTheKeyboardMovedToIt) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  ui::testing::activate(*window_);
  waitForTextFocus();
  openEditToolbar(view);
  EXPECT_TRUE(view.textView().is_focus()) << "the toolbar took the keyboard from the text";
  const auto focused = [this] { return window_->get_focus() ? platform::ui::keyOf(*window_->get_focus()) : ""; };
  pressControl(GDK_KEY_Tab);
  EXPECT_EQ(focused(), "write.toolbar.paste") << "Ctrl+Tab moves on to the toolbar's first button";
  EXPECT_FALSE(platform::testing::waitUntil([] { return !shows("write.toolbar"); }, std::chrono::seconds(1)))
      << "the text took the keyboard back and the toolbar closed";
  EXPECT_EQ(focused(), "write.toolbar.paste");

  Gtk::Clipboard::get()->set_text("Gulls.");
  ui::testing::pressKeyIn(*window_, GDK_KEY_Return);
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return view.textView().get_buffer()->get_text() == "Gulls."; }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return view.textView().is_focus(); }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("write.toolbar") == nullptr; }, kLimit))
      << "a closed toolbar stays in the window";
}

// The document under an open edit toolbar gives way to another (opened
// from Contents or by a spoken command): the toolbar goes with its text.
TEST_F(WriteTab, AnEditToolbarGoesWithTheDocumentItWasOpenedOver) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  data::BinderRepository binder(*state.services().session);
  const std::string first = *state.editor().state().docId;
  const std::string second = services::testing::await(
      binder.createDocument(state.services().session->current()->structure.parentOf(first), first, std::string("B")));
  ui::testing::activate(*window_);
  waitForTextFocus();
  openEditToolbar(view);

  state.editor().add(bloc::EditorOpenRequested(second));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, second); }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("write.toolbar") == nullptr; }, kLimit));
  waitForTextFocus();
}

// The size follows the font scale setting at once, the text kept.
TEST_F(WriteTab, TheTextSizeFollowsTheFontScale) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  type(openNewProject(state), "Salt");
  // The editor is made again for the new size and goes into the window a
  // step later: for a moment the window holds none.
  auto sizeOfFirstCharacter = [] {
    auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
    double size = 0;
    if (view == nullptr) return size;
    for (const auto& tag : view->textView().get_buffer()->begin().get_tags()) {
      if (tag->property_size_set()) size = tag->property_size_points();
    }
    return size;
  };
  EXPECT_DOUBLE_EQ(sizeOfFirstCharacter(), 18.0);
  services::AppSettings settings = state.settings().state();
  settings.fontScale = 1.5;
  services::testing::await(state.settings().update(settings));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return sizeOfFirstCharacter() == 27.0; }, kLimit));
  auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "Salt");
  EXPECT_TRUE(view->textView().is_focus());
}

// The new project's first scene A in its chapter, then B after it, C at the
// end of the draft and D in a second chapter: the reading order A, B, C, D.
TEST_F(WriteTab, TheChevronsAndCtrlPageKeysStepThroughTheDraftInReadingOrder) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  auto& session = *state.services().session;
  const std::string a = *state.editor().state().docId;
  const auto chapter = session.current()->structure.parentOf(a);
  data::BinderRepository binder(session);
  const std::string b = services::testing::await(binder.createDocument(chapter, a, std::string("B")));
  const std::string c = services::testing::await(binder.createDocument(std::nullopt, std::nullopt, std::string("C")));
  const std::string d =
      services::testing::await(binder.createFolderWithScene(session.current()->structure.draft().id, "Chapter 2"))
          .sceneId;

  auto* previous = dynamic_cast<Gtk::Button*>(findInAnyWindow("write.prevScene"));
  auto* next = dynamic_cast<Gtk::Button*>(findInAnyWindow("write.nextScene"));
  ASSERT_TRUE(previous && next);
  EXPECT_TRUE(shows("write.prevScene"));
  EXPECT_FALSE(previous->get_sensitive());
  EXPECT_EQ(previous->get_tooltip_text(), "This is the first scene");
  EXPECT_EQ(next->get_tooltip_text(), "Next: B (Ctrl+Page Down)");

  click("write.nextScene");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, b); }, kLimit));
  // From the text, before its own bindings and before the shell's tabs.
  waitForTextFocus();
  pressControl(GDK_KEY_Page_Down);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, c); }, kLimit));
  EXPECT_EQ(state.router().location(), "/write");
  waitForTextFocus();
  pressControl(GDK_KEY_Page_Down);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, d); }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !next->get_sensitive(); }, kLimit));
  EXPECT_EQ(next->get_tooltip_text(), "This is the last scene");
  EXPECT_EQ(previous->get_tooltip_text(), "Previous: C (Ctrl+Page Up)");

  // At the last scene the key is taken and nothing changes.
  waitForTextFocus();
  pressControl(GDK_KEY_Page_Down);
  EXPECT_TRUE(opened(state, d));
  EXPECT_EQ(state.router().location(), "/write");
  pressControl(GDK_KEY_Page_Up);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, c); }, kLimit));
}

// A screen made while no document is open prepares, once nothing else
// waits, what its first document's view would wait on, and then stops; a
// document opened afterwards shows in it as ever.
TEST_F(WriteTab, AScreenWithoutADocumentPreparesAheadThenStopsAndShowsTheNextDocument) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  ASSERT_FALSE(state.editor().state().docId.has_value());
  auto screen = screenWith(state, {});
  Gtk::Window window;
  window.add(*screen);
  window.show_all();
  EXPECT_TRUE(screen->preparingAhead());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !screen->preparingAhead(); }, kLimit))
      << "the preparation never ended";
  EXPECT_EQ(screen->documentView(), nullptr);

  openNewProject(state);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen->documentView() != nullptr; }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_TRUE(screen->documentView()->textView().get_mapped());
  EXPECT_FALSE(screen->preparingAhead()) << "a screen prepares once";
}

// A document opened in a wide window is in the screen and laid out, its
// text centred at the measure, by the time the window draws its next frame:
// though the view goes into the screen and is laid out in steps of the main
// loop of their own, no frame shows the screen without it.
TEST_F(WriteTab, AnOpenedDocumentIsInTheScreenAtItsMeasureBeforeTheNextFrame) {
  TavroApp& app = start(1400, 760);
  TavroAppState& state = app.state();
  openNewProject(state);
  const std::string a = *state.editor().state().docId;
  const std::string b = addDocumentBesideTheOpenOne(state);
  auto* screen = dynamic_cast<ui::write::WriteScreen*>(findInAnyWindow("write.screen"));
  ASSERT_NE(screen, nullptr);
  platform::testing::runUntilIdle();
  // What the window's next frame would find once B is ready: the frame
  // comes at this priority, after what the screen does at higher ones.
  struct Found {
    bool inScreen = false;
    int leftOff = 0;
    int rightOff = 0;
  };
  std::optional<Found> found;
  const platform::Subscription states = state.editor().stream().listen([&](const bloc::EditorState&) {
    if (!opened(state, b) || found) return;
    found = Found{};
    Glib::signal_idle().connect_once(
        [&] {
          auto* view = screen->documentView();
          if (!view || !view->textView().get_mapped() || view->get_allocated_width() <= 1) return;
          const int side = std::max(ui::kPageSide, (view->get_allocated_width() - 680) / 2);
          *found = Found{true, view->textView().get_left_margin() - side, view->textView().get_right_margin() - side};
        },
        GDK_PRIORITY_REDRAW);
  });
  state.editor().add(bloc::EditorOpenRequested(b));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, b) && screen->documentView(); }, kLimit));
  platform::testing::runUntilIdle();
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->inScreen) << "the next frame would show the screen without the document";
  EXPECT_EQ(found->leftOff, 0);
  EXPECT_EQ(found->rightOff, 0);
  EXPECT_GT(screen->documentView()->textView().get_left_margin(), ui::kPageSide) << "the window is wide";
}

// Keys typed while the next document loads are the text's: they land in
// it once it shows, in their order, where the screen that held the
// keyboard meanwhile dropped them. Those typed while a document loads that
// is not there are dropped with it: the next document gets none of them.
TEST_F(WriteTab, KeysTypedWhileADocumentLoadsLandInItsTextOnceItShows) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  // The author writing in the first document.
  openNewProject(state).textView().grab_focus();
  const std::string a = *state.editor().state().docId;
  const std::string b = addDocumentBesideTheOpenOne(state);
  const std::string gone = "n9999999";
  auto* screen = dynamic_cast<ui::write::WriteScreen*>(findInAnyWindow("write.screen"));
  ASSERT_NE(screen, nullptr);
  platform::testing::runUntilIdle();
  // The keys come as the screen shows that the document loads.
  std::vector<guint> keys;
  findInAnyWindow("write.loading")->signal_map().connect([&] {
    for (const guint key : std::exchange(keys, {})) ui::testing::deliverKeyIn(*window_, key);
  });

  keys = {GDK_KEY_R, GDK_KEY_a, GDK_KEY_i, GDK_KEY_n};
  state.editor().add(bloc::EditorOpenRequested(b));
  EXPECT_EQ(textOnceShown(state, *screen, b), "Rain");
  EXPECT_TRUE(keys.empty()) << "no loading was shown";

  keys = {GDK_KEY_x, GDK_KEY_y};
  state.editor().add(bloc::EditorOpenRequested(gone));
  waitFor("write.missing");
  EXPECT_TRUE(keys.empty()) << "no loading was shown";
  state.editor().add(bloc::EditorOpenRequested(a));
  EXPECT_EQ(textOnceShown(state, *screen, a), "");
}

// Keys typed while a long document loads are its own, though another is
// asked for before it shows, and those typed then are the other's: each
// key lands in the document it was typed for, where the one asked for last
// took them all.
TEST_F(WriteTab, KeysTypedWhileALongDocumentLoadsStayItsOwnWhenAnotherIsAskedFor) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state).textView().grab_focus();
  const std::string longOne = addDocumentBesideTheOpenOne(state);
  const std::string other = addDocumentBesideTheOpenOne(state);
  auto& session = *state.services().session;
  const std::string path = *session.current()->structure.find(longOne)->file;
  std::vector<format::Paragraph> paragraphs;
  for (int i = 0; i < 20000; ++i) {
    paragraphs.emplace_back(
        "p" + std::to_string(100000 + i),
        std::vector<format::Run>{format::Run{u"L" + platform::toUtf16(std::to_string(i)) + u" words."}});
  }
  services::testing::await(session.folder().writeText(path, format::DocumentText(std::move(paragraphs))));
  auto* screen = dynamic_cast<ui::write::WriteScreen*>(findInAnyWindow("write.screen"));
  ASSERT_NE(screen, nullptr);
  platform::testing::runUntilIdle();
  // As the screen shows that the long one loads: keys, the other asked
  // for, keys again.
  bool typed = false;
  findInAnyWindow("write.loading")->signal_map().connect([&] {
    if (std::exchange(typed, true)) return;
    for (const guint key : {GDK_KEY_R, GDK_KEY_a, GDK_KEY_i, GDK_KEY_n}) ui::testing::deliverKeyIn(*window_, key);
    state.editor().add(bloc::EditorOpenRequested(other));
    for (const guint key : {GDK_KEY_S, GDK_KEY_u, GDK_KEY_n}) ui::testing::deliverKeyIn(*window_, key);
  });

  state.editor().add(bloc::EditorOpenRequested(longOne));
  EXPECT_EQ(textOnceShown(state, *screen, other), "Sun");
  ASSERT_TRUE(typed) << "no loading was shown";
  services::testing::await(state.editor().flushNow());
  const format::DocumentText saved = services::testing::await(session.folder().readText(path));
  EXPECT_EQ(saved.paragraphs().size(), 20000u);
  std::u16string words;
  for (const format::Paragraph& paragraph : saved.paragraphs()) words += paragraph.plainText() + u"\n";
  const std::size_t rain = words.find(u"Rain");
  EXPECT_NE(rain, std::u16string::npos) << "the keys typed for it are in its file";
  EXPECT_EQ(words.find(u"Rain", rain + 1), std::u16string::npos) << "once";
  EXPECT_EQ(words.find(u"Sun"), std::u16string::npos);
}

// Keys typed while the next document loads, the author then gone to
// another tab before it shows, wait for its text to show: they land in it
// once the Write tab shows again, where they were sent to a text not yet on
// the screen (a critical on stderr) and lost.
TEST_F(WriteTab, KeysTypedWhileADocumentLoadsWaitForItsTextWhenTheAuthorGoesToAnotherTab) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state).textView().grab_focus();
  const std::string b = addDocumentBesideTheOpenOne(state);
  auto* screen = dynamic_cast<ui::write::WriteScreen*>(findInAnyWindow("write.screen"));
  ASSERT_NE(screen, nullptr);
  platform::testing::runUntilIdle();
  bool typed = false;
  findInAnyWindow("write.loading")->signal_map().connect([&] {
    if (std::exchange(typed, true)) return;
    for (const guint key : {GDK_KEY_R, GDK_KEY_a, GDK_KEY_i, GDK_KEY_n}) ui::testing::deliverKeyIn(*window_, key);
    state.router().go("/contents");
  });

  state.editor().add(bloc::EditorOpenRequested(b));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, b) && screen->documentView(); }, kLimit));
  platform::testing::runUntilIdle();
  ASSERT_TRUE(typed) << "no loading was shown";
  EXPECT_FALSE(screen->get_mapped()) << "the author is on another tab";
  state.router().go("/write");
  EXPECT_EQ(textOnceShown(state, *screen, b), "Rain");
}

// Keys typed the moment another document is asked for, while the one
// before still shows (its last words being saved), are the next one's:
// they land in its text once it shows, and the document left keeps what it
// had, where they went into the text on its way out, to be saved there or
// dropped with it.
TEST_F(WriteTab, KeysTypedAsAnotherDocumentIsAskedForLandInItOnceItShows) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& first = openNewProject(state);
  first.textView().grab_focus();
  const std::string a = *state.editor().state().docId;
  const std::string b = addDocumentBesideTheOpenOne(state);
  auto* screen = dynamic_cast<ui::write::WriteScreen*>(findInAnyWindow("write.screen"));
  ASSERT_NE(screen, nullptr);
  type(first, "Fog");

  state.editor().add(bloc::EditorOpenRequested(b));
  for (const guint key : {GDK_KEY_R, GDK_KEY_a, GDK_KEY_i, GDK_KEY_n}) ui::testing::deliverKeyIn(*window_, key);
  EXPECT_EQ(textOnceShown(state, *screen, b), "Rain");
  state.editor().add(bloc::EditorOpenRequested(a));
  EXPECT_EQ(textOnceShown(state, *screen, a), "Fog");
}

// The chip beside the title goes back to the document open before, named
// by its chapter too when the two scenes share a title; it comes only once
// another document has been opened.
TEST_F(WriteTab, ThePreviousDocumentChipGoesBackToTheDocumentOpenBefore) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  auto& session = *state.services().session;
  const std::string first = *state.editor().state().docId;
  const std::string chapter = *session.current()->structure.parentOf(first);
  const std::string chapterTitle = session.current()->structure.find(chapter)->title;
  const std::string firstTitle = session.current()->structure.find(first)->title;
  EXPECT_FALSE(shows("write.prevDoc")) << "nothing was open before";
  data::BinderRepository binder(session);
  const std::string same = services::testing::await(binder.createDocument(chapter, first, firstTitle));
  const std::string other = services::testing::await(binder.createDocument(chapter, same, std::string("Harbour")));

  state.editor().add(bloc::EditorOpenRequested(same));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, same); }, kLimit));
  waitFor("write.prevDoc");
  auto* chip = dynamic_cast<Gtk::Button*>(findInAnyWindow("write.prevDoc"));
  const std::string both = chapterTitle + " \u203A " + firstTitle;
  EXPECT_EQ(chip->get_accessible()->get_name(), both);
  EXPECT_EQ(chip->get_tooltip_text(), "Back to \"" + both + "\"");

  state.editor().add(bloc::EditorOpenRequested(other));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, other); }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chip->get_accessible()->get_name() == firstTitle; }, kLimit))
      << chip->get_accessible()->get_name();
  ui::testing::clickWithPointer("write.prevDoc");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, same); }, kLimit));
  EXPECT_EQ(state.router().location(), "/write");
}

// Read aloud in the header reads on a click; held, it opens the reading
// settings instead, whether or not there is a document to read.
TEST_F(WriteTab, ALongPressOnReadAloudOpensTheReadingSettingsAndReadsNothing) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  waitFor("write.readAloud");
  auto* button = findInAnyWindow("write.readAloud");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return ui::testing::liesWhollyInsideItsWindow(*button); }, kLimit));
  ASSERT_EQ(ui::testing::xdotool(ui::testing::pointerTo(ui::testing::screenPointOf(*button)) + " mousedown 1"), 0);
  const bool opened = platform::testing::waitUntil(
      [&] { return state.router().location() == "/settings/speech?at=readAloud"; }, kLimit);
  ASSERT_EQ(ui::testing::xdotool("mouseup 1"), 0);
  ASSERT_TRUE(opened) << state.router().location();
  platform::testing::runUntilIdle();
  EXPECT_FALSE(state.reader().state().playing || state.reader().state().waiting)
      << "the press that opened the settings read nothing";
}

// Notes and codex entries have no place in the draft: no chevrons.
TEST_F(WriteTab, ANoteHasNoSceneSteps) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  const std::string note = services::testing::await(state.planNotes().createCodexEntry("character", "Mara"));
  state.editor().add(bloc::EditorOpenRequested("codex:" + note));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return opened(state, "codex:" + note); }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.editor().state().title, "Mara");
  EXPECT_FALSE(shows("write.prevScene"));
  EXPECT_FALSE(shows("write.nextScene"));
  EXPECT_EQ(labelText("write.title"), "Mara");
}

TEST_F(WriteTab, TheProjectTitleRevealsTheOpenDocumentInTheBinderThenGoesToTheContents) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  const std::string doc = *state.editor().state().docId;
  const auto ancestors = state.services().session->current()->structure.ancestorsOf(doc);
  ASSERT_FALSE(ancestors.empty());
  // Folded, so that only the reveal can open the way to it again.
  for (const auto& ancestor : ancestors) {
    if (state.binder().state().expanded.count(ancestor)) state.binder().add(bloc::BinderToggleExpanded(ancestor));
  }
  const auto anyExpanded = [&] {
    for (const auto& ancestor : ancestors) {
      if (state.binder().state().expanded.count(ancestor)) return true;
    }
    return false;
  };
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !anyExpanded(); }, kLimit));

  auto* title = dynamic_cast<ui::write::ProjectTitleButton*>(findInAnyWindow("shell.projectTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->shownText(), "HARBOUR LIGHTS ▾");
  // A short title shows whole, its mark too, once the window has laid out
  // the title it took when the project opened.
  auto* shown = dynamic_cast<Gtk::Label*>(title->get_child());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shown->get_layout()->is_ellipsized(); }, kLimit))
      << shown->get_allocated_width() << " px for the title";
  EXPECT_EQ(std::string(title->get_accessible()->get_name()), "Project: Harbour Lights. Open Contents");
  click("shell.projectTitle");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/contents"; }, kLimit));
  const auto allExpanded = [&] {
    for (const auto& ancestor : ancestors) {
      if (!state.binder().state().expanded.count(ancestor)) return false;
    }
    return true;
  };
  EXPECT_TRUE(platform::testing::waitUntil(allExpanded, kLimit));
}

// On the contents and plan screens it leads to the Manage tab; before any
// project is open it says so.
TEST_F(WriteTab, WithoutAProjectTheTitleReadsNoProjectAndLeadsToManage) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  std::vector<std::string> went;
  ui::write::ProjectTitleButton title(
      false, {state.shell(), nullptr, nullptr, [&went](const std::string& to) { went.push_back(to); }});
  ASSERT_FALSE(state.shell().state().project.has_value());
  EXPECT_EQ(title.shownText(), "NO PROJECT ▾");
  EXPECT_EQ(std::string(title.get_accessible()->get_name()), "Project: No project. Open Manage");
  title.clicked();
  EXPECT_EQ(went, std::vector<std::string>{"/manage"});

  enterShell(state, "Tide Tables");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return title.shownText() == "TIDE TABLES ▾"; }, kLimit))
      << title.shownText();

  // A title of hundreds of letters is named by its start, and the name
  // still says where the button leads.
  const std::string longTitle(400, 'w');
  enterShell(state, longTitle);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return title.shownText().starts_with("WWW"); }, kLimit));
  const std::string name = title.get_accessible()->get_name();
  EXPECT_TRUE(name.starts_with("Project: www")) << name;
  EXPECT_TRUE(name.ends_with("…. Open Manage")) << name;
  EXPECT_LT(Glib::ustring(name).size(), 160u) << name;
}

}  // namespace
}  // namespace tavro::app
