// Project search over generated projects of 1,000,000 and 150,000 words, against grep
// counting the same word in the same files, and against the same files as
// another editor writes them, without paragraph ids; reading a novel's
// scenes and reviewing a replace with and without ids; and the journal
// write plus save round trip.
#include "tavro/data/document_repository.hpp"
#include "tavro/data/project_search.hpp"
#include "tavro/data/search_prefilter.hpp"
#include "tavro/editor/find_replace_changeset.hpp"

#include <tavro_format/markdown_codec.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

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
  static const char16_t* vocabulary[] = {u"river",   u"stone", u"lantern", u"quiet",   u"harbour", u"window",
                                         u"morning", u"salt",  u"letter",  u"orchard", u"bridge",  u"ember"};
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

// One generated project of so many documents, shared by the benchmarks of
// this program.
struct Fixture {
  // withoutIds: each file as another editor writes it, no paragraph carrying its id.
  explicit Fixture(int fileCount = documentCount, bool withoutIds = false)
      : folder(fs::temp_directory_path() / ("tavro-search-bench-" + std::to_string(getpid()) + "-" +
                                            std::to_string(fileCount) + (withoutIds ? "-plain" : ""))),
        database((fs::create_directories(folder), (folder / "tavro.sqlite").string())),
        repository(database, (folder / "projects").string(), platform::systemClock()),
        session(repository),
        documents(database, session),
        search(session) {
    summary = wait(repository.create("Bench", format::ProjectType::novel));
    wait(session.open(summary));
    const std::string draft = session.current()->structure.draft().id;
    std::vector<format::BinderNode> nodes;
    for (int i = 0; i < fileCount; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, "d%07d", i);
      format::BinderNode node = format::BinderNode::make(id, format::NodeKind::text, id);
      node.file = std::string("text/") + id + ".md";
      wait(session.folder().writeText(*node.file, generatedDocument(i)));
      if (withoutIds) stripIds(fs::path(summary.path) / *node.file);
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

  static void stripIds(const fs::path& file) {
    std::string text;
    {
      std::ifstream in(file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string plain;
    std::size_t copied = 0;
    for (std::size_t at = text.find(" <!-- p:"); at != std::string::npos; at = text.find(" <!-- p:", copied)) {
      plain.append(text, copied, at - copied);
      copied = text.find(" -->", at) + 4;
    }
    plain.append(text, copied);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << plain;
  }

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

// The project of 30 documents: 150,000 words.
Fixture& smallFixture() {
  static Fixture shared(30);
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

// The matches of a word in each paragraph of one generated document's
// Markdown, counted in its bytes as the search counts them: bytes_per_second
// says how fast counting alone goes.
void BM_CountMatchesInPlainLines(benchmark::State& state) {
  const std::string bytes = format::markdown::encode(generatedDocument(0));
  std::vector<format::markdown::PlainLine> lines;
  if (!format::markdown::readPlainLines(bytes, lines)) return state.SkipWithError("the document is not plain lines");
  const data::SearchOptions options{false, true};
  const data::LiteralCounter counter("lantern", options.caseSensitive, options.wholeWords,
                                     data::ProjectSearch::pattern("lantern", options));
  std::vector<std::size_t> counts;
  std::size_t matches = 0;
  for (auto _ : state) {
    counter.countEach(bytes, lines, counts);
    benchmark::DoNotOptimize(counts.data());
  }
  for (const std::size_t count : counts) matches += count;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_CountMatchesInPlainLines);

double cpuMilliseconds(const rusage& usage) {
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The processor time of every thread of this process so far.
double processCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return cpuMilliseconds(usage);
}

// The peer of BM_ProjectSearchDraft: grep reads the files the search reads
// (every document of the draft is in "text") and counts the lines, which
// are the paragraphs, that hold the word, folding case and whole words only
// as the search does. grep is started directly, with no shell between.
// Runs grep once over the project's text folder; false if it did not run
// or found nothing. cpuMs, when given, gets the processor time grep took.
bool grepCount(Fixture& f, double* cpuMs = nullptr) {
  std::string program = "grep", options = "-rciw", word = "lantern", folder = f.summary.path + "/text";
  char* const arguments[] = {program.data(), options.data(), word.data(), folder.data(), nullptr};
  posix_spawn_file_actions_t output;
  posix_spawn_file_actions_init(&output);
  posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  rusage usage{};
  const bool ran = posix_spawnp(&child, "grep", &output, nullptr, arguments, environ) == 0 &&
                   wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (cpuMs) *cpuMs = cpuMilliseconds(usage);
  posix_spawn_file_actions_destroy(&output);
  return ran;
}

void BM_GrepCountSameFiles(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    if (!grepCount(f)) {
      state.SkipWithError("grep did not run or found nothing");
      break;
    }
  }
}
BENCHMARK(BM_GrepCountSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search and grep taken in turns on the same files, at 150,000 and
// 1,000,000 words, with the ratio of their medians. For the figure on one
// core, run the program under taskset -c N. Beside the time on the clock,
// the processor time of each (every thread of the search, and grep's):
// on a core that other programs share, that is what the clock would say on
// a quiet one.
void BM_ProjectSearchAgainstGrep(benchmark::State& state) {
  Fixture& f = state.range(0) == 150'000 ? smallFixture() : fixture();
  std::vector<double> searches, greps, searchCpu, grepCpu;
  std::size_t hits = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    const double cpuStarted = processCpuMilliseconds();
    {
      const auto found = wait(f.search.find("lantern", data::SearchScope::draft, std::nullopt, {false, true}));
      hits = found.size();
    }
    searchCpu.push_back(processCpuMilliseconds() - cpuStarted);
    searches.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    started = std::chrono::steady_clock::now();
    double grepMs = 0;
    if (!grepCount(f, &grepMs)) return state.SkipWithError("grep did not run or found nothing");
    greps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    grepCpu.push_back(grepMs);
  }
  const auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
  };
  state.counters["search_ms"] = median(searches);
  state.counters["grep_ms"] = median(greps);
  state.counters["against_grep"] = median(searches) / median(greps);
  state.counters["search_cpu_ms"] = median(searchCpu);
  state.counters["grep_cpu_ms"] = median(grepCpu);
  state.counters["against_grep_cpu"] = median(searchCpu) / median(grepCpu);
  state.counters["paragraphs_hit"] = static_cast<double>(hits);
}
BENCHMARK(BM_ProjectSearchAgainstGrep)->Arg(150'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(21);

// The project of 30 or 200 documents as another editor writes it.
Fixture& fixtureWithoutIds(int words) {
  static Fixture small(30, true), large(documentCount, true);
  return words == 150'000 ? small : large;
}

Fixture& fixtureWithIds(int words) { return words == 150'000 ? smallFixture() : fixture(); }

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Runs work on the project with ids and on the same project without, in
// turns, and gives the median of each on the clock and their ratio: drawing
// a paragraph's id should cost about what reading one does.
template <typename Work>
void withAndWithoutIds(benchmark::State& state, Work&& work) {
  Fixture& with = fixtureWithIds(static_cast<int>(state.range(0)));
  Fixture& without = fixtureWithoutIds(static_cast<int>(state.range(0)));
  std::vector<double> withMs, withoutMs;
  const auto timed = [&](Fixture& f) {
    const auto started = std::chrono::steady_clock::now();
    work(f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  for (auto _ : state) {
    withMs.push_back(timed(with));
    withoutMs.push_back(timed(without));
  }
  state.counters["with_ids_ms"] = median(withMs);
  state.counters["without_ids_ms"] = median(withoutMs);
  state.counters["without_against_with"] = median(withoutMs) / median(withMs);
}

void BM_ProjectSearchWithoutIdsAgainstWithIds(benchmark::State& state) {
  withAndWithoutIds(state, [](Fixture& f) {
    benchmark::DoNotOptimize(wait(f.search.find("lantern", data::SearchScope::draft, std::nullopt, {false, true})));
  });
}
BENCHMARK(BM_ProjectSearchWithoutIdsAgainstWithIds)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

// Every document of the draft read as the program reads a scene it opens.
void BM_ReadEveryDocumentWithoutIdsAgainstWithIds(benchmark::State& state) {
  withAndWithoutIds(state, [](Fixture& f) {
    for (const data::SearchDocument& document : wait(f.search.documents(data::SearchScope::draft, std::nullopt))) {
      benchmark::DoNotOptimize(wait(f.session.folder().readText(document.path)));
    }
  });
}
BENCHMARK(BM_ReadEveryDocumentWithoutIdsAgainstWithIds)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

// What a replace's review is made of: the search, its change set, and each
// document it changes read again to be compared.
void BM_ReplaceReviewWithoutIdsAgainstWithIds(benchmark::State& state) {
  withAndWithoutIds(state, [](Fixture& f) {
    const data::SearchOptions options{false, true};
    const auto hits = wait(f.search.find("lantern", data::SearchScope::draft, std::nullopt, options));
    benchmark::DoNotOptimize(
        editor::findReplaceChangeset(hits, "bench", options, "lantern", "lamp", data::SearchScope::draft));
    std::set<std::string> read;
    for (const data::SearchHit& hit : hits) {
      if (read.insert(hit.path).second) benchmark::DoNotOptimize(wait(f.session.folder().readText(hit.path)));
    }
  });
}
BENCHMARK(BM_ReplaceReviewWithoutIdsAgainstWithIds)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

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
