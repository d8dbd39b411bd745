// The takes of one segment through their state holder, over a renderer
// whose store, engine and audio output the test plays, on a fake clock.
#include "../scripted_takes.hpp"

#include <tavro/bloc/performances/performances_cubit.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using std::chrono::milliseconds;
using testing::ScriptedTakes;
using testing::takeOf;

class PerformancesCubitTest : public ::testing::Test {
 protected:
  // Leaves no task waiting for a reply. Held is cleared first, so a take asked for while the loop
  // drains is not held again; then the open calls are answered with none, which ends the making.
  // This reaches only the current takes and cubit, so a test that replaces them has to finish the
  // old pair itself.
  ~PerformancesCubitTest() override {
    takes->held = false;
    for (const auto& call : takes->performs) call->reply.complete(std::nullopt);
    if (!cubit->isClosed()) runUntilDone(cubit->close());
    runUntilIdle();
  }

  // Fills whatever takes points to at that moment, so it belongs after a replacement and before
  // the cubit starts. Chosen is an index into these lengths.
  void storeTakes(std::initializer_list<milliseconds> lengths, int chosen = 0) {
    for (const milliseconds length : lengths) takes->stored.push_back(takeOf(length));
    takes->chosen = chosen;
  }
  // Starts and lets everything that needs no reply run.
  void start() {
    // The task is kept because it also covers making the missing takes: while those are held it
    // cannot end, and a test awaits it only after answering them.
    starting = cubit->start();
    runUntilIdle();
  }
  const PerformancesState& state() const { return cubit->state(); }
  // An entry without an audioKey is a take still being made, so this count equals the size of
  // audios only when nothing is pending.
  std::size_t madeTakes() const {
    return static_cast<std::size_t>(
        std::count_if(state().audios.begin(), state().audios.end(),
                      [](const PerformanceTake& take) { return take.audioKey.has_value(); }));
  }

  platform::testing::FakeClock clock;
  // The takes and the cubit are shared pointers so that a test can swap in a new pair for each
  // case, all on the same clock.
  std::shared_ptr<ScriptedTakes> takes = std::make_shared<ScriptedTakes>(clock);
  SegmentAt segment{"p1", 0, 9, std::nullopt, "v1", "0123456789abcdef0123", 0, u"We stay."};
  std::shared_ptr<PerformancesCubit> cubit = std::make_shared<PerformancesCubit>(takes, segment);
  platform::Task<void> starting;
};

TEST_F(PerformancesCubitTest, StartShowsTheStoredTakesAndMakesThemUpToThree) {
  struct Case {
    int stored;
    int chosen;
    std::size_t made;
  };
  // Start fills up to three: none stored makes 3, one makes 2, two make 1. Three or seven stored
  // make none, and the surplus is kept.
  for (const Case& c : {Case{0, 0, 3}, Case{1, 0, 2}, Case{2, 1, 1}, Case{3, 2, 0}, Case{7, 5, 0}}) {
    SCOPED_TRACE(c.stored);
    // A new pair for each case, because the calls and performs that are counted below add up over
    // the life of a ScriptedTakes.
    takes = std::make_shared<ScriptedTakes>(clock);
    cubit = std::make_shared<PerformancesCubit>(takes, segment);
    for (int i = 0; i < c.stored; ++i) takes->stored.push_back(takeOf(2s));
    takes->chosen = c.chosen;
    runUntilDone(cubit->start());
    EXPECT_TRUE(state().loaded);
    EXPECT_EQ(state().chosen, static_cast<std::size_t>(c.chosen));
    EXPECT_EQ(state().selected, static_cast<std::size_t>(c.chosen)) << "the chosen take is the selected one";
    EXPECT_EQ(state().audios.size(), static_cast<std::size_t>(c.stored) + c.made);
    EXPECT_EQ(madeTakes(), state().audios.size());
    EXPECT_EQ(takes->performs.size(), c.made);
    EXPECT_FALSE(state().making);
    // Background rendering waits exactly while takes are made.
    EXPECT_EQ(takes->count("hold"), c.made > 0 ? 1u : 0u);
    // Each hold must be matched by a release, or background rendering would go on waiting; with
    // nothing to make, both counts are 0.
    EXPECT_EQ(takes->count("release"), takes->count("hold"));
    runUntilDone(cubit->close());
  }
}

TEST_F(PerformancesCubitTest, TakesBeingMadeStandAsEmptyEntriesFilledOneByOne) {
  storeTakes({2s});
  // Held takes wait until the test answers them, each with the next length from answers, so the
  // states in between can be looked at.
  takes->held = true;
  takes->answers = {1500ms, 2500ms};
  start();
  // One stored take and two empty entries: the places for the whole batch are there before the
  // first take is made.
  ASSERT_EQ(state().audios.size(), 3u);
  EXPECT_TRUE(state().audios[0].audioKey);
  EXPECT_FALSE(state().audios[1].audioKey);
  EXPECT_FALSE(state().audios[2].audioKey);
  EXPECT_TRUE(state().making);
  EXPECT_FALSE(state().canMakeMore()) << "not while a take is being made";
  ASSERT_EQ(takes->performs.size(), 1u) << "one take at a time";

  // The reply fills entry 1, and only then is the next take asked for.
  takes->answer(*takes->performs[0]);
  runUntilIdle();
  EXPECT_EQ(state().audios[1].length, 1500ms);
  EXPECT_FALSE(state().audios[2].audioKey);
  EXPECT_TRUE(state().making);
  ASSERT_EQ(takes->performs.size(), 2u);

  takes->answer(*takes->performs[1]);
  runUntilDone(starting);
  EXPECT_EQ(state().audios[2].length, 2500ms);
  EXPECT_FALSE(state().making);
  EXPECT_EQ(takes->calls.back(), "release");
}

TEST_F(PerformancesCubitTest, ThreeMoreAreMadeWhileTwelveFitAndNotBeforeTheTakesAreIn) {
  struct Case {
    std::size_t stored;
    bool canMakeMore;
    std::size_t after;
  };
  // More adds three or nothing. From 9 the result is 12, which still fits; from 10 it would be 13,
  // so none is made, not even the two that would fit.
  for (const Case& c : {Case{3, true, 6}, Case{9, true, 12}, Case{10, false, 10}, Case{12, false, 12}}) {
    SCOPED_TRACE(c.stored);
    takes = std::make_shared<ScriptedTakes>(clock);
    cubit = std::make_shared<PerformancesCubit>(takes, segment);
    for (std::size_t i = 0; i < c.stored; ++i) takes->stored.push_back(takeOf(1s));
    runUntilDone(cubit->start());
    EXPECT_EQ(state().canMakeMore(), c.canMakeMore);
    runUntilDone(cubit->more());
    EXPECT_EQ(state().audios.size(), c.after);
    EXPECT_EQ(madeTakes(), c.after);
    EXPECT_EQ(takes->performs.size(), c.after - c.stored);
    runUntilDone(cubit->close());
  }

  // Asked before the stored takes are loaded, it would overwrite them.
  takes = std::make_shared<ScriptedTakes>(clock);
  // This cubit has not been started, so its list is empty only because nothing has been loaded
  // yet.
  cubit = std::make_shared<PerformancesCubit>(takes, segment);
  runUntilDone(cubit->more());
  EXPECT_TRUE(takes->performs.empty());
}

TEST_F(PerformancesCubitTest, AVoiceFailureKeepsTheTakesMadeAndSaysWhyInASentence) {
  struct Case {
    std::exception_ptr failure;
    const char* error;
  };
  // The reason becomes one sentence: a missing full stop is added, one already there is not
  // doubled, and a blank reason gets a stock sentence. A system error is worded from its code, so
  // the path in its text does not reach the author.
  const Case cases[] = {
      {std::make_exception_ptr(voices::VoiceEngineException("The basic voice could not start: no model file")),
       "The basic voice could not start: no model file."},
      {std::make_exception_ptr(voices::VoiceEngineException("That voice is not installed.")),
       "That voice is not installed."},
      {std::make_exception_ptr(voices::VoiceEngineException("  ")), "the voice gave no reason."},
      // The store could not keep the take.
      {std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "write /p/audio/x.opus")),
       "the disk is full."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    takes = std::make_shared<ScriptedTakes>(clock);
    cubit = std::make_shared<PerformancesCubit>(takes, segment);
    // One stored take, so start makes two and the list holds three before the failure. The answers
    // are set only after that, so that more uses them and start does not.
    storeTakes({2s});
    runUntilDone(cubit->start());
    // The second of three new takes fails.
    takes->answers = {1s, c.failure};
    runUntilDone(cubit->more());
    // 3 + 1 = 4: the failed take and the one that was to follow lose their empty entries.
    EXPECT_EQ(state().audios.size(), 4u) << "the three earlier takes and the first new one";
    EXPECT_EQ(madeTakes(), 4u);
    EXPECT_FALSE(state().making);
    EXPECT_EQ(state().error, c.error);
    EXPECT_EQ(takes->count("release"), takes->count("hold")) << "released after a failure too";
    EXPECT_TRUE(state().canMakeMore());

    // Trying again clears it.
    runUntilDone(cubit->more());
    // The scripted failure has been used up, so this batch succeeds: the error goes and 4 + 3 = 7
    // takes stand.
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_EQ(state().audios.size(), 7u);
    runUntilDone(cubit->close());
  }
}

TEST_F(PerformancesCubitTest, ATakeThatCannotBeMadeEndsTheMakingQuietly) {
  // No voice, engine or store: the renderer answers none.
  takes->answers = {std::nullopt};
  start();
  runUntilDone(starting);
  EXPECT_TRUE(state().loaded);
  // The empty entries put up for the three takes are removed again when none can be made.
  EXPECT_TRUE(state().audios.empty());
  EXPECT_FALSE(state().making);
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(takes->performs.size(), 1u) << "no second try after none";
}

TEST_F(PerformancesCubitTest, ClosingDropsAnswersThatArriveLater) {
  // While the stored takes load.
  takes->loadGate.emplace();
  start();
  // Closed while the load still waits. The gate is opened afterwards so that the start task can
  // end, and its late result must not reach the state.
  runUntilDone(cubit->close());
  takes->loadGate->complete();
  runUntilDone(starting);
  EXPECT_FALSE(state().loaded);
  EXPECT_TRUE(takes->performs.empty()) << "nothing is made for a closed dialog";

  // While a take is being made.
  takes = std::make_shared<ScriptedTakes>(clock);
  cubit = std::make_shared<PerformancesCubit>(takes, segment);
  takes->held = true;
  start();
  ASSERT_EQ(takes->performs.size(), 1u);
  // A copy, to compare with the state after the late answer has arrived.
  const PerformancesState before = state();
  runUntilDone(cubit->close());
  EXPECT_TRUE(takes->performs[0]->cancel.isCancelled()) << "the engine stops the take it makes";
  EXPECT_EQ(takes->count("stopListening"), 1u);
  EXPECT_EQ(takes->count("release"), 0u) << "still held until the engine answers";
  // Even after cancelling, the start task waits for this reply. When it comes, the take is
  // dropped, no other is asked for and the hold is released.
  takes->answer(*takes->performs[0]);
  runUntilDone(starting);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(takes->performs.size(), 1u) << "no further take";
  EXPECT_EQ(takes->count("release"), 1u);

  // While a take plays: its progress and its end change nothing.
  takes = std::make_shared<ScriptedTakes>(clock);
  cubit = std::make_shared<PerformancesCubit>(takes, segment);
  storeTakes({2s, 2s, 2s});
  runUntilDone(cubit->start());
  cubit->play(0);
  runUntilIdle();
  clock.advance(300ms);
  const PerformancesState playing = state();
  runUntilDone(cubit->close());
  // Runs well past the end of the 2 s take. The state stays as it was at 300 ms, still marked as
  // playing, because a closed cubit takes in no more progress.
  clock.advance(3s);
  EXPECT_EQ(state(), playing);
}

TEST_F(PerformancesCubitTest, PlayingMovesThePositionAndEndsAtTheStart) {
  storeTakes({1s, 2s, 3s});
  runUntilDone(cubit->start());
  cubit->play(1);
  runUntilIdle();
  EXPECT_TRUE(state().playing);
  EXPECT_EQ(state().selected, 1u);
  EXPECT_EQ(state().duration(), 2s);
  clock.advance(700ms);
  EXPECT_EQ(state().position, 700ms);
  // 700 ms and 2 s go past the take's 2 s length, so playback ends by itself and the position
  // returns to 0, ready to be heard again.
  clock.advance(2s);
  EXPECT_FALSE(state().playing);
  EXPECT_EQ(state().position, 0ms);
  EXPECT_EQ(state().selected, 1u);
  EXPECT_EQ(state().chosen, 0u) << "hearing a take does not choose it";
}

// While playing, the share already heard carries over: 2 s of 4 s is half, so an 8 s take goes on
// at 4 s; 1 s of 4 s is a quarter, so a 2 s take goes on at 500 ms. After a pause another take
// starts at 0, and only the same take resumes where it stopped.
TEST_F(PerformancesCubitTest, SwitchingTakesKeepsTheRelativePositionOnlyWhilePlaying) {
  struct Case {
    const char* name;
    milliseconds played;  // of the 4 s take 0
    bool pauseFirst;
    std::size_t next;
    std::optional<milliseconds> from;  // none: no new playback
    bool playing;
  };
  const Case cases[] = {
      {"halfway to an 8 s take", 2s, false, 1, 4s, true},
      {"a quarter in to a 2 s take", 1s, false, 2, 500ms, true},
      {"paused, to another take", 2s, true, 1, 0ms, true},
      {"ended, the same take again", 5s, false, 0, 0ms, true},
      {"paused, the same take resumes", 1500ms, true, 0, 1500ms, true},
      {"playing, the same take pauses", 1500ms, false, 0, std::nullopt, false},
      {"a take being made", 1s, false, 3, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    takes = std::make_shared<ScriptedTakes>(clock);
    cubit = std::make_shared<PerformancesCubit>(takes, segment);
    storeTakes({4s, 8s, 2s});
    runUntilDone(cubit->start());
    // Held only now, after start. Three takes are stored, so start makes none, and the more below
    // puts empty entries from index 3 on, which the last case tries to play.
    takes->held = true;
    runUntilIdle();
    platform::Task<void> making = cubit->more();
    runUntilIdle();
    cubit->play(0);
    runUntilIdle();
    clock.advance(c.played);
    if (c.pauseFirst) runUntilDone(cubit->pause());
    // Counted before the second play, so the difference shows whether that call began a new
    // playback or only paused or ignored.
    const std::size_t listens = takes->listened.size();
    cubit->play(c.next);
    runUntilIdle();
    if (c.from) {
      ASSERT_EQ(takes->listened.size(), listens + 1);
      EXPECT_EQ(takes->listened.back().from, *c.from);
      EXPECT_EQ(state().selected, c.next);
      EXPECT_EQ(state().position, *c.from);
    } else {
      // Asking for a take without audio leaves take 0 playing, while asking for the playing take
      // pauses it; neither starts a playback.
      EXPECT_EQ(takes->listened.size(), listens);
    }
    EXPECT_EQ(state().playing, c.playing);
    // Cleared before the open call is answered, because more goes on to ask for its remaining
    // takes; were those held too, the making below would never end.
    takes->held = false;
    for (const auto& call : takes->performs) takes->answer(*call);
    runUntilDone(making);
    runUntilDone(cubit->close());
  }
}

TEST_F(PerformancesCubitTest, SeekingStaysWithinTheSelectedTake) {
  struct Case {
    milliseconds to;
    bool playing;
    milliseconds position;
  };
  // The point is kept between 0 and the length of the selected take, which is the chosen 4 s one:
  // -3 s becomes 0 and 9 s becomes 4 s, both ends included.
  for (const Case& c : {Case{-3s, false, 0ms}, Case{1200ms, false, 1200ms}, Case{9s, false, 4s}, Case{-1ms, true, 0ms},
                        Case{2500ms, true, 2500ms}, Case{9s, true, 4s}}) {
    SCOPED_TRACE(c.to.count());
    takes = std::make_shared<ScriptedTakes>(clock);
    cubit = std::make_shared<PerformancesCubit>(takes, segment);
    storeTakes({2s, 4s, 1s}, 1);
    runUntilDone(cubit->start());
    if (c.playing) {
      cubit->play(1);
      runUntilIdle();
    }
    const std::size_t listens = takes->listened.size();
    cubit->seek(c.to);
    runUntilIdle();
    EXPECT_EQ(state().position, c.position);
    EXPECT_EQ(state().playing, c.playing);
    // Only a playing take is heard from the new point.
    EXPECT_EQ(takes->listened.size(), listens + (c.playing ? 1 : 0));
    if (c.playing) {
      // Playback starts from the limited point and not from the one asked for: seeking to 9 s is
      // heard from 4 s.
      EXPECT_EQ(takes->listened.back().from, c.position);
    }
    runUntilDone(cubit->close());
  }
}

TEST_F(PerformancesCubitTest, UseChoosesAMadeTakeInTheStore) {
  // Two stored takes leave one to make, and holding it keeps entry 2 empty while the choice is
  // tried.
  storeTakes({1s, 1s});
  takes->held = true;
  start();
  ASSERT_EQ(state().audios.size(), 3u);

  // A made take can be chosen while another is still being made.
  runUntilDone(cubit->use(1));
  EXPECT_EQ(state().chosen, 1u);
  EXPECT_EQ(takes->chosen, 1);
  // A take still being made, or none at all, cannot be chosen.
  runUntilDone(cubit->use(2));
  runUntilDone(cubit->use(7));
  EXPECT_EQ(state().chosen, 1u);
  // The refusal comes before the store: it is not even asked to use these indexes.
  EXPECT_EQ(takes->count("use 2") + takes->count("use 7"), 0u);

  // The choice is the store's: a holder opened afterwards starts from it.
  takes->held = false;
  // The pending take has to arrive before the close, so that start ends normally and the new cubit
  // finds the making finished.
  takes->answer(*takes->performs[0]);
  runUntilDone(starting);
  runUntilDone(cubit->close());
  // A second cubit over the same takes shares nothing else with the first, so its chosen and
  // selected take can come only from the store.
  cubit = std::make_shared<PerformancesCubit>(takes, segment);
  runUntilDone(cubit->start());
  EXPECT_EQ(state().chosen, 1u);
  EXPECT_EQ(state().selected, 1u);
}

}  // namespace
}  // namespace tavro::bloc
