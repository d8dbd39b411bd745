/*
 * Makes voice takes against a designer that holds each request until the test answers it, so a run
 * can be looked at between two takes. A test enters a screen key, starts a run for it with make,
 * and answers through finishTake or finishRun. A run under way keeps its key until it ends, even
 * when its screen is left or another one is entered. The hold and release counters show that
 * whatever is held for a run is let go once. The last tests cover the ready message and the random
 * descriptions.
 */
#include <tavro/bloc/voices/random_voice_description.hpp>
#include <tavro/bloc/voices/voice_takes_cubit.hpp>

#include "../voice_design_doubles.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/elevenlabs_voice_engine.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using testing::HeldDesigner;
using testing::quietSpeech;

// CountingRandom knows a seed draw by this bound alone. If the cubit drew its seeds below another
// number, they would come from the counter and the checks against kBaseSeed would fail.
constexpr std::size_t kSeedBound = std::size_t{1} << 30;
constexpr int kBaseSeed = 5000;

// Seeds come out as kBaseSeed; every other draw counts up, so each random
// description differs from the one before.
struct CountingRandom {
  std::vector<std::size_t> bounds;
  std::size_t counter = 0;
  RandomBelow below() {
    // The function keeps a pointer to this object, so a CountingRandom must stay in place and
    // outlive whatever draws from it.
    return [this](std::size_t bound) -> std::size_t {
      bounds.push_back(bound);
      // A seed draw leaves the counter alone. With lists of 2, 4, 3, 3, 7 and 7 traits, the first
      // description draws 0, 1, 2, 0, 4, 5 and the second 0, 3, 2, 0, 3, 4, so the two differ.
      return bound == kSeedBound ? kBaseSeed : counter++ % bound;
    };
  }
};

class VoiceTakesCubitTest : public ::testing::Test {
 protected:
  VoiceTakesCubitTest() {
    platform::Task<std::unique_ptr<services::PreferencesStore>> opening =
        services::PreferencesStore::open(folder.path().string());
    prefs = platform::testing::waitUntilDone(opening);
    // The engine is handed over as a function and not as a pointer, so a test can still set graph
    // to null after the cubit is made.
    takes = std::make_unique<VoiceTakesCubit>(
        VoiceTakesParts{.engineGraph = [this]() -> std::shared_ptr<voices::VoiceEngine> { return graph; },
                        .hold = [this] { ++holds; },
                        .release = [this] { ++releases; },
                        .ready = [this](int count) { readyCounts.push_back(count); },
                        .preferences = prefs.get(),
                        .clock = &clock,
                        .random = random.below()});
  }
  ~VoiceTakesCubitTest() override {
    // One test destroys the cubit itself, hence the check. Otherwise close is waited for while the
    // clock, the preferences and the counters it may use still exist.
    if (takes) platform::testing::waitUntilDone(takes->close());
  }

  // Lets the take in progress finish after `took`, then waits until the run
  // asks for the next take or ends.
  void finishTake(platform::Task<void>& run, platform::Duration took, double seconds = 1.0) {
    // Counted before the reply is completed. The run may ask for its next take straight away, and
    // a count read after that would already include it, so the wait would run into its time limit.
    const std::size_t asked = designer->calls.size();
    // The clock has to move before the reply arrives, as the time between request and reply is
    // what the take is measured by.
    clock.advance(took);
    designer->calls.back().reply.complete(quietSpeech(seconds));
    ASSERT_TRUE(waitUntil([&] { return run.isDone() || designer->calls.size() > asked; }, 30s));
  }
  void finishRun(platform::Task<void>& run) {
    while (!run.isDone()) finishTake(run, 1s);
    run.result();
  }
  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const auto& take : takes->state().takes) out.push_back(take.number);
    return out;
  }

  platform::testing::TempFolder folder;
  platform::testing::FakeClock clock;
  std::unique_ptr<services::PreferencesStore> prefs;
  std::shared_ptr<HeldDesigner> designer = std::make_shared<HeldDesigner>();
  // The same object as designer, seen as an engine. Tests can take the graph away and still read
  // the designer's calls.
  std::shared_ptr<voices::VoiceEngine> graph = designer;
  CountingRandom random;
  int holds = 0;
  int releases = 0;
  std::vector<int> readyCounts;
  // Declared last, so it is destroyed first: its callbacks and pointers reach the members above.
  std::unique_ptr<VoiceTakesCubit> takes;
};

TEST_F(VoiceTakesCubitTest, ADescriptionGivesThreeTakesOfItWithConsecutiveSeedsAndASecondRunCountsOn) {
  takes->enter("shelf:new");
  auto run = takes->make("shelf:new", "  A gravelly Northern man  ", "elevenlabs");
  // The run has gone as far as its first request by the time make returns, so the state and the
  // hold can be checked before any take is finished.
  EXPECT_EQ(takes->state().making, 3);
  EXPECT_EQ(takes->state().description, "A gravelly Northern man");
  EXPECT_EQ(holds, 1);
  finishRun(run);

  const auto& made = takes->state().takes;
  ASSERT_EQ(made.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(made[i].number, i + 1);
    // One base seed serves the whole run and each take adds its position: 5000, 5001, 5002. Takes
    // of the same description would otherwise share a seed.
    EXPECT_EQ(made[i].seed, kBaseSeed + i);
    EXPECT_EQ(made[i].description, "A gravelly Northern man");
    EXPECT_EQ(made[i].engine, "elevenlabs");
    EXPECT_EQ(made[i].line, voices::ElevenLabsVoiceEngine::designLineFor("elevenlabs"));
    EXPECT_GT(made[i].audio.samples().front(), 0.05F) << "the take is brought to speaking loudness";
  }
  // The style routes the request to the chosen maker.
  EXPECT_EQ(designer->calls[0].text.rfind("\uE000", 0), 0u);
  EXPECT_NE(designer->calls[0].text.find("elevenlabs"), std::string::npos);
  EXPECT_EQ(takes->state().making, 0);
  EXPECT_EQ(takes->state().made, 3);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(readyCounts.empty()) << "the screen saw them arrive";

  // A second run under the same key adds to the takes already there, so its numbers go on from 4,
  // and it takes and releases a hold of its own.
  auto again = takes->make("shelf:new", "A gravelly Northern man", "elevenlabs");
  finishRun(again);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(holds, 2);
  EXPECT_EQ(releases, 2);
}

TEST_F(VoiceTakesCubitTest, WithoutADescriptionEachTakeDrawsANewOne) {
  takes->enter("narrator");
  auto run = takes->make("narrator", "   ", "qwen");
  finishRun(run);
  std::set<std::string> descriptions;
  for (const auto& call : designer->calls) descriptions.insert(call.description);
  EXPECT_EQ(descriptions.size(), 3u);
  // The drawn descriptions belong to the takes only. The field for the typed text stays as the
  // user left it, so the next run draws again.
  EXPECT_EQ(takes->state().description, "");
  EXPECT_EQ(takes->state().takes[2].description, designer->calls[2].description);
  // Being the first bound also shows the order: the seed is drawn before any trait of a
  // description.
  EXPECT_EQ(random.bounds.front(), kSeedBound) << "the base seed is drawn below 2^30";
}

TEST_F(VoiceTakesCubitTest, StopDuringTheSecondTakeKeepsTwo) {
  takes->enter("tavro");
  auto run = takes->make("tavro", "Warm", "qwen");
  finishTake(run, 1s);
  // Stopping does not break off the take in progress. The second one still has to be answered and
  // is kept; the third is never asked for.
  takes->stop();
  EXPECT_TRUE(takes->state().stopping);
  finishTake(run, 1s);
  ASSERT_TRUE(run.isDone());
  run.result();
  EXPECT_EQ(designer->calls.size(), 2u);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(takes->state().made, 2);
  EXPECT_EQ(takes->state().making, 0);
  EXPECT_FALSE(takes->state().stopping);
  EXPECT_EQ(releases, 1);
}

TEST_F(VoiceTakesCubitTest, TheReadyCallbackHearsOfTakesOnlyWhenTheirScreenIsClosedAtTheEnd) {
  struct Case {
    const char* name;
    bool comeBack;
    std::vector<int> ready;
  };
  // Two takes are made in both cases, one before the screen is left and the one in progress at the
  // stop. Only the case that never comes back is told of them, with the count 2.
  for (const auto& [name, comeBack, ready] : std::vector<Case>{{"left", false, {2}}, {"came back", true, {}}}) {
    readyCounts.clear();
    takes->enter("character:anna");
    auto run = takes->make("character:anna", "Bright", "qwen");
    finishTake(run, 1s);
    takes->leave("character:anna");
    EXPECT_TRUE(takes->shows("character:anna")) << name << ": a run keeps its screen";
    takes->stop();
    // Coming back before the last take arrives is enough: what counts is whether the screen is
    // open when the run ends.
    if (comeBack) takes->enter("character:anna");
    finishTake(run, 1s);
    run.result();
    EXPECT_EQ(readyCounts, ready) << name;
    // With the run over, leaving lets go of the key, so the next case starts with no takes.
    takes->leave("character:anna");
    EXPECT_FALSE(takes->state().takesKey) << name;
  }
}

TEST_F(VoiceTakesCubitTest, AnotherScreenWaitsWhileARunGoesAndLeavingDropsTheTakes) {
  takes->enter("narrator");
  auto run = takes->make("narrator", "Dry", "qwen");
  takes->enter("tavro");
  EXPECT_FALSE(takes->shows("tavro"));
  EXPECT_TRUE(takes->shows("narrator"));
  // A make for a screen that is not shown ends at once and leaves the running one alone, as the
  // description "Dry" below confirms.
  auto refused = takes->make("tavro", "Dry", "qwen");
  EXPECT_TRUE(refused.isDone());
  takes->describe("tavro", "ignored");
  EXPECT_EQ(takes->state().description, "Dry");
  finishRun(run);

  takes->enter("tavro");
  EXPECT_TRUE(takes->shows("tavro"));
  EXPECT_TRUE(takes->state().takes.empty()) << "entering another screen drops the previous takes";
  auto second = takes->make("tavro", "Dry", "qwen");
  finishRun(second);
  takes->leave("tavro");
  // The engine's resources are freed by work that goes on after leave returns, so that work must
  // run before the count is read. The count is the designer's own, not the fixture's releases,
  // which counts ended holds.
  runUntilIdle();
  EXPECT_EQ(designer->releases, 1) << "leaving with takes frees the design resources";
  EXPECT_EQ(takes->state(), VoiceTakesState{});
}

TEST_F(VoiceTakesCubitTest, AHolderThatGoesMidRunReleasesTheHoldOnce) {
  takes->enter("tavro");
  auto run = takes->make("tavro", "Gentle", "qwen");
  EXPECT_EQ(holds, 1);
  // Destroys the cubit while its first take is still awaited. The hold must be released here, as
  // the reply may come much later or not at all.
  takes.reset();
  EXPECT_EQ(releases, 1);
  // The late reply wakes a run whose cubit no longer exists. It has to end without asking for
  // another take and without releasing again.
  designer->calls.back().reply.complete(quietSpeech(1.0));
  ASSERT_TRUE(waitUntil([&] { return run.isDone(); }, 30s));
  run.result();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(designer->calls.size(), 1u) << "no take is made for a holder that is gone";
}

TEST_F(VoiceTakesCubitTest, EachTakeStoresItsWholeSecondsAtLeastOne) {
  struct Case {
    platform::Duration took;
    int seconds;
  };
  takes->enter("tavro");
  // Rounds to the nearest second and then raises 0 to 1: 2600 ms gives 3, 1499 ms gives 1, and 400
  // ms would give 0 but is stored as 1.
  for (const auto& [took, seconds] : std::vector<Case>{{400ms, 1}, {2600ms, 3}, {1499ms, 1}, {0ms, 1}}) {
    auto run = takes->make("tavro", "Crisp", "zezuz");
    finishTake(run, took);
    EXPECT_EQ(takes->secondsPerTake("zezuz"), seconds) << took.count();
    // The run has already asked for its second take, so that one must be answered too before the
    // stop can end the run. It takes equally long and leaves the stored time as it was.
    takes->stop();
    finishTake(run, took);
    run.result();
  }
  EXPECT_EQ(takes->secondsPerTake("qwen"), std::nullopt);
}

TEST_F(VoiceTakesCubitTest, AnEngineFailureEndsTheRunAndKeepsTheTakesMade) {
  struct Case {
    std::exception_ptr failure;
    std::string error;
  };
  // An engine's own exception is shown word for word, as its message is written for the user. Any
  // other exception is set in brackets behind a general sentence.
  for (const auto& [failure, error] : std::vector<Case>{
           {std::make_exception_ptr(voices::VoiceEngineException("ElevenLabs: Too many requests.")),
            "ElevenLabs: Too many requests."},
           {std::make_exception_ptr(std::runtime_error("disk full")), "The takes couldn\u2019t be made. (disk full)"},
       }) {
    releases = 0;
    takes->enter("tavro");
    auto run = takes->make("tavro", "Breathy", "qwen");
    finishTake(run, 1s);
    // The second take fails after the first has arrived, so there is one take to keep.
    designer->calls.back().reply.fail(failure);
    ASSERT_TRUE(waitUntil([&] { return run.isDone(); }, 30s));
    run.result();
    EXPECT_EQ(takes->state().error, error);
    EXPECT_EQ(takes->state().takes.size(), 1u);
    EXPECT_EQ(takes->state().making, 0);
    EXPECT_EQ(releases, 1) << "the hold is always released";
    // Drops the take of this case; the next one would otherwise count two.
    takes->leave("tavro");
  }
}

TEST_F(VoiceTakesCubitTest, WithoutAnEngineGraphMakingSaysWhy) {
  graph = nullptr;
  takes->enter("shelf:new");
  auto run = takes->make("shelf:new", "Gentle", "elevenlabs");
  ASSERT_TRUE(run.isDone());
  run.result();
  EXPECT_EQ(takes->state().error, "The takes couldn\u2019t be made. (Nothing on this computer can make voices yet.)");
  EXPECT_EQ(takes->state().making, 0);
  // The missing graph is noticed before the hold is taken, so there is nothing to release either.
  EXPECT_EQ(holds, 0);
  EXPECT_TRUE(designer->calls.empty());
}

TEST_F(VoiceTakesCubitTest, TheChosenMakerIsRemembered) {
  EXPECT_EQ(takes->madeWith(), std::nullopt);
  platform::testing::waitUntilDone(takes->setMadeWith("elevenlabs"));
  EXPECT_EQ(takes->madeWith(), "elevenlabs");
}

TEST(VoiceTakesReady, TheMessageCountsTheTakes) {
  EXPECT_EQ(VoiceTakesCubit::readyMessage(1), "A take is ready on the voice\u2019s screen.");
  EXPECT_EQ(VoiceTakesCubit::readyMessage(2), "2 takes are ready on the voice\u2019s screen.");
  EXPECT_EQ(VoiceTakesCubit::readyMessage(3), "3 takes are ready on the voice\u2019s screen.");
}

TEST(RandomVoiceDescription, PicksOneTraitFromEachListInOrder) {
  struct Case {
    std::size_t pick;  // the same index asked of every list, clamped to it
    std::string description;
  };
  // Index 0 asks for the first trait of each list, and 99 is cut down to the last one, so the two
  // cases pin both ends of all six lists.
  for (const auto& [pick, description] : std::vector<Case>{
           {0, "male, young adult, low pitch, slow, neutral American accent, warm"},
           {99, "female, elderly, high pitch, brisk, Indian English accent, crisp"},
       }) {
    std::vector<std::size_t> bounds;
    std::string made = randomVoiceDescription([&](std::size_t bound) {
      bounds.push_back(bound);
      return std::min(pick, bound - 1);
    });
    EXPECT_EQ(made, description);
    // The bounds are the lengths of the lists in the order they are drawn from. Adding a trait to
    // a list changes a number here, and it moves the last trait named above if it is put at the
    // end.
    EXPECT_EQ(bounds, (std::vector<std::size_t>{2, 4, 3, 3, 7, 7}));
  }
  const RandomBelow system = systemRandom();
  // These draws cannot be foreseen, so only their range is checked.
  for (int i = 0; i < 50; ++i) EXPECT_LT(system(3), 3u);
}

}  // namespace
}  // namespace tavro::bloc
