// "Draft all scenes" over 50 waiting scenes of a generated 150,000-word
// novel, with a model that answers at once: what the workflow does beside
// the model call (reading, mapping, applying and marking), per scene.
// Target: under 100 ms a scene.
#include "../test/generated_project.hpp"

#include "tavro/ai/app_roster.hpp"
#include "tavro/ai/app_workflow_tasks.hpp"
#include "tavro/bloc/ai/workflow_cubit.hpp"

#include <tavro/data/steps_repository.hpp>
#include <tavro/editor/session_access.hpp>

#include <benchmark/benchmark.h>

using namespace tavro;
using tavro::testing::awaitTask;

namespace {

// The fixture takes every eighth scene of 400, so 50 * 8 = 400 is the most this count can reach
// before the index runs past the scene list. The check on the log and the per-scene counter use it
// too.
constexpr int kWaitingScenes = 50;

// A model that writes two paragraphs at once, every time.
class InstantWriter final : public ai::LlmClient {
 public:
  // Nothing here suspends, and the request and cancel token go unread, so the reply costs almost
  // no time and the measured time is the workflow's own. The blank line in the content is what
  // splits it into two paragraphs.
  platform::Task<ai::ChatResponse> send(ai::ChatRequest, std::optional<ai::CancelToken>) override {
    ai::ChatResponse response;
    response.content = "The ferry creaked in the dark.\n\nShe paid the ferryman and did not look back.";
    response.stopReason = ai::StopReason::endTurn;
    response.usage = ai::Usage{3000, 200, 0};
    co_return response;
  }
  bool supportsTools() const override { return false; }
};

// Answers every balance query with no value, without asking the base class, so the credits cubit
// can be built with no account behind it.
class UnknownBalance final : public services::LiveCreditsRepository {
 public:
  UnknownBalance() : services::LiveCreditsRepository({}) {}
  platform::Task<std::optional<long long>> balance() override { co_return std::nullopt; }
};

// An editor with nothing open.
class IdleEditor final : public bloc::EditorDocumentPort {
 public:
  platform::Task<void> flush() override { co_return; }
  std::optional<std::string> openDocId() const override { return std::nullopt; }
  void reload(const std::string&) override {}
};

// Built anew for each pass of the benchmark, because a run fills the empty scenes and would leave
// none waiting for the next.
struct Fixture {
  Fixture() {
    library.create("Bench", format::ProjectType::novel);
    // 40 chapters * 10 scenes * 375 words = 150,000 words in 400 scenes.
    made = tavro::testing::generateManuscript(*library.session,
                                              {.chapters = 40, .scenesPerChapter = 10, .wordsPerScene = 375});
    format::Structure structure = awaitTask(library.folder().readStructure());
    for (int i = 0; i < kWaitingScenes; ++i) {
      // Picks scenes 0, 8, 16 and so on up to 392, which spreads the waiting ones through the
      // novel instead of bunching them at its start.
      const std::string id = made.sceneIds[static_cast<std::size_t>(i) * 8];
      // updateNode returns a changed structure and leaves the old one alone, so the result has to
      // be assigned back or the synopsis is lost.
      structure = structure.updateNode(id, [](const format::BinderNode& node) {
        format::BinderNode waiting = node;
        waiting.synopsis = "Mara crosses the river at night.";
        return waiting;
      });
      // A waiting scene has a synopsis but no text, so the generated words are replaced by a
      // document with no paragraphs.
      awaitTask(library.folder().writeText(*structure.find(id)->file,
                                           format::DocumentText(std::vector<format::Paragraph>{})));
    }
    // The synopses exist only in the local copy until this one write after the loop. It goes
    // through the folder, not the session, hence the reload that follows.
    awaitTask(library.folder().writeStructure(structure));
    awaitTask(library.session->reload());
    settings.aiMode = services::AiMode::full;
    // The lookup gives null for every name, which leaves InstantWriter as the only client the
    // router is handed.
    auto client = std::make_shared<ai::RoutingLlmClient>(std::make_shared<InstantWriter>(),
                                                         [](const std::string&) { return nullptr; });
    // The settings callback captures this, so the fixture must stay where it was built for as long
    // as the service lives.
    service = std::make_unique<ai::AiService>(
        client, *library.session, [this] { return settings; }, [] { return ai::appRoster(); });
  }

  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedManuscript made;
  services::AppSettings settings;
  // Declared last so that it is destroyed first, while the session and settings it uses still
  // exist.
  std::unique_ptr<ai::AiService> service;
};

void BM_DraftAllScenes(benchmark::State& state) {
  for (auto _ : state) {
    // Generating the novel and wiring up the workflow take far longer than is of interest here, so
    // they are kept off the clock.
    state.PauseTiming();
    Fixture f;
    services::AiRunLog log(std::nullopt);
    data::PlanRepository plan(*f.library.session);
    data::StepsRepository stepsRepository(*f.library.session, plan);
    bloc::StepsCubit steps(stepsRepository, plan, *f.library.session);
    UnknownBalance balance;
    bloc::CreditsCubit credits(balance);
    IdleEditor editor;
    editor::SessionAccess access(*f.library.session);
    editor::AiMarksRepository marks(access);
    bloc::NoVoiceStudio studio;
    bloc::NoVoiceLibraries voices;
    ai::AppWorkflowTasks tasks(ai::AppWorkflowTasks::Links{log, *f.service, *f.library.session, *f.library.database,
                                                           plan, steps, credits, [&f] { return f.settings; }, editor,
                                                           marks, studio, voices, [] {}, [] {}});
    bloc::WorkflowCubit workflows(tasks);
    state.ResumeTiming();

    awaitTask(workflows.run(ai::AiWorkflow::draftScenes));

    state.PauseTiming();
    // A run that stopped early or passed over scenes would look fast, so the figure counts only if
    // the workflow reports success and logged one entry for each of the 50 scenes.
    if (workflows.state().finished != "Draft all scenes: done" ||
        workflows.state().log.size() != static_cast<std::size_t>(kWaitingScenes)) {
      state.SkipWithError(workflows.state().error.value_or("the scenes were not all written").c_str());
    }
    // The workflow cubit closes before the steps cubit, since its tasks were handed steps.
    awaitTask(workflows.close());
    awaitTask(steps.close());
    state.ResumeTiming();
  }
  // The rate is scenes times iterations over seconds, then inverted to seconds per scene: 3
  // iterations in 6 s give 150 / 6 = 25 scenes a second, shown as 0.04 s, or 40 ms.
  state.counters["per_scene"] =
      benchmark::Counter(kWaitingScenes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// A fixed count stops the library from repeating the costly setup until its minimum time is
// reached.
BENCHMARK(BM_DraftAllScenes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
