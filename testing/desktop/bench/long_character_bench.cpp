// A letter with many acute accents over it ("She said a" and N of U+0301,
// then " and left."; 999 is the most a character may carry), one character that Pango lays out in time growing
// with the square of its marks, in the running program measured from
// outside its process (the longest wait for an answer to the window
// manager's ping):
// - the scene holding it opened from its row in Contents, until its text or
//   the sentence saying why it is not opened shows, and three seconds
//   after; then, where it opened, "abc" typed after the letter, over two
//   seconds from the first key;
// - Manage ▸ Switch with the project titled "She said a", that many marks
//   and " and left, and the lights went out.", until the project's row in
//   the projects list shows where it can be clicked, and two seconds after.
// Run by hand under a display of its own:
// xvfb-run -a -s "-screen 0 1920x1080x24" bench/tavro_desktop_bench --benchmark_filter=LongCharacter
#include "program_measures.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;
using namespace tavro::desktop::latency;

std::string marks(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\u0301";
  return text;
}

// Far past what the program needs, for the figures of a build that lays
// the whole letter out: a layout of 40,000 marks took a minute.
constexpr Deadline kPatient = std::chrono::minutes(10);

void BM_LongCharacterSceneOpenAndType(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::vector<std::string> scenes = fillDraft(project, 1, 2);
    std::ofstream(project.projectFolder + "/text/" + scenes[1] + ".md", std::ios::binary | std::ios::trunc)
        << "She said a" << marks(count) << " and left. <!-- p:000001 -->\n";
    resumeAt(project, scenes[0]);
    Program program(home);
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    program.click(Query::byId("tab.contents"));
    const Box row = program.waitUntilSettled(program.waitFor(Query::byId("row.title." + scenes[1])), "the row");
    awaitQuiet(program.windows().front());

    PingWatcher watcher(program.windows().front());
    input::click(row.centre());
    bool opened = false;
    program.waitUntil(
        [&] {
          const Element app = program.application();
          opened = !app.findAll(Query::byIdPrefix("doc-").withName("Scene 1.2")).empty();
          return opened || !app.findAll(Query::byId("write.failed.message")).empty();
        },
        "the scene or the sentence saying why it is not opened", kPatient);
    const double openHold = std::max(watcher.longestMs(), longestHoldOver(watcher, std::chrono::seconds(3)));
    double typeHold = 0;
    if (opened) {
      const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
      input::click(editor);
      input::press("ctrl+Home");
      input::press("End");
      awaitQuiet(program.windows().front());
      typeHold = longestHoldOver(watcher, std::chrono::seconds(2), [] { input::type("abc"); });
    }
    std::fprintf(stderr, "[ letter   ] %zu marks: the scene %s, held %.1f ms; typing held %.1f ms\n", count,
                 opened ? "opened" : "was named and not opened", openHold, typeHold);
    keepLongest(state, "open_hold_ms", openHold);
    keepLongest(state, "type_hold_ms", typeHold);
    state.SetIterationTime(openHold / 1e3);
    program.close();
  }
}
BENCHMARK(BM_LongCharacterSceneOpenAndType)
    ->ArgName("marks")
    ->Arg(999)
    ->Arg(5'000)
    ->Arg(39'900)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

void BM_LongCharacterProjectsList(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project =
        makeLibraryWithProject(home.path(), "She said a" + marks(count) + " and left, and the lights went out.");
    Program program(home);
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    input::press("alt+1");
    const Box switching = program.waitUntilClickable(Query::byId("manage.switch"), "Switch");
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    input::click(switching.centre());
    program.waitUntilSettled(Query::byId("project." + project.id), "the project's row", kPatient);
    const double hold = std::max(watcher.longestMs(), longestHoldOver(watcher, std::chrono::seconds(2)));
    std::fprintf(stderr, "[ title    ] %zu marks: the projects list held %.1f ms\n", count, hold);
    keepLongest(state, "list_hold_ms", hold);
    state.SetIterationTime(hold / 1e3);
    program.close();
  }
}
BENCHMARK(BM_LongCharacterProjectsList)
    ->ArgName("marks")
    ->Arg(39'900)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

}  // namespace
