// The write screen of the running application on a generated novel of 400
// scenes of 375 words (150,000 words), drawn under Xvfb:
// - opening the novel from another project, at the last scene it was left at;
// - opening the last scene from another one, to its drawn text;
// - stepping to the next scene with Ctrl+Page Down, to its drawn text;
// - opening a scene of one line repeated 100,000 times (800,000 words), as
//   another editor writes it without ids and with them, beside a scene of
//   1,000,000 words in paragraphs of 20, to the first frame of its whole text;
// and keys typed in one scene of 150,000 and of 1,000,000 words, in the main
// thread's CPU time (the typing, then with the seconds of journal and save
// after it), with the open's own and the longest the open held the loop.
// Needs a display: xvfb-run -a bench/tavro_app_write_bench
#include "../../test/generated_project.hpp"
#include "started_in_window.hpp"

#include <tavro/app/tavro_app.hpp>
#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/editor/editor_ops.hpp>
#include <tavro/services/app_services.hpp>
#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_format/bytes.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace tavro::app {
namespace {

constexpr const char* kAppId = "org.tavro.WriteBench";
constexpr auto kLimit = std::chrono::minutes(1);

// The application in a window with the generated novel open on "/write".
struct RunningWrite {
  bench::StartedInWindow started{kAppId, R"({"onboardingDone": true})"};
  GtkWidget* window = started.window;
  TavroApp* app = started.app;
  tavro::testing::GeneratedManuscript manuscript;
  std::string benchId;

  explicit RunningWrite(tavro::testing::ManuscriptShape shape = {20, 20, 375, true}) {
    TavroAppState& state = app->state();
    benchId =
        platform::testing::waitUntilDone(state.shell().createProject("Bench", format::ProjectType::novel), kLimit)->id;
    platform::testing::waitUntil([&] { return editor().state().status == bloc::EditorStatus::ready; }, kLimit);
    manuscript = tavro::testing::generateManuscript(*state.services().session, shape);
    state.router().go("/write");
    // Xvfb without a window manager activates no window; the window is told
    // it has the keyboard, so the text holds the focus and takes the keys.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    gtk_widget_event(window, focus);
    gdk_event_free(focus);
  }

  bloc::EditorBloc& editor() { return app->state().editor(); }

  // Waits for the document's text in the view and draws the window.
  bool drawn(const std::string& id) {
    const bool ready = platform::testing::waitUntil(
        [&] {
          const auto& now = editor().state();
          if (now.docId != id || now.status != bloc::EditorStatus::ready) return false;
          auto* shown = dynamic_cast<editor_kit::view::DocumentView*>(
              platform::ui::findKeyed(*Glib::wrap(GTK_WINDOW(window)), "write.editor"));
          return shown && shown->textView().get_mapped() && shown->textView().get_buffer()->get_char_count() > 0;
        },
        kLimit);
    platform::testing::runUntilIdle();
    Glib::wrap(GTK_WINDOW(window))->get_window()->process_updates(true);
    return ready;
  }

  void pressCtrlPageDown() { press(GDK_KEY_Page_Down, GDK_CONTROL_MASK); }

  void press(guint keyval, guint modifiers = 0) {
    if (auto* shown = dynamic_cast<editor_kit::view::DocumentView*>(
            platform::ui::findKeyed(*Glib::wrap(GTK_WINDOW(window)), "write.editor"))) {
      shown->textView().grab_focus();
    }
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = keyval;
    event->key.state = modifiers;
    event->key.send_event = TRUE;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
};

void BM_WriteOpenLastScene(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningWrite running;
  const std::string first = running.manuscript.sceneIds.front();
  const std::string last = running.manuscript.sceneIds.back();
  for (auto _ : state) {
    state.PauseTiming();
    running.editor().add(bloc::EditorOpenRequested(first));
    if (!running.drawn(first)) return state.SkipWithError("the first scene never showed");
    state.ResumeTiming();
    running.editor().add(bloc::EditorOpenRequested(last));
    if (!running.drawn(last)) return state.SkipWithError("the last scene never showed");
  }
  state.counters["words"] = 150000;
}
BENCHMARK(BM_WriteOpenLastScene)->Unit(benchmark::kMillisecond)->Iterations(10);

// The novel opened again from another project, to the drawn text of the
// scene it was left at, its last.
void BM_WriteOpenProjectAtItsLastScene(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningWrite running;
  const std::string last = running.manuscript.sceneIds.back();
  running.editor().add(bloc::EditorOpenRequested(last));
  if (!running.drawn(last)) return state.SkipWithError("the last scene never showed");
  bloc::AppShellCubit& shell = running.app->state().shell();
  const std::string otherId =
      platform::testing::waitUntilDone(shell.createProject("Other", format::ProjectType::novel), kLimit)->id;
  for (auto _ : state) {
    state.PauseTiming();
    platform::testing::waitUntilDone(shell.switchTo(otherId), kLimit);
    if (!platform::testing::waitUntil([&] { return running.editor().state().docId != last; }, kLimit)) {
      return state.SkipWithError("the other project never opened");
    }
    platform::testing::runUntilIdle();
    state.ResumeTiming();
    platform::testing::waitUntilDone(shell.switchTo(running.benchId), kLimit);
    if (!running.drawn(last)) return state.SkipWithError("the novel did not open at its last scene");
  }
  state.counters["words"] = 150000;
}
BENCHMARK(BM_WriteOpenProjectAtItsLastScene)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WriteStepWithCtrlPageDown(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningWrite running;
  const auto& scenes = running.manuscript.sceneIds;
  std::size_t at = 0;
  running.editor().add(bloc::EditorOpenRequested(scenes[at]));
  if (!running.drawn(scenes[at])) return state.SkipWithError("the first scene never showed");
  for (auto _ : state) {
    running.pressCtrlPageDown();
    if (!running.drawn(scenes[++at])) return state.SkipWithError("the next scene never showed");
  }
}
BENCHMARK(BM_WriteStepWithCtrlPageDown)->Unit(benchmark::kMillisecond)->Iterations(40);

// Shape 0: "Tom went home and sat by the fire." 100,000 times without ids;
// 1: the same with ids; 2: 1,000,000 words in paragraphs of 20, with ids.
void BM_WriteOpenSceneOfOneLineRepeated(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningWrite running({1, 2, 100, false});
  const std::string first = running.manuscript.sceneIds.front();
  const std::string scene = running.manuscript.sceneIds.back();
  data::ProjectSession& session = *running.app->state().services().session;
  const std::string path = *session.current()->structure.find(scene)->file;
  format::ParagraphIds ids;
  std::vector<format::Paragraph> paragraphs;
  std::string file;
  for (std::size_t p = 0; p < 50'000 && state.range(0) == 2; ++p) {
    paragraphs.emplace_back(ids.fresh(), std::vector<format::Run>{format::Run{tavro::testing::generatedWords(20, p)}});
  }
  for (int i = 0; i < 100'000 && state.range(0) != 2; ++i) {
    if (state.range(0) == 1) {
      paragraphs.emplace_back(ids.fresh(),
                              std::vector<format::Run>{format::Run{u"Tom went home and sat by the fire."}});
    }
    file += "Tom went home and sat by the fire.\n\n";
  }
  if (state.range(0) == 0) {
    platform::testing::waitUntilDone(session.folder().backend().write(path, format::bytesOf(file)), kLimit);
    platform::testing::waitUntilDone(session.folder().acknowledgeExternalChanges(), kLimit);
  } else {
    platform::testing::waitUntilDone(session.folder().writeText(path, format::DocumentText(std::move(paragraphs))),
                                     kLimit);
  }
  for (auto _ : state) {
    state.PauseTiming();
    running.editor().add(bloc::EditorOpenRequested(first));
    if (!running.drawn(first)) return state.SkipWithError("the first scene never showed");
    state.ResumeTiming();
    // To the first frame that holds the whole text, before the view lays
    // out the lines it does not show.
    running.editor().add(bloc::EditorOpenRequested(scene));
    const bool whole = platform::testing::waitUntil(
        [&] {
          const auto& now = running.editor().state();
          if (now.docId != scene || now.status != bloc::EditorStatus::ready) return false;
          auto* shown = dynamic_cast<editor_kit::view::DocumentView*>(
              platform::ui::findKeyed(*Glib::wrap(GTK_WINDOW(running.window)), "write.editor"));
          return shown && shown->textView().get_mapped() &&
                 static_cast<std::size_t>(shown->textView().get_buffer()->get_line_count()) ==
                     now.ops->editor().document().size();
        },
        kLimit);
    if (!whole) return state.SkipWithError("the long scene never showed");
    Glib::wrap(GTK_WINDOW(running.window))->get_window()->process_updates(true);
    state.PauseTiming();
    if (!running.drawn(scene)) return state.SkipWithError("the long scene was never laid out");
    state.ResumeTiming();
  }
  state.counters["paragraphs"] = static_cast<double>(running.editor().state().ops->editor().document().size());
}
BENCHMARK(BM_WriteOpenSceneOfOneLineRepeated)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Keys typed midway through one long scene (150,000 and 1,000,000 words),
// each followed by everything it queued and a drawn frame: the main thread's
// CPU time a key costs, which should not grow with the scene.
void BM_WriteKeyInLongScene(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningWrite running({1, 1, static_cast<std::size_t>(state.range(0)), false});
  const std::string scene = running.manuscript.sceneIds.front();
  // The longest one dispatch of the main loop holds it while the scene
  // opens, and the main thread's CPU time in the dispatches (the loop is
  // polled meanwhile, which is not counted).
  double longestStep = 0;
  double openCpu = 0;
  running.editor().add(bloc::EditorOpenRequested(scene));
  const auto limit = std::chrono::steady_clock::now() + kLimit;
  while (std::chrono::steady_clock::now() < limit) {
    const auto started = std::chrono::steady_clock::now();
    const double cpu = threadCpuMilliseconds();
    const bool dispatched = g_main_context_iteration(nullptr, FALSE);
    if (dispatched) {
      openCpu += threadCpuMilliseconds() - cpu;
      longestStep = std::max(
          longestStep, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    } else if (running.editor().state().docId == scene &&
               running.editor().state().status == bloc::EditorStatus::ready) {
      break;
    }
  }
  const double laying = threadCpuMilliseconds();
  if (!running.drawn(scene)) return state.SkipWithError("the scene never showed");
  state.counters["open_cpu_ms"] = openCpu + threadCpuMilliseconds() - laying;
  state.counters["open_longest_step_ms"] = longestStep;
  auto& editor = running.editor().state().ops->editor();
  const auto& middle = editor.document().nodeAt(editor.document().size() / 2);
  editor.execute(std::make_shared<editor_kit::ChangeSelectionRequest>(
      editor_kit::DocumentSelection::collapsed({middle.id, 10}), editor_kit::SelectionReason::userInteraction));
  running.drawn(scene);
  bool typed = false;
  const double before = threadCpuMilliseconds();
  for (auto _ : state) {
    running.press(typed ? GDK_KEY_BackSpace : GDK_KEY_x);
    typed = !typed;
    if (typed && editor.document().nodeAt(editor.document().size() / 2).text.text()[10] != u'x') {
      return state.SkipWithError("the key did not reach the text");
    }
    platform::testing::runUntilIdle();
    Glib::wrap(GTK_WINDOW(running.window))->get_window()->process_updates(true);
  }
  // Then the journal and the save the keys lead to, in the seconds after.
  const double typedCpu = threadCpuMilliseconds() - before;
  const auto pause = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  platform::testing::waitUntil([&] { return std::chrono::steady_clock::now() >= pause; }, std::chrono::seconds(10));
  state.counters["typing_cpu_ms_per_key"] = typedCpu / static_cast<double>(state.iterations());
  state.counters["paragraphs"] = static_cast<double>(editor.document().size());
  state.counters["main_cpu_ms_per_key"] = (threadCpuMilliseconds() - before) / static_cast<double>(state.iterations());
  state.counters["words"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WriteKeyInLongScene)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace tavro::app
