// Project search over a generated 1,000,000-word project, against grep
// counting the same word in the same files; and the journal write plus save
// round trip.
#include "tavro/data/document_repository.hpp"
#include "tavro/data/project_search.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace tavro;
namespace fs = std::filesystem;

namespace {

constexpr int documentCount = 200;
constexpr int paragraphsPerDocument = 50;
constexpr int wordsPerParagraph = 100;  // 200 * 50 * 100 = 1,000,000 words

template <typename T>
T wait(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task, std::chrono::minutes(10));
}

format::DocumentText generatedDocument(int seed) {
  static const char16_t* vocabulary[] = {u"river", u"stone", u"lantern", u"quiet", u"harbour", u"window",
                                         u"morning", u"salt", u"letter", u"orchard", u"bridge", u"ember"};
  std::vector<format::Paragraph> paragraphs;
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  for (int p = 0; p < paragraphsPerDocument; ++p) {
    std::u16string text;
    for (int w = 0; w < wordsPerParagraph; ++w) {
      state = state * 1103515245u + 12345u;
      if (w) text += u' ';
      text += vocabulary[(state >> 16) % 12];
    }
    char id[8];
    std::snprintf(id, sizeof id, "%06x", p + 1);
    paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{text}});
  }
  return format::DocumentText(std::move(paragraphs));
}

// One generated project, shared by the benchmarks of this program.
struct Fixture {
  Fixture()
      : folder(fs::temp_directory_path() / ("tavro-search-bench-" + std::to_string(getpid()))),
        database((fs::create_directories(folder), (folder / "tavro.sqlite").string())),
        repository(database, (folder / "projects").string(), platform::systemClock()),
        session(repository),
        documents(database, session),
        search(session) {
    summary = wait(repository.create("Bench", format::ProjectType::novel));
    wait(session.open(summary));
    const std::string draft = session.current()->structure.draft().id;
    std::vector<format::BinderNode> nodes;
    for (int i = 0; i < documentCount; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "d%07d", i);
      format::BinderNode node = format::BinderNode::make(id, format::NodeKind::text, id);
      node.file = std::string("text/") + id + ".md";
      wait(session.folder().writeText(*node.file, generatedDocument(i)));
      nodes.push_back(node);
    }
    wait(session.mutateStructure(
        [nodes, draft](const format::Structure& s) {
          format::Structure next = s;
          for (const auto& node : nodes) next = next.insert(node, draft);
          return next;
        },
        format::SnapshotReason::structure));
  }
  ~Fixture() { fs::remove_all(folder); }

  fs::path folder;
  data::AppDatabase database;
  data::ProjectRepository repository;
  data::ProjectSession session;
  data::DocumentRepository documents;
  data::ProjectSearch search;
  data::ProjectSummary summary;
};

Fixture& fixture() {
  static Fixture shared;
  return shared;
}

void BM_ProjectSearchDraft(benchmark::State& state) {
  Fixture& f = fixture();
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = wait(f.search.find("lantern", data::SearchScope::draft, std::nullopt, {false, true})).size();
  }
  state.counters["paragraphs_hit"] = static_cast<double>(hits);
}
BENCHMARK(BM_ProjectSearchDraft)->Unit(benchmark::kMillisecond)->UseRealTime();

// A word no document holds: the bytes of each file are looked at, none decoded.
void BM_ProjectSearchAbsentWord(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    if (!wait(f.search.find("lighthouse", data::SearchScope::draft, std::nullopt, {false, true})).empty()) {
      state.SkipWithError("the generated text holds no lighthouse");
    }
  }
}
BENCHMARK(BM_ProjectSearchAbsentWord)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer of BM_ProjectSearchDraft: grep reads the files the search reads
// (every document of the draft is in "text") and counts the lines, which
// are the paragraphs, that hold the word, folding case and whole words only
// as the search does. grep is started directly, with no shell between.
void BM_GrepCountSameFiles(benchmark::State& state) {
  Fixture& f = fixture();
  std::string program = "grep", options = "-rciw", word = "lantern", folder = f.summary.path + "/text";
  char* const arguments[] = {program.data(), options.data(), word.data(), folder.data(), nullptr};
  posix_spawn_file_actions_t output;
  posix_spawn_file_actions_init(&output);
  posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "grep", &output, nullptr, arguments, environ) != 0 || waitpid(child, &status, 0) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("grep did not run or found nothing");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&output);
}
BENCHMARK(BM_GrepCountSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JournalThenSave(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string id = "d0000000";
  format::DocumentText document = generatedDocument(0);
  for (auto _ : state) {
    wait(f.documents.journal(id, document));
    wait(f.documents.save(id, document));
  }
}
BENCHMARK(BM_JournalThenSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
