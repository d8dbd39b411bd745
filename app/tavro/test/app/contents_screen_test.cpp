// The contents tab in the running application on a new novel: its rows, new
// chapters, move mode by long press, drags of a handle through the X server,
// trashing with undo, emptying the trash and the row menus.
#include "app_start_fixture.hpp"
#include "../ui/keyboard_walk.hpp"
#include "../ui/pointer_input.hpp"

#include <tavro/ui/tavro_theme.hpp>

#include <tavro/ui/contents/contents_rules.hpp>
#include <tavro/ui/contents/contents_screen.hpp>

#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tavro::app {
namespace {

using ui::testing::pointerTo;
using ui::testing::xdotool;

// The widget in the paper look and in the dark one.
void savePngsInBothLooks(Gtk::Widget& widget, const std::string& name, int width, int height) {
  ui::testing::savePng(widget, name);
  ui::applyTheme(ui::buildTheme(ui::TavroThemeKind::dark));
  // Only a window can be settled at the given size. For any other widget the cast gives null and
  // the picture is taken straight after the theme change.
  if (auto* window = dynamic_cast<Gtk::Window*>(&widget)) ui::testing::settleAt(*window, width, height);
  ui::testing::savePng(widget, name + "-dark");
  // The theme is applied without naming a widget, so the paper look is put back here, or the rest
  // of the test would run on in the dark one.
  ui::applyTheme(ui::buildTheme(ui::TavroThemeKind::paper));
  if (auto* window = dynamic_cast<Gtk::Window*>(&widget)) ui::testing::settleAt(*window, width, height);
}

using ui::contents::ContentsRow;

// Tests drive the screen by clicks, the X server or binder events, then compare up to three views
// of the novel: the binder's state, the rows of the list and structure.json. Changes arrive
// through the main loop, so each step waits for its result before the next one relies on it.
class ContentsTab : public AppStart {
 protected:
  // A new novel with its contents tab showing.
  TavroAppState& openContents() {
    TavroApp& app = start(900, 900);
    TavroAppState& state = app.state();
    enterShell(state, "Harbour Lights");
    // The other helpers dereference the structure without a check, so nothing goes on to them
    // before the binder has one. An EXPECT serves here because ASSERT cannot return from a
    // function with a result.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return binder(state).structure.has_value(); }, kLimit));
    state.router().go("/contents");
    waitFor("contents.list");
    settle();
    return state;
  }
  static const bloc::BinderState& binder(TavroAppState& state) { return state.binder().state(); }
  // Needs a loaded structure, which openContents waits for. Ids that must outlast a change are
  // copied into strings rather than kept as references into this tree.
  static const format::Structure& structure(TavroAppState& state) { return *binder(state).structure; }
  void settle() { ui::testing::settleAt(*window_, 900, 900); }

  // The titles of the tree's rows, top down.
  static std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    auto* list = dynamic_cast<Gtk::ListBox*>(findInAnyWindow("contents.list"));
    for (Gtk::Widget* child : list->get_children()) {
      // The list can also hold children that are no ContentsRow, such as the hint for an empty
      // draft; they are passed over. The list itself must be showing, as its lookup is not
      // checked.
      if (auto* row = dynamic_cast<ContentsRow*>(child)) titles.push_back(row->look().title);
    }
    return titles;
  }
  // The scenes of a folder in the file on disk.
  std::vector<std::string> childrenOnDisk(TavroAppState& state, const std::string& folderId) {
    // The file is opened and parsed anew on every call, so the helper can serve as the condition
    // of a wait for a save.
    std::ifstream in(state.services().session->current()->summary.path + "/structure.json");
    const nlohmann::json json = nlohmann::json::parse(in);
    std::vector<std::string> ids;
    // The lambda calls itself to go down the tree, which needs a named type; a plain auto lambda
    // could not refer to itself.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& nodes) {
      for (const auto& node : nodes) {
        // A node without an id reads as the empty string and so matches no real folder. An unknown
        // folder gives an empty list, just as a folder without children does.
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
  static std::pair<int, int> centreOf(const std::string& key) { return ui::testing::screenPointOf(*findInAnyWindow(key)); }
  // Drags a row's handle to the middle of another row.
  void dragHandle(const std::string& id, const std::string& ontoId) {
    // Both points are taken before the button goes down, while the rows still stand where the last
    // settle left them.
    const auto from = centreOf("row.drag." + id);
    const auto to = centreOf("row." + ontoId);
    ASSERT_EQ(xdotool(pointerTo(from) + " mousedown 1"), 0);
    // The pointer stops halfway and keeps the handle's x throughout. From a handle at (40, 300) to
    // a row with its middle at (450, 360) it goes to (40, 330), then (40, 360), so the drag sees
    // motion before it reaches its target.
    ASSERT_EQ(xdotool(pointerTo({from.first, (from.second + to.second) / 2})), 0);
    ASSERT_EQ(xdotool(pointerTo({from.first, to.second})), 0);
    ASSERT_EQ(xdotool("mouseup 1"), 0);
  }
  // A long press on a row through the X server, as a finger would.
  void longPress(const std::string& id, TavroAppState& state) {
    ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + id)) + " mousedown 1"), 0);
    // The button stays down until the binder reports move mode, so no hold time is written down
    // here. This is an EXPECT so that the release below still happens when the wait fails; a
    // button left down would spoil later input.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return binder(state).moveMode; }, kLimit));
    ASSERT_EQ(xdotool("mouseup 1"), 0);
    // Move mode gives the rows other controls, so the layout is settled before a caller asks for
    // the position of a handle.
    settle();
  }
  // Two more scenes after the first one of the first chapter.
  std::vector<std::string> threeScenes(TavroAppState& state) {
    const std::string chapter = structure(state).draft().children.front().id;
    for (int i = 0; i < 2; ++i) {
      // Each new scene is requested behind the current last one, which is looked up again every
      // time. The chapter grows from one scene to two, then to three, and the ids come back in
      // that order with the original scene at index 0.
      const std::string last = structure(state).find(chapter)->children.back().id;
      const std::size_t before = structure(state).find(chapter)->children.size();
      state.binder().add(bloc::BinderNewDocumentRequested(last, std::nullopt));
      // The greater count alone is not enough: lastCreatedId must be empty again too, so that the
      // second request does not overlap with the handling of the first new scene.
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
  savePngsInBothLooks(*window_, "contents-new-novel", window_->get_allocated_width(), window_->get_allocated_height());

  click("contents.new");
  settle();
  ui::testing::savePng(*window_, "contents-new-dial");
  click("contents.newChapter");
  waitFor("prompt.field");
  // The novel has one chapter, so the prompt already proposes the next number. The proposal is
  // accepted unchanged and must come back as the title below.
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->get_text(), "Chapter 2");
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  // This is a copy, unlike the reference to the first chapter above, since the wait below runs the
  // main loop and the binder's structure may change meanwhile.
  const format::BinderNode added = structure(state).draft().children.back();
  EXPECT_EQ(added.title, "Chapter 2");
  EXPECT_TRUE(binder(state).expanded.count(added.id));
  // A new chapter brings a scene of its own; without this check front() on an empty list would be
  // undefined.
  ASSERT_FALSE(added.children.empty());
  const std::string first = added.children.front().id;
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == first; }, kLimit));
}

TEST_F(ContentsTab, HandlesReorderWithinTheirChapterAndRefuseOtherFolders) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  const std::string chapter = structure(state).draft().children.front().id;
  longPress(scenes[0], state);
  EXPECT_EQ(binder(state).selected, std::vector<std::string>{scenes[0]});
  EXPECT_TRUE(shows("contents.moveBar"));
  EXPECT_FALSE(shows("contents.new")) << "no new-item buttons in move mode";
  savePngsInBothLooks(*window_, "contents-move-mode", window_->get_allocated_width(), window_->get_allocated_height());

  dragHandle(scenes[0], scenes[2]);
  // Dropping the first scene on the middle of the third puts it behind that one: 0, 1, 2 becomes
  // 1, 2, 0.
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
  // The new folder was added at the end of the draft, so the last child is Chapter 2 and not the
  // chapter that holds the scenes.
  const std::string other = structure(state).draft().children.back().id;
  dragHandle(scenes[1], other);
  // The message shows that the drop has been handled. Only after it does an unchanged order on
  // disk mean a refusal and not a move still to come.
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.messenger().showing() == ui::contents::kOtherFolderDrop; }, kLimit));
  EXPECT_EQ(childrenOnDisk(state, chapter), moved);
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
  // The counter is read after move mode has settled, so the rows rebuilt for entering it are not
  // counted as part of the move.
  const std::size_t builtBefore = screen.rowsBuilt();
  ui::testing::activate(*window_);
  findInAnyWindow("row." + scenes[0])->grab_focus();

  state.binder().add(bloc::BinderMoveRequested(bloc::MoveDirection::down));
  // The selected scene goes down one place, from 0, 1, 2 to 1, 0, 2. The third scene keeps its
  // place, which leaves two rows to redraw.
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
  // The binder's visible rows are the measure for the whole list, so a row left over, missing or
  // out of order fails here even when the scenes themselves are right.
  std::vector<std::string> expected;
  for (const format::FlatNode& row : binder(state).visibleRows()) expected.push_back(row.node->id);
  EXPECT_EQ(shown, expected);
  // The row is looked up by its key again, because after the move another place in the list
  // carries this scene's key than the one that took the focus above.
  EXPECT_EQ(window_->get_focus(), findInAnyWindow("row." + scenes[0]));

  // A draft without chapters shows its hint right under the Draft row, and
  // loses it again when the chapter comes back.
  state.binder().add(bloc::BinderMoveModeExited());
  state.binder().add(bloc::BinderTrashRequested(std::vector<std::string>{chapter}));
  waitFor("contents.emptyDraft");
  settle();
  // The list widget is the same as before the trashing, but its children have changed and must be
  // read again.
  const std::vector<Gtk::Widget*> rows = list->get_children();
  std::size_t draftAt = 0;
  while (draftAt < rows.size() && platform::ui::keyOf(*rows[draftAt]) != "row." + structure(state).draft().id) ++draftAt;
  // Covers two failures at once: with no Draft row the index equals the size, and with Draft as
  // the last row there is nothing behind it to look at.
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
  // Browsing has to come first, as the second pass enters move mode and nothing leaves it again.
  for (const bool moveMode : {false, true}) {
    SCOPED_TRACE(moveMode ? "move mode" : "browsing");
    if (moveMode) {
      state.binder().add(bloc::BinderMoveModeEntered(scenes[1]));
      waitFor("row.check." + scenes[0]);
      settle();
    }
    Gtk::Widget& screen = *findInAnyWindow("contents.screen");
    const std::set<std::string> focusable = ui::testing::focusableKeys(screen);
    // One known row must be among the focusable keys; with an empty set the loop below would pass
    // without checking a thing.
    EXPECT_TRUE(focusable.count("row." + scenes[2]));
    const std::set<std::string> reached =
        ui::testing::keysReachedByKeyboard(*window_, *findInAnyWindow("row." + structure(state).draft().id));
    // The comparison goes one way: the walk covers the window and may reach controls outside this
    // screen, which is no failure.
    for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
  }
}

TEST_F(ContentsTab, TrashingThreeCanBeUndoneAndEmptyingAsksAboutThem) {
  TavroAppState& state = openContents();
  const std::vector<std::string> scenes = threeScenes(state);
  auto selectThree = [&] {
    // Entering move mode selects the scene it names, so ticking the other two boxes makes three.
    state.binder().add(bloc::BinderMoveModeEntered(scenes[0]));
    waitFor("row.check." + scenes[1]);
    dynamic_cast<Gtk::CheckButton*>(findInAnyWindow("row.check." + scenes[1]))->set_active(true);
    dynamic_cast<Gtk::CheckButton*>(findInAnyWindow("row.check." + scenes[2]))->set_active(true);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return binder(state).selected.size() == 3; }, kLimit));
    settle();
  };
  auto trashThree = [&] {
    click("move.trash");
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] { return state.messenger().showing() == "Moved 3 items to Trash"; }, kLimit));
    // The text can be set before its button can be clicked, so the undo action is awaited
    // separately.
    waitFor("contents.snack.action");
  };
  selectThree();
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(findInAnyWindow("contents.heading"))->get_text(), "3 selected");
  EXPECT_TRUE(findInAnyWindow("move.merge")->get_sensitive());

  // The move-to sheet offers folders, never the trash or the selection.
  click("move.to");
  // The draft's entry is awaited first; the missing trash entry then says something about a filled
  // sheet and not about one still being built.
  waitFor("moveTo." + structure(state).draft().id);
  EXPECT_FALSE(findInAnyWindow("moveTo." + structure(state).trash().id));
  waitFor("moveTo.sheet");
  Gtk::Widget& sheet = *findInAnyWindow("moveTo.sheet")->get_toplevel();
  platform::testing::runUntilIdle();
  ui::testing::savePng(sheet, "contents-move-to-sheet");
  // Escape closes the sheet and must leave the selection alone, since the next step trashes the
  // same three scenes without selecting them again.
  ui::testing::pressKeyIn(sheet, GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !findInAnyWindow("moveTo.sheet"); }, kLimit));

  // Undo at once: its snack bar lasts four seconds of real time.
  trashThree();
  click("contents.snack.action");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !structure(state).isInTrash(scenes[2]); }, kLimit));
  // One scene out of the trash could be a partial undo; the empty trash shows that a single undo
  // brought back all three.
  EXPECT_EQ(structure(state).trash().children.size(), 0u);

  // The scenes are selected afresh, through move mode, before they are trashed a second time.
  selectThree();
  trashThree();
  settle();
  EXPECT_EQ(rowTitles().back(), "Trash (3)");
  savePngsInBothLooks(*window_, "contents-trashed", window_->get_allocated_width(), window_->get_allocated_height());

  click("contents.emptyTrash");
  waitFor("contents.emptyTrash.confirm");
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*findInAnyWindow("contents.emptyTrash.confirm")->get_toplevel(), labels);
  bool asked = false;
  // Comparing with 0 asks for a label that begins with these words; what follows them is left
  // open.
  for (Gtk::Label* label : labels) asked |= label->get_text().find("3 items will be removed") == 0;
  EXPECT_TRUE(asked);
  click("contents.emptyTrash.dialog.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !findInAnyWindow("contents.emptyTrash.confirm"); }, kLimit));
  EXPECT_EQ(structure(state).trash().children.size(), 3u) << "cancelling empties nothing";
}

TEST_F(ContentsTab, RowMenusOpenByRightClickAndTheMenuKeyAndRenameTakesASnapshot) {
  TavroAppState& state = openContents();
  const std::string scene = structure(state).draft().children.front().children.front().id;
  ASSERT_EQ(xdotool(pointerTo(centreOf("row.title." + scene)) + " click 3"), 0);
  waitFor("row.menu.rename." + scene);
  EXPECT_TRUE(shows("row.menu.trash." + scene));
  ui::testing::savePng(*findInAnyWindow("row.menu.rename." + scene)->get_toplevel(), "contents-row-menu");
  auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.rename." + scene));
  dynamic_cast<Gtk::Menu*>(item->get_parent())->cancel();
  // The first menu has to be gone before the Menu key is tried, or the wait for its rename item
  // would be met by the menu of the right click.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("row.menu.rename." + scene); }, kLimit));

  ContentsRow& row = *dynamic_cast<ContentsRow*>(findInAnyWindow("row." + scene));
  // The key press goes to the window, and the focus decides which row's menu it opens.
  row.grab_focus();
  ui::testing::activate(*window_);
  ui::testing::pressKeyIn(*window_, GDK_KEY_Menu);
  waitFor("row.menu.rename." + scene);
  item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.rename." + scene));
  dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);

  waitFor("prompt.field");
  // The spaces around the name are there to be trimmed: the title awaited below has none.
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->set_text("  The Quay  ");
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return structure(state).find(scene)->title == "The Quay"; }, kLimit));
  auto& folder = state.services().session->folder();
  const auto manifests = services::testing::await(folder.snapshots().list());
  bool edit = false;
  // One snapshot with this note is enough, wherever it stands in the list and whatever others
  // there are.
  for (const auto& manifest : manifests) edit |= manifest.note == "Edit";
  EXPECT_TRUE(edit) << "a rename takes a snapshot noted Edit";
}

}  // namespace
}  // namespace tavro::app
