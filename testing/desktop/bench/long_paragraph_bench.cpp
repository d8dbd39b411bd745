// Scenes of one paragraph near the longest a paragraph may be, in the
// running program measured from outside its process:
// - a word of that many letters and then " moon ", as a file from outside
//   may hold one, beside a paragraph of the same length in words of five
//   letters: how long the main loop is held while the scene opens from its
//   row in Contents, until its text shows and for three seconds after;
//   then Find "moon", Replace "moons" and Review: how long from the click
//   on Review until the paragraph's comparison shows, and the longest hold
//   of the main loop from the click until a second after it shows;
// - 31,000 ideographs, the word or the words at the text size of 200 %:
//   the main loop's longest hold after each of twenty turns of the mouse
//   wheel over the text, the longest and the mean of them;
// - a scene of a hundred such words: the review of replacing in each, how
//   long until it shows and the longest holds of the main loop;
// - a scene of 150,000 short paragraphs of 300,000 matches: Find, how long
//   until the count shows and the longest hold;
// - a scene of 5,000 to 150,000 short paragraphs: Find, Replace, Review and
//   Apply, the longest holds of the click on Review and of Apply until it is
//   told and a second after, how long Apply takes, and the program's peak
//   memory.
// Run by hand under a display of its own:
// xvfb-run -a -s "-screen 0 1920x1080x24" bench/tavro_desktop_bench
// --benchmark_filter="LongWord|Wheel|ReviewOfMany|FindOverMany|ReplaceAndApply"
#include "program_measures.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;
using namespace tavro::desktop::latency;

enum class Paragraph { oneWord, words, ideographs, variedIdeographs };

// "300000 matches in 1 document", as the find screen counts them.
std::string matchCountText(std::size_t matches) { return std::to_string(matches) + " matches in 1 document"; }

const char* nameOf(Paragraph kind) {
  switch (kind) {
    case Paragraph::oneWord: return "in one word";
    case Paragraph::words: return "in words";
    case Paragraph::ideographs: return "of one ideograph";
    case Paragraph::variedIdeographs: return "of 6,000 ideographs";
  }
  return "";
}

std::string paragraphOf(std::size_t letters, Paragraph kind) {
  std::string text;
  if (kind == Paragraph::ideographs || kind == Paragraph::variedIdeographs) {
    // A full stop every 40, and between them one ideograph or 6,000 of them.
    for (std::size_t i = 0; i < letters; ++i) {
      const gunichar c = i % 40 == 39                    ? 0x3002
                         : kind == Paragraph::ideographs ? 0x6f22
                                                         : static_cast<gunichar>(0x4e00 + (i * 7'919) % 6'000);
      char bytes[6];
      text.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
    }
    return text + "\n";
  }
  text.reserve(letters + 8);
  for (std::size_t i = 0; i < letters; ++i) text += kind == Paragraph::words && i % 6 == 5 ? ' ' : 'x';
  return text + " moon \n";
}

// Makes the project's draft one scene holding the paragraph; the scene's id.
std::string writeScene(const LibraryProject& project, const std::string& paragraph) {
  const std::string sceneId = fillDraft(project, 1, 1).front();
  std::ofstream(project.projectFolder + "/text/" + sceneId + ".md", std::ios::binary | std::ios::trunc) << paragraph;
  return sceneId;
}

// Far past what the program needs, for the figures before the layout was
// made linear: the review of a word of 40,000 letters took minutes.
constexpr Deadline kPatient = std::chrono::minutes(10);

// Types the query and the replacement into the open find screen, searches,
// and waits for the count line to read `counted`; the Review button.
Box searchToReview(Program& program, const std::string& query, const std::string& replacement,
                   const std::string& counted) {
  program.waitForFocus(Query::byId("find.query"));
  input::type(query);
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::type(replacement + "\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> line = program.application().find(Query::byId("find.count"));
        return line && line->name() == counted;
      },
      "the search to count \"" + counted + "\"", kPatient);
  return program.waitUntilClickable(Query::byId("find.review"), "the Review button");
}

void BM_LongWordOpenAndReview(benchmark::State& state) {
  const auto letters = static_cast<std::size_t>(state.range(0));
  const auto kind = static_cast<Paragraph>(state.range(1));
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::string sceneId = writeScene(project, paragraphOf(letters, kind));
    Program program(home);
    program.activate();
    program.click(Query::byId("tab.contents"));
    const Element row = program.waitFor(Query::byId("row.title." + sceneId));
    const Box rowBox = program.waitUntilSettled(row, "the scene's row");
    awaitQuiet(program.windows().front());

    PingWatcher watcher(program.windows().front());
    input::click(rowBox.centre());
    program.waitFor(Query::byIdPrefix("doc-"), kPatient);
    const double untilShown = watcher.longestMs();
    const double openHold = std::max(untilShown, longestHoldOver(watcher, std::chrono::seconds(3)));

    input::press("alt+3");
    program.click(Query::byId("contents.find"));
    const Box review = searchToReview(program, "moon", "moons", "1 match in 1 document");
    awaitQuiet(program.windows().front());
    watcher.restart();
    const auto clicked = Clock::now();
    input::click(review.centre());
    program.waitFor(Query::byIdPrefix("changeset.text."), kPatient);
    const double reviewShown = millisecondsSince(clicked);
    const double untilReview = watcher.longestMs();
    const double reviewHold = std::max(untilReview, longestHoldOver(watcher, std::chrono::seconds(1)));

    std::fprintf(stderr,
                 "[ long word ] %zu letters %s: opening held %.1f ms; the review showed after %.0f ms, held %.1f ms\n",
                 letters, nameOf(kind), openHold, reviewShown, reviewHold);
    keepLongest(state, "open_hold_ms", openHold);
    keepLongest(state, "review_shown_ms", reviewShown);
    keepLongest(state, "review_hold_ms", reviewHold);
    state.SetIterationTime(reviewShown / 1e3);
    program.close();
  }
}
BENCHMARK(BM_LongWordOpenAndReview)
    ->ArgNames({"letters", "words"})
    ->Args({10'000, 0})
    ->Args({39'994, 0})
    ->Args({39'994, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// A scene of many paragraphs each one word of 40,000 letters ending in
// "moon" (or the same letters in words of five): Find "moon", Replace "sun"
// and Review. How long from the click on Review until the first paragraph's
// comparison shows; the longest hold of the main loop from the click until
// ten seconds after, while the rest are compared; and the longest over
// twenty turns of the wheel down the review.
void BM_ReviewOfManyLongWords(benchmark::State& state) {
  const auto paragraphs = static_cast<std::size_t>(state.range(0));
  const auto kind = static_cast<Paragraph>(state.range(1));
  std::string scene;
  for (std::size_t i = 0; i < paragraphs; ++i) {
    std::string paragraph = paragraphOf(39'996, kind);
    paragraph.resize(39'996);
    scene += paragraph + "moon\n\n";
  }
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    writeScene(project, scene);
    Program program(home);
    program.activate();
    program.click(Query::byId("tab.contents"));
    program.click(Query::byId("contents.find"));
    const Box review = searchToReview(program, "moon", "sun", std::to_string(paragraphs) + " matches in 1 document");
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    const auto clicked = Clock::now();
    input::click(review.centre());
    const Element first = program.waitFor(Query::byId("changeset.text.i0"), kPatient);
    const double firstShown = millisecondsSince(clicked);
    // Read before the watcher restarts for the ten seconds after: the
    // hold of the click itself, building the change set, the cards and
    // their first layout. The rest come from the worker meanwhile; ten
    // seconds is past the longest of them.
    const double untilShown = watcher.longestMs();
    const double reviewHold = std::max(untilShown, longestHoldOver(watcher, std::chrono::seconds(10)));
    // Twenty turns of the wheel down the review, each laying out what comes
    // into view.
    const Point over = program.waitUntilSettled(first, "the first comparison").centre();
    double wheelHold = 0;
    for (int turn = 0; turn < 20; ++turn) {
      wheelHold =
          std::max(wheelHold, longestHoldOver(watcher, std::chrono::milliseconds(300), [&] { input::click(over, 5); }));
    }
    std::fprintf(stderr,
                 "[ review   ] %zu paragraphs of 40,000 letters %s: the first comparison showed after %.0f ms; the "
                 "window was held %.1f ms until then and %.1f ms at the longest over the next ten seconds, %.1f ms "
                 "over twenty turns of the wheel\n",
                 paragraphs, nameOf(kind), firstShown, untilShown, reviewHold, wheelHold);
    keepLongest(state, "first_shown_ms", firstShown);
    keepLongest(state, "click_hold_ms", untilShown);
    keepLongest(state, "review_hold_ms", reviewHold);
    keepLongest(state, "wheel_hold_ms", wheelHold);
    state.SetIterationTime(reviewHold / 1e3);
    program.close();
  }
}
BENCHMARK(BM_ReviewOfManyLongWords)
    ->ArgNames({"paragraphs", "words"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// A scene of 150,000 short paragraphs, each with "moon" twice (9.6 MB,
// 300,000 matches): Find "moon". How long from the Enter until the count
// shows, and the longest hold of the main loop from the Enter until two
// seconds after.
void BM_FindOverManyParagraphs(benchmark::State& state) {
  const auto paragraphs = static_cast<std::size_t>(state.range(0));
  std::string scene;
  for (std::size_t i = 0; i < paragraphs; ++i)
    scene += "The moon rose over the harbour, and the moon set again slowly.\n\n";
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    writeScene(project, scene);
    Program program(home);
    program.activate();
    program.click(Query::byId("tab.contents"));
    program.click(Query::byId("contents.find"));
    program.waitForFocus(Query::byId("find.query"));
    input::type("moon");
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    const auto entered = Clock::now();
    input::press("Return");
    const std::string counted = matchCountText(2 * paragraphs);
    program.waitUntil(
        [&] {
          const std::optional<Element> line = program.application().find(Query::byId("find.count"));
          return line && line->name() == counted;
        },
        "the search to count every \"moon\"", kPatient);
    const double shown = millisecondsSince(entered);
    const double untilShown = watcher.longestMs();  // before the watcher restarts
    const double hold = std::max(untilShown, longestHoldOver(watcher, std::chrono::seconds(2)));
    std::fprintf(stderr, "[ find     ] %zu paragraphs: the count showed after %.0f ms; the window was held %.1f ms\n",
                 paragraphs, shown, hold);
    keepLongest(state, "count_shown_ms", shown);
    keepLongest(state, "hold_ms", hold);
    state.SetIterationTime(shown / 1e3);
    program.close();
  }
}
BENCHMARK(BM_FindOverManyParagraphs)
    ->ArgName("paragraphs")
    ->Arg(150'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// The most memory the process has held so far, in megabytes.
double peakResidentMb(long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// A scene of that many paragraphs written from outside, each with "words"
// twice: Find "words", Replace "WORDS", Review and Apply. The longest hold
// of the main loop from the click on Review until a second after the Apply
// button is there, and from the click on Apply until a second after it is
// told applied (the search again included); how long Apply takes; the
// process's peak memory over the whole road.
void BM_ReplaceAndApplyOverManyParagraphs(benchmark::State& state) {
  const auto paragraphs = static_cast<std::size_t>(state.range(0));
  std::string scene;
  for (std::size_t i = 0; i < paragraphs; ++i)
    scene += "Filler line " + std::to_string(i) + " of words here and more words to fill it out.\n\n";
  const std::string applied = "Applied " + std::to_string(paragraphs) + " changes";
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::string sceneId = writeScene(project, scene);
    Program program(home);
    program.activate();
    program.click(Query::byId("tab.contents"));
    program.click(Query::byId("contents.find"));
    const Box review = searchToReview(program, "words", "WORDS", matchCountText(2 * paragraphs));
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    input::click(review.centre());
    const Box apply = program.waitUntilClickable(Query::byId("changeset.apply"), "the Apply button", kPatient);
    const double untilReviewed = watcher.longestMs();  // before the watcher restarts
    const double reviewHold = std::max(untilReviewed, longestHoldOver(watcher, std::chrono::seconds(1)));
    awaitQuiet(program.windows().front());
    watcher.restart();
    const auto clicked = Clock::now();
    input::click(apply.centre());
    program.waitFor(Query::byName(applied), kPatient);
    const double applyTook = millisecondsSince(clicked);
    const double untilApplied = watcher.longestMs();
    const double applyHold = std::max(untilApplied, longestHoldOver(watcher, std::chrono::seconds(1)));
    const double peakMb = peakResidentMb(program.pid());
    std::ifstream written(project.projectFolder + "/text/" + sceneId + ".md", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(written), {}};
    if (text.find(" of words ") != std::string::npos) state.SkipWithError("a paragraph kept its words");
    std::fprintf(stderr,
                 "[ apply    ] %zu paragraphs: the click on Review held the window %.1f ms; Apply took %.0f ms and "
                 "held it %.1f ms; the program's peak memory %.0f MB\n",
                 paragraphs, reviewHold, applyTook, applyHold, peakMb);
    keepLongest(state, "review_hold_ms", reviewHold);
    keepLongest(state, "apply_ms", applyTook);
    keepLongest(state, "apply_hold_ms", applyHold);
    keepLongest(state, "peak_mb", peakMb);
    state.SetIterationTime(applyTook / 1e3);
    program.close();
  }
}
BENCHMARK(BM_ReplaceAndApplyOverManyParagraphs)
    ->ArgName("paragraphs")
    ->Arg(5'000)
    ->Arg(15'000)
    ->Arg(40'000)
    ->Arg(150'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

void BM_WheelOverLongParagraph(benchmark::State& state) {
  const auto kind = static_cast<Paragraph>(state.range(0));
  const std::size_t letters = kind == Paragraph::ideographs || kind == Paragraph::variedIdeographs ? 31'000 : 39'994;
  for (auto _ : state) {
    ScratchHome home;
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::string paragraph = paragraphOf(letters, kind);
    resumeAt(project, writeScene(project, paragraph));
    std::ofstream(project.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "fontScale": 2.0})";
    Program program(home);
    program.activate();
    const Element editor = program.waitFor(Query::byIdPrefix("doc-"), kPatient);
    // The file's paragraph as the scene shows it, without the white space at its end.
    const std::size_t shown = paragraph.find_last_not_of(" \n") + 1;
    program.waitUntil([&] { return editor.text().size() >= shown; }, "the long paragraph shown", kPatient);
    const Point over = program.waitUntilSettled(editor, "the text").centre();
    awaitQuiet(program.windows().front());
    PingWatcher watcher(program.windows().front());
    constexpr int kTurns = 20;
    double longest = 0, summed = 0;
    const CpuTime before = cpuTimeOf(static_cast<pid_t>(program.pid()));
    for (int turn = 0; turn < kTurns; ++turn) {
      const double held = longestHoldOver(watcher, std::chrono::milliseconds(300), [&] { input::click(over, 5); });
      longest = std::max(longest, held);
      summed += held;
    }
    const double cpuPerTurn =
        (cpuTimeOf(static_cast<pid_t>(program.pid())).mainThreadMs - before.mainThreadMs) / kTurns;
    std::fprintf(stderr,
                 "[ wheel    ] %zu characters %s at 200 %%: a turn held %.1f ms at the longest, %.1f ms on average, "
                 "and took %.1f ms of the main thread\n",
                 letters, nameOf(kind), longest, summed / kTurns, cpuPerTurn);
    keepLongest(state, "turn_hold_longest_ms", longest);
    keepLongest(state, "turn_hold_mean_ms", summed / kTurns);
    keepLongest(state, "turn_main_thread_ms", cpuPerTurn);
    state.SetIterationTime(summed / kTurns / 1e3);
    program.close();
  }
}
BENCHMARK(BM_WheelOverLongParagraph)
    ->ArgName("paragraph")
    ->Arg(static_cast<int>(Paragraph::ideographs))
    ->Arg(static_cast<int>(Paragraph::variedIdeographs))
    ->Arg(static_cast<int>(Paragraph::oneWord))
    ->Arg(static_cast<int>(Paragraph::words))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
