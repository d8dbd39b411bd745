// The story steps' load over a generated 150,000-word novel of 400 scenes
// with a plan, against cat of the same files (the scenes, the notes, the
// codex, the binder and the steps record).
#include "tavro/bloc/plan/steps_cubit.hpp"

#include "../test/generated_project.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace tavro;

namespace {

struct StepsProject {
  StepsProject() {
    library.create("Long book", format::ProjectType::novel);
    // 20 chapters of 20 scenes make 400 scenes, and 400 times 375 words makes 150,000.
    // BM_StepsLoad compares against the literal 400, so change both together.
    testing::generateManuscript(*library.session, {.chapters = 20, .scenesPerChapter = 20, .wordsPerScene = 375});
    testing::generatePlan(*library.session);
    testing::awaitTask(steps.recordRun(data::StoryStep::outline, "00000000"));
  }
  // Declaration order matters: each member below is built from references to those above it, and
  // is destroyed before them.
  testing::GeneratedLibrary library;
  data::PlanRepository plan{*library.session};
  data::StepsRepository steps{*library.session, plan};
  bloc::StepsCubit cubit{steps, plan, *library.session};
};

StepsProject& project() {
  // Built on the first call, shared by both benchmarks and never deleted, so no destructor runs at
  // exit.
  static auto* made = new StepsProject();
  return *made;
}

void BM_StepsLoad(benchmark::State& state) {
  StepsProject& p = project();
  for (auto _ : state) testing::awaitTask(p.cubit.load());
  // Checked once after the timed loop, so it covers the state left by the last load.
  if (p.cubit.state().statusOf(data::StoryStep::scenes).detail != "400 of 400 written") {
    state.SkipWithError("the load did not count the 400 scenes");
  }
}
BENCHMARK(BM_StepsLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatSameFiles(benchmark::State& state) {
  const std::string folder = project().library.projectPath();
  // The && makes a failed cd fail the whole command, so cat never reads from another folder.
  const std::string command = "cd '" + folder +
                              "' && cat text/* plan/notes/* plan/notes.json codex/* structure.json "
                              "meta/steps.json > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat could not read the files");
  }
}
// The shell and cat run as child processes, whose work this process's own CPU time leaves out,
// hence wall time.
BENCHMARK(BM_CatSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
