// The tints over text whose read-aloud audio is made, on the running write
// screen with a recording prerenderer and a fake clock: what is tinted,
// when the tints are taken again, and that typing never asks for them.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_holders.hpp"

#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

namespace tavro::app {
namespace {

using namespace std::chrono_literals;
using editor_kit::view::Wash;

class WriteRenderedTints : public WriteTab {
 protected:
  // The second screen goes before the application it follows.
  void TearDown() override {
    if (screen) window.remove();
    screen.reset();
    platform::testing::runUntilIdle();
    WriteTab::TearDown();
  }

  // A write screen given the prerenderer and the fake clock, once its
  // document shows.
  editor_kit::view::DocumentView& screenHere(TavroAppState& state) {
    bloc::LaterHolders later;
    later.prerenderer = &prerenderer;
    ui::write::WriteScreenLinks links = linksWith(state, later);
    links.clock = &clock;
    screen = std::make_unique<ui::write::WriteScreen>(std::move(links));
    window.add(*screen);
    ui::testing::settleAt(window, 900, 600);
    EXPECT_TRUE(platform::testing::waitUntil([&] { return screen->documentView() != nullptr; }, kLimit));
    return *screen->documentView();
  }

  // The washes the light look gives stretches of these parities.
  std::vector<Wash> tinted(const std::vector<std::tuple<int, int, int>>& stretches) const {
    const ui::Rgb green = ui::buildTheme(ui::TavroThemeKind::light).colors.green;
    std::vector<Wash> washes;
    for (const auto& [start, end, parity] : stretches) {
      washes.push_back({nodeId,
                        start,
                        end,
                        {green.red / 255.0, green.green / 255.0, green.blue / 255.0, parity == 0 ? 0.04 : 0.08}});
    }
    return washes;
  }

  std::size_t asked() const { return prerenderer.spansAskedFor.size(); }

  bloc::testing::RecordingPrerenderer prerenderer;
  platform::testing::FakeClock clock;
  std::string nodeId;
  std::unique_ptr<ui::write::WriteScreen> screen;
  Gtk::Window window;
};

TEST_F(WriteRenderedTints, PreparedSentencesAlternateTintsThatFollowTheRendererAndTheSetting) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  auto& view = screenHere(state);
  const std::string docId = *state.editor().state().docId;
  nodeId = state.editor().state().ops->document().nodeAt(0).id;
  prerenderer.spans = {{nodeId, 0, 4, 0}, {nodeId, 5, 9, 1}, {nodeId, 10, 16, 0}};
  clock.advance(0ms);
  ASSERT_EQ(asked(), 1u) << "a new view asks at once";
  EXPECT_EQ(prerenderer.spansAskedFor.back(), docId);

  // Typing asks for nothing; a second after the last key the tints are taken again.
  type(view, "One. Two. Three.");
  clock.advance(999ms);
  EXPECT_EQ(asked(), 1u);
  type(view, " ");
  clock.advance(999ms);
  EXPECT_EQ(asked(), 1u) << "each key waits its own second";
  clock.advance(1ms);
  EXPECT_EQ(asked(), 2u);
  EXPECT_EQ(view.washes(), tinted({{0, 4, 0}, {5, 9, 1}, {10, 16, 0}}));

  // A new picture of another document changes nothing; one of this
  // document's is drawn at once.
  prerenderer.spans = {{nodeId, 0, 4, 0}};
  prerenderer.refreshes.add("another-document");
  clock.advance(0ms);
  EXPECT_EQ(asked(), 2u);
  prerenderer.refreshes.add(docId);
  clock.advance(0ms);
  EXPECT_EQ(view.washes(), tinted({{0, 4, 0}}));

  // Switching prerendering off takes every tint away at once, without asking.
  services::testing::await(state.settings().setPrerenderAudio(false));
  clock.advance(0ms);
  EXPECT_TRUE(view.washes().empty());
  EXPECT_EQ(asked(), 3u);
  services::testing::await(state.settings().setPrerenderAudio(true));
  clock.advance(0ms);
  EXPECT_EQ(view.washes(), tinted({{0, 4, 0}}));

  // A change of the plan asks again at once.
  const std::size_t before = asked();
  services::testing::await(state.planNotes().createCodexEntry("character", "Mara"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return clock.pendingTimers() > 0 || asked() > before; }, kLimit));
  clock.advance(0ms);
  EXPECT_GT(asked(), before);
}

TEST_F(WriteRenderedTints, TheTintedTextIsDrawnGreenerThanThePage) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  auto& view = screenHere(state);
  type(view, "One sentence here. Another one there.");
  nodeId = state.editor().state().ops->document().nodeAt(0).id;
  prerenderer.spans = {{nodeId, 0, 18, 0}, {nodeId, 19, 37, 1}};
  clock.advance(1s);
  ASSERT_EQ(view.washes().size(), 2u);
  ui::testing::settleAt(window, 900, 600);
  const auto png = ui::testing::savePng(window, "write-rendered-tints-light");
  const auto picture = Gdk::Pixbuf::create_from_file(png.string());

  // The page's colour, and the colour a pixel of page under each tint has.
  Gtk::TextView& text = view.textView();
  const auto pointOf = [&](int offset) {
    Gdk::Rectangle cell;
    text.get_iter_location(text.get_buffer()->get_iter_at_offset(offset), cell);
    int x = 0, y = 0, inWindowX = 0, inWindowY = 0;
    text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, cell.get_x(), cell.get_y(), x, y);
    text.translate_coordinates(window, x, y, inWindowX, inWindowY);
    return std::pair{inWindowX, inWindowY};
  };
  const auto greenOver = [&](int x, int y) {
    const guint8* p = picture->get_pixels() + y * picture->get_rowstride() + x * picture->get_n_channels();
    return static_cast<int>(p[1]) - static_cast<int>(p[0]);
  };
  // The top left corner of a character's cell is page, not ink.
  const auto [firstX, firstY] = pointOf(0);
  const auto [secondX, secondY] = pointOf(19);
  const int page = greenOver(firstX, firstY - 6);
  const int first = greenOver(firstX, firstY + 1);
  const int second = greenOver(secondX, secondY + 1);
  EXPECT_GT(first, page) << png;
  EXPECT_GT(second, first) << "the second sentence is tinted twice as much: " << png;
}

}  // namespace
}  // namespace tavro::app
