// The plan tab in the running application: the empty plan's cards, notes
// and codex groups, the colour sheet, the note menu, the choice of the mind
// map's view by the window's width, typing into the outline, handles dropped
// on rows, a corrupt map file, the bubbles' drag, zoom and accessible
// children; and the screen over the doubles of the AI, voices and dictation
// holders.
#include "../../app/app_start_fixture.hpp"
#include "../../bloc/recording_ai_requests.hpp"
#include "../../bloc/recording_holders.hpp"
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"

#include "../both_looks.hpp"

#include <tavro/ui/plan/bubbles_view.hpp>
#include <tavro/ui/plan/plan_screen.hpp>

#include <gmock/gmock.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/listboxrow.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/range.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tavro::app {
namespace {

using ui::testing::pointerTo;
using ui::testing::xdotool;

// The accessible children of a drawing: the id and name of each.
std::vector<std::pair<std::string, std::string>> drawnChildren(Gtk::Widget& drawing) {
  AtkObject* view = gtk_widget_get_accessible(drawing.gobj());
  std::vector<std::pair<std::string, std::string>> found;
  for (int i = 0; i < atk_object_get_n_accessible_children(view); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(view, i);
    found.emplace_back(atk_object_get_accessible_id(child), atk_object_get_name(child));
    EXPECT_EQ(atk_object_get_parent(child), view);
    g_object_unref(child);
  }
  return found;
}

// The controls below a widget that the keyboard can reach and that an
// assistive tool reads out without a name: "key (type)" of each.
void collectUnnamed(Gtk::Widget& widget, std::vector<std::string>& unnamed) {
  if (!widget.get_visible()) return;
  const bool control =
      dynamic_cast<Gtk::Button*>(&widget) || dynamic_cast<Gtk::Switch*>(&widget) || dynamic_cast<Gtk::Range*>(&widget);
  if (control && widget.get_can_focus()) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(widget.gobj()));
    if (!name || !*name)
      unnamed.push_back(platform::ui::keyOf(widget) + " (" + G_OBJECT_TYPE_NAME(widget.gobj()) + ")");
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectUnnamed(*child, unnamed);
  }
}

class PlanTab : public AppStart {
 protected:
  TavroAppState& openPlan(format::ProjectType type = format::ProjectType::novel, int width = 900) {
    width_ = width;
    TavroApp& app = start(width, 800);
    TavroAppState& state = app.state();
    services::testing::await(state.shell().createProject("Ferry Tales", type));
    EXPECT_TRUE(platform::testing::waitUntil([&] { return !state.planNotes().state().loading; }, kLimit));
    // The new project's first scene opens first.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; },
                                             kLimit));
    state.router().go("/plan");
    waitFor("plan.screen");
    settle();
    return state;
  }
  void settle() { ui::testing::settleAt(*window_, width_, 800); }
  // The plan screen alone in a window of the width given, on its mind map,
  // following the AI requests given.
  struct MapWithAi {
    MapWithAi(TavroAppState& state, bloc::testing::RecordingAiRequests& ai, int width)
        : screen(ui::plan::PlanScreenLinks{
              state.planNotes(),
              state.mindMap(),
              state.settings(),
              state.editor(),
              *state.services().session,
              state.messenger(),
              [] {},
              [] {},
              ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
              state.steps(),
              [] {},
              nullptr,
              {},
              bloc::LaterHolders{.ai = &ai},
              state.services().database.get()}) {
      window.add(screen);
      ui::testing::settleAt(window, width, 760);
      static_cast<Gtk::ToggleButton*>(platform::ui::findKeyed(window, "plan.segment.map"))->clicked();
    }
    ui::plan::PlanScreen screen;
    Gtk::Window window;
  };
  // A request to flesh out the branch that ended in a change set adding the
  // ideas (item id and text) under it.
  static bloc::AiRequestState proposing(const std::string& branch, const std::string& changesetId,
                                        const std::vector<std::pair<std::string, std::string>>& ideas) {
    bloc::AiRequestState request;
    request.phase = bloc::AiPhase::changeset;
    request.inlineTag = ui::plan::ghostTag(branch);
    editor::Changeset changeset{.id = changesetId, .source = editor::ChangesetSource::ai, .request = "flesh out"};
    for (const auto& [id, text] : ideas) {
      changeset.items.push_back(editor::ChangesetItem{
          .id = id,
          .location = editor::ChangeLocation::mindMap,
          .title = text,
          .ai = true,
          .detail = editor::MindMapEditItem{.parentId = branch, .ideaId = "m0new" + id, .text = text}});
    }
    request.changesets = {changeset};
    return request;
  }
  std::string projectFile(TavroAppState& state, const std::string& path) {
    std::ifstream in(state.services().session->current()->summary.path + "/" + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> mapChildren(TavroAppState& state) {
    const nlohmann::json json = nlohmann::json::parse(projectFile(state, "plan/mindmap.json"));
    std::vector<std::string> texts;
    for (const auto& child : json["children"]) texts.push_back(child["text"]);
    return texts;
  }
  static void activateRow(const std::string& key) {
    waitFor(key);
    dynamic_cast<Gtk::ListBoxRow*>(findInAnyWindow(key))->activate();
    platform::testing::runUntilIdle();
  }
  static void chooseMenuEntry(const std::string& key) {
    waitFor(key);
    auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);
    platform::testing::runUntilIdle();
  }
  static void answerPrompt(const std::string& text) {
    waitFor("prompt.field");
    dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->set_text(text);
    click("prompt.ok");
  }
  static void key(Gtk::Widget& widget, guint keyval, GdkModifierType mods = GdkModifierType(0)) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.state = mods;
    event->key.send_event = TRUE;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
    platform::testing::runUntilIdle();
  }
  std::vector<std::string> headers() {
    std::vector<Gtk::Label*> labels;
    ui::testing::collect(*findInAnyWindow("plan.notes"), labels);
    std::vector<std::string> texts;
    for (Gtk::Label* label : labels) {
      if (label->get_style_context()->has_class("plan-header")) texts.push_back(label->get_text());
    }
    return texts;
  }
  void showMap(TavroAppState& state) {
    services::testing::await(state.mindMap().start("A ferry"));
    click("plan.segment.map");
    settle();
  }
  // The point of a keyed widget on the screen, at a fraction of its height.
  static std::string screenPoint(const std::string& key, double fraction = 0.5) {
    return pointerTo(ui::testing::screenPointOf(*findInAnyWindow(key), 0.5, fraction));
  }
  int width_ = 900;
};

TEST_F(PlanTab, AnEmptyPlanOffersThreeCardsAndItsNoteOpensInWrite) {
  TavroAppState& state = openPlan();
  waitFor("plan.empty");
  EXPECT_TRUE(shows("plan.empty.notes"));
  EXPECT_TRUE(shows("plan.empty.map"));
  EXPECT_TRUE(shows("plan.empty.character"));
  EXPECT_FALSE(shows("plan.segments"));
  EXPECT_FALSE(shows("plan.newNote"));
  ui::testing::savePngsInBothLooks(*window_, "plan-empty");
  click("plan.empty.notes");
  answerPrompt("Ideas");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  ASSERT_EQ(state.planNotes().state().notes.size(), 1u);
  const std::string note = "note:" + state.planNotes().state().notes.front().id;
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == note; }, kLimit));
}

TEST_F(PlanTab, NonFictionGroupsSourcesAndTopicsAfterANarratorSection) {
  TavroAppState& state = openPlan(format::ProjectType::nonfiction);
  waitFor("plan.empty.source");
  services::testing::await(state.planNotes().createNote("Outline"));
  state.router().go("/plan");
  waitFor("plan.notes");
  EXPECT_EQ(headers(), (std::vector<std::string>{"NOTES", "NARRATOR", "SOURCES", "TOPICS"}));
  EXPECT_TRUE(shows("plan.newNote"));
  EXPECT_TRUE(shows("plan.segments"));
}

TEST_F(PlanTab, ASwatchStoresItsColourAndTheFirstNoteCannotMoveUp) {
  TavroAppState& state = openPlan();
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  const std::string first = services::testing::await(state.planNotes().createNote("First"));
  services::testing::await(state.planNotes().createNote("Second"));
  state.router().go("/plan");
  waitFor("codex.menu." + nell);
  settle();
  ui::testing::savePngsInBothLooks(*window_, "plan-notes");

  click("note.menu." + first);
  waitFor("note.down." + first);
  EXPECT_FALSE(findInAnyWindow("note.up." + first));
  ui::testing::savePngsInBothLooks(*findInAnyWindow("note.down." + first)->get_toplevel(), "plan-note-menu");
  dynamic_cast<Gtk::Menu*>(findInAnyWindow("note.down." + first)->get_parent())->cancel();
  platform::testing::runUntilIdle();

  click("codex.menu." + nell);
  chooseMenuEntry("codex.colour." + nell);
  waitFor("colour.ffa33b2b");
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("colour.sheet")->get_toplevel(), "plan-colour-sheet");
  click("colour.ffa33b2b");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        for (const auto& entry : state.planNotes().state().codex) {
          if (entry.id == nell) return entry.color == 0xFFA33B2Bu;
        }
        return false;
      },
      kLimit));
  EXPECT_NE(projectFile(state, "codex/" + nell + ".md").find("a33b2b"), std::string::npos);
}

TEST_F(PlanTab, ACharactersVoiceEntryOpensTheirVoiceScreen) {
  TavroAppState& state = openPlan();
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  state.router().go("/plan");
  click("codex.menu." + nell);
  chooseMenuEntry("codex.voice." + nell);
  waitFor("voice.tabs");
  EXPECT_EQ(state.router().location(), "/voice");
  auto* title = dynamic_cast<Gtk::Label*>(findInAnyWindow("voice.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text().raw(), "Nell\u2019s voice");
  EXPECT_TRUE(shows("voice.none"));
}

// Without a chosen view, 700 window pixels are the narrowest that show the bubbles.
class PlanViewByWidth : public PlanTab, public ::testing::WithParamInterface<int> {};

TEST_P(PlanViewByWidth, WithoutAChosenViewTheWindowsWidthPicksListOrBubbles) {
  const int width = GetParam();
  TavroAppState& state = openPlan(format::ProjectType::novel, width);
  showMap(state);
  waitFor(width < 700 ? "mm.list" : "mm.bubbles");
  EXPECT_FALSE(shows(width < 700 ? "mm.bubbles" : "mm.list"));
  ui::testing::savePngsInBothLooks(*window_, width < 700 ? "plan-map-list" : "plan-map-bubbles");
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, PlanViewByWidth, ::testing::Values(699, 700),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST_F(PlanTab, TypingIntoTheOutlineAddsIdeasInOrderAndTabMovesNothingAtTheTop) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  showMap(state);
  activateRow("mm.addRow");
  auto& field = *dynamic_cast<Gtk::Entry*>(findInAnyWindow("mm.field.new"));
  for (const char* text : {"A", "B"}) {
    field.set_text(text);
    field.activate();
    platform::testing::runUntilIdle();
  }
  field.set_text("C");
  key(field, GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return mapChildren(state).size() == 3; }, kLimit));
  EXPECT_EQ(mapChildren(state), (std::vector<std::string>{"A", "B", "C"}));
  settle();
  ui::testing::savePngsInBothLooks(*window_, "plan-map-typed");

  const std::string firstId = state.mindMap().state().root->children.front().id;
  activateRow("mm.node." + firstId);
  waitFor("mm.field." + firstId);
  key(*findInAnyWindow("mm.field." + firstId), GDK_KEY_Tab);
  auto& folder = state.services().session->folder();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        bool moveNode = false;
        for (const auto& manifest : services::testing::await(folder.snapshots().list())) {
          moveNode |= manifest.note == "Move node";
        }
        return moveNode;
      },
      kLimit));
  EXPECT_EQ(mapChildren(state), (std::vector<std::string>{"A", "B", "C"}));
}

// A child's handle dropped on its own parent's row: the middle would put it
// where it already is, so nothing happens; the top quarter puts it before
// the parent, one level up.
TEST_F(PlanTab, AHandleDroppedOnItsParentsRowMovesOnlyFromTheTopQuarter) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string parent = services::testing::await(state.mindMap().addChild(rootId, "Parent"));
  const std::string child = services::testing::await(state.mindMap().addChild(parent, "Child"));
  click("plan.segment.map");
  waitFor("mm.drag." + child);
  settle();
  struct Case {
    double fraction;  // of the parent's row height, from its top
    std::optional<std::string> parentAfter;
    std::vector<std::string> rootChildrenAfter;
    std::string message;
  };
  const Case cases[] = {
      {0.5, parent, {parent}, ""},
      {0.1, rootId, {child, parent}, "Moved “Child”."},
  };
  for (const Case& drop : cases) {
    SCOPED_TRACE(drop.fraction);
    state.messenger().clear();
    ASSERT_EQ(xdotool(screenPoint("mm.drag." + child) + " mousedown 1"), 0);
    ASSERT_EQ(xdotool(screenPoint("mm.node." + parent, drop.fraction) + " mouseup 1"), 0);
    if (!drop.message.empty()) {
      ASSERT_TRUE(platform::testing::waitUntil([&] { return state.messenger().showing() == drop.message; }, kLimit));
    }
    settle();
    EXPECT_EQ(state.mindMap().state().root->parentOf(child), drop.parentAfter);
    std::vector<std::string> rootChildren;
    for (const auto& idea : state.mindMap().state().root->children) rootChildren.push_back(idea.id);
    EXPECT_EQ(rootChildren, drop.rootChildrenAfter);
    if (drop.message.empty()) {
      EXPECT_EQ(state.messenger().showing(), "");
    }
  }
}

// While a child's handle is held and moved, the row under the pointer is
// marked with where the idea would go, and no row where it may not; letting
// go clears the mark.
TEST_F(PlanTab, ADraggedHandleMarksTheRowWhereTheIdeaWouldGo) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string parent = services::testing::await(state.mindMap().addChild(rootId, "Parent"));
  const std::string child = services::testing::await(state.mindMap().addChild(parent, "Child"));
  const std::string other = services::testing::await(state.mindMap().addChild(rootId, "Other"));
  click("plan.segment.map");
  waitFor("mm.drag." + child);
  settle();
  // Every row's mark, as "<idea> <zone>".
  const auto marks = [&] {
    std::vector<std::string> found;
    for (const std::string& id : {rootId, parent, child, other}) {
      auto context = findInAnyWindow("mm.node." + id)->get_style_context();
      for (const char* zone : {"drop-before", "drop-inside", "drop-after"}) {
        if (context->has_class(zone)) found.push_back(id + " " + zone);
      }
    }
    return found;
  };
  struct Case {
    std::string over;
    double fraction;  // of that row's height, from its top
    std::vector<std::string> marked;
  };
  const Case cases[] = {
      {other, 0.5, {other + " drop-inside"}},   {other, 0.1, {other + " drop-before"}},
      {other, 0.9, {other + " drop-after"}},    {parent, 0.5, {}},  // already its parent
      {parent, 0.1, {parent + " drop-before"}}, {child, 0.5, {}},   // its own row
      {rootId, 0.1, {rootId + " drop-inside"}},
  };
  // The drag leaves the handle within the idea's own row first, which marks
  // nothing: GTK hands on no motion for the move that leaves the handle.
  ASSERT_EQ(xdotool(screenPoint("mm.drag." + child) + " mousedown 1"), 0);
  ASSERT_EQ(xdotool(screenPoint("mm.node." + child, 0.3)), 0);
  for (const Case& hover : cases) {
    SCOPED_TRACE(hover.over + " at " + std::to_string(hover.fraction));
    ASSERT_EQ(xdotool(screenPoint("mm.node." + hover.over, hover.fraction)), 0);
    // GTK hands on pointer motion at its next frame; each case's marks
    // differ from the one before.
    platform::testing::waitUntil([&] { return marks() == hover.marked; }, kLimit);
    EXPECT_EQ(marks(), hover.marked);
  }
  ASSERT_EQ(xdotool(screenPoint("mm.node." + child) + " mouseup 1"), 0);
  platform::testing::waitUntil([&] { return marks().empty(); }, kLimit);
  EXPECT_EQ(marks(), std::vector<std::string>{});
  EXPECT_EQ(state.mindMap().state().root->parentOf(child), parent) << "dropped on its own row, it stays";
}

// Each bubble is an accessible child of the drawing, keyed by its idea and
// named by its text, and the children follow the map.
TEST_F(PlanTab, BubblesAreAccessibleChildrenKeyedByTheirIdeas) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 1000);
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string x = services::testing::await(state.mindMap().addChild(rootId, "X"));
  click("plan.segment.map");
  waitFor("mm.bubbles");
  settle();
  auto children = [] { return drawnChildren(*findInAnyWindow("mm.bubbles")); };
  using Children = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(children(), (Children{{"mm.bubble." + rootId, "Root"}, {"mm.bubble." + x, "X"}}));
  const std::string y = services::testing::await(state.mindMap().addChild(x, "Y"));
  settle();
  EXPECT_EQ(children(), (Children{{"mm.bubble." + rootId, "Root"}, {"mm.bubble." + x, "X"}, {"mm.bubble." + y, "Y"}}));
}

// Every bubble holds its text whole inside the picture, and none lies over
// another: the root alone, and with ideas on its first ring all round it.
TEST_F(PlanTab, BubblesLieWholeInThePictureAndApartFromEachOther) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 1000);
  services::testing::await(state.mindMap().start(
      "A lighthouse keeper's last winter, when the lamp fails and the supply boat does not come"));
  const std::string rootId = state.mindMap().state().root->id;
  click("plan.segment.map");
  waitFor("mm.bubbles");
  settle();
  auto& bubbles = *dynamic_cast<ui::plan::BubblesView*>(findInAnyWindow("mm.bubbles"));
  auto expectLaidOutWell = [&](std::size_t count) {
    const auto boxes = bubbles.bubbleBoxes();
    ASSERT_EQ(boxes.size(), count);
    const ui::plan::Bounds picture = bubbles.pictureBounds();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& [id, box] = boxes[i];
      EXPECT_TRUE(box.left >= picture.left && box.right <= picture.right && box.top >= picture.top &&
                  box.bottom <= picture.bottom)
          << id << " reaches beyond the picture";
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const ui::plan::Bounds& other = boxes[j].second;
        const bool apart =
            box.right <= other.left || other.right <= box.left || box.bottom <= other.top || other.bottom <= box.top;
        EXPECT_TRUE(apart) << id << " lies over " << boxes[j].first;
      }
    }
  };
  expectLaidOutWell(1);
  for (const char* text :
       {"The keeper counts the oil left in the store", "The boat", "A storm from the north", "Letters"}) {
    services::testing::await(state.mindMap().addChild(rootId, text));
  }
  settle();
  expectLaidOutWell(5);
  ui::testing::savePng(bubbles, "plan-bubbles-long-root");
}

// The link picker lists notes and the draft's scenes under their headings,
// and a link chosen twice is kept once; the pin picker says when there are
// no notes, and otherwise pins the chosen one as a new idea linked to it.
TEST_F(PlanTab, TheLinkAndPinPickersOfferNotesAndScenes) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  click("plan.segment.map");
  waitFor("mm.more." + rootId);
  auto chooseAction = [&](const std::string& action) {
    click("mm.more." + rootId);
    waitFor(action);
    click(action);
  };
  click("mm.more." + rootId);
  waitFor("mm.delete");
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("mm.delete")->get_toplevel(), "plan-node-actions");
  ui::testing::pressKeyIn(*findInAnyWindow("mm.delete")->get_toplevel(), GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([] { return !findInAnyWindow("mm.delete"); }, kLimit));

  chooseAction("mm.pin");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.messenger().showing() == "No notes yet. Add one in Notes."; }, kLimit));

  const std::string note = services::testing::await(state.planNotes().createNote("Tides"));
  const std::string scene = state.services().session->current()->structure.draft().children.front().children.front().id;
  for (const std::string& choice : {"mm.linkTo." + scene, "mm.linkNote." + note, "mm.linkNote." + note}) {
    chooseAction("mm.link");
    waitFor(choice);
    if (choice == "mm.linkTo." + scene) {
      platform::testing::runUntilIdle();
      ui::testing::savePngsInBothLooks(*findInAnyWindow(choice)->get_toplevel(), "plan-link-picker");
    }
    EXPECT_TRUE(shows("mm.linkTo." + scene));
    EXPECT_TRUE(shows("mm.linkNote." + note));
    click(choice);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !findInAnyWindow("mm.link.sheet"); }, kLimit));
  }
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.mindMap().state().root->links.size() == 2; }, kLimit));
  EXPECT_EQ(state.mindMap().state().root->links, (std::vector<format::MindMapLink>{{"binder", scene}, {"note", note}}));

  chooseAction("mm.pin");
  waitFor("mm.pinNote." + note);
  platform::testing::runUntilIdle();
  ui::testing::savePngsInBothLooks(*findInAnyWindow("mm.pinNote." + note)->get_toplevel(), "plan-pin-picker");
  click("mm.pinNote." + note);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.mindMap().state().root->children.size() == 1; }, kLimit));
  const format::MindMapNode& pinned = state.mindMap().state().root->children.front();
  EXPECT_EQ(pinned.text, "Tides");
  EXPECT_EQ(pinned.links, (std::vector<format::MindMapLink>{{"note", note}}));
}

// Tab and the arrow keys reach every control of the notes and of the
// outline.
TEST_F(PlanTab, TheKeyboardAloneReachesEveryControl) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.planNotes().createNote("Tides"));
  services::testing::await(state.planNotes().createNote("Currents"));
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  services::testing::await(state.mindMap().addChild(rootId, "X"));
  for (const char* segment : {"plan.segment.notes", "plan.segment.map"}) {
    SCOPED_TRACE(segment);
    click(segment);
    settle();
    const std::set<std::string> focusable = ui::testing::focusableKeys(*findInAnyWindow("plan.screen"));
    EXPECT_GT(focusable.size(), 4u);
    const std::set<std::string> reached = ui::testing::keysReachedByKeyboard(*window_, *findInAnyWindow(segment));
    for (const std::string& key : focusable)
      EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
  }
}

// Every control of the notes and of the mind map tells an assistive tool
// what it is.
TEST_F(PlanTab, EveryControlOfTheNotesAndTheMindMapHasAName) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.planNotes().createNote("Tides"));
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  services::testing::await(state.mindMap().addChild(rootId, "The lighthouse"));
  for (const char* segment : {"plan.segment.notes", "plan.segment.map"}) {
    SCOPED_TRACE(segment);
    click(segment);
    settle();
    std::vector<std::string> unnamed;
    collectUnnamed(*findInAnyWindow("plan.screen"), unnamed);
    EXPECT_THAT(unnamed, ::testing::IsEmpty());
  }
}

// Every sheet, dialog and menu of the notes and the outline is walked by
// the keyboard alone and closed by Escape. The narrator picker is a group of
// radio buttons: Escape closes it, and Down moves to the next narrator and
// chooses it.
TEST_F(PlanTab, TheKeyboardAloneWalksEverySheetAndMenuAndEscapeClosesThem) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  const std::string note = services::testing::await(state.planNotes().createNote("Tides"));
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string x = services::testing::await(state.mindMap().addChild(rootId, "X"));
  const std::string y = services::testing::await(state.mindMap().addChild(rootId, "Y"));
  const std::string z = services::testing::await(state.mindMap().addChild(y, "Z"));
  state.router().go("/plan");
  waitFor("codex.menu." + nell);
  settle();
  const std::string before = projectFile(state, "plan/mindmap.json");

  struct Opening {
    std::string opener;                   // pressed on the screen
    std::string action;                   // then chosen in the sheet or menu it opens, if any
    std::string start;                    // the control the walk starts from
    std::string pictured;                 // the name of its pictures, if taken here
    std::function<void()> check = [] {};  // what it shows, checked before the walk
  };
  const auto hereIsNoChoice = [&] {
    auto* here = dynamic_cast<Gtk::Button*>(findInAnyWindow("mm.moveUnder." + rootId));
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->get_label(), "Root · Already here");
    EXPECT_FALSE(here->is_sensitive()) << "the idea's own parent cannot be chosen";
    EXPECT_TRUE(shows("mm.moveUnder." + z)) << "an idea deeper down can be";
    EXPECT_FALSE(findInAnyWindow("mm.moveUnder." + x)) << "nor the idea itself";
  };
  const auto asksToClear = [] {
    auto* dialog = dynamic_cast<Gtk::Window*>(findInAnyWindow("mm.clear"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->get_title(), "Clear the mind map?");
    EXPECT_TRUE(shows("mm.clear.cancel"));
  };
  const std::vector<Opening> openings{
      {"note.menu." + note, "", "note.rename." + note, ""},
      {"codex.menu." + nell, "", "codex.rename." + nell, ""},
      {"codex.menu." + nell, "codex.colour." + nell, "colour.ffa33b2b", ""},
      {"plan.segment.map", "", "", ""},
      {"mm.more." + x, "", "mm.addChild", "",
       [] {
         std::vector<Gtk::Label*> lines;
         ui::testing::collect(*findInAnyWindow("mm.moveUnder"), lines);
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_EQ(lines[0]->get_text(), "Move under…");
         EXPECT_EQ(lines[1]->get_text(), "With everything under it");
       }},
      {"mm.more." + x, "mm.edit", "prompt.field", ""},
      {"mm.more." + x, "mm.moveUnder", "mm.moveUnder." + y, "plan-move-under-picker", hereIsNoChoice},
      {"mm.more." + x, "mm.link", "mm.linkNote." + note, ""},
      {"mm.more." + x, "mm.pin", "mm.pinNote." + note, ""},
      {"mm.more." + rootId, "mm.delete", "mm.clear.confirm", "plan-clear-map-dialog", asksToClear},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.opener + " " + opening.action);
    click(opening.opener);
    if (opening.start.empty()) {
      settle();
      continue;
    }
    if (!opening.action.empty()) {
      waitFor(opening.action);
      if (dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(opening.action))) {
        chooseMenuEntry(opening.action);
      } else {
        click(opening.action);
      }
    }
    waitFor(opening.start);
    platform::testing::runUntilIdle();
    opening.check();
    if (!opening.pictured.empty()) {
      ui::testing::savePngsInBothLooks(*findInAnyWindow(opening.start)->get_toplevel(), opening.pictured);
    }
    expectKeyboardWalkThenEscapeCloses(opening.start);
  }
  EXPECT_EQ(projectFile(state, "plan/mindmap.json"), before) << "Escape changed nothing";

  click("plan.segment.notes");
  click("plan.narratedBy");
  waitFor("narrator." + nell);
  platform::testing::runUntilIdle();
  EXPECT_TRUE(dynamic_cast<Gtk::RadioButton*>(findInAnyWindow("narrator.outside"))->get_active());
  ui::testing::savePngsInBothLooks(*findInAnyWindow("narrator." + nell)->get_toplevel(), "plan-narrator-picker");
  auto picker = [] { return dynamic_cast<Gtk::Window*>(findInAnyWindow("narrator.outside")->get_toplevel()); };
  ui::testing::pressKeyIn(*picker(), GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([] { return !findInAnyWindow("narrator.outside"); }, kLimit));
  EXPECT_EQ(state.services().session->current()->meta.narratedBy, std::nullopt);
  click("plan.narratedBy");
  waitFor("narrator.outside");
  ui::testing::activate(*picker());
  findInAnyWindow("narrator.outside")->grab_focus();
  EXPECT_EQ(ui::testing::focusableKeys(*picker()), (std::set<std::string>{"narrator.outside", "narrator." + nell}));
  ui::testing::pressKeyIn(*picker(), GDK_KEY_Down);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.services().session->current()->meta.narratedBy == std::optional<std::string>(nell); }, kLimit))
      << "Down chooses the next narrator";
  EXPECT_TRUE(platform::testing::waitUntil([] { return !findInAnyWindow("narrator.outside"); }, kLimit));
}

TEST_F(PlanTab, ACorruptMapFileSaysSoAndLeadsToHistory) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 600);
  services::testing::await(state.mindMap().start("A ferry"));
  {
    std::ofstream out(state.services().session->current()->summary.path + "/plan/mindmap.json", std::ios::trunc);
    out << "{ not json";
  }
  services::testing::await(state.mindMap().load());
  click("plan.segment.map");
  waitFor("mm.error");
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(findInAnyWindow("mm.error"))->get_text(), "Mind map file unreadable");
  click("mm.restore");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.router().location().starts_with("/history"); }, kLimit));
}

// A chain of ideas as deep as the map goes, the root first; the idea i has
// the id "deep" + i.
nlohmann::json deepestChain() {
  nlohmann::json node = {{"id", "deep" + std::to_string(format::MindMapNode::maxDepth - 1)}, {"text", "Idea"}};
  for (std::size_t i = format::MindMapNode::maxDepth - 1; i-- > 0;) {
    node = {{"id", "deep" + std::to_string(i)}, {"text", "Idea"}, {"children", nlohmann::json::array({node})}};
  }
  return node;
}

// A map as deep as it goes, listed in a window too narrow for the bubbles.
class DeepMapListed : public PlanTab {
 protected:
  TavroAppState& openDeepMap() {
    TavroAppState& state = openPlan(format::ProjectType::novel, 600);
    {
      std::ofstream out(state.services().session->current()->summary.path + "/plan/mindmap.json", std::ios::trunc);
      out << deepestChain().dump();
    }
    services::testing::await(state.mindMap().load());
    click("plan.segment.map");
    settle();
    return state;
  }
};

// Its indent scrolls sideways inside the window: the window keeps its
// width (it once grew past the screen, and so switched to the bubbles).
TEST_F(DeepMapListed, ItsIndentScrollsSidewaysInsideTheWindow) {
  openDeepMap();
  waitFor("mm.node.deep99");
  EXPECT_FALSE(shows("mm.bubbles"));
  EXPECT_EQ(window_->get_width(), 600);
  auto* list = dynamic_cast<Gtk::ScrolledWindow*>(findInAnyWindow("mm.list")->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  ASSERT_TRUE(list);
  EXPECT_LE(list->get_allocated_width(), 600);
  const Glib::RefPtr<Gtk::Adjustment> across = list->get_hadjustment();
  EXPECT_LE(across->get_page_size(), 600);
  // A chevron tells assistive tools which idea it closes, as Actions does.
  EXPECT_STREQ(atk_object_get_name(findInAnyWindow("mm.toggle.deep0")->get_accessible()->gobj()), "Collapse Idea");
  // The deepest row's indent, 8 + 20 per level, lies off to the side.
  EXPECT_GT(across->get_upper(), 8 + 20 * 99);
}

// The idea at the deepest level offers no child, saying why, before any
// text is typed for one; the idea above it still takes another.
TEST_F(DeepMapListed, AnIdeaAtTheDeepestLevelOffersNoChildAndSaysWhy) {
  openDeepMap();
  const std::string reason =
      "The mind map goes 100 ideas deep at most, so this idea cannot go further down: put it beside another instead.";
  struct Case {
    std::string idea;
    bool takesChild;
  };
  for (const Case& c : {Case{"deep99", false}, Case{"deep98", true}}) {
    SCOPED_TRACE(c.idea);
    click("mm.more." + c.idea);
    waitFor("mm.addChild");
    Gtk::Widget* add = findInAnyWindow("mm.addChild");
    EXPECT_EQ(add->get_sensitive(), c.takesChild);
    std::vector<Gtk::Label*> lines;
    ui::testing::collect(*add, lines);
    std::vector<std::string> texts;
    for (Gtk::Label* line : lines) texts.push_back(line->get_text());
    const std::vector<std::string> shown =
        c.takesChild ? std::vector<std::string>{"Add child"} : std::vector<std::string>{"Add child", reason};
    EXPECT_EQ(texts, shown);
    const char* description = atk_object_get_description(add->get_accessible()->gobj());
    EXPECT_EQ(description ? std::string(description) : "", c.takesChild ? "" : reason);
    ui::testing::pressKeyIn(*add->get_toplevel(), GDK_KEY_Escape);
    ASSERT_TRUE(platform::testing::waitUntil([] { return !findInAnyWindow("mm.addChild"); }, kLimit));
  }
  EXPECT_FALSE(findInAnyWindow("prompt.field"));
}

TEST_F(PlanTab, BubblesDragIntoEachOtherMarkedWithUndoAndZoomOutToAThird) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 1000);
  services::testing::await(state.mindMap().start("Root"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string a = services::testing::await(state.mindMap().addChild(rootId, "X"));
  const std::string b = services::testing::await(state.mindMap().addChild(rootId, "Y"));
  const std::string before = projectFile(state, "plan/mindmap.json");
  click("plan.segment.map");
  waitFor("mm.bubbles");
  settle();
  auto& bubbles = *dynamic_cast<ui::plan::BubblesView*>(findInAnyWindow("mm.bubbles"));
  auto screenOf = [&](const std::string& id) {
    const auto centre = *bubbles.centreOf(id);
    return pointerTo(ui::testing::screenPointAt(bubbles, static_cast<int>(centre.x), static_cast<int>(centre.y)));
  };

  // The root does not drag: pressing and moving it pans nothing into a move.
  ASSERT_EQ(xdotool(screenOf(rootId) + " mousedown 1"), 0);
  ASSERT_EQ(xdotool(screenOf(a) + " mouseup 1"), 0);
  settle();
  EXPECT_EQ(projectFile(state, "plan/mindmap.json"), before);

  // While dragged, the bubble it would go into is marked; its own parent,
  // which it is already in, is not; letting go clears the mark.
  ASSERT_EQ(xdotool(screenOf(a) + " mousedown 1"), 0);
  ASSERT_EQ(xdotool(screenOf(rootId)), 0);
  ASSERT_EQ(xdotool(screenOf(b)), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return bubbles.markedDrop() == b; }, kLimit));
  ASSERT_EQ(xdotool(screenOf(rootId)), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !bubbles.markedDrop(); }, kLimit));
  ASSERT_EQ(xdotool(screenOf(b)), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return bubbles.markedDrop() == b; }, kLimit));
  ASSERT_EQ(xdotool(screenOf(b) + " mouseup 1"), 0);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !bubbles.markedDrop(); }, kLimit));
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.messenger().showing() == "Moved “X” under “Y”."; }, kLimit));
  EXPECT_EQ(state.mindMap().state().root->parentOf(a), b);
  click("mm.moved.action");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return projectFile(state, "plan/mindmap.json") == before; }, kLimit));

  for (int step = 0; step < 30; ++step) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(bubbles.get_window()->gobj()));
    event->scroll.direction = GDK_SCROLL_DOWN;
    event->scroll.state = GDK_CONTROL_MASK;
    event->scroll.x = 100;
    event->scroll.y = 100;
    gtk_widget_event(GTK_WIDGET(bubbles.gobj()), event);
    gdk_event_free(event);
  }
  EXPECT_DOUBLE_EQ(bubbles.transform().scale, 0.3);
}

// Ideas the AI proposes for a branch stand under it in both views, with
// the bar above; accepting adds them to the file, and Undo takes them out.
TEST_F(PlanTab, ProposedIdeasShowInBothViewsAndAreAcceptedWithUndo) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 1000);
  services::testing::await(state.mindMap().start("The river"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string floods = services::testing::await(state.mindMap().addChild(rootId, "Floods"));
  const std::string before = projectFile(state, "plan/mindmap.json");
  bloc::testing::RecordingAiRequests ai;
  MapWithAi plan(state, ai, 1000);
  Gtk::Window& window = plan.window;
  ui::testing::settleAt(window, 1000, 760);

  // Asking for ideas tags the request with the branch they go under.
  ui::plan::fleshOutBranch(ai, state.mindMap(), floods);
  ASSERT_EQ(ai.started.size(), 1u);
  EXPECT_EQ(ai.started[0].inlineTag, "mindmap:" + floods);
  EXPECT_NE(ai.started[0].text.find("\u201cFloods\u201d [" + floods + "]"), std::string::npos) << ai.started[0].text;
  EXPECT_EQ(ai.started[0].scope, ai::ScopeKind::book);
  EXPECT_TRUE(ai.started[0].send);

  ai.emit(
      proposing(floods, "ai-ghosts", {{"g0", "Spring melt"}, {"g1", "Broken levee"}, {"g2", "The mayor's promise"}}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return platform::ui::findKeyed(window, "mm.ghost.bar"); }, kLimit));
  ui::testing::settleAt(window, 1000, 760);
  EXPECT_EQ(static_cast<Gtk::Label*>(platform::ui::findKeyed(window, "mm.ghost.text"))->get_text(),
            "3 proposed ideas for “Floods”");
  using Children = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(drawnChildren(*platform::ui::findKeyed(window, "mm.bubbles")),
            (Children{{"mm.bubble." + rootId, "The river"},
                      {"mm.bubble." + floods, "Floods"},
                      {"mm.ghost.g0", "Spring melt"},
                      {"mm.ghost.g1", "Broken levee"},
                      {"mm.ghost.g2", "The mayor's promise"}}));
  ui::testing::savePngsInBothLooks(window, "plan-ghost-ideas-bubbles");

  ui::testing::settleAt(window, 650, 760);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return platform::ui::findKeyed(window, "mm.list"); }, kLimit));
  for (const char* id : {"g0", "g1", "g2"}) {
    EXPECT_NE(platform::ui::findKeyed(window, std::string("mm.ghost.") + id), nullptr) << id;
  }
  ui::testing::savePngsInBothLooks(window, "plan-ghost-ideas-list");

  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "mm.ghost.acceptAll"))->clicked();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.messenger().showing() == "Added 3 ideas"; }, kLimit));
  EXPECT_EQ(ai.calls, std::vector<std::string>{"dismiss"});
  const auto children = [&] {
    std::vector<std::string> texts;
    const nlohmann::json map = nlohmann::json::parse(projectFile(state, "plan/mindmap.json"));
    for (const auto& child : map["children"][0]["children"]) texts.push_back(child["text"]);
    return texts;
  };
  EXPECT_EQ(children(), (std::vector<std::string>{"Spring melt", "Broken levee", "The mayor's promise"}));
  ai.emit(bloc::AiRequestState{});  // the dismissed request, as the holder leaves it
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !platform::ui::findKeyed(window, "mm.ghost.bar"); }, kLimit));

  click("mm.ghost.undo");
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.messenger().showing() == "Removed the 3 new ideas."; }, kLimit));
  EXPECT_EQ(projectFile(state, "plan/mindmap.json"), before);
}

// The request changes many times while its ideas show (progress, credits)
// and the screen draws again on a new width; the outline and the bar stay
// the same widgets until the ideas themselves change, so a click lands on
// what it was aimed at.
TEST_F(PlanTab, TheOutlineAndTheBarStayWhileNothingTheyShowChanges) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 650);
  services::testing::await(state.mindMap().start("The river"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string floods = services::testing::await(state.mindMap().addChild(rootId, "Floods"));
  bloc::testing::RecordingAiRequests ai;
  MapWithAi plan(state, ai, 650);
  Gtk::Window& window = plan.window;
  const bloc::AiRequestState request = proposing(floods, "ai-two", {{"g0", "Drought"}, {"g1", "Broken levee"}});
  ai.emit(request);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return platform::ui::findKeyed(window, "mm.ghost.bar"); }, kLimit));
  ui::testing::settleAt(window, 650, 760);

  // Marked by name: a new widget could take a freed one's address.
  const std::vector<std::string> keys{"mm.ghost.bar",      "mm.ghost.acceptAll", "mm.node." + floods,
                                      "mm.more." + floods, "mm.ghostRow.g0",     "mm.addRow"};
  for (const std::string& key : keys) platform::ui::findKeyed(window, key)->set_name("shown-before");
  const auto replaced = [&] {
    std::vector<std::string> keysOfNewWidgets;
    for (const std::string& key : keys) {
      Gtk::Widget* widget = platform::ui::findKeyed(window, key);
      if (!widget || widget->get_name() != "shown-before") keysOfNewWidgets.push_back(key);
    }
    return keysOfNewWidgets;
  };
  bloc::AiRequestState later = request;
  later.progress = "Saving the ideas";
  later.seq = request.seq + 1;
  ai.emit(later);
  ui::testing::settleAt(window, 640, 760);  // a new width draws the screen again
  EXPECT_EQ(replaced(), std::vector<std::string>{});

  // One idea rejected: the bar and the outline show the one left.
  bloc::AiRequestState rejected = later;
  rejected.rejected = {0};
  ai.emit(rejected);
  platform::testing::runUntilIdle();
  EXPECT_EQ(static_cast<Gtk::Label*>(platform::ui::findKeyed(window, "mm.ghost.text"))->get_text(),
            "1 proposed idea for \u201cFloods\u201d");
  EXPECT_EQ(platform::ui::findKeyed(window, "mm.ghostRow.g0"), nullptr);
  EXPECT_NE(platform::ui::findKeyed(window, "mm.ghostRow.g1"), nullptr);
}

// A refused or rejected proposal writes nothing; a branch gone from the map
// takes the bar with it.
TEST_F(PlanTab, RejectedOrOrphanedIdeasLeaveTheMapAsItWas) {
  TavroAppState& state = openPlan(format::ProjectType::novel, 650);
  services::testing::await(state.mindMap().start("The river"));
  const std::string rootId = state.mindMap().state().root->id;
  const std::string floods = services::testing::await(state.mindMap().addChild(rootId, "Floods"));
  const std::string before = projectFile(state, "plan/mindmap.json");
  bloc::testing::RecordingAiRequests ai;
  MapWithAi plan(state, ai, 650);
  Gtk::Window& window = plan.window;
  const bloc::AiRequestState request = proposing(floods, "ai-one", {{"g0", "Drought"}});
  ai.emit(request);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return platform::ui::findKeyed(window, "mm.ghost.bar"); }, kLimit));
  EXPECT_EQ(static_cast<Gtk::Label*>(platform::ui::findKeyed(window, "mm.ghost.text"))->get_text(),
            "1 proposed idea for “Floods”");
  // An idea whose parent has gone refuses the whole set and keeps the request.
  bloc::AiRequestState misplaced = request;
  std::get<editor::MindMapEditItem>(misplaced.changesets[0].items[0].detail).parentId = "gone0000";
  ai.emit(misplaced);
  platform::testing::runUntilIdle();
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "mm.ghost.acceptAll"))->clicked();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.messenger().showing() == "The idea it goes under is no longer there. Nothing was changed."; },
      kLimit));
  EXPECT_TRUE(ai.calls.empty());
  EXPECT_EQ(projectFile(state, "plan/mindmap.json"), before);

  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "mm.ghost.rejectAll"))->clicked();
  EXPECT_EQ(ai.calls, std::vector<std::string>{"dismiss"});
  EXPECT_EQ(state.messenger().showing(), "Ideas discarded. Your mind map is unchanged.");
  EXPECT_EQ(projectFile(state, "plan/mindmap.json"), before);

  services::testing::await(state.mindMap().remove(floods));
  ai.emit(request);
  platform::testing::runUntilIdle();
  EXPECT_EQ(platform::ui::findKeyed(window, "mm.ghost.bar"), nullptr);
  EXPECT_EQ(platform::ui::findKeyed(window, "mm.ghost.g0"), nullptr);
}

// A plan screen of its own over the application's plan holders, with the
// doubles of the AI, voices and dictation holders.
class PlanFeatures : public PlanTab {
 protected:
  void SetUp() override {
    PlanTab::SetUp();
    writePreferencesWithRelay(nlohmann::json::object());  // the AI never reaches the network
  }
  void TearDown() override {
    own_.remove();
    screen_.reset();
    PlanTab::TearDown();
  }
  TavroAppState& openScreen() {
    TavroAppState& state = openPlan();
    state.router().go("/manage");  // the application's own plan screen leaves
    voices_.names = {{"builtin:f2", "Vuzirivovu female"}};
    starters_ = std::make_unique<bloc::AiStarters>(
        bloc::AiStarters{state.steps(), state.settings(), *state.services().session, &ai_});
    screen_ = std::make_unique<ui::plan::PlanScreen>(ui::plan::PlanScreenLinks{
        state.planNotes(),
        state.mindMap(),
        state.settings(),
        state.editor(),
        *state.services().session,
        state.messenger(),
        [this] { ++writes_; },
        [] {},
        ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
        state.steps(),
        [] {},
        nullptr,
        {},
        bloc::LaterHolders{.ai = &ai_,
                           .prerenderer = &prerenderer_,
                           .voices = &voices_,
                           .dictation = &dictation_,
                           .voiceTarget = &dictation_},
        state.services().database.get(),
        {},
        starters_.get(),
        &state.provider().read<data::BinderRepository>(),
        [this] { ++narratorVoiceOpened_; }});
    own_.add(*screen_);
    settleOwn();
    return state;
  }
  void settleOwn() { ui::testing::settleAt(own_, 900, 800); }
  Gtk::Widget* own(const std::string& key) { return platform::ui::findKeyed(own_, key); }
  bool showsOwn(const std::string& key) { return showsIn(own_, key); }
  void modes(TavroAppState& state, services::AiMode ai, bool voice) {
    services::testing::await(state.settings().setAiMode(ai));
    services::testing::await(state.settings().setVoice(voice));
    platform::testing::runUntilIdle();
    settleOwn();
  }
  // The entries of a menu opened by its button.
  std::vector<std::string> menuOf(const std::string& button, const std::string& firstEntry) {
    dynamic_cast<Gtk::Button*>(own(button))->clicked();
    waitFor(firstEntry);
    std::vector<std::string> keys;
    for (Gtk::Widget* child : findInAnyWindow(firstEntry)->get_parent()->get_children()) {
      if (std::string key = platform::ui::keyOf(*child); !key.empty()) keys.push_back(key);
    }
    return keys;
  }
  static std::string subtitleOf(Gtk::Widget& row) {
    std::vector<Gtk::Label*> labels;
    ui::testing::collect(row, labels);
    for (Gtk::Label* label : labels) {
      if (label->get_style_context()->has_class("muted")) return label->get_text();
    }
    return "";
  }

  Gtk::Window own_;
  bloc::testing::RecordingAiRequests ai_;
  bloc::testing::RecordingPrerenderer prerenderer_;
  bloc::testing::RecordingVoices voices_;
  bloc::testing::RecordingDictation dictation_;
  std::unique_ptr<bloc::AiStarters> starters_;
  std::unique_ptr<ui::plan::PlanScreen> screen_;
  int writes_ = 0;
  int narratorVoiceOpened_ = 0;
};

// Fleshing out an entry and asking about the whole book are requests about
// the project, which the AI does not carry out: with the AI on or off the
// codex menu and the top bar offer neither.
TEST_F(PlanFeatures, TheCodexMenuOffersNoRequestThatCannotRunWhateverTheAiMode) {
  TavroAppState& state = openScreen();
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  settleOwn();
  for (const services::AiMode mode : {services::AiMode::off, services::AiMode::editing, services::AiMode::full}) {
    SCOPED_TRACE(static_cast<int>(mode));
    modes(state, mode, false);
    EXPECT_EQ(menuOf("codex.menu." + nell, "codex.colour." + nell),
              (std::vector<std::string>{"codex.rename." + nell, "codex.colour." + nell, "codex.delete." + nell}));
    if (mode == services::AiMode::off) {
      ui::testing::savePngsInBothLooks(*findInAnyWindow("codex.colour." + nell)->get_toplevel(), "plan-codex-menu");
    }
    closeMenuHolding("codex.colour." + nell);
    EXPECT_EQ(platform::ui::findKeyed(own_, "plan.ai"), nullptr);
  }
  EXPECT_TRUE(ai_.started.empty());
}

TEST_F(PlanFeatures, WithVoiceOnNotesAreDictatedIntoAndTheNarratorLeadsToItsVoice) {
  TavroAppState& state = openScreen();
  EXPECT_NE(std::find(voices_.calls.begin(), voices_.calls.end(), "load"), voices_.calls.end())
      << "the screen loads the voices";
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsOwn("plan.narratedBy"); }, kLimit))
      << "the empty plan names the narrator";
  const std::string note = services::testing::await(state.planNotes().createNote("Tides"));
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  services::testing::await(
      state.provider().read<data::PlanRepository>().updateCodexEntry(nell, [](const format::CodexEntry& entry) {
        format::CodexEntry voiced = entry;
        voiced.voice = "builtin:f2";
        return voiced;
      }));
  services::testing::await(state.planNotes().load());
  modes(state, services::AiMode::off, true);
  ASSERT_NE(own("codex." + nell), nullptr);
  EXPECT_EQ(subtitleOf(*own("codex." + nell)), "Voice: Vuzirivovu female");

  // The narrator row stands under the characters' heading; an outside
  // narrator's voice is chosen on the voice screen.
  ASSERT_TRUE(showsOwn("plan.narratedBy"));
  ASSERT_TRUE(showsOwn("plan.narratorVoice"));
  EXPECT_EQ(subtitleOf(*own("plan.narratorVoice")), "The system voice");
  ui::testing::savePngsInBothLooks(own_, "plan-notes-voice-on");
  dynamic_cast<Gtk::Button*>(own("plan.narratorVoice"))->clicked();
  EXPECT_EQ(narratorVoiceOpened_, 1);

  // Dictating into a note opens it in Write with voice mode on, listening.
  EXPECT_EQ(menuOf("note.menu." + note, "note.rename." + note),
            (std::vector<std::string>{"note.rename." + note, "note.style." + note, "note.dictate." + note,
                                      "note.delete." + note}));
  auto* dictate = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("note.dictate." + note));
  dynamic_cast<Gtk::Menu*>(dictate->get_parent())->activate_item(*dictate);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return dictation_.calls.size() == 2; }, kLimit));
  EXPECT_EQ(dictation_.calls, (std::vector<std::string>{"setMode on", "start"}));
  EXPECT_EQ(writes_, 1);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId == "note:" + note; }, kLimit));
}

// With the AI and voice on, Tab and the arrows reach the narrator's rows too, and the arrows every entry of the note
// and codex menus.
TEST_F(PlanFeatures, TheKeyboardReachesTheControlsOfEveryFeature) {
  TavroAppState& state = openScreen();
  const std::string note = services::testing::await(state.planNotes().createNote("Tides"));
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  modes(state, services::AiMode::full, true);
  EXPECT_EQ(menuOf("note.menu." + note, "note.dictate." + note).size(), 4u);
  expectKeyboardWalkThenEscapeCloses("note.dictate." + note);
  EXPECT_EQ(menuOf("codex.menu." + nell, "codex.colour." + nell).size(), 3u);
  expectKeyboardWalkThenEscapeCloses("codex.colour." + nell);
  EXPECT_TRUE(ai_.started.empty()) << "Escape asks the assistant nothing";
  EXPECT_TRUE(dictation_.calls.empty()) << "Escape dictates nothing";
  const std::set<std::string> focusable = ui::testing::focusableKeys(*screen_);
  for (const char* key : {"plan.narratedBy", "plan.narratorVoice", "plan.steps"}) {
    EXPECT_TRUE(focusable.count(key)) << key;
  }
  const std::set<std::string> reached = ui::testing::keysReachedByKeyboard(own_, *own("plan.segment.notes"));
  for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
}

}  // namespace
}  // namespace tavro::app
