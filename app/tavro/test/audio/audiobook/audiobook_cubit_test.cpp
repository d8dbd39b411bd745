/*
 * Tests the making of an audiobook, from the texts and estimates of time to finished files checked
 * with command-line tools. The fixture runs an AudiobookCubit over a small book, with a script in
 * place of the background renderer, a tone engine in place of a voice and a clock that moves only
 * when told. A run polls for the lines still missing, then renders the book; tests steer the first
 * part through the scripted answers and the second through the engine's script. The states shown
 * are recorded, and the holder is closed before the fixture goes.
 */
#include <tavro/bloc/audiobook/audiobook_cubit.hpp>

#include "../audio_test_support.hpp"
#include "../fixture_book.hpp"
#include "audiobook_doubles.hpp"
#include "sound_tools.hpp"

#include <tavro/audio/audiobook/audiobook_plan.hpp>
#include <tavro/audio/voices/cast.hpp>
#include <tavro/data/project_session.hpp>

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using audio::AudiobookFormat;
using audio::AudiobookLayout;
using platform::testing::waitUntil;
using voices::testing::quoted;
using voices::testing::run;

// ---------------------------------------------------------------- pure parts

TEST(AudiobookClock, ReadsHoursMinutesOrSeconds) {
  // Only the two largest units show, the smaller one padded to two digits: 3725 s is 1 h 2 min 5 s
  // and reads "1 h 02 min". Parts of a second are cut, not rounded, so 59999 ms stays "59 s".
  const struct {
    platform::Duration duration;
    std::string text;
  } cases[] = {
      {3725s, "1 h 02 min"}, {125s, "2 min 05 s"},  {42s, "42 s"},     {0s, "0 s"},
      {60s, "1 min 00 s"},   {3600s, "1 h 00 min"}, {59999ms, "59 s"}, {36000s + 540s, "10 h 09 min"},
  };
  for (const auto& c : cases) EXPECT_EQ(clockOf(c.duration), c.text) << c.duration.count();
}

// The estimate is the time per line since the start, times the lines left. With 5 of 10 done in 50
// s a line takes 10 s, and 5 lines left give 50 s. With 7 done of which 2 were there before, 5
// lines took the 50 s, and 3 left give 30 s.
TEST(AudiobookLeft, EstimatesOnlyFromMoreThanFourLinesAndBeforeTheEnd) {
  const platform::TimePoint start{};
  const struct {
    const char* name;
    bool running;
    bool started;
    // Lines done before the start say nothing about the pace and don't count towards the minimum:
    // 5 done with 2 before are only 3 paced lines, so there is no estimate.
    int done, total, before;
    std::optional<platform::Duration> left;
  } cases[] = {
      {"four lines paced", true, true, 4, 10, 0, std::nullopt},
      {"five lines paced", true, true, 5, 10, 0, 50s},
      {"five done but two before", true, true, 5, 10, 2, std::nullopt},
      {"seven done, two before", true, true, 7, 10, 2, 30s},
      {"all done", true, true, 10, 10, 0, std::nullopt},
      {"not running", false, true, 5, 10, 0, std::nullopt},
      {"no start", true, false, 5, 10, 0, std::nullopt},
      {"not yet counted", true, true, 5, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    AudiobookState state;
    state.running = c.running;
    // Left empty for the case without a start, which must give no estimate even though the run is
    // on.
    if (c.started) state.startedAt = start;
    state.done = c.done;
    state.total = c.total;
    state.doneBefore = c.before;
    // 50 s for the lines paced since the start.
    EXPECT_EQ(state.left(start + 50s), c.left) << c.name;
  }
}

// ---------------------------------------------------------------- the run

// The background renderer as a script: the missing counts it answers in
// turn (the last one stays), whether a pass runs and its problem.
class ScriptedPrerendered : public AudiobookPrerendered {
 public:
  // Finds nothing, whatever missing() answers, so a render has to get its audio from the engine.
  platform::Task<std::optional<voices::VoiceAudio>> find(std::string, std::optional<std::string>) override {
    co_return std::nullopt;
  }
  platform::Task<void> keep(std::string, std::optional<std::string>, voices::VoiceAudio, long long) override {
    co_return;
  }
  // With answers {3, 1, 0} the first poll gives 3, the second 1 and every later one 0. The queue
  // must hold at least one answer, as front() is read without a check.
  platform::Task<int> missing(Lines lines) override {
    asked = lines;
    const int answer = answers.front();
    if (answers.size() > 1) answers.pop_front();
    ++polls;
    co_return answer;
  }
  // Keeps every call in order, so {true, false} means that all lines were asked for once and that
  // this was taken back once.
  void wantAll(bool on) override { wants.push_back(on); }
  bool passRunning() const override { return running; }
  std::optional<std::string> problem() const override { return trouble; }

  // By default nothing is missing, so a run goes straight to the render.
  std::deque<int> answers{0};
  Lines asked;
  int polls = 0;
  std::vector<bool> wants;
  bool running = false;
  std::optional<std::string> trouble;
};

// An audiobook holder ready to run: the book has a narrator's voice, the engine can speak and the
// encoders are there. Tests take away or change single parts through the fields.
class AudiobookHolder : public ::testing::Test {
 protected:
  AudiobookHolder() {
    // Without a narrator's voice whyNot() would refuse every start.
    setMeta([this](format::ProjectMeta& meta) {
      meta.narratorVoice = maraVoice;
      meta.author = "Ann Lee";
    });
    // The functions read the fixture's fields at each call, so a test can change libDir, canSpeak
    // or codecs after the holder is built.
    studio.libDir = [this] { return libDir; };
    studio.canSpeak = [this] { return canSpeak; };
    studio.codecsPresent = [this] { return codecs; };
    studio.engine = [this]() -> std::shared_ptr<voices::VoiceEngine> { return engine; };
    holder = std::make_unique<AudiobookCubit>(
        libraries, [this] { return prerendered; }, session,
        [] {
          services::AppSettings settings;
          settings.playbackSpeed = 1.0;
          return settings;
        },
        studio, clock, [] { return std::optional<std::string>(); });
    // Listening starts before any run, so seen holds the steps of a run from its first one.
    states = holder->stream().listen([this](const AudiobookState& state) { seen.push_back(state); });
  }
  ~AudiobookHolder() override {
    // A run may still be using the clock, the engine and the session, so closing is awaited before
    // those members are destroyed.
    auto closing = holder->close();
    platform::testing::waitUntilDone(closing, std::chrono::seconds(60));
  }

  // Changes a copy of the project's data and hands it back through the session, the same session
  // that the holder reads from.
  void setMeta(const std::function<void(format::ProjectMeta&)>& change) {
    tavro::testing::awaitTask(session.updateMeta(
        [&](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          change(changed);
          return changed;
        },
        "test"));
  }
  std::string saveVoice(const std::string& name) {
    const voices::VoiceAudio clip(voices::testing::sine(24000, 220, 4800, 0.3), 24000);
    return tavro::testing::awaitTask(libraries.project()->save(name, "", "Hello.", 0, clip, std::nullopt)).id;
  }

  // The defaults are FLAC, which works without the extra encoders, and one file for each chapter.
  platform::Task<void> start(AudiobookFormat format = AudiobookFormat::flac,
                             AudiobookLayout layout = AudiobookLayout::perChapter) {
    return holder->start(folder.path().string(), format, layout);
  }
  // Runs the loop until the holder shows the step (or fails after 30 s).
  bool reaches(const std::string& step) {
    return waitUntil([&] { return holder->state().step == step; }, 30s);
  }
  void finish(platform::Task<void>& running) { platform::testing::waitUntilDone(running, std::chrono::seconds(60)); }
  // The steps in the order shown, with repeats in a row folded into one, because several states
  // can share a step while only the counts change. States without a step are passed over.
  std::vector<std::string> steps() const {
    std::vector<std::string> all;
    for (const auto& state : seen) {
      if (state.step && (all.empty() || all.back() != *state.step)) all.push_back(*state.step);
    }
    return all;
  }
  // Compares the beginning only, since the step's text carries a changing count, as in "Making the
  // audio: 3 lines to go".
  bool sawStepStarting(const std::string& prefix) const {
    for (const auto& step : steps()) {
      if (step.starts_with(prefix)) return true;
    }
    return false;
  }
  // Moves the clock by one poll and then runs the loop, so that the waiting run wakes, asks again
  // and goes back to waiting before the next step in time.
  void advancePoll() {
    clock.advance(2s);
    platform::testing::runUntilIdle();
  }

  platform::testing::FakeClock clock;
  audio::testing::FixtureBook book;
  data::ProjectSession& session = *book.library.session;
  platform::testing::TempFolder support;
  audio::VoiceLibraries libraries{support.path(), session, platform::systemClock()};
  // Members are initialised in the order they are declared, and saveVoice() uses libraries here,
  // so this line has to stay below it.
  std::string maraVoice = saveVoice("Mara");
  platform::testing::TempFolder folder;
  std::shared_ptr<audio::testing::ToneEngine> engine = std::make_shared<audio::testing::ToneEngine>();
  std::shared_ptr<ScriptedPrerendered> prerendered = std::make_shared<ScriptedPrerendered>();
  std::optional<std::string> libDir = "";
  bool canSpeak = true;
  bool codecs = true;
  PrerenderStudio studio;
  std::unique_ptr<AudiobookCubit> holder;
  std::vector<AudiobookState> seen;
  // Declared last and so destroyed first: the listener is gone before the vector it writes to.
  platform::Subscription states;
};

TEST_F(AudiobookHolder, WhyNotGivesTheFirstReasonThatApplies) {
  // The early rows fail several checks at once, so their text shows which check comes first: the
  // library folder, the engine, the narrator's voice, then the encoder. The row without a narrator
  // also lacks the encoder, yet only the voice is named. FLAC passes without codecs.
  const struct {
    const char* name;
    std::optional<std::string> libDir;
    bool canSpeak;
    bool narrator;
    bool codecs;
    AudiobookFormat format;
    std::optional<std::string> reason;
  } cases[] = {
      {"no library folder", std::nullopt, false, false, false, AudiobookFormat::flac,
       "Audiobooks need an engine that reads in a voice of your own, which this version of Tavro lacks."},
      {"no engine", "", false, false, false, AudiobookFormat::flac,
       "Download a voice engine first, in Settings \u25B8 Speech \u25B8 Voice engines."},
      {"no narrator voice", "", true, false, false, AudiobookFormat::mp3, "Choose the narrator\u2019s voice first."},
      {"MP3 without codecs", "", true, true, false, AudiobookFormat::mp3,
       "This version has no MP3 encoder; FLAC works."},
      {"Ogg Opus without codecs", "", true, true, false, AudiobookFormat::opus,
       "This version has no Ogg Opus encoder; FLAC works."},
      {"FLAC without codecs", "", true, true, false, AudiobookFormat::flac, std::nullopt},
      {"MP3 with codecs", "", true, true, true, AudiobookFormat::mp3, std::nullopt},
  };
  for (const auto& c : cases) {
    libDir = c.libDir;
    canSpeak = c.canSpeak;
    codecs = c.codecs;
    // The book is shared by all rows, so the voice is set or cleared anew for each.
    setMeta(
        [&](format::ProjectMeta& meta) { meta.narratorVoice = c.narrator ? std::optional(maraVoice) : std::nullopt; });
    EXPECT_EQ(holder->whyNot(c.format), c.reason) << c.name;
  }
}

TEST_F(AudiobookHolder, AStartThatCannotRunShowsWhyAndStaysIdle) {
  codecs = false;
  auto starting = start(AudiobookFormat::mp3);
  finish(starting);
  // Comparing with a whole state also proves that no step, count or running flag was left behind
  // by the refused start.
  AudiobookState expected;
  expected.error = "This version has no MP3 encoder; FLAC works.";
  EXPECT_EQ(holder->state(), expected);
  // The refusal comes before the renderer is asked for missing lines and before the engine speaks.
  EXPECT_EQ(prerendered->polls, 0);
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(AudiobookHolder, WithEveryLineStoredTheBookIsMadeWithoutWaiting) {
  auto running = start();
  finish(running);
  ASSERT_TRUE(holder->state().result) << holder->state().error.value_or("");
  EXPECT_FALSE(holder->state().running);
  // The step that gets things ready shows even when there is nothing to wait for.
  EXPECT_EQ(steps().front(), AudiobookCubit::kGettingReady);
  EXPECT_FALSE(sawStepStarting("Making the audio"));
  // With nothing missing the renderer is never told to make all lines, and one poll is enough.
  EXPECT_TRUE(prerendered->wants.empty());
  EXPECT_EQ(prerendered->polls, 1);
  // The wanted lines are those with text, once each.
  for (const auto& [text, voice] : prerendered->asked) EXPECT_FALSE(text.empty());
  EXPECT_FALSE(prerendered->asked.empty());
}

TEST_F(AudiobookHolder, WaitsForTheLastMissingLineThenRenders) {
  // Two polls with lines missing, then one with none, which ends the wait.
  prerendered->answers = {3, 1, 0};
  auto running = start();
  ASSERT_TRUE(reaches("Making the audio: 3 lines to go"));
  // The total is the number of lines asked about, taken from the double so that the test doesn't
  // depend on the book's length.
  const int wanted = static_cast<int>(prerendered->asked.size());
  EXPECT_EQ(holder->state().done, wanted - 3);
  // Lines stored when the wait began are kept apart, so that the time left is worked out from new
  // lines only.
  EXPECT_EQ(holder->state().doneBefore, wanted - 3);
  EXPECT_EQ(holder->state().total, wanted);
  // Equal to the instant, as the clock stands still between polls.
  EXPECT_EQ(holder->state().startedAt, clock.now());
  EXPECT_EQ(prerendered->wants, std::vector<bool>{true});
  advancePoll();
  ASSERT_TRUE(reaches("Making the audio: 1 line to go"));
  EXPECT_EQ(holder->state().done, wanted - 1);
  // Done has grown by two, but the count from before the start stays where it was.
  EXPECT_EQ(holder->state().doneBefore, wanted - 3);
  advancePoll();
  finish(running);
  ASSERT_TRUE(holder->state().result) << holder->state().error.value_or("");
  // The request for all lines is taken back once the wait is over.
  EXPECT_EQ(prerendered->wants, (std::vector<bool>{true, false}));
}

// A renderer that makes no headway doesn't hold the book up for good: after a limit the run goes
// on to the render and the engine speaks the lines.
TEST_F(AudiobookHolder, GivesUpWaitingAndSpeaksTheLinesItself) {
  const struct {
    const char* name;
    bool passRunning;
    std::optional<std::string> problem;
    platform::Duration givesUpAfter;
  } cases[] = {
      // Three polls in a row without progress while no pass runs.
      {"idle renderer", false, std::nullopt, 6s},
      // A renderer with a problem, more than two minutes without progress.
      {"renderer with a problem", true, "The engine failed.", 122s},
  };
  for (const auto& c : cases) {
    // A single answer stays for ever, so no poll sees progress.
    prerendered->answers = {5};
    prerendered->running = c.passRunning;
    prerendered->trouble = c.problem;
    // Both cases share the fixture, so what the first one recorded is cleared.
    prerendered->wants.clear();
    engine->calls.clear();
    auto running = start();
    ASSERT_TRUE(reaches("Making the audio: 5 lines to go")) << c.name;
    const platform::TimePoint began = clock.now();
    // Stops one poll short of the limit, still waiting. For 6 s that is two polls, up to 4 s; for
    // 122 s it is sixty, up to exactly two minutes, which isn't yet more than two.
    while (clock.now() - began < c.givesUpAfter - 2s) {
      advancePoll();
      EXPECT_EQ(prerendered->wants, std::vector<bool>{true}) << c.name << " gave up early";
    }
    // This poll passes the limit, and the run goes on to the render.
    advancePoll();
    finish(running);
    EXPECT_EQ(prerendered->wants, (std::vector<bool>{true, false})) << c.name;
    EXPECT_TRUE(holder->state().result) << c.name;
    EXPECT_FALSE(engine->calls.empty()) << c.name;
    // Clears the result, so that the next case starts from an idle holder.
    holder->dismiss();
  }
}

TEST_F(AudiobookHolder, StopWhileWaitingEndsTheRunAsStopped) {
  prerendered->answers = {4};
  // With a pass running and no problem reported the run keeps waiting, so only stop() can end it
  // here.
  prerendered->running = true;
  auto running = start();
  ASSERT_TRUE(reaches("Making the audio: 4 lines to go"));
  holder->dismiss();  // nothing during a run
  EXPECT_TRUE(holder->state().running);

  holder->stop();
  const AudiobookState stopping = holder->state();
  EXPECT_TRUE(stopping.stopping);
  EXPECT_EQ(stopping.step, AudiobookCubit::kStopping);
  // The counts of the wait are dropped at once, so no estimate is shown while stopping.
  EXPECT_EQ(stopping.doneBefore, 0);
  holder->stop();  // nothing new while stopping
  EXPECT_EQ(holder->state(), stopping);

  finish(running);
  // Only the message is left; running, stopping, step and counts are back at their defaults.
  AudiobookState stopped;
  stopped.error = "Stopped. The chapters already finished are kept.";
  EXPECT_EQ(holder->state(), stopped);
  // Stopping also takes back the request for all lines, and the render never begins.
  EXPECT_EQ(prerendered->wants, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine->calls.empty());
  holder->dismiss();
  EXPECT_EQ(holder->state(), AudiobookState{});
}

TEST_F(AudiobookHolder, StopDuringTheRenderKeepsFinishedChapters) {
  // The third line spoken stops the run: the chapters done by then stay.
  engine->script = [this](const audio::testing::ToneEngine::Call&) {
    // A call is already in the list when the script runs for it, so a size of 3 means the third
    // line.
    if (engine->calls.size() == 3) holder->stop();
  };
  auto running = start();
  finish(running);
  EXPECT_EQ(holder->state().error, "Stopped. The chapters already finished are kept.");
  const fs::path book = folder.path() / "The Lantern (audiobook)";
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(book)) kept.push_back(entry.path().filename().string());
  EXPECT_FALSE(kept.empty());
  // A chapter cut off in the middle leaves nothing behind: every name in the folder is that of a
  // finished file.
  for (const auto& name : kept) EXPECT_TRUE(name.ends_with(".flac")) << name;
  // The progress of the renderer stopped showing once stop was asked.
  const auto stoppedAt = std::find_if(seen.begin(), seen.end(), [](const auto& s) { return s.stopping; });
  ASSERT_NE(stoppedAt, seen.end());
  // Progress still on its way from the renderer must not replace the stopping state. Each later
  // state is either stopping or no longer running.
  for (auto it = stoppedAt; it != seen.end(); ++it) EXPECT_TRUE(it->stopping || !it->running);
}

// The project a book is made of closing: stopForClosing() stops the run and returns
// once it has ended, with no outcome left to show in the project opened
// next and no folder of a book stopped before any chapter was done.
TEST_F(AudiobookHolder, EndingTheRunForAClosingProjectLeavesNothingOfIt) {
  // Held outside the script and awaited by the test. The script runs inside the run that is being
  // ended, so waiting there would wait for itself.
  std::optional<platform::Task<void>> ending;
  engine->script = [this, &ending](const audio::testing::ToneEngine::Call&) {
    // Asked for once, at the first line spoken, before any chapter can be done.
    if (!ending) ending.emplace(holder->stopForClosing());
  };
  auto running = start();
  ASSERT_TRUE(waitUntil([&] { return ending.has_value(); }, 30s));
  finish(*ending);
  EXPECT_EQ(holder->state(), AudiobookState{});
  EXPECT_EQ(engine->calls.size(), 1u) << "lines were spoken after the end";
  EXPECT_FALSE(fs::exists(folder.path() / "The Lantern (audiobook)"));
  // The run's own task ends as well, and its end doesn't bring an outcome back into the cleared
  // state.
  finish(running);
  EXPECT_EQ(holder->state(), AudiobookState{});
}

TEST_F(AudiobookHolder, TheBookFolderIsOneNameInsideTheChosenFolder) {
  // A blank title falls back to "Untitled". In "../x/../y" the slashes become spaces and the dots
  // in front go, which leaves "x .. y", a plain name that leads nowhere else.
  const struct {
    std::string title;
    std::string folder;
  } cases[] = {
      {"   ", "Untitled (audiobook)"},
      // Its slashes fold, and its leading dots go, which would hide it.
      {"../x/../y", "x .. y (audiobook)"},
      {"The Lantern", "The Lantern (audiobook)"},
  };
  for (const auto& c : cases) {
    setMeta([&](format::ProjectMeta& meta) { meta.title = c.title; });
    auto running = start();
    finish(running);
    ASSERT_TRUE(holder->state().result) << c.title << ": " << holder->state().error.value_or("");
    const fs::path made = holder->state().result->folder;
    EXPECT_EQ(made, folder.path() / c.folder) << c.title;
    // Resolves the real paths, so the folder is shown to lie directly in the chosen one and not
    // just to be spelled that way.
    EXPECT_EQ(fs::canonical(made).parent_path(), fs::canonical(folder.path())) << c.title;
    holder->dismiss();
  }
  // The three runs left these folders and nothing else beside them.
  std::set<std::string> inChosen;
  for (const auto& entry : fs::directory_iterator(folder.path())) inChosen.insert(entry.path().filename().string());
  EXPECT_EQ(inChosen,
            (std::set<std::string>{"Untitled (audiobook)", "x .. y (audiobook)", "The Lantern (audiobook)"}));
}

TEST_F(AudiobookHolder, AnEngineFailureEndsTheRunWithItsText) {
  // The exception leaves the engine in the middle of the render. The run turns it into a message
  // with its text, and awaiting the run doesn't throw.
  engine->script = [](const audio::testing::ToneEngine::Call&) { throw std::runtime_error("the tone broke"); };
  auto running = start();
  finish(running);
  AudiobookState failed;
  failed.error = "The audiobook stopped: the tone broke";
  EXPECT_EQ(holder->state(), failed);
}

TEST_F(AudiobookHolder, ClosingDuringARunCancelsItAndShowsNothingMore) {
  prerendered->answers = {2};
  prerendered->running = true;
  auto running = start();
  ASSERT_TRUE(reaches("Making the audio: 2 lines to go"));
  // Delivers the states still under way, which would otherwise arrive after the count below and
  // look like new ones.
  platform::testing::runUntilIdle();
  const std::size_t before = seen.size();
  auto closing = holder->close();
  platform::testing::waitUntilDone(closing, std::chrono::seconds(30));
  // Closing waits for the run it cancels, so the run's task is done when close() is.
  EXPECT_TRUE(running.isDone());
  platform::testing::runUntilIdle();
  EXPECT_EQ(seen.size(), before);
  EXPECT_TRUE(holder->state().running);  // the last state shown stays
  // The renderer is released even though nothing more is shown.
  EXPECT_EQ(prerendered->wants, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine->calls.empty());
}

// ---------------------------------------------------------------- the files

bool haveAudiobookTools() { return run("which flac ffprobe opusinfo").status == 0; }

// Throws when the command fails, with the command and what it printed, so that its text isn't read
// as a result.
std::string output(const std::string& command) {
  const auto result = run(command);
  if (result.status != 0) throw std::runtime_error(command + "\n" + result.output);
  return result.output;
}

TEST_F(AudiobookHolder, MakesEveryFormatThroughTheRenderer) {
  TAVRO_REQUIRE_TOOL(haveAudiobookTools(), "flac, ffprobe and opusinfo check the audiobook's files");
  // The plan is made apart from the holder and gives the number of files to expect, one for each
  // section.
  const auto plan = tavro::testing::awaitTask(audio::planAudiobook(
      session,
      tavro::testing::awaitTask(audio::Cast::of(session, libraries, [] { return std::optional<std::string>(); }))));

  // One file per chapter in FLAC: each passes the decoder's test and their
  // lengths add up to the book's.
  auto flac = start(AudiobookFormat::flac, AudiobookLayout::perChapter);
  finish(flac);
  ASSERT_TRUE(holder->state().result) << holder->state().error.value_or("");
  const auto chapters = *holder->state().result;
  ASSERT_EQ(chapters.files.size(), plan.size());
  double seconds = 0;
  for (const auto& file : chapters.files) {
    EXPECT_EQ(run("flac -t -s " + quoted(file)).status, 0) << file;
    seconds += std::stod(output("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(file)));
  }
  // The duration counts microseconds, hence the division. Each file may be off by a millisecond,
  // so the tolerance grows with their number.
  EXPECT_NEAR(seconds, static_cast<double>(chapters.duration.count()) / 1e6, 0.001 * static_cast<double>(plan.size()));
  holder->dismiss();

  // One MP3 whose chapter marks are the book's sections, the three chapters among them.
  setMeta([](format::ProjectMeta& meta) { meta.title = "One file"; });
  auto mp3 = start(AudiobookFormat::mp3, AudiobookLayout::single);
  finish(mp3);
  ASSERT_TRUE(holder->state().result) << holder->state().error.value_or("");
  const std::string single = holder->state().result->files.at(0);
  std::vector<std::string> marked;
  std::istringstream probed(
      output("ffprobe -v error -show_chapters -show_entries chapter_tags=title -of csv=p=0 " + quoted(single)));
  // Each row ends with the chapter's title.
  for (std::string line; std::getline(probed, line);) marked.push_back(line.substr(line.rfind(',') + 1));
  EXPECT_EQ(marked, (std::vector<std::string>{"One file", "Dedication", "Chapter 1", "Chapter 2", "Chapter 3"}));
  holder->dismiss();

  // Ogg Opus in one file.
  setMeta([](format::ProjectMeta& meta) { meta.title = "Opus"; });
  auto opus = start(AudiobookFormat::opus, AudiobookLayout::single);
  finish(opus);
  ASSERT_TRUE(holder->state().result) << holder->state().error.value_or("");
  const std::string ogg = holder->state().result->files.at(0);
  // In the single layout the file is named after the book, inside the book's folder.
  EXPECT_EQ(fs::path(ogg), folder.path() / "Opus (audiobook)" / "Opus.opus");
  EXPECT_EQ(run("opusinfo " + quoted(ogg)).status, 0);
}

}  // namespace
}  // namespace tavro::bloc
