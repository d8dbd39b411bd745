// The contents tab in the running application on a new novel: its rows, new
// chapters, move mode by long press, drags of a handle through the X server,
// trashing with undo, emptying the trash and the row menus; and the screen
// over the doubles of the AI, reading, rendering and dictation holders.
#include "../../app/app_start_fixture.hpp"
#include "../../bloc/recording_ai_requests.hpp"
#include "../../bloc/recording_holders.hpp"
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"

#include "../both_looks.hpp"
#include "../row_description.hpp"

#include <tavro/bloc/read_aloud/reading_pages.hpp>
#include <tavro/ui/contents/contents_rules.hpp>
#include <tavro/ui/contents/contents_screen.hpp>

#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>
#include <gtkmm/stack.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace tavro::app {
namespace {

using ui::testing::pointerTo;
using ui::testing::xdotool;

using ui::contents::ContentsRow;

class ContentsTab : public AppStart {
 protected:
  // A new novel with its contents tab showing.
  TavroAppState& openContents() {
    TavroApp& app = start(900, 900);
    TavroAppState& state = app.state();
    enterShell(state, "Harbour Lights");
    EXPECT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
    state.router().go("/contents");
    waitFor("contents.list");
    settle();
    return state;
  }
  static const bloc::BinderState& binder(TavroAppState& state) { return state.binder().state(); }
  // Adds count scenes to the chapter; true once the binder holds them all.
  static bool addScenes(TavroAppState& state, const std::string& chapter, std::size_t count) {
    auto& repository = state.provider().read<data::BinderRepository>();
    const std::size_t before = state.binder().state().structure->find(chapter)->children.size();
    for (std::size_t i = 0; i < count; ++i) services::testing::await(repository.createDocument(chapter, std::nullopt));
    return platform::testing::waitUntil(
        [&] {
          const format::BinderNode* node = state.binder().state().structure->find(chapter);
          return node && node->children.size() == before + count;
        },
        kLimit);
  }
  static const format::Structure& structure(TavroAppState& state) { return *binder(state).structure; }
  void settle() { ui::testing::settleAt(*window_, 900, 900); }
  // Once the screen has the binder's state, until every row shows it: a
  // long list takes a change a pass at a time, each after the window drew
  // the one before.
  void settleRows(ui::contents::ContentsScreen& screen) {
    settle();
    ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.allRowsMade(); }, kLimit));
    settle();
  }

  // Where the list scrolls up and down.
  static Glib::RefPtr<Gtk::Adjustment> listScroll() {
    auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(list->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
    return scroller ? scroller->get_vadjustment() : Glib::RefPtr<Gtk::Adjustment>();
  }

  // Whether the list shows the row: neither hidden nor left out by the list.
  static bool listed(const Gtk::Widget& row) { return row.get_visible() && row.get_child_visible(); }
  // The titles of the tree's rows, top down.
  static std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    for (Gtk::Widget* child : list->get_children()) {
      auto* row = dynamic_cast<ContentsRow*>(child);
      if (row && listed(*row)) titles.push_back(row->look().title);
    }
    return titles;
  }
  // A row in view as the window drew a frame: its title, and whether it
  // showed its parts.
  struct RowAtFrame {
    std::string title;
    bool far = false;
  };
  // The rows in view as the window draws its next frame, top down: what the
  // author sees in it.
  static std::vector<RowAtFrame> rowsInViewAtNextFrame() {
    auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    GdkFrameClock* clock = list ? gtk_widget_get_frame_clock(GTK_WIDGET(list->gobj())) : nullptr;
    EXPECT_NE(clock, nullptr) << "the list is not on the screen";
    if (!clock) return {};
    struct Frame {
      Gtk::ListBox* list;
      std::optional<std::vector<RowAtFrame>> rows;
    } frame{list, std::nullopt};
    const gulong painted = g_signal_connect_swapped(
        clock, "after-paint", G_CALLBACK(+[](Frame* frame) {
          if (frame->rows) return;
          auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(frame->list->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
          const double top = scroller ? scroller->get_vadjustment()->get_value() : 0;
          const double bottom = top + (scroller ? scroller->get_vadjustment()->get_page_size() : 1e9);
          std::vector<RowAtFrame> rows;
          for (Gtk::Widget* child : frame->list->get_children()) {
            auto* row = dynamic_cast<ContentsRow*>(child);
            if (!row || !row->get_mapped() || row->get_allocated_height() <= 1) continue;
            const Gtk::Allocation box = row->get_allocation();
            if (box.get_y() + box.get_height() > top && box.get_y() < bottom) {
              rows.push_back({row->look().title, row->far()});
            }
          }
          frame->rows = std::move(rows);
        }),
        &frame);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
    EXPECT_TRUE(platform::testing::waitUntil([&] { return frame.rows.has_value(); }, kLimit)) << "no frame drawn";
    g_signal_handler_disconnect(clock, painted);
    return frame.rows.value_or(std::vector<RowAtFrame>{});
  }
  static std::vector<std::string> titlesInViewAtNextFrame() {
    std::vector<std::string> titles;
    for (const RowAtFrame& row : rowsInViewAtNextFrame()) titles.push_back(row.title);
    return titles;
  }
  // Holds the window's frames back while it lives: none is drawn, however
  // much the window asks for one.
  class HeldFrames {
   public:
    explicit HeldFrames(Gtk::Window& window) : window_(window.get_window()->gobj()) {
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gdk_window_freeze_toplevel_updates_libgtk_only(window_);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
    ~HeldFrames() {
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gdk_window_thaw_toplevel_updates_libgtk_only(window_);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
    HeldFrames(const HeldFrames&) = delete;
    HeldFrames& operator=(const HeldFrames&) = delete;
    // Runs the loop until it has nothing left to do at the priority of the
    // idle work the program leaves for later; false if it never got there.
    static bool untilTheLoopIsIdle() {
      bool idle = false;
      Glib::signal_idle().connect_once([&idle] { idle = true; }, Glib::PRIORITY_DEFAULT_IDLE + 1);
      return platform::testing::waitUntil([&idle] { return idle; }, kLimit);
    }
    // Runs the loop twice as long as a pass waits for a frame that a hidden
    // window would never draw, then until it is idle as above.
    static bool pastTheWaitForAHiddenFrame() {
      bool over = false;
      Glib::signal_timeout().connect_once([&over] { over = true; },
                                          2 * ui::contents::ContentsScreen::kNoFrameFor.count(),
                                          Glib::PRIORITY_DEFAULT_IDLE + 1);
      return platform::testing::waitUntil([&over] { return over; }, kLimit) && untilTheLoopIsIdle();
    }

   private:
    GdkWindow* window_;
  };
  // The titles the visible rows show, top down.
  static std::vector<std::string> titlesOf(const bloc::BinderState& state) {
    std::vector<std::string> titles;
    for (const format::FlatNode& row : state.visibleRows()) titles.push_back(ui::contents::rowTitle(*row.node));
    return titles;
  }
  // The scenes of a folder in the file on disk.
  std::string structureOnDisk(TavroAppState& state) {
    std::ifstream in(state.services().session->current()->summary.path + "/structure.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> childrenOnDisk(TavroAppState& state, const std::string& folderId) {
    std::ifstream in(state.services().session->current()->summary.path + "/structure.json");
    const nlohmann::json json = nlohmann::json::parse(in);
    std::vector<std::string> ids;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& nodes) {
      for (const auto& node : nodes) {
        if (node.value("id", "") == folderId) {
          for (const auto& child : node["children"]) ids.push_back(child["id"]);
        }
        if (node.contains("children")) walk(node["children"]);
      }
    };
    walk(json["roots"]);
    return ids;
  }

  // The middle of a keyed widget on the screen.
  static std::pair<int, int> centreOf(const std::string& key) {
    return ui::testing::screenPointOf(*findInAnyWindow(key));
  }
  // Drags a row's handle to the middle of another row.
  void dragHandle(const std::string& id, const std::string& ontoId) {
    const auto from = centreOf("row.drag." + id);
    const auto to = centreOf("row." + ontoId);
    ASSERT_EQ(xdotool(pointerTo(from) + " mousedown 1"), 0);
    ASSERT_EQ(xdotool(pointerTo({from.first, (from.second + to.second) / 2})), 0);
    ASSERT_EQ(xdotool(pointerTo({from.first, to.second})), 0);
    ASSERT_EQ(xdotool("mouseup 1"), 0);
  }
  // A long press on a row through the X server, as a finger would.
  void longPress(const std::string& id, TavroAppState& state) {
    ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + id)) + " mousedown 1"), 0);
    EXPECT_TRUE(platform::testing::waitUntil([&] { return binder(state).moveMode; }, kLimit));
    ASSERT_EQ(xdotool("mouseup 1"), 0);
    settle();
  }
  // Twenty scenes more in the chapter, every row made, the window active and
  // the pointer resting off the tree.
  void twentyScenesUnderThePointer(TavroAppState& state, const std::string& chapter,
                                   ui::contents::ContentsScreen& screen) {
    ASSERT_TRUE(addScenes(state, chapter, 20));
    settleRows(screen);
    ui::testing::activate(*window_);
    ASSERT_EQ(xdotool(pointerTo(centreOf("contents.heading"))), 0);
    settle();
  }
  // Two more scenes after the first one of the first chapter.
  std::vector<std::string> threeScenes(TavroAppState& state) {
    const std::string chapter = structure(state).draft().children.front().id;
    for (int i = 0; i < 2; ++i) {
      const std::string last = structure(state).find(chapter)->children.back().id;
      const std::size_t before = structure(state).find(chapter)->children.size();
      state.binder().add(bloc::BinderNewDocumentRequested(last, std::nullopt));
      EXPECT_TRUE(platform::testing::waitUntil(
          [&] { return structure(state).find(chapter)->children.size() == before + 1 && !binder(state).lastCreatedId; },
          kLimit));
    }
    // The last new scene opens in the editor; its row changes once more when it has.
    const std::string newest = structure(state).find(chapter)->children.back().id;
    EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == newest; }, kLimit));
    state.router().go("/contents");
    waitFor("contents.list");
    settle();
    std::vector<std::string> ids;
    for (const auto& scene : structure(state).find(chapter)->children) ids.push_back(scene.id);
    return ids;
  }
};

TEST_F(ContentsTab, ANewNovelShowsItsRootsAndANewChapterOpensInWrite) {
  TavroAppState& state = openContents();
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Front matter", "Draft", "Chapter 1", "Scene 1", "Back matter",
                                                   "Research", "Trash"}));
  const format::BinderNode& chapter = structure(state).draft().children.front();
  EXPECT_TRUE(shows("row.expand." + chapter.id)) << "a chapter with scenes has a chevron";
  EXPECT_FALSE(shows("row.expand." + chapter.children.front().id)) << "a scene has its icon";
  EXPECT_FALSE(shows("contents.emptyTrash")) << "an empty trash offers nothing to empty";
  ui::testing::savePngsInBothLooks(*window_, "contents-new-novel");

  click("contents.new");
  settle();
  ui::testing::savePngsInBothLooks(*window_, "contents-new-dial");
  click("contents.newChapter");
  waitFor("prompt.field");
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->get_text(), "Chapter 2");
  {
    // Both of the prompt's buttons lie whole within its window, their right
    // edge no further out than the field's, clear of the window's edge.
    settle();
    Gtk::Widget* field = findInAnyWindow("prompt.field");
    auto& dialog = dynamic_cast<Gtk::Window&>(*field->get_toplevel());
    int fieldX = 0, fieldY = 0;
    ASSERT_TRUE(field->translate_coordinates(dialog, 0, 0, fieldX, fieldY));
    const int fieldRight = fieldX + field->get_allocated_width();
    EXPECT_LT(fieldRight, dialog.get_allocated_width());
    for (const char* key : {"prompt.cancel", "prompt.ok"}) {
      Gtk::Widget* button = findInAnyWindow(key);
      int x = 0, y = 0;
      ASSERT_TRUE(button->translate_coordinates(dialog, 0, 0, x, y)) << key;
      EXPECT_GE(x, 0) << key;
      EXPECT_LE(x + button->get_allocated_width(), fieldRight) << key;
      EXPECT_LT(y + button->get_allocated_height(), dialog.get_allocated_height()) << key;
    }
    ui::testing::savePng(dialog, "contents-new-chapter-prompt");
  }
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  const format::BinderNode added = structure(state).draft().children.back();
  EXPECT_EQ(added.title, "Chapter 2");
  EXPECT_TRUE(binder(state).expanded.count(added.id));
  ASSERT_FALSE(added.children.empty());
  const std::string first = added.children.front().id;
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == first; }, kLimit));
}

// A long draft's first visit shows the rows at the top of the window in its
// first frame, and the rest in later passes, in the tree's order.
TEST_F(ContentsTab, ALongDraftShowsItsFirstRowsAtOnceAndTheRestFollow) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  enterShell(state, "Harbour Lights");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 50));
  const std::size_t rows = binder(state).visibleRows().size();
  ASSERT_GT(rows, ui::contents::ContentsScreen::kFirstPassRows);

  // The window's first frame of the visit waits, as a compositor can hold a
  // window's frames back: until it draws, nothing beyond the first rows is
  // made, however long it takes and however long the loop has nothing else
  // to do.
  std::size_t madeBeforeTheFrame = 0;
  {
    HeldFrames held(*window_);
    state.router().go("/contents");
    auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(held.pastTheWaitForAHiddenFrame());
    madeBeforeTheFrame = list->get_children().size();
  }
  EXPECT_LE(madeBeforeTheFrame, ui::contents::ContentsScreen::kFirstPassRows) << "rows made before the first frame";
  const std::vector<std::string> firstFrame = titlesInViewAtNextFrame();
  const std::size_t first = firstFrame.size();
  EXPECT_GE(first, 10u) << "the first frame shows the top of the tree";
  EXPECT_LE(first, ui::contents::ContentsScreen::kFirstPassRows);
  const std::vector<std::string> top = titlesOf(binder(state));
  EXPECT_EQ(firstFrame, std::vector<std::string>(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(first)));

  ASSERT_TRUE(platform::testing::waitUntil([&] { return rowTitles().size() == rows; }, kLimit))
      << rowTitles().size() << " of " << rows << " rows";
  std::vector<std::string> titles;
  for (const format::FlatNode& row : binder(state).visibleRows()) titles.push_back(ui::contents::rowTitle(*row.node));
  EXPECT_EQ(rowTitles(), titles);
  const std::string last = structure(state).find(chapter)->children.back().id;
  Gtk::Widget* lastRow = findInAnyWindow("row." + last);
  ASSERT_NE(lastRow, nullptr);
  EXPECT_TRUE(listed(*lastRow));
}

// While Write shows, Contents is made ahead, hidden, with only its first
// rows, whatever the binder does meanwhile; its first visit shows that very
// screen, the top of the tree in its first frame, and the rest follow.
TEST_F(ContentsTab, ContentsIsMadeAheadWhileWriteShowsAndItsFirstVisitShowsIt) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  enterShell(state, "Harbour Lights");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("contents.screen") != nullptr; }, kLimit))
      << "Contents was not made while Write showed";
  auto* screen = dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  ASSERT_NE(screen, nullptr);
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 40));
  platform::testing::runUntilIdle();
  EXPECT_TRUE(shows("write.screen")) << shownKeys();
  EXPECT_FALSE(screen->get_mapped());
  auto* list = dynamic_cast<Gtk::ListBox*>(platform::ui::findKeyed(*screen, "contents.list"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->get_children().size(), ui::contents::ContentsScreen::kFirstPassRows) << "rows made while hidden";
  EXPECT_FALSE(screen->allRowsMade());

  state.router().go("/contents");
  EXPECT_EQ(findInAnyWindow("contents.screen"), screen) << "the first visit made the screen again";
  const std::vector<std::string> firstFrame = titlesInViewAtNextFrame();
  const std::vector<std::string> top = titlesOf(binder(state));
  ASSERT_GE(firstFrame.size(), 10u) << "the first frame shows the top of the tree";
  EXPECT_EQ(firstFrame,
            std::vector<std::string>(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(firstFrame.size())));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen->allRowsMade(); }, kLimit));
  EXPECT_EQ(rowTitles(), titlesOf(binder(state)));
  // Made and listed; its title shows once it is scrolled near.
  const std::string last = structure(state).find(chapter)->children.back().id;
  Gtk::Widget* lastRow = findInAnyWindow("row." + last);
  ASSERT_NE(lastRow, nullptr);
  EXPECT_TRUE(listed(*lastRow));
}

// Made ahead while Write shows, Contents comes in steps that each leave the
// window a frame of its own: the screen first, without rows, then its rows
// a few a frame, so that no step holds the window long. Counted at each
// frame the window draws.
TEST_F(ContentsTab, ContentsMadeAheadTakesAFrameForEachFewOfItsRows) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  struct Frames {
    Gtk::Window* window;
    std::vector<std::size_t> rows;  // at each frame since the list was made
  } frames{window_, {}};
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_->gobj()));
  ASSERT_NE(clock, nullptr);
  const gulong painted = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](Frames* frames) {
        auto* list = dynamic_cast<Gtk::ListBox*>(platform::ui::findKeyed(*frames->window, "contents.list"));
        if (list) frames->rows.push_back(list->get_children().size());
      }),
      &frames);
  enterShell(state, "Harbour Lights");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
  const std::size_t all = titlesOf(binder(state)).size();
  ASSERT_GT(all, 2 * ui::contents::ContentsScreen::kRowsPerStepAhead);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !frames.rows.empty() && frames.rows.back() == all; }, kLimit))
      << "Contents was not made while Write showed";
  g_signal_handler_disconnect(clock, painted);
  EXPECT_TRUE(shows("write.screen")) << shownKeys();
  EXPECT_EQ(frames.rows.front(), 0u) << "the screen's first frame came with rows";
  for (std::size_t i = 1; i < frames.rows.size(); ++i) {
    EXPECT_LE(frames.rows[i], frames.rows[i - 1] + ui::contents::ContentsScreen::kRowsPerStepAhead)
        << "rows made between frames " << i - 1 << " and " << i;
  }
}

// Visited while it is still being made ahead, Contents makes the rest at
// once: its first frame shows every row.
TEST_F(ContentsTab, AVisitWhileContentsIsMadeAheadShowsItWholeInItsFirstFrame) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  enterShell(state, "Harbour Lights");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("contents.screen") != nullptr; }, kLimit));
  auto* screen = dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  ASSERT_NE(screen, nullptr);
  auto* list = dynamic_cast<Gtk::ListBox*>(platform::ui::findKeyed(*screen, "contents.list"));
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> all = titlesOf(binder(state));
  ASSERT_LT(list->get_children().size(), all.size()) << "made whole in one step";

  state.router().go("/contents");
  EXPECT_EQ(titlesInViewAtNextFrame(), all);
  EXPECT_TRUE(screen->allRowsMade());
  EXPECT_FALSE(shows("contents.moveBar")) << "the move bar shows outside move mode";
}

// A chapter collapsed or expanded in a long draft shows whole in the
// window's next frame: every row in view shows the node of its place then.
TEST_F(ContentsTab, ACollapseOrAnExpandShowsWholeInTheNextFrame) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 60));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  for (const bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded" : "collapsed");
    state.binder().add(bloc::BinderToggleExpanded(chapter));
    // Once the screen has begun to show the change, from its top.
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          const ContentsRow* row = screen.rowOf(chapter);
          return row && row->look().expanded == expanded;
        },
        kLimit));
    const std::vector<std::string> shown = titlesInViewAtNextFrame();
    const std::vector<std::string> all = titlesOf(binder(state));
    ASSERT_GE(shown.size(), std::min<std::size_t>(all.size(), 10)) << "the rows that fit the window";
    ASSERT_LE(shown.size(), all.size());
    EXPECT_EQ(shown, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown.size())));
    settleRows(screen);
  }
}

// While a row shows a synopsis, every row but a root's is as high as that
// one, a chapter's too, so that a collapse or an expand shows other nodes in
// the places below it without moving a row; with no synopsis left, the rows
// are one line high again.
TEST_F(ContentsTab, WhileARowShowsASynopsisEveryRowButARootsIsAsHighAsIt) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 3));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  const std::string scene = structure(state).find(chapter)->children.at(1).id;
  const auto heightOf = [&screen](const std::string& id) {
    ContentsRow* row = screen.rowOf(id);
    EXPECT_NE(row, nullptr) << id;
    return row ? row->get_allocated_height() : 0;
  };
  const int oneLine = heightOf(chapter);
  ASSERT_EQ(heightOf(scene), oneLine);
  const auto giveSynopsis = [&](const std::string& synopsis) {
    state.binder().add(bloc::BinderNodeUpdated(scene, [synopsis](const format::BinderNode& old) {
      format::BinderNode node = old;
      node.synopsis = synopsis;
      return node;
    }));
    ASSERT_TRUE(
        platform::testing::waitUntil([&] { return structure(state).find(scene)->synopsis == synopsis; }, kLimit));
    settleRows(screen);
  };

  giveSynopsis("She lies to her sister.");
  const int withSynopsis = heightOf(scene);
  EXPECT_GT(withSynopsis, oneLine);
  std::size_t rows = 0;
  for (const format::FlatNode& row : binder(state).visibleRows()) {
    if (format::isRoot(row.node->kind)) continue;
    SCOPED_TRACE(row.node->title);
    EXPECT_EQ(heightOf(row.node->id), withSynopsis);
    ++rows;
  }
  EXPECT_GE(rows, 4u) << "the chapter and its scenes";

  giveSynopsis("");
  EXPECT_EQ(heightOf(chapter), oneLine);
  EXPECT_EQ(heightOf(scene), oneLine);
}

// A row more than two windows' height from the view hides its parts at the
// height it had with them: no row moves, a row far below holds no mapped
// title, and scrolled to, it shows its parts while the rows then far off
// hide theirs. The rows stay in the list for assistive tools, named.
TEST_F(ContentsTab, RowsFarFromTheViewHideTheirPartsAndNoRowMoves) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 120));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  const Glib::RefPtr<Gtk::Adjustment> scrolled = listScroll();
  ASSERT_TRUE(scrolled);
  const std::vector<format::FlatNode> rows = binder(state).visibleRows();
  const std::string firstScene = structure(state).find(chapter)->children.front().id;
  const std::string lastScene = structure(state).find(chapter)->children.back().id;
  // Every row's place and height, top down.
  const auto layout = [&] {
    std::vector<std::pair<int, int>> places;
    for (const format::FlatNode& row : rows) {
      const ContentsRow* place = screen.rowOf(row.node->id);
      places.emplace_back(place ? place->get_allocation().get_y() : -1, place ? place->get_allocated_height() : -1);
    }
    return places;
  };
  const auto farRows = [&] {
    std::size_t far = 0;
    for (const format::FlatNode& row : rows) far += screen.rowOf(row.node->id)->far() ? 1 : 0;
    return far;
  };
  const auto laidOutWhole = layout();

  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.rowOf(lastScene)->far(); }, kLimit));
  settle();
  EXPECT_EQ(layout(), laidOutWhole);
  EXPECT_FALSE(screen.rowOf(firstScene)->far());
  EXPECT_TRUE(shows("row.title." + firstScene));
  EXPECT_FALSE(shows("row.title." + lastScene));
  EXPECT_TRUE(screen.rowOf(lastScene)->is_visible());
  EXPECT_EQ(std::string(atk_object_get_name(screen.rowOf(lastScene)->get_accessible()->gobj())),
            ui::contents::rowTitle(*structure(state).find(lastScene)));
  const std::size_t farAtTheTop = farRows();
  EXPECT_GE(farAtTheTop, 20u);

  scrolled->set_value(scrolled->get_upper() - scrolled->get_page_size());
  const std::vector<RowAtFrame> inView = rowsInViewAtNextFrame();
  ASSERT_FALSE(inView.empty());
  for (const RowAtFrame& row : inView) EXPECT_FALSE(row.far) << row.title << " drawn without its parts";
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.rowOf(firstScene)->far(); }, kLimit));
  settle();
  EXPECT_TRUE(shows("row.title." + lastScene));
  EXPECT_FALSE(shows("row.title." + firstScene));
  EXPECT_EQ(layout(), laidOutWhole);
}

// The wheel's steps that come before the window's next frame come to one:
// the rows the view passes on the way show none of their parts, at that
// frame or before, and the rows it shows are drawn whole. Each step showed
// the parts of the rows near it, and the frame then laid out and styled
// every row the wheel passed, which is how a burst of the wheel on a busy
// machine held the window longer and longer.
TEST_F(ContentsTab, WheelStepsBeforeAFrameShowTheRowsWhereTheyEndAlone) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 240));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  std::vector<std::string> scenes;
  for (const format::BinderNode& scene : structure(state).find(chapter)->children) scenes.push_back(scene.id);
  // The rows near the top show their parts, the rest have hidden theirs.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.rowOf(scenes.back())->far(); }, kLimit));
  settle();
  const Glib::RefPtr<Gtk::Adjustment> scrolled = listScroll();
  ASSERT_TRUE(scrolled);
  const double page = scrolled->get_page_size();
  ASSERT_GT(scrolled->get_upper(), 14 * page) << "a draft long enough to pass rows on the way";
  // Forty steps of a quarter of the window each, ten windows down, as the
  // wheel's notches come to a program that is slow to take them.
  const std::size_t passesBefore = screen.nearPassesAtFrames();
  for (int step = 1; step <= 40; ++step) scrolled->set_value(step * page / 4);
  const auto passedShowingParts = [&] {
    std::vector<std::string> showing;
    for (const std::string& scene : scenes) {
      const ContentsRow* row = screen.rowOf(scene);
      const int y = row->get_allocation().get_y();
      // Passed on the way: neither near the top nor near where it ends.
      if (y > 4 * page && y < 6 * page && !row->far()) showing.push_back(row->look().title);
    }
    return showing;
  };
  EXPECT_EQ(passedShowingParts(), std::vector<std::string>{}) << "before the frame";
  const std::vector<RowAtFrame> inView = rowsInViewAtNextFrame();
  ASSERT_FALSE(inView.empty());
  for (const RowAtFrame& row : inView) EXPECT_FALSE(row.far) << row.title << " drawn without its parts";
  EXPECT_EQ(passedShowingParts(), std::vector<std::string>{}) << "after the frame";
  // One pass at the frame for the whole burst, not one a step.
  EXPECT_EQ(screen.nearPassesAtFrames(), passesBefore + 1);
}

// Far from the view a row holds no window of GDK's: every window in the
// list belongs to a row that shows its parts, since GDK moves and clips
// each one, shown or not, at every step the list scrolls.
TEST_F(ContentsTab, OnlyRowsThatShowTheirPartsHoldWindows) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 120));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  const std::string lastScene = structure(state).find(chapter)->children.back().id;
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.rowOf(lastScene)->far(); }, kLimit));
  settle();
  auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
  ASSERT_NE(list, nullptr);
  std::size_t windows = 0;
  std::size_t showingParts = 0;
  for (Gtk::Widget* child : list->get_children()) {
    auto* row = dynamic_cast<ContentsRow*>(child);
    if (row && row->get_child_visible() && !row->far()) ++showingParts;
  }
  GList* children = gdk_window_get_children(list->get_window()->gobj());
  for (GList* each = children; each; each = each->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(each->data), &owner);
    const auto* widget = owner ? Glib::wrap(GTK_WIDGET(owner)) : nullptr;
    const auto* row = widget ? dynamic_cast<const ContentsRow*>(widget->get_ancestor(GTK_TYPE_LIST_BOX_ROW)) : nullptr;
    ++windows;
    EXPECT_TRUE(row && !row->far()) << "a window of " << (widget ? G_OBJECT_TYPE_NAME(owner) : "nothing")
                                    << (row ? " in the far row " + row->look().title : "");
  }
  g_list_free(children);
  EXPECT_GT(windows, 0u) << "the rows near the view have their buttons";
  EXPECT_LT(showingParts, 100u) << "the rows far off have hidden their parts";
}

// A far row whose menu button has the keyboard keeps its parts, so the
// button stays where the next key goes: scrolled more than two windows'
// height from it, the button still shows with the keyboard and Return
// opens its menu.
TEST_F(ContentsTab, AFarRowWhoseMenuButtonHasTheKeyboardKeepsItAndReturnOpensItsMenu) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 100));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  std::vector<std::string> scenes;
  for (const format::BinderNode& scene : structure(state).find(chapter)->children) scenes.push_back(scene.id);
  auto* button = dynamic_cast<Gtk::Button*>(findInAnyWindow("row.menu." + scenes[0]));
  ASSERT_NE(button, nullptr);
  ui::testing::activate(*window_);
  button->grab_focus();
  ASSERT_TRUE(button->has_focus());

  const Glib::RefPtr<Gtk::Adjustment> scrolled = listScroll();
  ASSERT_TRUE(scrolled);
  scrolled->set_value(scrolled->get_upper() - scrolled->get_page_size());
  ASSERT_GT(scrolled->get_value(), 2 * scrolled->get_page_size()) << "a draft long enough to scroll that far";
  // The passes that hide far rows' parts have run once its neighbour's are hidden.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.rowOf(scenes[1])->far(); }, kLimit));
  settle();
  EXPECT_FALSE(screen.rowOf(scenes[0])->far());
  EXPECT_TRUE(button->get_mapped());
  EXPECT_TRUE(button->has_focus());

  ui::testing::pressKeyIn(*window_, GDK_KEY_Return);
  waitFor("row.menu.rename." + scenes[0]);
  closeMenuHolding("row.menu.rename." + scenes[0]);
}

// The places a collapsed chapter leaves over wait at the end of the list
// out of everyone's reach: nothing draws them, assistive tools are told they
// are not showing, the pointer finds nothing below the last row, the list
// ends as far below its last row as before and the keyboard's End goes to
// the last row; expanded again, they show its scenes.
TEST_F(ContentsTab, PlacesACollapsedChapterLeftOverAreOutOfReachUntilItExpands) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 40));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  settleRows(screen);
  auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
  const std::size_t places = list->get_children().size();
  ui::testing::activate(*window_);
  // The list fills the view at least, and is longer only for its rows and
  // the room below them.
  const Gtk::Widget* view = list->get_ancestor(GTK_TYPE_VIEWPORT);
  ASSERT_NE(view, nullptr);
  const auto bottomOf = [](const ContentsRow& row) {
    const Gtk::Allocation box = row.get_allocation();
    return box.get_y() + box.get_height();
  };
  const int roomBelow =
      list->get_allocated_height() - bottomOf(*screen.rowOf(binder(state).visibleRows().back().node->id));
  ASSERT_GT(list->get_allocated_height(), view->get_allocated_height()) << "a draft longer than the view";

  for (const bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded" : "collapsed");
    state.binder().add(bloc::BinderToggleExpanded(chapter));
    ASSERT_TRUE(
        platform::testing::waitUntil([&] { return binder(state).expanded.count(chapter) == expanded; }, kLimit));
    settleRows(screen);
    const std::vector<format::FlatNode> visible = binder(state).visibleRows();
    ContentsRow* last = nullptr;
    std::size_t left = 0;
    for (Gtk::Widget* child : list->get_children()) {
      auto* row = dynamic_cast<ContentsRow*>(child);
      ASSERT_NE(row, nullptr);
      if (listed(*row)) {
        EXPECT_EQ(left, 0u) << "a place left out before a listed one";
        EXPECT_TRUE(row->get_mapped());
        last = row;
        continue;
      }
      ++left;
      EXPECT_FALSE(row->get_mapped()) << "a left-over place is drawn";
      AtkStateSet* states = atk_object_ref_state_set(row->get_accessible()->gobj());
      EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SHOWING))
          << "assistive tools are told a left-over place shows";
      g_object_unref(states);
    }
    EXPECT_EQ(list->get_children().size(), places) << "no place is made or destroyed";
    EXPECT_EQ(left, expanded ? 0u : structure(state).find(chapter)->children.size()) << "a place for each scene";
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->look().id, visible.back().node->id);
    const Gtk::Allocation bottom = last->get_allocation();
    EXPECT_EQ(list->get_row_at_y(bottom.get_y() + bottom.get_height() + 1), nullptr) << "a row below the last";
    EXPECT_EQ(list->get_allocated_height(), std::max(bottomOf(*last) + roomBelow, view->get_allocated_height()))
        << "the list is laid out for the rows it lists";
    findInAnyWindow("row." + visible.front().node->id)->grab_focus();
    ASSERT_EQ(xdotool("key End"), 0);
    EXPECT_EQ(window_->get_focus(), last) << "End goes to the last row";
    EXPECT_TRUE(shows("row.title." + structure(state).find(chapter)->children.back().id) == expanded);
  }
}

// A drag reorders within a chapter; dropped onto another chapter a scene
// stays where it is, and Contents says how to move it there.
TEST_F(ContentsTab, HandlesReorderWithinTheirChapterAndExplainThemselvesOverAnother) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  const std::string chapter = structure(state).draft().children.front().id;
  longPress(scenes[0], state);
  EXPECT_EQ(binder(state).selected, std::vector<std::string>{scenes[0]});
  EXPECT_TRUE(shows("contents.moveBar"));
  EXPECT_FALSE(shows("contents.new")) << "no new-item buttons in move mode";
  ui::testing::savePngsInBothLooks(*window_, "contents-move-mode");

  dragHandle(scenes[0], scenes[2]);
  const std::vector<std::string> moved{scenes[1], scenes[2], scenes[0]};
  ASSERT_TRUE(platform::testing::waitUntil([&] { return childrenOnDisk(state, chapter) == moved; }, kLimit))
      << "structure.json keeps the new order";
  settle();

  // A second chapter, then a drop of a scene onto it.
  state.binder().add(bloc::BinderMoveModeExited());
  state.binder().add(bloc::BinderNewFolderRequested(structure(state).draft().id, "Chapter 2"));
  // Its first scene opens in Write; then back to the contents.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  state.router().go("/contents");
  waitFor("contents.list");
  state.binder().add(bloc::BinderMoveModeEntered(scenes[1]));
  waitFor("row.drag." + scenes[1]);
  settle();
  const std::string other = structure(state).draft().children.back().id;
  const std::string otherScene = structure(state).find(other)->children.front().id;
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return childrenOnDisk(state, other) == std::vector<std::string>{otherScene}; }, kLimit));
  const std::string before = structureOnDisk(state);
  dragHandle(scenes[1], other);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        const auto* said = dynamic_cast<Gtk::Label*>(findInAnyWindow("contents.snack.text"));
        return said && said->get_text() == ui::contents::kDragWithinAFolder;
      },
      kLimit))
      << "Contents says a drag reorders within a folder";
  settle();
  EXPECT_EQ(childrenOnDisk(state, chapter), moved);
  EXPECT_EQ(childrenOnDisk(state, other), std::vector<std::string>{otherScene});
  EXPECT_EQ(structureOnDisk(state), before) << "structure.json unchanged";
}

// A change every row shows updates the rows in place, a pass at a time in a
// long draft; once the passes are done every row shows the node of its place
// as a row made for it would, names it the same to assistive tools, and the
// focus and the selection stay with their nodes.
TEST_F(ContentsTab, AfterEveryChangeEachRowShowsWhatAFreshRowWould) {
  TavroAppState& state = openContents();
  auto& repository = state.provider().read<data::BinderRepository>();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 50));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.allRowsMade(); }, kLimit));
  settle();
  auto sceneAt = [&](std::size_t at) { return structure(state).find(chapter)->children.at(at).id; };
  const std::string focused = sceneAt(30);
  ui::testing::activate(*window_);
  findInAnyWindow("row." + focused)->grab_focus();

  ui::contents::RowActions idle;
  struct Change {
    const char* name;
    std::function<void()> make;
    std::function<bool()> arrived;
  };
  const std::string renamed = sceneAt(45);
  const std::string added = "the scene added";
  const std::vector<Change> changes{
      {"rename",
       [&] {
         state.binder().add(bloc::BinderNodeUpdated(renamed, [](const format::BinderNode& old) {
           format::BinderNode node = old;
           node.title = "The crossing at night";
           return node;
         }));
       },
       [&] { return structure(state).find(renamed)->title == "The crossing at night"; }},
      {"move mode on", [&] { state.binder().add(bloc::BinderMoveModeEntered(sceneAt(40))); },
       [&] { return binder(state).moveMode; }},
      {"reorder", [&] { state.binder().add(bloc::BinderReorderRequested(sceneAt(0), 3)); },
       [&] { return sceneAt(2) != focused && structure(state).find(chapter)->children.size() == 51; }},
      {"move mode off", [&] { state.binder().add(bloc::BinderMoveModeExited()); },
       [&] { return !binder(state).moveMode; }},
      {"scene added", [&] { services::testing::await(repository.createDocument(chapter, std::nullopt)); },
       [&] { return structure(state).find(chapter)->children.size() == 52; }},
      {"scene trashed", [&] { state.binder().add(bloc::BinderTrashRequested(std::vector<std::string>{sceneAt(51)})); },
       [&] { return structure(state).find(chapter)->children.size() == 51; }},
      {"chapter collapsed", [&] { state.binder().add(bloc::BinderToggleExpanded(chapter)); },
       [&] { return !binder(state).expanded.count(chapter); }},
      {"chapter expanded", [&] { state.binder().add(bloc::BinderToggleExpanded(chapter)); },
       [&] { return binder(state).expanded.count(chapter) > 0; }},
  };
  bool changedExpanded = false;  // the focused scene's row went with its chapter's
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    changedExpanded = changedExpanded || std::string(change.name).starts_with("chapter");
    change.make();
    ASSERT_TRUE(platform::testing::waitUntil([&] { return change.arrived(); }, kLimit));
    settleRows(screen);
    const std::vector<format::FlatNode> expected = binder(state).visibleRows();
    std::vector<ContentsRow*> rows;
    std::size_t hidden = 0;
    for (Gtk::Widget* child : dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"))->get_children()) {
      auto* row = dynamic_cast<ContentsRow*>(child);
      if (!row) continue;
      // Places the list no longer needs are left out after the shown ones.
      if (!listed(*row)) {
        ++hidden;
        continue;
      }
      EXPECT_EQ(hidden, 0u) << "a hidden place before a shown one";
      rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), expected.size());
    if (!binder(state).expanded.count(chapter)) {
      // The collapsed chapter's scenes answer to no key, hidden places included.
      EXPECT_EQ(findInAnyWindow("row." + sceneAt(0)), nullptr);
      EXPECT_EQ(findInAnyWindow("row.title." + sceneAt(50)), nullptr);
      EXPECT_EQ(findInAnyWindow("row.menu." + sceneAt(50)), nullptr);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ui::contents::RowLook& look = rows[i]->look();
      ASSERT_EQ(look.id, expected[i].node->id) << "place " << i;
      EXPECT_EQ(look.title, ui::contents::rowTitle(*expected[i].node));
      EXPECT_EQ(look.moveMode, binder(state).moveMode);
      EXPECT_EQ(look.expanded, binder(state).expanded.count(look.id) > 0);
      ContentsRow fresh(look, idle);
      fresh.show_all();
      rows[i]->keepFar(false);  // as it shows near the view
      EXPECT_EQ(ui::testing::describe(*rows[i]).shown, ui::testing::describe(fresh).shown) << "place " << i;
    }
    if (!changedExpanded) {
      EXPECT_EQ(window_->get_focus(), findInAnyWindow("row." + focused)) << "the focus stays with its scene";
    }
    if (binder(state).moveMode) {
      auto* check = dynamic_cast<Gtk::CheckButton*>(findInAnyWindow("row.check." + binder(state).selected.front()));
      ASSERT_NE(check, nullptr);
      EXPECT_TRUE(check->get_active()) << "the selected scene stays ticked";
    }
  }
}

// Move mode coming and going, rows ticked and a chapter collapsing and
// expanding leave every row's own style as it was: GTK restyles every row after one whose style changes, and every
// row of the tree when a part of the screen beside it shows or hides, which
// in a long draft holds the window for a long time.
// The controls that show an icon alone tell assistive tools what they act
// on: the chevron its row, the move bar's steps the selection (the icons
// alone were read as "Up" or "Increase Indent", of nothing).
TEST_F(ContentsTab, TheChevronsAndTheMoveStepsSayWhatTheyActOn) {
  TavroAppState& state = openContents();
  const format::BinderNode& chapter = structure(state).draft().children.front();
  const std::string chapterId = chapter.id;
  const std::string sceneId = chapter.children.front().id;
  const auto nameOf = [](const std::string& key) {
    Gtk::Widget* widget = findInAnyWindow(key);
    return widget ? std::string(atk_object_get_name(widget->get_accessible()->gobj())) : "(" + key + " not shown)";
  };
  EXPECT_EQ(nameOf("row.expand." + chapterId), "Collapse Chapter 1");
  state.binder().add(bloc::BinderMoveModeEntered(sceneId));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("move.up"); }, kLimit));
  settle();
  struct Named {
    std::string key;
    std::string name;
  };
  const auto expectNames = [&](const std::vector<Named>& expected) {
    for (const Named& control : expected) EXPECT_EQ(nameOf(control.key), control.name) << control.key;
  };
  expectNames({{"move.up", "Move Scene 1 up"},
               {"move.down", "Move Scene 1 down"},
               {"move.outdent", "Move Scene 1 out of the folder"},
               {"move.indent", "Move Scene 1 into the folder above"}});
  state.binder().add(bloc::BinderSelectionToggled(chapterId));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return nameOf("move.up") == "Move 2 selected items up"; }, kLimit));
  expectNames({{"move.down", "Move 2 selected items down"},
               {"move.outdent", "Move 2 selected items out of the folder"},
               {"move.indent", "Move 2 selected items into the folder above"}});
}

TEST_F(ContentsTab, MoveModeTickingAndCollapsingRestyleNoRow) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  ASSERT_TRUE(addScenes(state, chapter, 30));
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return screen.allRowsMade(); }, kLimit));
  // The window keeps the keyboard and the pointer rests off the tree, so no
  // row changes its look for either, and no fading look goes on restyling
  // the row the pointer left.
  struct StillLooks {
    Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    const bool animated = settings->property_gtk_enable_animations();
    StillLooks() { settings->property_gtk_enable_animations() = false; }
    ~StillLooks() { settings->property_gtk_enable_animations() = animated; }
  } stillLooks;
  ui::testing::activate(*window_);
  ASSERT_EQ(xdotool(pointerTo(centreOf("contents.heading"))), 0);
  settle();
  // The display starts with the pointer over the tree, and the row it left
  // is restyled at the window's next frame, which a settled loop may not
  // have drawn yet: listening before it, that row would seem restyled in the
  // state it has now.
  ASSERT_TRUE(ui::testing::passAFrame(*window_));
  auto sceneAt = [&](std::size_t at) { return structure(state).find(chapter)->children.at(at).id; };
  // A row restyled as its state changes (the focus or the pointer coming or
  // going) is GTK's doing; a row restyled in the same state is the screen's.
  std::vector<std::string> restyled;
  std::vector<sigc::connection> listening;
  for (Gtk::Widget* child : dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"))->get_children()) {
    if (auto* row = dynamic_cast<ContentsRow*>(child)) {
      listening.push_back(
          row->signal_style_updated().connect([&restyled, row, state = row->get_state_flags()]() mutable {
            if (std::exchange(state, row->get_state_flags()) == row->get_state_flags())
              restyled.push_back(row->look().id);
          }));
    }
  }
  struct Step {
    const char* name;
    std::function<void()> make;
    std::function<bool()> arrived;
  };
  const std::string first = sceneAt(2);
  const std::string second = sceneAt(20);
  const std::vector<Step> steps{
      {"move mode on", [&] { state.binder().add(bloc::BinderMoveModeEntered(first)); },
       [&] { return binder(state).moveMode; }},
      {"a second row ticked", [&] { state.binder().add(bloc::BinderSelectionToggled(second)); },
       [&] { return binder(state).selected.size() == 2; }},
      {"the first unticked", [&] { state.binder().add(bloc::BinderSelectionToggled(first)); },
       [&] { return binder(state).selected == std::vector<std::string>{second}; }},
      {"move mode off", [&] { state.binder().add(bloc::BinderMoveModeExited()); },
       [&] { return !binder(state).moveMode; }},
      // Every row below the chapter shows another node each time.
      {"the chapter collapsed", [&] { state.binder().add(bloc::BinderToggleExpanded(chapter)); },
       [&] { return !binder(state).expanded.count(chapter); }},
      {"the chapter expanded", [&] { state.binder().add(bloc::BinderToggleExpanded(chapter)); },
       [&] { return binder(state).expanded.count(chapter) > 0; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.make();
    ASSERT_TRUE(platform::testing::waitUntil([&] { return step.arrived(); }, kLimit));
    settleRows(screen);
    EXPECT_EQ(restyled, std::vector<std::string>{}) << "rows restyled";
    restyled.clear();
    // A ticked row is tinted all the same: the colour most of it has is
    // another than an unticked row's.
    auto mostOf = [&](const std::filesystem::path& png, const std::string& id) {
      const std::map<std::uint32_t, int> pixels = ui::testing::pixelsIn(png, *window_, *findInAnyWindow("row." + id));
      return std::max_element(pixels.begin(), pixels.end(), [](auto& a, auto& b) { return a.second < b.second; })
          ->first;
    };
    if (!screen.rowOf(first)) continue;
    const std::filesystem::path png = ui::testing::savePng(*window_, "contents-ticked-rows");
    const bool firstTicked = binder(state).moveMode && binder(state).selected.front() == first;
    EXPECT_EQ(mostOf(png, first) != mostOf(png, sceneAt(5)), firstTicked) << "the first row's tint";
  }
  for (sigc::connection& connection : listening) connection.disconnect();
}

// The row under the pointer is tinted as the pointer comes, moves and
// goes through the X server, and no row takes a state of its own for it: a
// state changed on one row makes GTK restyle every row after it, which in a
// long draft held the window for a frame at each row the pointer crossed.
TEST_F(ContentsTab, ThePointerTintsTheRowItRestsOnAndChangesNoRowsState) {
  TavroAppState& state = openContents();
  const std::string chapter = structure(state).draft().children.front().id;
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  ASSERT_NO_FATAL_FAILURE(twentyScenesUnderThePointer(state, chapter, screen));
  auto sceneAt = [&](std::size_t at) { return structure(state).find(chapter)->children.at(at).id; };
  std::vector<ContentsRow*> rows;
  for (Gtk::Widget* child : dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"))->get_children()) {
    if (auto* row = dynamic_cast<ContentsRow*>(child)) rows.push_back(row);
  }
  // The ids of the rows tinted for the pointer, and of those the list marked.
  auto hovered = [&] {
    std::vector<std::string> ids;
    for (ContentsRow* row : rows) {
      if (row->hovered()) ids.push_back(row->look().id);
    }
    return ids;
  };
  auto marked = [&] {
    std::vector<std::string> ids;
    for (ContentsRow* row : rows) {
      if (row->get_state_flags() & Gtk::STATE_FLAG_PRELIGHT) ids.push_back(row->look().id);
    }
    return ids;
  };
  auto mostOf = [&](const std::filesystem::path& png, const std::string& id) {
    const std::map<std::uint32_t, int> pixels = ui::testing::pixelsIn(png, *window_, *findInAnyWindow("row." + id));
    return std::max_element(pixels.begin(), pixels.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  };
  for (const std::size_t at : {2u, 5u}) {
    SCOPED_TRACE("over scene " + std::to_string(at));
    ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + sceneAt(at)))), 0);
    EXPECT_TRUE(
        platform::testing::waitUntil([&] { return hovered() == std::vector<std::string>{sceneAt(at)}; }, kLimit))
        << hovered().size() << " rows tinted";
    settle();
    EXPECT_EQ(marked(), std::vector<std::string>{}) << "rows the list marked";
    const std::filesystem::path png = ui::testing::savePng(*window_, "contents-pointer-row");
    EXPECT_NE(mostOf(png, sceneAt(at)), mostOf(png, sceneAt(at + 4))) << "the row under the pointer is not tinted";
  }
  ASSERT_EQ(xdotool(pointerTo(centreOf("contents.heading"))), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return hovered().empty(); }, kLimit)) << "the tint stayed";
  EXPECT_EQ(marked(), std::vector<std::string>{});
}

// The title of a chapter of twenty scenes pressed and clicked through the X
// server, as the list's own click is: the list's activations of a row, the
// releases of a button it took (a press that does nothing is looked at once
// its release has come) and the rows it marked pressed, which must be none:
// a state changed on one row makes GTK restyle every row after it, which in a
// long draft held the window for a frame at each press.
class ContentsTitleClick : public ContentsTab {
 protected:
  void prepare() {
    state_ = &openContents();
    chapter_ = structure(*state_).draft().children.front().id;
    screen_ = dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
    ASSERT_NO_FATAL_FAILURE(twentyScenesUnderThePointer(*state_, chapter_, *screen_));
    list_ = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    for (Gtk::Widget* child : list_->get_children()) {
      if (auto* row = dynamic_cast<ContentsRow*>(child)) {
        listening_.push_back(row->signal_state_flags_changed().connect([this, row](Gtk::StateFlags) {
          if (row->get_state_flags() & Gtk::STATE_FLAG_ACTIVE) marked_.insert(row->look().id);
        }));
      }
    }
    listening_.push_back(list_->signal_row_activated().connect([this](Gtk::ListBoxRow*) { ++activations_; }));
    releaseHook_ = g_signal_add_emission_hook(
        releaseSignal_, 0,
        +[](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
          auto* self = static_cast<ContentsTitleClick*>(data);
          if (g_value_get_object(&values[0]) == self->list_->gobj()) ++self->releases_;
          return TRUE;
        },
        this, nullptr);
    row_ = screen_->rowOf(chapter_);
    title_ = centreOf("row.title." + chapter_);
  }

  void TearDown() override {
    if (releaseHook_) {
      EXPECT_EQ(marked_, std::set<std::string>{}) << "rows the list marked pressed";
      g_signal_remove_emission_hook(releaseSignal_, releaseHook_);
    }
    for (sigc::connection& connection : listening_) connection.disconnect();
    ContentsTab::TearDown();
  }

  bool expanded() const { return binder(*state_).expanded.count(chapter_) > 0; }

  // The pointer on the title, the row tinted for it.
  void pointerOnTheTitle() {
    ASSERT_EQ(xdotool(pointerTo(title_)), 0);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return row_->hovered(); }, kLimit));
    settle();
  }

  void pointerOff() {
    ASSERT_EQ(xdotool(pointerTo(centreOf("contents.heading"))), 0);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !row_->hovered(); }, kLimit));
    settle();
  }

  TavroAppState* state_ = nullptr;
  std::string chapter_;
  ui::contents::ContentsScreen* screen_ = nullptr;
  Gtk::ListBox* list_ = nullptr;
  ContentsRow* row_ = nullptr;
  std::pair<int, int> title_;
  std::set<std::string> marked_;
  std::vector<sigc::connection> listening_;
  int activations_ = 0;
  int releases_ = 0;
  const guint releaseSignal_ = g_signal_lookup("button-release-event", GTK_TYPE_WIDGET);
  gulong releaseHook_ = 0;
};

// A pressed title shades its row, and a press alone is no click: the
// chapter stays expanded and the row takes no focus.
TEST_F(ContentsTitleClick, APressShadesTheRowAndDoesNothingMore) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  ASSERT_NO_FATAL_FAILURE(pointerOnTheTitle());
  const auto resting = ui::testing::pixelsIn(ui::testing::savePng(*window_, "contents-row-resting"), *window_, *row_);
  ASSERT_EQ(xdotool("mousedown 1"), 0);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return row_->pressed(); }, kLimit));
  settle();
  const auto pressed = ui::testing::pixelsIn(ui::testing::savePng(*window_, "contents-row-pressed"), *window_, *row_);
  EXPECT_NE(pressed, resting) << "the pressed row is not shaded";
  EXPECT_TRUE(expanded());
  EXPECT_FALSE(row_->has_focus());
  EXPECT_EQ(activations_, 0);
  ASSERT_EQ(xdotool("mouseup 1"), 0);
}

// Let go, the row takes the focus and its chapter collapses, the keys
// going on from it. The focus is drawn in a frame of its own, before the
// chapter collapses: GTK restyles every row after the one that took the
// focus, and one frame with the rows the collapse changed held the window
// as long as both.
TEST_F(ContentsTitleClick, AClickFocusesTheRowInOneFrameCollapsesItsChapterInALaterOneAndDownGoesOnFromIt) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  ASSERT_NO_FATAL_FAILURE(pointerOnTheTitle());
  ASSERT_EQ(xdotool("mousedown 1"), 0);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return row_->pressed(); }, kLimit));
  // What each frame after the release shows: whether the row has the focus
  // and whether the chapter's first scene still shows below it.
  struct Frames {
    ContentsRow* row;
    std::function<bool()> sceneShows;
    std::vector<std::pair<bool, bool>> shown{};
  } frames{row_, [this, scene = structure(*state_).find(chapter_)->children.front().id] {
             return screen_->rowOf(scene) != nullptr;
           }};
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(list_->gobj()));
  const gulong painted = g_signal_connect_swapped(
      clock, "after-paint",
      G_CALLBACK(+[](Frames* frames) { frames->shown.emplace_back(frames->row->has_focus(), frames->sceneShows()); }),
      &frames);
  ASSERT_EQ(xdotool("mouseup 1"), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !expanded() && row_->has_focus(); }, kLimit))
      << "the click left the chapter " << (expanded() ? "expanded" : "collapsed") << " and the row "
      << (row_->has_focus() ? "focused" : "unfocused");
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return !frames.shown.empty() && frames.shown.back() == std::pair(true, false); }, kLimit))
      << "no frame drew the chapter collapsed";
  g_signal_handler_disconnect(clock, painted);
  EXPECT_FALSE(row_->pressed());
  EXPECT_EQ(activations_, 1);
  const auto focusFrame =
      std::find_if(frames.shown.begin(), frames.shown.end(), [](auto& frame) { return frame.first; });
  ASSERT_NE(focusFrame, frames.shown.end()) << "no frame drew the focus";
  EXPECT_TRUE(focusFrame->second) << "the frame that drew the focus drew the chapter collapsed";

  const std::vector<format::FlatNode> visible = binder(*state_).visibleRows();
  const auto at = std::find_if(visible.begin(), visible.end(), [&](auto& node) { return node.node->id == chapter_; });
  ASSERT_LT(at + 1, visible.end());
  const std::string below = (at + 1)->node->id;
  ASSERT_EQ(xdotool("key Down"), 0);
  EXPECT_TRUE(
      platform::testing::waitUntil([&] { return screen_->rowOf(below) && screen_->rowOf(below)->has_focus(); }, kLimit))
      << "Down did not go on from the row clicked";
}

// A double click activates the row once, a press let go on another row or
// beside the list not at all, and one that comes back to its row before it
// is let go does.
TEST_F(ContentsTitleClick, APressActivatesTheRowOnlyWhenLetGoOnIt) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  struct Press {
    const char* name;
    std::string input;
    int releases;
    int activations;
  };
  const int besideTheList = ui::testing::screenPointAt(*list_, 0, 0).first - 12;
  ASSERT_GE(besideTheList, 0) << "the list starts at the screen's edge";
  // Each away from the press before it, which would otherwise count as the
  // first of its presses in quick succession.
  const std::vector<Press> presses{
      {"a double click", pointerTo({title_.first + 20, title_.second}) + " click --repeat 2 --delay 40 1", 2, 1},
      {"a press let go on another row",
       pointerTo({title_.first - 20, title_.second}) + " mousedown 1 mousemove_relative 0 40 mouseup 1", 1, 0},
      {"a press let go beside the list",
       pointerTo({title_.first + 60, title_.second}) + " mousedown 1 mousemove " + std::to_string(besideTheList) + " " +
           std::to_string(title_.second) + " mouseup 1",
       1, 0},
      {"a press back on its row",
       pointerTo({title_.first + 40, title_.second}) +
           " mousedown 1 mousemove_relative 0 40 mousemove_relative -- 0 -40 mouseup 1",
       1, 1},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    activations_ = 0;
    const int releasedBefore = releases_;
    const bool toBeExpanded = press.activations % 2 == 1 ? !expanded() : expanded();
    ASSERT_EQ(xdotool(press.input), 0);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return releases_ == releasedBefore + press.releases; }, kLimit))
        << releases_ - releasedBefore << " releases";
    EXPECT_TRUE(platform::testing::waitUntil([&] { return expanded() == toBeExpanded; }, kLimit));
    EXPECT_EQ(activations_, press.activations);
    EXPECT_FALSE(row_->pressed());
    ASSERT_NO_FATAL_FAILURE(pointerOff());
  }
}

// The new-scene action names the folder a tap on its title focused, keeps
// its buttons as its label follows, and still puts the scene there.
TEST_F(ContentsTab, TheNewSceneActionFollowsTheFolderATapFocused) {
  TavroAppState& state = openContents();
  const format::BinderNode& chapter = structure(state).draft().children.front();
  const std::string chapterId = chapter.id;
  const std::string sceneId = chapter.children.front().id;
  Gtk::Widget* action = findInAnyWindow("contents.newScene");
  ASSERT_NE(action, nullptr);
  // What the round button tells an assistive tool and what the flat one beside it reads.
  auto says = [&] {
    auto* row = dynamic_cast<Gtk::Box*>(action->get_parent());
    auto* flat = row ? dynamic_cast<Gtk::Button*>(row->get_children().front()) : nullptr;
    return std::pair<std::string, std::string>(atk_object_get_name(gtk_widget_get_accessible(action->gobj())),
                                               flat ? flat->get_label().raw() : "");
  };
  auto comesToSay = [&](const std::string& label) {
    return platform::testing::waitUntil([&] { return says() == std::pair(label, label); }, kLimit);
  };
  EXPECT_TRUE(comesToSay("New scene")) << says().first;
  ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + chapterId)) + " click 1"), 0);
  EXPECT_TRUE(comesToSay("New scene in Chapter 1")) << says().first;
  EXPECT_EQ(findInAnyWindow("contents.newScene"), action) << "the dial made its buttons again";
  // Collapsed by the tap; expanded again, the scene's row can be tapped.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !binder(state).expanded.count(chapterId); }, kLimit));
  state.binder().add(bloc::BinderToggleExpanded(chapterId));
  waitFor("row.title." + sceneId);
  // Low enough for the floating buttons to lie on the test's screen.
  ui::testing::settleAt(*window_, 900, 600);
  ui::testing::clickWithPointer("contents.new");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return action->get_mapped(); }, kLimit)) << "the dial did not open";
  ui::testing::clickWithPointer("contents.newScene");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return structure(state).find(chapterId)->children.size() == 2; },
                                           kLimit))
      << "the action put no scene in the focused chapter";

  // A tap on a scene, once the new one has opened, leaves no folder focused.
  const std::string made = structure(state).find(chapterId)->children.back().id;
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == made; }, kLimit));
  state.router().go("/contents");
  waitFor("row.title." + sceneId);
  settle();
  ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + sceneId)) + " click 1"), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !binder(state).focusFolderId; }, kLimit));
  state.router().go("/contents");
  waitFor("contents.new");
  action = findInAnyWindow("contents.newScene");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(comesToSay("New scene")) << says().first;
}

// Rows are places in the list: a move redraws the two rows that changed
// places, every row's keys name the node it shows now, and the focus stays
// with the moved scene rather than with its old place.
TEST_F(ContentsTab, AMoveRedrawsOnlyTheRowsThatChangedPlacesAndTheFocusFollowsTheScene) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  const std::string chapter = structure(state).draft().children.front().id;
  state.binder().add(bloc::BinderMoveModeEntered(scenes[0]));
  waitFor("row.drag." + scenes[0]);
  settle();
  auto& screen = *dynamic_cast<ui::contents::ContentsScreen*>(findInAnyWindow("contents.screen"));
  const std::size_t builtBefore = screen.rowsBuilt();
  ui::testing::activate(*window_);
  findInAnyWindow("row." + scenes[0])->grab_focus();

  state.binder().add(bloc::BinderMoveRequested(bloc::MoveDirection::down));
  const std::vector<std::string> moved{scenes[1], scenes[0], scenes[2]};
  auto shownInState = [&] {
    std::vector<std::string> ids;
    for (const auto& scene : structure(state).find(chapter)->children) ids.push_back(scene.id);
    return ids;
  };
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shownInState() == moved; }, kLimit));
  settle();

  EXPECT_EQ(screen.rowsBuilt() - builtBefore, 2u);
  std::vector<std::string> shown;
  auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
  for (Gtk::Widget* child : list->get_children()) {
    auto* row = dynamic_cast<ContentsRow*>(child);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(platform::ui::keyOf(*row), "row." + row->look().id);
    shown.push_back(row->look().id);
  }
  std::vector<std::string> expected;
  for (const format::FlatNode& row : binder(state).visibleRows()) expected.push_back(row.node->id);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(window_->get_focus(), findInAnyWindow("row." + scenes[0]));

  // A draft without chapters shows its hint right under the Draft row, and
  // loses it again when the chapter comes back.
  state.binder().add(bloc::BinderMoveModeExited());
  state.binder().add(bloc::BinderTrashRequested(std::vector<std::string>{chapter}));
  waitFor("contents.emptyDraft");
  settle();
  const std::vector<Gtk::Widget*> rows = list->get_children();
  std::size_t draftAt = 0;
  while (draftAt < rows.size() && platform::ui::keyOf(*rows[draftAt]) != "row." + structure(state).draft().id)
    ++draftAt;
  ASSERT_LT(draftAt + 1, rows.size());
  EXPECT_EQ(platform::ui::keyOf(*rows[draftAt + 1]), "contents.emptyDraft");
  state.binder().add(bloc::BinderUndoRequested());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).isInTrash(chapter); }, kLimit));
  settle();
  EXPECT_FALSE(findInAnyWindow("contents.emptyDraft"));
}

// Tab and the arrow keys reach every control of the screen, in browsing
// and in move mode.
TEST_F(ContentsTab, TheKeyboardAloneReachesEveryControl) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  for (const bool moveMode : {false, true}) {
    SCOPED_TRACE(moveMode ? "move mode" : "browsing");
    if (moveMode) {
      state.binder().add(bloc::BinderMoveModeEntered(scenes[1]));
      waitFor("row.check." + scenes[0]);
      settle();
    }
    Gtk::Widget& screen = *findInAnyWindow("contents.screen");
    const std::set<std::string> focusable = ui::testing::focusableKeys(screen);
    EXPECT_TRUE(focusable.count("row." + scenes[2]));
    const std::set<std::string> reached =
        ui::testing::keysReachedByKeyboard(*window_, *findInAnyWindow("row." + structure(state).draft().id));
    for (const std::string& key : focusable)
      EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
  }
}

TEST_F(ContentsTab, TrashingThreeCanBeUndoneAndEmptyingAsksAboutThem) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  auto selectThree = [&] {
    state.binder().add(bloc::BinderMoveModeEntered(scenes[0]));
    waitFor("row.check." + scenes[1]);
    waitFor("row.check." + scenes[2]);
    dynamic_cast<Gtk::CheckButton*>(findInAnyWindow("row.check." + scenes[1]))->set_active(true);
    dynamic_cast<Gtk::CheckButton*>(findInAnyWindow("row.check." + scenes[2]))->set_active(true);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).selected.size() == 3; }, kLimit));
    settle();
  };
  auto trashThree = [&] {
    click("move.trash");
    ASSERT_TRUE(
        platform::testing::waitUntil([&] { return state.messenger().showing() == "Moved 3 items to Trash"; }, kLimit));
    waitFor("contents.snack.action");
  };
  selectThree();
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(findInAnyWindow("contents.heading"))->get_text(), "3 selected");
  EXPECT_TRUE(findInAnyWindow("move.merge")->get_sensitive());

  // The move-to sheet offers folders, never the trash or the selection.
  click("move.to");
  waitFor("moveTo." + structure(state).draft().id);
  EXPECT_FALSE(findInAnyWindow("moveTo." + structure(state).trash().id));
  waitFor("moveTo.sheet");
  Gtk::Widget& sheet = *findInAnyWindow("moveTo.sheet")->get_toplevel();
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(sheet, "contents-move-to-sheet");
  ui::testing::pressKeyIn(sheet, GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !findInAnyWindow("moveTo.sheet"); }, kLimit));

  // Undo at once: its snack bar lasts four seconds of real time.
  trashThree();
  click("contents.snack.action");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).isInTrash(scenes[2]); }, kLimit));
  EXPECT_EQ(structure(state).trash().children.size(), 0u);

  selectThree();
  trashThree();
  settle();
  EXPECT_EQ(rowTitles().back(), "Trash (3)");
  ui::testing::savePngsInBothLooks(*window_, "contents-trashed");

  click("contents.emptyTrash");
  waitFor("contents.emptyTrash.confirm");
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("contents.emptyTrash.confirm")->get_toplevel(),
                                   "contents-empty-trash-dialog");
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*findInAnyWindow("contents.emptyTrash.confirm")->get_toplevel(), labels);
  bool asked = false;
  for (Gtk::Label* label : labels) asked |= label->get_text().find("3 items will be removed") == 0;
  EXPECT_TRUE(asked);
  click("contents.emptyTrash.dialog.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !findInAnyWindow("contents.emptyTrash.confirm"); }, kLimit));
  EXPECT_EQ(structure(state).trash().children.size(), 3u) << "cancelling empties nothing";

  // A trashed scene opens the put-back sheet instead of Write.
  state.binder().add(bloc::BinderToggleExpanded(structure(state).trash().id));
  waitFor("row." + scenes[0]);
  dynamic_cast<Gtk::ListBoxRow*>(findInAnyWindow("row." + scenes[0]))->activate();
  waitFor("trash.putBack");
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("trash.putBack")->get_toplevel(), "contents-put-back-sheet");
  click("trash.putBack");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).isInTrash(scenes[0]); }, kLimit));
  EXPECT_EQ(structure(state).trash().children.size(), 2u);
}

// The move-to sheet, the empty-trash dialog, the put-back sheet and the
// row menu are walked by the keyboard alone, and Escape closes each with
// nothing done.
TEST_F(ContentsTab, TheKeyboardAloneWalksEverySheetAndMenuAndEscapeClosesThem) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  const std::string chapter = structure(state).draft().children.front().id;
  const std::string draft = structure(state).draft().id;
  state.binder().add(bloc::BinderMoveModeEntered(scenes[0]));
  waitFor("move.to");
  settle();
  click("move.to");
  expectKeyboardWalkThenEscapeCloses("moveTo." + draft);

  click("move.trash");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return structure(state).isInTrash(scenes[0]); }, kLimit));
  state.binder().add(bloc::BinderMoveModeExited());
  waitFor("contents.emptyTrash");
  settle();
  click("contents.emptyTrash");
  expectKeyboardWalkThenEscapeCloses("contents.emptyTrash.dialog.cancel");
  EXPECT_EQ(structure(state).trash().children.size(), 1u) << "Escape empties nothing";

  state.binder().add(bloc::BinderToggleExpanded(structure(state).trash().id));
  waitFor("row." + scenes[0]);
  dynamic_cast<Gtk::ListBoxRow*>(findInAnyWindow("row." + scenes[0]))->activate();
  expectKeyboardWalkThenEscapeCloses("trash.putBack");
  EXPECT_TRUE(structure(state).isInTrash(scenes[0])) << "Escape puts nothing back";

  settle();
  ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + chapter)) + " click 3"), 0);
  expectKeyboardWalkThenEscapeCloses("row.menu.rename." + chapter);
  EXPECT_EQ(childrenOnDisk(state, chapter), (std::vector<std::string>{scenes[1], scenes[2]}));
}

TEST_F(ContentsTab, RowMenusOpenByRightClickAndTheMenuKeyAndRenameTakesASnapshot) {
  TavroAppState& state = openContents();
  const std::string scene = structure(state).draft().children.front().children.front().id;
  ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + scene)) + " click 3"), 0);
  waitFor("row.menu.rename." + scene);
  EXPECT_TRUE(shows("row.menu.trash." + scene));
  ui::testing::savePngsInBothLooks(*findInAnyWindow("row.menu.rename." + scene)->get_toplevel(), "contents-row-menu");
  auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.rename." + scene));
  dynamic_cast<Gtk::Menu*>(item->get_parent())->cancel();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("row.menu.rename." + scene); }, kLimit));

  ContentsRow& row = *dynamic_cast<ContentsRow*>(findInAnyWindow("row." + scene));
  row.grab_focus();
  ui::testing::activate(*window_);
  ui::testing::pressKeyIn(*window_, GDK_KEY_Menu);
  waitFor("row.menu.rename." + scene);
  item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.rename." + scene));
  dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);

  waitFor("prompt.field");
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->set_text("  The Quay  ");
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return structure(state).find(scene)->title == "The Quay"; }, kLimit));
  auto& folder = state.services().session->folder();
  const auto manifests = services::testing::await(folder.snapshots().list());
  bool edit = false;
  for (const auto& manifest : manifests) edit |= manifest.note == "Rename";
  EXPECT_TRUE(edit) << "a rename takes a snapshot noted Rename";
}

// A contents screen of its own over the application's binder, editor and
// settings, with the doubles of the AI, reading, rendering and dictation
// holders.
class ContentsFeatures : public ContentsTab {
 protected:
  void SetUp() override {
    ContentsTab::SetUp();
    writePreferencesWithRelay(nlohmann::json::object());  // the AI never reaches the network
  }
  TavroAppState& openScreen() {
    TavroApp& app = start(900, 900);
    TavroAppState& state = app.state();
    enterShell(state, "Harbour Lights");
    EXPECT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
    makeScreen(state);
    own_.add(*screen_);
    settleOwn();
    return state;
  }
  void makeScreen(TavroAppState& state) {
    starters_ = std::make_unique<bloc::AiStarters>(
        bloc::AiStarters{state.steps(), state.settings(), *state.services().session, &ai_});
    screen_ = std::make_unique<ui::contents::ContentsScreen>(ui::contents::ContentsScreenLinks{
        state.binder(), state.editor(), state.settings(), state.provider().read<data::BinderRepository>(),
        state.messenger(), [this] { ++writes_; }, [] {},
        ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
        [](Gtk::Widget&, const std::string&) {}, &rendering_,
        bloc::LaterHolders{.ai = &ai_,
                           .readAloud = &reader_,
                           .prerenderer = &prerenderer_,
                           .dictation = &dictation_,
                           .voiceTarget = &dictation_},
        [&state](const std::string& id) { return bloc::readingPagesOf(*state.services().session, id); },
        starters_.get(), &state.planNotes()});
  }
  void TearDown() override {
    own_.remove();
    screen_.reset();
    ContentsTab::TearDown();
  }
  void settleOwn() { ui::testing::settleAt(own_, 900, 900); }
  // A draft of more rows than two first passes make, its screen not yet
  // made, and the window showing another page of the stack it goes into.
  struct LongDraftBehindAPage {
    std::string chapter;  // the one its scenes were added to
    std::size_t rows = 0;
    Gtk::Stack pages;
    Gtk::Label other{"Write"};
  };
  void openLongDraftBehindAPage(TavroAppState& state, LongDraftBehindAPage& draft) {
    enterShell(state, "Harbour Lights");
    ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
    draft.chapter = structure(state).draft().children.front().id;
    ASSERT_TRUE(addScenes(state, draft.chapter, 50));
    draft.rows = binder(state).visibleRows().size();
    ASSERT_GT(draft.rows, 2 * ui::contents::ContentsScreen::kFirstPassRows);
    draft.pages.add(draft.other);
    own_.add(draft.pages);
    settleOwn();
  }
  // A new screen in the draft's stack, not yet its page; its list.
  Gtk::ListBox* addScreenTo(TavroAppState& state, LongDraftBehindAPage& draft) {
    makeScreen(state);
    screen_->show();
    draft.pages.add(*screen_);
    return dynamic_cast<Gtk::ListBox*>(platform::ui::findKeyed(*screen_, "contents.list"));
  }
  void removeScreenFrom(LongDraftBehindAPage& draft) {
    draft.pages.set_visible_child(draft.other);
    draft.pages.remove(*screen_);
    screen_.reset();
  }

  Gtk::Widget* own(const std::string& key) { return platform::ui::findKeyed(own_, key); }
  bool showsOwn(const std::string& key) { return showsIn(own_, key); }
  void settings(TavroAppState& state, services::AiMode ai, bool voice, bool rendering) {
    services::testing::await(state.settings().setAiMode(ai));
    services::testing::await(state.settings().setVoice(voice));
    services::testing::await(state.settings().setPrerenderAudio(rendering));
    platform::testing::runUntilIdle();
    settleOwn();
  }
  // The row menu of a node, opened by its button; the labels of its entries.
  std::vector<std::string> menuOf(const std::string& id) {
    dynamic_cast<Gtk::Button*>(own("row.menu." + id))->clicked();
    waitFor("row.menu.rename." + id);
    auto* menu = dynamic_cast<Gtk::Menu*>(findInAnyWindow("row.menu.rename." + id)->get_parent());
    std::vector<std::string> labels;
    for (Gtk::Widget* child : menu->get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(child);
      if (!item || dynamic_cast<Gtk::SeparatorMenuItem*>(child)) continue;
      std::vector<Gtk::Label*> texts;
      ui::testing::collect(*item, texts);
      labels.push_back(texts.empty() ? item->get_label() : texts.front()->get_text());
    }
    return labels;
  }
  // A new page in Research, once the structure holds it.
  std::string newResearchPage(TavroAppState& state) {
    auto& repository = state.provider().read<data::BinderRepository>();
    const std::string page =
        services::testing::await(repository.createDocument(structure(state).research().id, std::nullopt));
    EXPECT_TRUE(platform::testing::waitUntil([&] { return structure(state).find(page) != nullptr; }, kLimit));
    return page;
  }
  static void choose(const std::string& key) {
    auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    ASSERT_NE(item, nullptr) << key;
    dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);
    platform::testing::runUntilIdle();
  }

  Gtk::Window own_;
  bloc::testing::RecordingAiRequests ai_;
  bloc::testing::RecordingReadAloud reader_;
  bloc::testing::RecordingPrerenderer prerenderer_;
  bloc::testing::ScriptedRendering rendering_;
  bloc::testing::RecordingDictation dictation_;
  std::unique_ptr<bloc::AiStarters> starters_;
  std::unique_ptr<ui::contents::ContentsScreen> screen_;
  int writes_ = 0;
};

// Summarising, checking continuity and asking about the whole book are
// requests the AI does not carry out, so no mode offers them; with the AI
// doing whole jobs a scene with a synopsis is written from it.
TEST_F(ContentsFeatures, RowsOfferOnlyTheAiRequestsThatRunAndTheirRequestsGoToTheHolder) {
  TavroAppState& state = openScreen();
  const std::string chapter = structure(state).draft().children.front().id;
  const std::string scene = structure(state).find(chapter)->children.front().id;
  const std::vector<std::string> plain{"Rename", "Info", "New scene after this", "Move…", "Move to Trash"};
  for (const services::AiMode mode : {services::AiMode::off, services::AiMode::editing}) {
    SCOPED_TRACE(static_cast<int>(mode));
    settings(state, mode, false, false);
    EXPECT_EQ(platform::ui::findKeyed(own_, "contents.ai"), nullptr);
    EXPECT_EQ(menuOf(scene), plain);
    closeMenuHolding("row.menu.rename." + scene);
  }

  settings(state, services::AiMode::full, false, false);
  EXPECT_EQ(menuOf(scene), plain) << "no synopsis, nothing to write from";
  closeMenuHolding("row.menu.rename." + scene);
  giveSynopsis(state, scene, "They meet at the quay.");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).find(scene)->synopsis.empty(); }, kLimit));
  const std::vector<std::string> full = menuOf(scene);
  ASSERT_EQ(full.size(), 6u);
  EXPECT_EQ(full.at(5), "Write from its synopsis");
  std::vector<Gtk::Image*> icons;
  ui::testing::collect(*findInAnyWindow("row.menu.writeScene." + scene), icons);
  ASSERT_EQ(icons.size(), 1u) << "the sparkle is drawn as its icon";
  EXPECT_EQ(icons.front()->property_icon_name().get_value(), "starred-symbolic");
  ui::testing::savePngsInBothLooks(*findInAnyWindow("row.menu.rename." + scene)->get_toplevel(),
                                   "contents-row-menu-ai");
  choose("row.menu.writeScene." + scene);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return ai_.started.size() == 1; }, kLimit));
  EXPECT_EQ(ai_.started[0].command->id, "writeScene");
  EXPECT_EQ(ai_.started[0].docId, scene);
  EXPECT_EQ(ai_.started[0].scope, ai::ScopeKind::scene);
  EXPECT_EQ(menuOf(chapter).back(), "Move to Trash") << "a chapter has no AI entry";
  closeMenuHolding("row.menu.rename." + chapter);

  // Only the draft's own nodes get the AI section; the research root no menu of it.
  const std::string research = structure(state).research().id;
  EXPECT_EQ(menuOf(research), std::vector<std::string>{"Rename"});
  closeMenuHolding("row.menu.rename." + research);
}

TEST_F(ContentsFeatures, WithVoiceOnRowsReadAloudAndTheMicrophoneDictatesANewScene) {
  TavroAppState& state = openScreen();
  const std::string chapter = structure(state).draft().children.front().id;
  const std::string scene = structure(state).find(chapter)->children.front().id;
  settings(state, services::AiMode::off, false, false);
  EXPECT_FALSE(showsOwn("contents.dictateNew"));
  EXPECT_FALSE(showsOwn("readAloud.bar"));

  settings(state, services::AiMode::off, true, false);
  ASSERT_TRUE(showsOwn("contents.dictateNew"));
  EXPECT_EQ(own("contents.dictateNew")->get_tooltip_text(), "Dictate new scene here");
  EXPECT_EQ(menuOf(chapter), (std::vector<std::string>{"Rename", "Info", "New scene in here", "Read aloud",
                                                       "Template for new pages…", "Move…", "Move to Trash"}));
  choose("row.menu.readAloud." + chapter);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !reader_.calls.empty(); }, kLimit));
  EXPECT_EQ(reader_.calls, std::vector<std::string>{"playPages 1 Chapter 1"});

  // While the reader reads, its bar heads the tree.
  bloc::ReadAloudState reading;
  reading.playing = true;
  reading.index = 2;
  reading.total = 12;
  reader_.emit(reading);
  platform::testing::runUntilIdle();
  settleOwn();
  EXPECT_TRUE(showsOwn("readAloud.bar"));
  ui::testing::savePngsInBothLooks(own_, "contents-voice-on");

  // The microphone makes a scene after the open one, opens it and listens.
  const std::size_t before = structure(state).find(chapter)->children.size();
  dynamic_cast<Gtk::Button*>(own("contents.dictateNew"))->clicked();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return dictation_.calls.size() == 3; }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return structure(state).find(chapter)->children.size() == before + 1; }, kLimit));
  const std::string made = structure(state).find(chapter)->children.at(1).id;
  EXPECT_EQ(dictation_.calls, (std::vector<std::string>{"awaitTitleFor " + made, "setMode on", "start"}));
  EXPECT_EQ(writes_, 1);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == made; }, kLimit));
}

TEST_F(ContentsFeatures, RowsShowTheirAudioAndRenderItFirstWhileRenderingIsOn) {
  TavroAppState& state = openScreen();
  const std::string chapter = structure(state).draft().children.front().id;
  for (int i = 0; i < 2; ++i) {
    const std::string last = structure(state).find(chapter)->children.back().id;
    services::testing::await(state.provider().read<data::BinderRepository>().createDocument(std::nullopt, last));
  }
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return structure(state).find(chapter)->children.size() == 3; }, kLimit));
  std::vector<std::string> scenes;
  for (const auto& node : structure(state).find(chapter)->children) scenes.push_back(node.id);
  bloc::PrerenderState renderer;
  renderer.sceneId = scenes[0];
  renderer.queued = {scenes[1]};
  renderer.scenes = {{scenes[0], {1, 4}}, {scenes[2], {3, 3}}};
  rendering_.show(renderer);
  settings(state, services::AiMode::off, false, false);
  EXPECT_EQ(own("row.audio." + scenes[2]), nullptr) << "no marks while rendering is off";

  settings(state, services::AiMode::off, false, true);
  ASSERT_NE(own("row.audio." + scenes[0]), nullptr);
  EXPECT_EQ(own("row.audio." + scenes[0])->get_tooltip_text(), "Rendering its audio now");
  EXPECT_EQ(own("row.audio." + scenes[1])->get_tooltip_text(), "Its audio is next");
  EXPECT_EQ(own("row.audio." + scenes[2])->get_tooltip_text(), "Audio rendered");
  EXPECT_EQ(own("row.audio." + chapter), nullptr) << "folders have no mark";
  ui::testing::savePngsInBothLooks(own_, "contents-audio-marks");

  // The renderer moves on: only the rows it touched change.
  renderer.sceneId.reset();
  renderer.queued.clear();
  renderer.scenes[scenes[0]] = {2, 4};
  rendering_.show(renderer);
  EXPECT_EQ(own("row.audio." + scenes[0])->get_tooltip_text(), "Audio 2 of 4 rendered");
  EXPECT_EQ(own("row.audio." + scenes[1]), nullptr);

  EXPECT_EQ(menuOf(chapter).at(3), "Render audio now");
  choose("row.menu.renderAudio." + chapter);
  std::vector<std::string> asked;
  for (const auto& id : scenes) asked.push_back("renderNow " + id + " -");
  EXPECT_EQ(prerenderer_.calls, asked);
  EXPECT_EQ(state.messenger().showing(), "Rendering the audio for 3 scenes in \u201cChapter 1\u201d next.");
}

TEST_F(ContentsFeatures, AFoldersTemplateIsAResearchPageOrNone) {
  TavroAppState& state = openScreen();
  const std::string chapter = structure(state).draft().children.front().id;
  settings(state, services::AiMode::off, false, false);
  const std::string page = newResearchPage(state);
  menuOf(chapter);
  choose("row.menu.template." + chapter);
  waitFor("template." + page);
  ui::testing::savePngsInBothLooks(*findInAnyWindow("template.dialog")->get_toplevel(), "contents-template-sheet");
  click("template." + page);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return structure(state).find(chapter)->templateId == std::optional<std::string>(page); }, kLimit));
  EXPECT_EQ(menuOf(chapter).at(3), "Template for new pages (set)…");
  choose("row.menu.template." + chapter);
  click("template.none");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).find(chapter)->templateId; }, kLimit));
}

// With every feature on, the row menu and the template sheet are walked by
// the keyboard alone and closed by Escape.
TEST_F(ContentsFeatures, TheKeyboardWalksTheFeaturesSheetsAndMenusAndEscapeClosesThem) {
  TavroAppState& state = openScreen();
  const std::string chapter = structure(state).draft().children.front().id;
  const std::string scene = structure(state).find(chapter)->children.front().id;
  settings(state, services::AiMode::full, true, true);
  giveSynopsis(state, scene, "They meet at the quay.");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).find(scene)->synopsis.empty(); }, kLimit));
  const std::string page = newResearchPage(state);

  menuOf(scene);
  expectKeyboardWalkThenEscapeCloses("row.menu.rename." + scene);
  menuOf(chapter);
  choose("row.menu.template." + chapter);
  expectKeyboardWalkThenEscapeCloses("template.none");
  EXPECT_TRUE(ai_.started.empty()) << "Escape asks the assistant nothing";
  EXPECT_FALSE(structure(state).find(chapter)->templateId);
}

// With every feature on, Tab and the arrows still reach every control,
// the assistant, the reading bar's and the microphone included.
TEST_F(ContentsFeatures, TheKeyboardReachesTheControlsOfEveryFeature) {
  TavroAppState& state = openScreen();
  settings(state, services::AiMode::full, true, true);
  bloc::ReadAloudState reading;
  reading.playing = true;
  reading.total = 4;
  reader_.emit(reading);
  platform::testing::runUntilIdle();
  settleOwn();
  const std::set<std::string> focusable = ui::testing::focusableKeys(*screen_);
  for (const char* key : {"contents.dictateNew", "contents.new"}) {
    EXPECT_TRUE(focusable.count(key)) << key;
  }
  const std::set<std::string> reached =
      ui::testing::keysReachedByKeyboard(own_, *own("row." + structure(state).draft().id));
  for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
}

// In the running program the contents and plan screens take the
// application's own holders: the microphone and the narrator row show with
// voice on.
TEST_F(ContentsFeatures, TheRunningProgramGivesTheScreensItsHolders) {
  TavroApp& app = start(900, 900);
  TavroAppState& state = app.state();
  enterShell(state, "Harbour Lights");
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  services::testing::await(state.settings().setVoice(true));
  state.router().go("/contents");
  waitFor("contents.dictateNew");
  state.router().go("/plan");
  waitFor("plan.narratedBy");
}

// A long draft's screen shown while it is made ahead, hidden, behind another
// page (at once, after its first step or after its last) makes its first
// rows for the frame that shows it and nothing more until that frame has
// drawn, however long the window waits for it and whatever changes
// meanwhile; then the rest follow.
TEST_F(ContentsFeatures, ALongDraftShownWhileItIsMadeAheadMakesOnlyItsFirstRowsBeforeItsFirstFrame) {
  TavroAppState& state = start(900, 900).state();
  LongDraftBehindAPage draft;
  ASSERT_NO_FATAL_FAILURE(openLongDraftBehindAPage(state, draft));
  constexpr std::size_t kFirst = ui::contents::ContentsScreen::kFirstPassRows;

  // What comes while the window holds back the frame that shows the screen.
  enum class Meanwhile { nothing, aLongWait, aRename };
  struct Case {
    const char* name;
    std::size_t madeAhead;  // rows made before the screen shows
    Meanwhile meanwhile;
  };
  const std::string second = structure(state).find(draft.chapter)->children.at(1).id;
  int renames = 0;
  for (const Case& c : {Case{"at once", 0, Meanwhile::nothing}, Case{"after its first step", 2, Meanwhile::nothing},
                        Case{"after its last step", kFirst, Meanwhile::nothing},
                        Case{"at once, its frame long in coming", 0, Meanwhile::aLongWait},
                        Case{"after its last step, its frame long in coming", kFirst, Meanwhile::aLongWait},
                        Case{"at once, a scene renamed before its frame", 0, Meanwhile::aRename},
                        Case{"after its first step, a scene renamed before its frame", 2, Meanwhile::aRename}}) {
    SCOPED_TRACE(c.name);
    Gtk::ListBox* list = addScreenTo(state, draft);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return list->get_children().size() >= c.madeAhead; }, kLimit));
    ASSERT_EQ(list->get_children().size(), c.madeAhead) << "rows made ahead a step at a time";
    std::size_t madeBeforeTheFrame = 0;
    const std::string title = "The crossing, take " + std::to_string(++renames);
    {
      HeldFrames held(own_);
      draft.pages.set_visible_child(*screen_);
      ASSERT_TRUE(held.untilTheLoopIsIdle());
      if (c.meanwhile == Meanwhile::aLongWait) {
        ASSERT_TRUE(held.pastTheWaitForAHiddenFrame());
      }
      if (c.meanwhile == Meanwhile::aRename) {
        state.binder().add(bloc::BinderNodeUpdated(second, [title](const format::BinderNode& old) {
          format::BinderNode node = old;
          node.title = title;
          return node;
        }));
        ASSERT_TRUE(
            platform::testing::waitUntil([&] { return structure(state).find(second)->title == title; }, kLimit));
        ASSERT_TRUE(held.untilTheLoopIsIdle());
        ContentsRow* renamed = screen_->rowOf(second);
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->look().title, title) << "the frame held back shows the rename";
      }
      madeBeforeTheFrame = list->get_children().size();
    }
    EXPECT_EQ(madeBeforeTheFrame, kFirst) << "rows made for the first frame";
    EXPECT_TRUE(platform::testing::waitUntil([&] { return screen_->allRowsMade(); }, kLimit));
    EXPECT_EQ(list->get_children().size(), draft.rows);
    removeScreenFrom(draft);
  }
  own_.remove();
}

// Hidden again, another page showing, before the rest of a long draft's rows
// follow its first ones, the screen makes none of them however long the
// other page shows, as none would be seen; shown again, it makes the rest.
TEST_F(ContentsFeatures, ALongDraftHiddenBeforeItsRowsAreMadeMakesTheRestOnlyOnceItShowsAgain) {
  TavroAppState& state = start(900, 900).state();
  LongDraftBehindAPage draft;
  ASSERT_NO_FATAL_FAILURE(openLongDraftBehindAPage(state, draft));
  constexpr std::size_t kFirst = ui::contents::ContentsScreen::kFirstPassRows;
  Gtk::ListBox* list = addScreenTo(state, draft);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return list->get_children().size() == kFirst; }, kLimit))
      << "the first rows made ahead";

  {
    HeldFrames held(own_);
    draft.pages.set_visible_child(*screen_);
    ASSERT_TRUE(held.untilTheLoopIsIdle());
    draft.pages.set_visible_child(draft.other);
    ASSERT_FALSE(list->get_mapped());
    // Long enough for the passes that wait for a frame a hidden list never draws.
    ASSERT_TRUE(held.pastTheWaitForAHiddenFrame());
  }
  // And with the window drawing its frames again.
  settleOwn();
  ASSERT_TRUE(HeldFrames::pastTheWaitForAHiddenFrame());
  EXPECT_EQ(list->get_children().size(), kFirst) << "rows made while another page showed";
  EXPECT_FALSE(screen_->allRowsMade());

  draft.pages.set_visible_child(*screen_);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return screen_->allRowsMade(); }, kLimit));
  EXPECT_EQ(list->get_children().size(), draft.rows);
  EXPECT_NE(screen_->rowOf(structure(state).find(draft.chapter)->children.back().id), nullptr);
  removeScreenFrom(draft);
  own_.remove();
}

}  // namespace
}  // namespace tavro::app
