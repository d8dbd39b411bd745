// What the contents screen decides from the binder alone: row menus, drops,
// placement of new documents, the move-to candidates, the move bar, the
// template choices and the audio marks.
#include "tavro/ui/contents/contents_rules.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::ui::contents {
namespace {

using format::BinderNode;
using format::NodeKind;
using ::testing::ElementsAre;

// The title is the id, so the expected labels and titles below can be read straight from the
// sample tree. Only text nodes get a file; s1 gets text/s1.md.
BinderNode node(const std::string& id, NodeKind kind, std::vector<BinderNode> children = {}) {
  BinderNode made = BinderNode::make(id, kind, id);
  if (kind == NodeKind::text) made.file = "text/" + id + ".md";
  made.children = std::move(children);
  return made;
}

// Draft: ch1 (s1, s2, s3), ch2 (s4); research: r1; trash: old (a folder).
format::Structure sample() {
  return format::Structure::withMatter({
      node("draft", NodeKind::draftRoot,
           {node("ch1", NodeKind::folder,
                 {node("s1", NodeKind::text), node("s2", NodeKind::text), node("s3", NodeKind::text)}),
            node("ch2", NodeKind::folder, {node("s4", NodeKind::text)})}),
      node("research", NodeKind::researchRoot, {node("r1", NodeKind::text)}),
      node("trash", NodeKind::trashRoot, {node("old", NodeKind::folder, {node("gone", NodeKind::text)})}),
  });
}

// Move mode follows from a selection being given, and must be worked out before the selection is
// moved from. Research is left collapsed, so its page is not among the visible rows unless a test
// expands it.
bloc::BinderState stateOf(const format::Structure& structure, std::vector<std::string> selected = {}) {
  bloc::BinderState state;
  state.structure = structure;
  state.expanded = {"draft", "ch1", "ch2", "trash", "old"};
  state.moveMode = !selected.empty();
  state.selected = std::move(selected);
  return state;
}

// Marks an entry that has a separator before it with a bar. The expected lists below hold no bars,
// so they also state that none of those entries starts a new section.
std::vector<std::string> labels(const std::vector<RowMenuItem>& items) {
  std::vector<std::string> all;
  for (const auto& item : items) all.push_back((item.separatorBefore ? "| " : "") + item.label);
  return all;
}

// Labels are compared as whole lists, so an extra entry or a changed order fails as well as a
// missing one. The trash itself has no menu, and a folder inside it can only be put back.
TEST(ContentsRowMenu, EntriesFollowTheNodeAndTheSettings) {
  const format::Structure s = sample();
  const RowMenuSettings off{};
  const RowMenuSettings editing{services::AiMode::editing, true, true};
  const RowMenuSettings full{services::AiMode::full, false, false};
  struct Case {
    const char* id;
    RowMenuSettings settings;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"trash", off, {}},
      {"old", off, {"Put back"}},
      {"research", off, {"Rename"}},
      {"draft", full, {"Rename", "Template for new pages…"}},
      {s.frontMatter().id.c_str(), off, {"Rename", "New page in here"}},
      {"ch1", off, {"Rename", "Info", "New scene in here", "Template for new pages…", "Move…", "Move to Trash"}},
      {"s1",
       editing,
       {"Rename", "Info", "New scene after this", "Read aloud", "Render audio now", "Move…", "Move to Trash"}},
      // Writing from the synopsis needs one, and the full AI mode.
      {"s1", full, {"Rename", "Info", "New scene after this", "Move…", "Move to Trash"}},
      {"r1", full, {"Rename", "Info", "New scene after this", "Move…", "Move to Trash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(labels(rowMenuItems(s, *s.find(c.id), c.settings)), c.labels);
  }
  // The update returns a new structure and leaves s without the synopsis, so the node must be
  // looked up in the new one.
  const format::Structure planned = s.updateNode("s2", [](const BinderNode& n) {
    BinderNode changed = n;
    changed.synopsis = "They meet.";
    return changed;
  });
  const auto items = rowMenuItems(planned, *planned.find("s2"), full);
  // Without a synopsis a scene has five entries under these settings, at 0 to 4; the writing entry
  // follows them at 5.
  EXPECT_EQ(items[5].label, "✨ Write from its synopsis");
  EXPECT_TRUE(items[5].separatorBefore);
  EXPECT_EQ(items[5].key, "row.menu.writeScene.s2");
}

// A drag reorders within a folder: among its siblings a row takes the
// target's place, where its line is drawn; dropped on a row of any other
// parent it moves nowhere, and the author is told to use the move bar.
TEST(ContentsDrop, ADragReordersWithinAFolderAndExplainsItselfElsewhere) {
  // Research is expanded so that r1 has a visible row to drop onto.
  bloc::BinderState state = stateOf(sample());
  state.expanded.insert("research");
  const auto rows = state.visibleRows();
  // Turns an id into its place among the visible rows, so the cases need not count the rows of the
  // front and back matter. An id that is not visible throws instead of yielding a wrong place.
  auto at = [&](const std::string& id) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].node->id == id) return i;
    }
    throw std::out_of_range(id);
  };
  using Kind = DropDecision::Kind;
  constexpr bool below = true;
  constexpr bool above = false;
  // Only the kind and the dragged id are set, so the comparison expects a refused drop to leave
  // the parent, index and side at their defaults.
  const auto otherFolder = [](const char* id) {
    DropDecision told;
    told.kind = Kind::otherFolder;
    told.id = id;
    return told;
  };
  struct Case {
    const char* name;
    std::size_t from;
    std::size_t to;
    DropDecision expected;
  };
  // The index is a gap among the siblings, counted with the dragged row still in place. Dragging
  // s1 (0) onto s3 (2) gives 3, the gap after s3, and the order s2, s3, s1; dragging s3 onto s1
  // gives 0, the gap before it. An empty decision means nothing happens and nothing is said, as
  // for a row dropped on itself or a dragged root.
  const Case cases[] = {
      {"DownPastTheTargetTakesItsPlace", at("s1"), at("s3"), {Kind::move, "s1", "ch1", 3, below}},
      {"DownOneStep", at("s1"), at("s2"), {Kind::move, "s1", "ch1", 2, below}},
      {"UpToTheFirst", at("s3"), at("s1"), {Kind::move, "s3", "ch1", 0, above}},
      {"OntoItself", at("s2"), at("s2"), {}},
      {"ChaptersAmongThemselves", at("ch2"), at("ch1"), {Kind::move, "ch2", "draft", 0, above}},
      {"DownOntoASceneOfAnotherChapter", at("s1"), at("s4"), otherFolder("s1")},
      {"UpOntoASceneOfAnotherChapter", at("s4"), at("s2"), otherFolder("s4")},
      {"DownOntoAnotherChapter", at("s1"), at("ch2"), otherFolder("s1")},
      {"UpOntoAnotherChapter", at("s4"), at("ch1"), otherFolder("s4")},
      {"OntoItsOwnChapter", at("s2"), at("ch1"), otherFolder("s2")},
      {"IntoTheResearch", at("s1"), at("r1"), otherFolder("s1")},
      {"AChapterOntoItsOwnScene", at("ch1"), at("s2"), otherFolder("ch1")},
      {"OntoTheTrash", at("s1"), at("trash"), otherFolder("s1")},
      {"IntoAFolderInTheTrash", at("s1"), at("gone"), otherFolder("s1")},
      {"PastTheEndIsTheLastRow", at("s4"), 1000, otherFolder("s4")},
      {"ARootStays", at("research"), at("s1"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decideDrop(rows, c.from, c.to), c.expected);
  }
}

// Walks down the order of preference: the focused folder, then the place after the open draft
// document, then the draft's last folder. A focus in the trash is passed over, and a draft without
// folders takes the document itself.
TEST(ContentsPlacement, NewDocumentsGoWhereTheAuthorWorks) {
  bloc::BinderState state = stateOf(sample());
  EXPECT_EQ(placeNewDocument(state, std::nullopt), (Placement{std::nullopt, "ch2"})) << "the draft's last folder";
  EXPECT_EQ(placeNewDocument(state, "s2"), (Placement{"s2", std::nullopt})) << "after the open draft document";
  EXPECT_EQ(placeNewDocument(state, "r1"), (Placement{std::nullopt, "ch2"})) << "a research page is no place";
  state.focusFolderId = "ch1";
  EXPECT_EQ(placeNewDocument(state, "s4"), (Placement{std::nullopt, "ch1"})) << "the focused folder first";
  state.focusFolderId = "old";
  EXPECT_EQ(placeNewDocument(state, std::nullopt), (Placement{std::nullopt, "ch2"})) << "never into the trash";
  bloc::BinderState bare = stateOf(format::Structure::withMatter({node("draft", NodeKind::draftRoot)}));
  EXPECT_EQ(placeNewDocument(bare, std::nullopt), (Placement{std::nullopt, "draft"}));
}

TEST(ContentsMoveTo, CandidatesLeaveOutTheTrashAndTheSelection) {
  const format::Structure s = sample();
  std::vector<std::string> ids;
  // Selecting ch1 and s4 leaves ch2 as the only chapter on offer. Scenes and research pages do not
  // appear, selected or not, since only folders and roots can receive nodes.
  for (const auto& row : moveToCandidates(s, {"ch1", "s4"})) ids.push_back(row.node->id);
  EXPECT_THAT(ids, ElementsAre(s.frontMatter().id, "draft", "ch2", s.backMatter().id, "research"));
}

TEST(ContentsMoveBar, EnablingFollowsTheSelection) {
  const format::Structure s = sample();
  struct Case {
    const char* name;
    std::vector<std::string> selected;
    MoveBarEnabling expected;
  };
  // The first two flags are up and down: the first of three scenes cannot go up, the last cannot
  // go down and an only child can do neither. The sixth is set only for the two folders, the case
  // that may merge.
  const Case cases[] = {
      {"Nothing", {}, {}},
      {"FirstOfThree", {"s1"}, {false, true, true, true, true, false, true}},
      {"LastOfThree", {"s3"}, {true, false, true, true, true, false, true}},
      {"OnlyChild", {"s4"}, {false, false, true, true, true, false, true}},
      {"TwoFoldersMayMerge", {"ch1", "ch2"}, {true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(moveBarEnabling(stateOf(s, c.selected)), c.expected);
  }
  // With no structure loaded the selected id has no node to be found, and the answer must be a
  // disabled bar.
  bloc::BinderState unloaded;
  unloaded.selected = {"s1"};
  EXPECT_FALSE(moveBarEnabling(unloaded).up);
  EXPECT_FALSE(moveBarEnabling(unloaded).down);
}

TEST(ContentsTexts, TrashTitleAndQuestionCountItems) {
  const format::Structure s = sample();
  // Counts the trash's direct children: the folder old holds a page of its own, yet the title says
  // 1. A chapter's title carries no count.
  EXPECT_EQ(rowTitle(s.trash()), "trash (1)");
  EXPECT_EQ(rowTitle(*s.find("ch1")), "ch1");
  // Only the start is compared, 28 characters for one item and 29 with the plural s, so the rest
  // of the question may be reworded freely.
  EXPECT_EQ(emptyTrashText(1).substr(0, 28), "1 item will be removed from ");
  EXPECT_EQ(emptyTrashText(3).substr(0, 29), "3 items will be removed from ");
}

TEST(ContentsTemplates, ResearchPagesAreOfferedAndTheCurrentOneIsTicked) {
  const format::Structure s = sample();
  using Options = std::vector<TemplateOption>;
  // The tick is part of the label, and with no template set it stands before the empty page. The
  // id travels apart from the label, so the tick does not reach it.
  EXPECT_EQ(templateOptions(s, *s.find("ch1")),
            (Options{{"template.none", "\u2713 An empty page", std::nullopt}, {"template.r1", "r1", "r1"}}));
  const format::Structure set = s.updateNode("ch1", [](const BinderNode& n) {
    BinderNode changed = n;
    changed.templateId = "r1";
    return changed;
  });
  EXPECT_EQ(templateOptions(set, *set.find("ch1")),
            (Options{{"template.none", "An empty page", std::nullopt}, {"template.r1", "\u2713 r1", "r1"}}));
  // Without a page in Research only the empty page is offered.
  const format::Structure bare = s.trashNode("r1");
  EXPECT_EQ(templateOptions(bare, *bare.find("ch1")).size(), 1u);
}

TEST(ContentsAudioMarks, FollowTheRenderersStateInOrder) {
  using Kind = AudioMark::Kind;
  bloc::PrerenderState state;
  state.sceneId = "now";
  // The scene being rendered is also queued, to show which of the two states wins.
  state.queued = {"next", "now"};
  // Each pair is the parts rendered and the parts in all. The scene with 0 of 0 has equal counts
  // but must get no mark, so comparing the two numbers alone would not be enough to call a scene
  // rendered.
  state.scenes = {{"now", {1, 4}},  {"next", {0, 2}},  {"done", {3, 3}},
                  {"half", {1, 3}}, {"fresh", {0, 5}}, {"empty", {0, 0}}};
  struct Case {
    const char* id;
    AudioMark mark;
    const char* tooltip;
  };
  // The rendering and queued marks are expected with default counts, although the first scene
  // stands at 1 of 4; only partial and rendered marks carry theirs. A scene the renderer does not
  // know is treated like one with nothing rendered.
  const Case cases[] = {
      {"now", {Kind::rendering}, "Rendering its audio now"},  // being rendered wins over queued
      {"next", {Kind::queued}, "Its audio is next"},
      {"done", {Kind::rendered, 3, 3}, "Audio rendered"},
      {"half", {Kind::partial, 1, 3}, "Audio 1 of 3 rendered"},
      {"fresh", {}, ""},
      {"empty", {}, ""},
      {"unknown", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(audioMarkOf(state, c.id), c.mark);
    EXPECT_EQ(audioMarkTooltip(audioMarkOf(state, c.id)), c.tooltip);
  }
  // A single scene is named by its title alone; from several, the count is given and the title is
  // that of the chapter holding them.
  EXPECT_EQ(renderNextMessage(1, "Arrival"), "Rendering the audio for \u201cArrival\u201d next.");
  EXPECT_EQ(renderNextMessage(3, "Chapter 1"), "Rendering the audio for 3 scenes in \u201cChapter 1\u201d next.");
  // A title of thousands of letters is quoted by its start.
  EXPECT_EQ(renderNextMessage(1, std::string(39'000, 'c')),
            "Rendering the audio for \u201c" + std::string(60, 'c') + "…\u201d next.");
}

}  // namespace
}  // namespace tavro::ui::contents
