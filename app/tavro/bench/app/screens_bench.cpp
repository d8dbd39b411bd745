// The contents and plan screens at scale, drawn in software under Xvfb:
// - a scene of a 400-scene draft moved one place within its chapter in move
//   mode, from the binder event to the redrawn tree (the files and snapshot
//   written on the way), with the number of rows built or rebuilt (the two
//   that changed places);
// - the first visit to the contents of a 400 to 1,600-scene draft, to the
//   first frame;
// - the wheel turned over the contents of 100 or 1,600 outlined scenes, a
//   notch or a burst of 20 a frame, down the list and back, to the frame
//   that shows it;
// - a 500-idea mind map panned in the bubbles view, one frame drawn into an
//   image per pan step.
// Needs a display: xvfb-run -a bench/tavro_app_screens_bench
#include "editor_library.hpp"

#include "../../test/generated_project.hpp"

#include <tavro/bloc/contents/binder_bloc.hpp>
#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/editor_bloc_document_port.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/services/preferences_store.hpp>
#include <tavro/ui/contents/contents_screen.hpp>
#include <tavro/ui/plan/bubbles_view.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/application.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>
#include <time.h>

#include <algorithm>
#include <chrono>

namespace tavro::ui {
namespace {

using bloc::bench::NoBinder;
using bloc::bench::NoPlan;
using tavro::testing::awaitTask;

// GTK starts once, with the first benchmark.
void startGtk() { static auto app = Gtk::Application::create("org.tavro.ScreensBench"); }

void settle(Gtk::Window& window) {
  for (int round = 0; round < 3; ++round) {
    platform::testing::runUntilIdle();
    window.check_resize();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

// A novel of 20 chapters of 20 scenes (or as many as asked), every chapter
// expanded, in move mode unless asked not to be; the screen is made and
// shown unless asked not to be.
struct ContentsAtScale {
  // outlined: every scene with a synopsis and a label, as an outline has them.
  explicit ContentsAtScale(std::size_t chapters = 20, std::size_t scenes = 20, bool moving = true, bool shown = true,
                           bool outlined = false) {
    library.create("Bench", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session, {chapters, scenes, 0, outlined, outlined});
    binder.add(bloc::BinderStarted());
    tavro::testing::eventually([&] { return binder.state().structure == library.structure(); });
    for (const std::string& chapter : manuscript.chapterIds) {
      if (!binder.state().expanded.count(chapter)) binder.add(bloc::BinderToggleExpanded(chapter));
    }
    if (moving) binder.add(bloc::BinderMoveModeEntered(manuscript.sceneIds[0]));
    // Listens before the screen does, so it sees each state before the screen redraws.
    arrivals = binder.stream().listen([this](const bloc::BinderState&) { arrived = Clock::now(); });
    tavro::testing::eventually(
        [&] { return binder.state().moveMode == moving && binder.state().expanded.size() >= chapters; });
    window.set_default_size(900, 900);
    if (shown) show();
  }
  void show() {
    screen = Gtk::make_managed<contents::ContentsScreen>(contents::ContentsScreenLinks{
        binder, editor, settings, binderRepository, messenger, [] {}, [] {},
        write::ProjectTitleLinks{shell, nullptr, nullptr, [](const std::string&) {}}, nullptr});
    window.add(*screen);
    window.show_all();
    settle(window);
  }
  ~ContentsAtScale() {
    window.remove();
    platform::testing::runUntilIdle();
    awaitTask(binder.close());
    awaitTask(editor.close());
  }
  // The first scene of the first chapter swaps with its neighbour.
  std::vector<std::string> firstChapter() {
    std::vector<std::string> ids;
    for (const auto& scene : library.session->current()->structure.find(manuscript.chapterIds[0])->children) {
      ids.push_back(scene.id);
    }
    return ids;
  }

  using Clock = std::chrono::steady_clock;
  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedManuscript manuscript;
  Clock::time_point arrived;
  platform::Subscription arrivals;
  platform::testing::TempFolder preferencesFolder;
  std::unique_ptr<services::PreferencesStore> preferences =
      awaitTask(services::PreferencesStore::open(preferencesFolder.path().string()));
  services::SettingsRepository settingsRepository{*preferences, false};
  bloc::SettingsCubit settings{settingsRepository};
  bloc::AppShellCubit shell{*library.projects, *library.session};
  data::BinderRepository binderRepository{*library.session};
  data::DocumentRepository documents{*library.database, *library.session};
  editor::SessionAccess access{*library.session};
  editor::AiMarksRepository aiMarks{access};
  NoPlan plan;
  NoBinder binderPort;
  platform::testing::FakeClock clock;
  bloc::EditorBloc editor{aiMarks, binderPort, documents, plan, *library.session, clock};
  bloc::EditorBlocDocumentPort editorPort{editor};
  bloc::BinderBloc binder{editorPort, binderRepository, *library.session};
  platform::ui::Messenger messenger{clock};
  Gtk::Window window;
  contents::ContentsScreen* screen = nullptr;
};

// moveScene: the whole move (repository, files, snapshot, state, redraw);
// redraw: from the new state's arrival to the redrawn tree.
void runSceneMoves(benchmark::State& state, bool redrawOnly) {
  startGtk();
  ContentsAtScale contents;
  const std::size_t builtBefore = contents.screen->rowsBuilt();
  for (auto _ : state) {
    const std::vector<std::string> before = contents.firstChapter();
    const auto started = ContentsAtScale::Clock::now();
    // Down one place: the scene takes its neighbour's place.
    contents.binder.add(bloc::BinderReorderRequested(before[0], 2));
    tavro::testing::eventually([&] {
      const auto& rows = contents.binder.state().structure;
      return rows && rows->find(contents.manuscript.chapterIds[0])->children[0].id == before[1];
    });
    settle(contents.window);
    contents.window.get_window()->process_updates(true);
    const auto finished = ContentsAtScale::Clock::now();
    const auto from = redrawOnly ? contents.arrived : started;
    state.SetIterationTime(std::chrono::duration<double>(finished - from).count());
  }
  state.counters["rowsRebuilt"] = static_cast<double>(contents.screen->rowsBuilt() - builtBefore);
  state.counters["rows"] = static_cast<double>(contents.binder.state().visibleRows().size());
}
void BM_ContentsSceneMove(benchmark::State& state) { runSceneMoves(state, false); }
void BM_ContentsRedrawAfterMove(benchmark::State& state) { runSceneMoves(state, true); }
BENCHMARK(BM_ContentsSceneMove)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();
BENCHMARK(BM_ContentsRedrawAfterMove)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// The first visit to the contents of a novel of 400, 800 or 1,600 scenes in
// chapters of 40, every chapter expanded: from making the screen to its
// first frame, drawn into the window (the time the window shows nothing new);
// rowsAtFirstFrame counts the rows made by then, allRows_ms the time until
// every visible node has its row, the window drawing in between, and
// longestPass_ms the longest the window waited meanwhile.
void BM_ContentsFirstVisit(benchmark::State& state) {
  startGtk();
  const auto scenes = static_cast<std::size_t>(state.range(0));
  double allRows = 0;
  double rowsAtFirstFrame = 0;
  double longest = 0;  // the longest main loop iteration while the rows are made
  for (auto _ : state) {
    state.PauseTiming();
    auto contents = std::make_unique<ContentsAtScale>(scenes / 40, 40, false, false);
    contents->window.show_all();
    settle(contents->window);
    state.ResumeTiming();
    const auto started = ContentsAtScale::Clock::now();
    contents->screen = Gtk::make_managed<contents::ContentsScreen>(contents::ContentsScreenLinks{
        contents->binder, contents->editor, contents->settings, contents->binderRepository, contents->messenger, [] {},
        [] {}, write::ProjectTitleLinks{contents->shell, nullptr, nullptr, [](const std::string&) {}}, nullptr});
    contents->window.add(*contents->screen);
    contents->screen->show();
    contents->window.check_resize();
    contents->window.get_window()->process_updates(true);
    gdk_display_sync(gdk_display_get_default());
    const auto drawn = ContentsAtScale::Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(drawn - started).count());
    rowsAtFirstFrame = static_cast<double>(contents->screen->rowsBuilt());
    while (!contents->screen->allRowsMade()) {
      const auto before = ContentsAtScale::Clock::now();
      gtk_main_iteration_do(false);
      longest =
          std::max(longest, std::chrono::duration<double, std::milli>(ContentsAtScale::Clock::now() - before).count());
    }
    contents->window.get_window()->process_updates(true);
    allRows = std::chrono::duration<double, std::milli>(ContentsAtScale::Clock::now() - started).count();
    state.PauseTiming();
    contents.reset();
    state.ResumeTiming();
  }
  state.counters["rowsAtFirstFrame"] = rowsAtFirstFrame;
  state.counters["allRows_ms"] = allRows;
  state.counters["longestPass_ms"] = longest;
}
BENCHMARK(BM_ContentsFirstVisit)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// After the first visit to a 400, 800 or 1,600-scene draft in chapters of
// 40: the first chapter collapsed and expanded again (every later row shows
// another node each time), or move mode entered and left (every row changes
// its controls); the time until the screen shows the state, with
// longestPass_ms the longest the window waited meanwhile, and there_ms and
// back_ms that longest wait for the collapse (or entering) and the expand
// (or leaving) alone.
void BM_ContentsLaterChange(benchmark::State& state) {
  startGtk();
  const auto scenes = static_cast<std::size_t>(state.range(0));
  const bool moveMode = state.range(1) == 1;
  ContentsAtScale contents(scenes / 40, 40, false);
  const std::string chapter = contents.manuscript.chapterIds[0];
  double longest[2] = {0, 0};  // there, back
  for (auto _ : state) {
    double taken = 0;
    for (const bool there : {true, false}) {
      const auto started = ContentsAtScale::Clock::now();
      if (moveMode) {
        if (there)
          contents.binder.add(bloc::BinderMoveModeEntered(contents.manuscript.sceneIds[0]));
        else
          contents.binder.add(bloc::BinderMoveModeExited());
      } else {
        contents.binder.add(bloc::BinderToggleExpanded(chapter));
      }
      auto arrived = [&] {
        const bloc::BinderState& now = contents.binder.state();
        return moveMode ? now.moveMode == there : (now.expanded.count(chapter) == 0) == there;
      };
      double& wait = longest[there ? 0 : 1];
      while (!arrived() || gtk_events_pending() || !contents.screen->allRowsMade()) {
        const auto before = ContentsAtScale::Clock::now();
        gtk_main_iteration_do(false);
        wait =
            std::max(wait, std::chrono::duration<double, std::milli>(ContentsAtScale::Clock::now() - before).count());
      }
      contents.window.get_window()->process_updates(true);
      taken += std::chrono::duration<double>(ContentsAtScale::Clock::now() - started).count();
    }
    state.SetIterationTime(taken);
  }
  state.counters["longestPass_ms"] = std::max(longest[0], longest[1]);
  state.counters["there_ms"] = longest[0];
  state.counters["back_ms"] = longest[1];
  state.counters["rows"] = static_cast<double>(contents.binder.state().visibleRows().size());
}
BENCHMARK(BM_ContentsLaterChange)
    ->ArgNames({"scenes", "moveMode"})
    ->ArgsProduct({{400, 800, 1600}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// One notch of the wheel over the widget, as GDK hands the X server's on.
void turnWheel(Gtk::Widget& over, GdkScrollDirection direction) {
  GdkWindow* window = over.get_window()->gobj();
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(window));
  event->scroll.direction = direction;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.x = 40;
  event->scroll.y = 40;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  gdk_event_set_device(event, pointer);
  gdk_event_set_source_device(event, pointer);
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The list of a contents screen.
Gtk::Widget& listOf(contents::ContentsScreen& screen) {
  Gtk::Widget* list = platform::ui::findKeyed(screen, "contents.list");
  if (!list) std::abort();
  return *list;
}

// The processor time the calling thread has taken, in milliseconds.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Until the widget's window has drawn a frame and the main loop has done
// what was ready by then.
void awaitFrame(Gtk::Widget& widget) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget.gobj());
  bool painted = false;
  const gulong handler =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
  while (!painted) gtk_main_iteration_do(true);
  g_signal_handler_disconnect(clock, handler);
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

// The contents of 100 or 1,600 outlined scenes in chapters of 20, every
// chapter expanded, every row made: one notch of the wheel over the list, or
// a burst of 20 before the window draws (as a fast wheel or a touchpad sends
// them to a busy program), and the frame that shows it; the time is the
// main thread's processor time from the first notch until that frame has
// drawn and the main loop has done what was ready then (the window waits
// for its frame clock between). The wheel turns down the list and back,
// reaching its end neither way; longestStep_ms is the step that took the
// most.
void BM_ContentsWheelNotch(benchmark::State& state) {
  startGtk();
  // Each notch moves the view at once, as with animations off.
  auto settings = Gtk::Settings::get_default();
  const bool animated = settings->property_gtk_enable_animations();
  settings->property_gtk_enable_animations() = false;
  const auto scenes = static_cast<std::size_t>(state.range(0));
  const auto burst = static_cast<int>(state.range(1));
  ContentsAtScale contents(scenes / 20, 20, false, true, true);
  while (!contents.screen->allRowsMade() || gtk_events_pending()) gtk_main_iteration_do(false);
  settle(contents.window);
  Gtk::Widget& list = listOf(*contents.screen);
  awaitFrame(list);
  // Down 2,000 pixels or so and back, the first 100 scenes' height.
  const int stepsEachWay = 24 / burst;
  int step = 0;
  double longest = 0;
  for (auto _ : state) {
    const GdkScrollDirection direction = (step++ / stepsEachWay) % 2 == 0 ? GDK_SCROLL_DOWN : GDK_SCROLL_UP;
    const double started = threadCpuMs();
    for (int notch = 0; notch < burst; ++notch) turnWheel(list, direction);
    awaitFrame(list);
    const double took = threadCpuMs() - started;
    longest = std::max(longest, took);
    state.SetIterationTime(took / 1e3);
  }
  state.counters["rows"] = static_cast<double>(contents.binder.state().visibleRows().size());
  state.counters["longestStep_ms"] = longest;
  settings->property_gtk_enable_animations() = animated;
}
BENCHMARK(BM_ContentsWheelNotch)
    ->ArgNames({"scenes", "notchesPerFrame"})
    ->ArgsProduct({{100, 1600}, {1, 20}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->UseManualTime();

// A root with 20 branches of 24 ideas each: 501 ideas.
format::MindMapNode bigMap() {
  format::MindMapNode root;
  root.id = "root0000";
  root.text = "A ferry, a forged letter, a sister who lies";
  for (int branch = 0; branch < 20; ++branch) {
    format::MindMapNode child;
    child.id = "b" + std::to_string(1000000 + branch);
    child.text = "Branch " + std::to_string(branch);
    for (int leaf = 0; leaf < 24; ++leaf) {
      format::MindMapNode idea;
      idea.id = "l" + std::to_string(1000000 + branch * 100 + leaf);
      idea.text = "An idea about the crossing, number " + std::to_string(leaf);
      child.children.push_back(idea);
    }
    root.children.push_back(child);
  }
  return root;
}

void BM_MindMapPanFrame(benchmark::State& state) {
  startGtk();
  tavro::testing::GeneratedLibrary library;
  library.create("Bench", format::ProjectType::novel);
  data::PlanRepository planRepository(*library.session);
  awaitTask(planRepository.saveMindMap(bigMap(), "Bench"));
  bloc::MindMapCubit map(planRepository, *library.session);
  awaitTask(map.load());
  platform::testing::FakeClock clock;
  platform::ui::Messenger messenger(clock);
  plan::MindMapActions actions(map, messenger, [](const std::string&) {});
  Gtk::Window window;
  auto* view = Gtk::make_managed<plan::BubblesView>(map, actions);
  window.set_default_size(1000, 700);
  window.add(*view);
  window.show_all();
  view->showMap(map.state());
  settle(window);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1000, 700);
  auto context = Cairo::Context::create(surface);
  int step = 0;
  for (auto _ : state) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(view->get_window()->gobj()));
    event->scroll.direction = (step++ / 20) % 2 ? GDK_SCROLL_LEFT : GDK_SCROLL_RIGHT;
    gtk_widget_event(GTK_WIDGET(view->gobj()), event);
    gdk_event_free(event);
    gtk_widget_draw(GTK_WIDGET(view->gobj()), context->cobj());
    surface->flush();
  }
  state.counters["ideas"] = static_cast<double>(map.state().root->flatten().size());
  window.remove();
  awaitTask(map.close());
}
BENCHMARK(BM_MindMapPanFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tavro::ui
