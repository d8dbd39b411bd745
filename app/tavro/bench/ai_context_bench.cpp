// The AI service's reads of a generated 150,000-word novel of 400 scenes
// with a 500-entry codex: a paragraph's context with its estimate (target
// 50 ms) and the project brief of the whole book (target 100 ms).
#include "../test/generated_project.hpp"

#include "tavro/ai/ai_service.hpp"
#include "tavro/ai/app_roster.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_format/codex_entry.hpp>

#include <benchmark/benchmark.h>

using namespace tavro;
using tavro::testing::awaitTask;

namespace {

// Nothing is sent in these benchmarks.
class NoClient final : public ai::LlmClient {
 public:
  // This is no coroutine, so the exception leaves the call itself and not the awaited task: a
  // benchmark that did send would fail at once.
  platform::Task<ai::ChatResponse> send(ai::ChatRequest, std::optional<ai::CancelToken>) override {
    throw ai::LlmException("Nothing is sent here.");
  }
  bool supportsTools() const override { return false; }
};

// Holds the generated book and the service reading it. The service is declared after the library
// and the settings, so it is destroyed before them, while the session and the settings its
// callback reads still exist. That callback captures this, so the fixture has to stay at one
// address.
struct Fixture {
  Fixture() {
    library.create("Bench", format::ProjectType::novel);
    made = tavro::testing::generateManuscript(*library.session,
                                              {.chapters = 40, .scenesPerChapter = 10, .wordsPerScene = 375});
    tavro::testing::generatePlan(*library.session);
    for (int i = 0; i < 500; ++i) {
      format::CodexEntry entry;
      entry.id = format::newId(8);
      // Entries 0, 3, 6 up to 498 become places, 167 in all, and the other 333 characters.
      entry.kind = i % 3 == 0 ? "place" : "character";
      entry.name = i == 0 ? "Somebody" : "Person" + std::to_string(i);
      entry.aliases = {"P" + std::to_string(i)};
      entry.body = tavro::testing::generatedText(60, 5000 + i);
      awaitTask(library.folder().writeCodexEntry(entry));
    }
    settings.aiMode = services::AiMode::full;
    auto client = std::make_shared<ai::RoutingLlmClient>(std::make_shared<NoClient>(),
                                                         [](const std::string&) { return nullptr; });
    service = std::make_unique<ai::AiService>(
        client, *library.session, [this] { return settings; }, [] { return ai::appRoster(); });
    // With 400 scenes this is index 200, the middle of the book.
    scene = made.sceneIds[made.sceneIds.size() / 2];
    const format::BinderNode* node = library.structure().find(scene);
    const format::DocumentText text = awaitTask(library.folder().readText(*node->file));
    paragraph = text.paragraphs().back().id();
  }

  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedManuscript made;
  services::AppSettings settings;
  std::unique_ptr<ai::AiService> service;
  std::string scene;
  std::string paragraph;
};

// The first caller pays for generating the book and later callers share it. Both benchmarks call
// this before their loop, which keeps the generation out of the measured time.
Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_ParagraphContextAndEstimate(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    const std::vector<ai::ContextBlock> blocks = awaitTask(f.service->paragraphContext(f.scene, f.paragraph));
    // The estimate is otherwise unused, so this keeps the compiler from dropping it.
    benchmark::DoNotOptimize(f.service->estimateParagraph(blocks, "tighten this paragraph"));
  }
}
BENCHMARK(BM_ParagraphContextAndEstimate)->Unit(benchmark::kMillisecond);

void BM_ProjectBrief(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t length = 0;
  for (auto _ : state) {
    // A missing brief counts as length 0, just like an empty one. The counter reports the last
    // iteration's length.
    length = awaitTask(f.service->projectBrief(ai::Scope{ai::ScopeKind::book, true})).value_or("").size();
  }
  state.counters["brief_chars"] = static_cast<double>(length);
}
BENCHMARK(BM_ProjectBrief)->Unit(benchmark::kMillisecond);

}  // namespace
