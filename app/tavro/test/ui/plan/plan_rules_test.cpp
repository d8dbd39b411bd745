// The plan screen's decisions and the bubbles' geometry.
#include "tavro/ui/plan/plan_rules.hpp"
#include "tavro/ui/plan/bubble_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>

namespace tavro::ui::plan {
namespace {

using format::MindMapNode;
constexpr double kPi = std::numbers::pi;

// The text repeats the id, so a failure message naming an id also names the bubble.
MindMapNode idea(const std::string& id, std::vector<MindMapNode> children = {}) {
  MindMapNode made;
  made.id = id;
  made.text = id;
  made.children = std::move(children);
  return made;
}

// The point at angle (clockwise from the right) and radius from the centre.
Point polar(double angle, double radius) {
  return {BubbleLayout::kCentre + std::cos(angle) * radius, BubbleLayout::kCentre + std::sin(angle) * radius};
}

// The circle is shared out by leaves, starting at angle 0, and each idea sits in the middle of its
// slice, 150 further out per level. With two leaves under A and one under B, A has 0 to 4π/3 and
// sits at 2π/3, B has the rest and sits at 5π/3, and a1 and a2 halve A's slice at π/3 and π.
TEST(BubbleLayoutTest, SlicesFollowTheLeavesUnderEachIdea) {
  struct Case {
    const char* name;
    MindMapNode root;
    std::map<std::string, Point> expected;
  };
  const Case cases[] = {
      {"LoneRoot", idea("r"), {{"r", polar(0, 0)}}},
      {"OneChildGoesLeft", idea("r", {idea("a")}), {{"a", polar(kPi, 150)}}},
      {"ThreeLeaves",
       idea("r", {idea("a"), idea("b"), idea("c")}),
       {{"a", polar(kPi / 3, 150)}, {"b", polar(kPi, 150)}, {"c", polar(5 * kPi / 3, 150)}}},
      {"TwoLeavesUnderAOneUnderB",
       idea("r", {idea("A", {idea("a1"), idea("a2")}), idea("B")}),
       {{"A", polar(2 * kPi / 3, 150)},
        {"B", polar(5 * kPi / 3, 150)},
        {"a1", polar(kPi / 3, 300)},
        {"a2", polar(kPi, 300)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BubbleLayout layout = layoutBubbles(c.root);
    for (const auto& [id, point] : c.expected) {
      // Stops before at() would throw for an idea without a point. The expected maps may leave out
      // ideas, such as the root, whose place another case already checks.
      ASSERT_TRUE(layout.points.count(id)) << id;
      EXPECT_NEAR(layout.points.at(id).x, point.x, 1e-9) << id;
      EXPECT_NEAR(layout.points.at(id).y, point.y, 1e-9) << id;
    }
    // In a tree each idea but the root has one line to its parent, so a lone root gives 1 - 1 = 0
    // lines.
    EXPECT_EQ(layout.edges.size(), layout.points.size() - 1);
  }
}

// The arrows go where the picture shows the next idea, whatever its place
// in the tree: a chain drawn to the left of the root is walked with Left.
TEST(BubbleLayoutTest, ArrowsGoToTheIdeaDrawnThatWay) {
  const MindMapNode chain = idea("r", {idea("a", {idea("b")})});
  const MindMapNode three = idea("r", {idea("a"), idea("b"), idea("c")});  // down right, left, up right
  const MindMapNode pair = idea("r", {idea("a"), idea("b")});              // straight below, straight above
  struct Case {
    const char* name;
    // A reference, so the trees above have to outlive the table.
    const MindMapNode& root;
    std::string from;
    Heading heading;
    std::optional<std::string> to;
  };
  // With three leaves, a and c lie 75 to the right of the root and about 130 below and above it:
  // equally far, so Right takes a, the first in order. From a, c is straight above at about 260
  // and still beats the root, which is only 150 away but off to the side.
  const Case cases[] = {
      {"ChainLeftGoesToTheChild", chain, "r", Heading::left, "a"},
      {"ChainLeftGoesOnDown", chain, "a", Heading::left, "b"},
      {"ChainRightComesBack", chain, "b", Heading::right, "a"},
      {"NothingRightOfTheRoot", chain, "r", Heading::right, std::nullopt},
      {"NothingAboveAChain", chain, "a", Heading::up, std::nullopt},
      {"NothingPastTheEnd", chain, "b", Heading::left, std::nullopt},
      {"DownGoesToTheIdeaBelowRight", three, "r", Heading::down, "a"},
      {"UpGoesToTheIdeaAboveRight", three, "r", Heading::up, "c"},
      {"RightWithNoneLevelTakesTheFirstOnThatSide", three, "r", Heading::right, "a"},
      {"TheNearestInLineWins", three, "b", Heading::right, "r"},
      {"StraightAboveBeatsNearerAslant", three, "a", Heading::up, "c"},
      {"UpFromBelowMeetsTheRootFirst", pair, "a", Heading::up, "r"},
      {"AnIdeaNotDrawnGoesNowhere", pair, "z", Heading::up, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BubbleLayout layout = layoutBubbles(c.root);
    std::vector<std::pair<std::string, Point>> ideas;
    // Passes the ideas in tree order, which is what settles a tie between two equally good ones.
    for (const auto& [node, depth] : c.root.flatten()) ideas.emplace_back(node->id, layout.points.at(node->id));
    EXPECT_EQ(ideaToward(ideas, c.from, c.heading), c.to);
  }
}

TEST(BubbleLayoutTest, FitScalesBetweenHalfAndOneAroundTheCentre) {
  const Bounds lone = layoutBubbles(idea("r")).bounds;
  // The lone bubble is 160 by 70 around the centre at 1200, 1200; the cases below reuse it.
  EXPECT_EQ(lone, (Bounds{1120, 1165, 1280, 1235}));
  struct Case {
    const char* name;
    Bounds bounds;
    double width;
    double height;
    double scale;
  };
  // The numbers work out with 16 units of room on each side: 160 + 32 = 192 just fits at full
  // size, and 1568 + 32 = 1600 needs a half. For 968 by 568 the width asks for 800 / 1000 = 0.8
  // and the height for 600 / 600 = 1, and the smaller wins. A quarter is raised to a half.
  const Case cases[] = {
      {"LoneRootIn800x600", lone, 800, 600, 1.0},
      {"LoneRootInItsSmallestRoom", lone, 192, 102, 1.0},
      {"TwiceTheViewport", Bounds{0, 0, 1568, 1168}, 800, 600, 0.5},
      {"FourTimesStopsAtAHalf", Bounds{0, 0, 3168, 2368}, 800, 600, 0.5},
      {"ALittleLarger", Bounds{0, 0, 968, 568}, 800, 600, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewTransform fit = fitBounds(c.bounds, c.width, c.height);
    EXPECT_NEAR(fit.scale, c.scale, 1e-9);
    // Whatever the scale, the middle of the bounds has to land in the middle of the view.
    const Point centre = fit.toView({(c.bounds.left + c.bounds.right) / 2, (c.bounds.top + c.bounds.bottom) / 2});
    EXPECT_NEAR(centre.x, c.width / 2, 1e-9);
    EXPECT_NEAR(centre.y, c.height / 2, 1e-9);
  }
  const Point root = fitBounds(lone, 800, 600).toView(polar(0, 0));
  EXPECT_NEAR(root.x, 400, 1e-9);
  EXPECT_NEAR(root.y, 300, 1e-9);
}

TEST(BubbleLayoutTest, ZoomKeepsThePointUnderThePointerAndStopsAtItsLimits) {
  ViewTransform view{0.5, 10, 20};
  const Point pointer{300, 200};
  // Taken before zooming: the canvas point that has to stay under the pointer through all the
  // steps.
  const Point under = view.toCanvas(pointer);
  // Ten steps of 0.8 would take 0.5 down to about 0.05, so the limit is reached on the way. The
  // steps after that must not shift the view either.
  for (int step = 0; step < 10; ++step) view = zoomedAround(view, 0.8, pointer);
  EXPECT_DOUBLE_EQ(view.scale, kMinZoom);
  EXPECT_NEAR(view.toView(under).x, pointer.x, 1e-9);
  EXPECT_NEAR(view.toView(under).y, pointer.y, 1e-9);
}

TEST(PlanRulesTest, SingularsEmptinessAndTheView) {
  EXPECT_EQ(singularOf("Characters"), "character");
  EXPECT_EQ(singularOf("Settings"), "setting");
  EXPECT_EQ(singularOf("Sources"), "source");
  bloc::PlanNotesState notes;
  bloc::MindMapState map;
  EXPECT_FALSE(planIsEmpty(notes, map)) << "still loading";
  // Both states start out loading, and an empty plan is reported only once neither is. An error
  // also counts as not empty, so a map that could not be read does not pass for a new one.
  notes.loading = map.loading = false;
  EXPECT_TRUE(planIsEmpty(notes, map));
  map.error = "Mind map file unreadable";
  EXPECT_FALSE(planIsEmpty(notes, map));
  // Without a saved view the width decides, with bubbles from 700 up. A saved view wins over it
  // both ways: list stays at 1200, bubbles at 300.
  EXPECT_FALSE(showsBubbles(std::nullopt, 699));
  EXPECT_TRUE(showsBubbles(std::nullopt, 700));
  EXPECT_FALSE(showsBubbles(services::MindMapView::list, 1200));
  EXPECT_TRUE(showsBubbles(services::MindMapView::bubbles, 300));
}

TEST(PlanRulesTest, NoteMenusOfferOnlyTheMovesThatExist) {
  auto values = [](const std::vector<PlanMenuItem>& items) {
    std::string joined;
    // Each value is followed by a space, which is why the expected strings end in one.
    for (const auto& item : items) joined += item.value + " ";
    return joined;
  };
  format::PlanNoteRef note{"n1", "Ideas", "plan/notes/n1.md", false};
  // The arguments after the note are its position, the number of notes and whether dictation is
  // offered. The first note has no "up", the last no "down", and a lone one neither.
  EXPECT_EQ(values(noteMenuItems(note, 0, 3, false)), "rename down style delete ");
  EXPECT_EQ(values(noteMenuItems(note, 1, 3, true)), "rename up down style dictate delete ");
  EXPECT_EQ(values(noteMenuItems(note, 2, 3, false)), "rename up style delete ");
  EXPECT_EQ(values(noteMenuItems(note, 0, 1, false)), "rename style delete ");
  // For a lone note the style entry is at index 1, straight after "rename", as there are no moves
  // between them.
  EXPECT_EQ(noteMenuItems(note, 0, 1, false)[1].label, "Use as style reference");
  note.styleReference = true;
  EXPECT_EQ(noteMenuItems(note, 0, 1, false)[1].label, "Not a style reference");
  EXPECT_EQ(noteMenuItems(note, 0, 1, false).back().key, "note.delete.n1");
}

TEST(PlanRulesTest, CodexSubtitlesAndSwatchKeys) {
  format::CodexEntry entry;
  entry.id = "c1";
  // Without aliases, voice or narrator there is nothing to join, and no stray separator is left.
  EXPECT_EQ(codexSubtitle(entry, std::nullopt, std::nullopt), "");
  entry.aliases = {"Nell", "the Captain"};
  // The entry's own id is given as the narrator's, so that part is added; with "c2" below it is
  // not.
  EXPECT_EQ(codexSubtitle(entry, "c1", "Ada"), "Nell, the Captain · Voice: Ada · Narrator of this book");
  EXPECT_EQ(codexSubtitle(entry, "c2", std::nullopt), "Nell, the Captain");
  EXPECT_EQ(swatchKey(0xFFA33B2B), "colour.ffa33b2b");
  // The key is lower-case hex without leading zeros, so 0x00000abc gives just "abc".
  EXPECT_EQ(swatchKey(0x00000abc), "colour.abc");
  // Each palette colour is named apart; another by its value.
  std::set<std::string> names;
  // A set drops duplicates, so its size equals the palette's only if no two colours share a name.
  for (const format::Argb colour : format::characterPalette) names.insert(swatchName(colour));
  EXPECT_EQ(names.size(), format::characterPalette.size());
  EXPECT_FALSE(names.contains("")) << "a palette colour without a name";
  EXPECT_EQ(swatchName(0xFFA33B2B), "Red");
  EXPECT_EQ(swatchName(0xFF1F6F78), "Teal");
  // A colour outside the palette shows its six colour digits, without the leading FF of the alpha.
  EXPECT_EQ(swatchName(0xFF123456), "#123456");
  format::CodexEntry place;
  place.kind = "place";
  EXPECT_EQ(codexMenuItems(place).size(), 2u) << "rename and delete";
}

}  // namespace
}  // namespace tavro::ui::plan
