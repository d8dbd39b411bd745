/*
 * Drives the routing and the split voice engine with scripted engines and compares what those were
 * asked with an expected journal. A marker at the front of a text picks the engine, and unmarked
 * text goes to the base. A failure that wants memory makes the router unload its other loaded
 * engines and ask the target once more, while cancellations and other failures go straight to the
 * caller. The engines share one journal, so the checks cover the order of calls across them as
 * well.
 */
#include "scripted_engines.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_voices/routing_voice_engine.hpp>
#include <tavro_voices/voice_engine_kind.hpp>

#include <gtest/gtest.h>

namespace tavro::voices {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using testing::Journal;
using testing::LoadingEngine;
using testing::Outcome;
using testing::ScriptedEngine;
using testing::ScriptedStreamingEngine;
using Strings = std::vector<std::string>;

// Turns the result into a text that can be compared. A cancellation arrives here too, with the
// message "Cancelled."; an exception of an unrelated type escapes and fails the test.
std::string routedFailureOf(platform::Task<VoiceAudio>& task) {
  try {
    runUntilDone(task);
  } catch (const VoiceEngineException& failure) {
    return failure.message();
  }
  return "no failure";
}

TEST(VoiceEngineKindTest, KindsByTheirIds) {
  EXPECT_EQ(VoiceEngineKind::byId("ming")->label, "Ming-3.0-tts");
  EXPECT_EQ(VoiceEngineKind::byId("elevenlabs")->readsAloud, false);
  // An unknown id and a missing one both give an empty result rather than an error.
  EXPECT_FALSE(VoiceEngineKind::byId("system"));
  EXPECT_FALSE(VoiceEngineKind::byId(std::nullopt));
  for (const auto& kind : VoiceEngineKind::all()) EXPECT_EQ(VoiceEngineKind::of(kind.kind).id, kind.id);
}

TEST(WantsRoomTest, MemoryFailuresAndFailedStartsWantRoom) {
  struct Case {
    std::string message;
    bool wants;
  };
  // The match ignores case and takes "out of memory" with spaces or underscores. A failed load
  // counts when it names the voice model, but not when it only says "the model".
  for (const auto& [message, wants] : std::vector<Case>{
           {"DIDO_ERROR_OUT_OF_MEMORY", true},
           {"CUDA error: Out Of Memory", true},
           {"ggml: failed to allocate 3 GB", true},
           {"Could not load the voice model: bad file", true},
           {"Could not load the model", false},
           {"Speech generation failed: the text is empty", false},
       }) {
    EXPECT_EQ(wantsRoom(VoiceEngineException(message)), wants) << message;
  }
  EXPECT_FALSE(wantsRoom(VoiceEngineCancelled()));
  EXPECT_TRUE(wantsRoom(BridgeStartFailed("The bridge stopped: Killed")));
}

class RoutingTest : public ::testing::Test {
 protected:
  // Has to stay above the engines: members are initialized in the order they are declared, and
  // each engine copies this pointer.
  Journal journal = std::make_shared<Strings>();
  std::shared_ptr<ScriptedStreamingEngine> base = std::make_shared<ScriptedStreamingEngine>("base", journal);
  // The three side engines cover the cases for freeing memory: ming starts loaded, voxcpm starts
  // unloaded, and the designer reports no load state at all.
  std::shared_ptr<LoadingEngine> ming = std::make_shared<LoadingEngine>("ming", journal, true);
  std::shared_ptr<LoadingEngine> voxcpm = std::make_shared<LoadingEngine>("voxcpm", journal, false);
  std::shared_ptr<ScriptedEngine> designer = std::make_shared<ScriptedEngine>("elevenlabs", journal);

  platform::Task<VoiceAudio> speak(RoutingVoiceEngine& engine, std::string text) {
    return engine.speak(std::move(text), VoiceReference{}, 1, "German", std::nullopt);
  }
};

TEST_F(RoutingTest, TextsGoWhereTheirStyleSays) {
  RoutingVoiceEngine engine(base, {{"ming", ming}, {"elevenlabs", designer}});
  struct Case {
    std::string text;
    std::string heard;
  };
  // The characters U+E000 and U+E001 enclose the style, and g= names the engine in it. The chosen
  // engine still receives the text with the marker in place.
  for (const auto& [text, heard] : std::vector<Case>{
           {"Plain words.", "base speak Plain words. English"},
           {"\uE000g=ming\uE001Hi.", "ming speak \uE000g=ming\uE001Hi. English"},
       }) {
    journal->clear();
    auto spoken = speak(engine, text);
    runUntilDone(spoken);
    EXPECT_EQ(*journal, Strings{heard}) << text;
  }
}

TEST_F(RoutingTest, OutOfMemoryClosesTheOtherLoadedEnginesAndRetriesOnce) {
  RoutingVoiceEngine engine(base, {{"ming", ming}, {"voxcpm", voxcpm}, {"elevenlabs", designer}});
  // Two failures for two attempts. A third attempt would find the script empty, succeed with the
  // default audio and turn the result into "no failure".
  base->plain_.outcomes = {Outcome::fails(VoiceEngineException("DIDO_ERROR_OUT_OF_MEMORY")),
                           Outcome::fails(VoiceEngineException("failed to allocate again"))};
  auto spoken = speak(engine, "Words.");
  EXPECT_EQ(routedFailureOf(spoken), "failed to allocate again") << "the second failure is the result";
  EXPECT_EQ(*journal,
            (Strings{"base speak Words. English", "ming close", "elevenlabs close", "base speak Words. English"}))
      << "the unloaded engine is left alone; the base keeps its design model when it is the target";
}

TEST_F(RoutingTest, NothingToFreeMeansNoRetry) {
  RoutingVoiceEngine engine(base, {{"voxcpm", voxcpm}});
  // The base is the target and the other engine is unloaded, so nothing can be closed. With one
  // failure scripted, a retry would succeed and show at once.
  base->plain_.outcomes = {Outcome::fails(VoiceEngineException("out of memory"))};
  auto spoken = speak(engine, "Words.");
  EXPECT_EQ(routedFailureOf(spoken), "out of memory");
  EXPECT_EQ(*journal, Strings{"base speak Words. English"});
}

TEST_F(RoutingTest, CancellationAndOtherFailuresAreNeverRetried) {
  RoutingVoiceEngine engine(base, {{"ming", ming}});
  // One outcome for each call: a retry after the cancellation would use up "Bad." and leave the
  // second call to succeed.
  base->plain_.outcomes = {Outcome::fails(VoiceEngineCancelled()), Outcome::fails(VoiceEngineException("Bad."))};
  auto cancelled = speak(engine, "One.");
  EXPECT_EQ(routedFailureOf(cancelled), "Cancelled.");
  auto failed = speak(engine, "Two.");
  EXPECT_EQ(routedFailureOf(failed), "Bad.");
  EXPECT_EQ(*journal, (Strings{"base speak One. English", "base speak Two. English"}));
  EXPECT_TRUE(ming->loaded());
}

TEST_F(RoutingTest, ARoutedTargetFreesTheBaseDesignModelToo) {
  RoutingVoiceEngine engine(base, {{"ming", ming}, {"elevenlabs", designer}});
  // A bridge that fails to start counts as short of memory. The retry finds no more scripted
  // outcomes and gets the default 10 samples.
  ming->outcomes = {Outcome::fails(BridgeStartFailed("Killed"))};
  auto spoken = speak(engine, "\uE000g=ming\uE001Hi.");
  EXPECT_EQ(runUntilDone(spoken).samples().size(), 10U);
  // The base is asked to release its design model, not to close, and this comes after the other
  // engines are closed and before the retry.
  EXPECT_EQ(*journal, (Strings{"ming speak \uE000g=ming\uE001Hi. English", "elevenlabs close", "base release",
                               "ming speak \uE000g=ming\uE001Hi. English"}));
}

// Collects the size of each part and the message of a failure, which stays empty if there was
// none. The handlers write to locals by reference, so the loop has to run idle before this
// returns.
std::pair<std::vector<std::size_t>, std::string> partsOf(platform::Stream<VoiceAudio> stream) {
  std::vector<std::size_t> sizes;
  std::string failure;
  bool done = false;
  auto listening = stream.listen([&](const VoiceAudio& part) { sizes.push_back(part.samples().size()); },
                                 [&](std::exception_ptr error) {
                                   // An exception_ptr gives no access to its message, so it is
                                   // thrown again and caught by type.
                                   try {
                                     std::rethrow_exception(error);
                                   } catch (const VoiceEngineException& e) {
                                     failure = e.message();
                                   }
                                 },
                                 [&] { done = true; });
  runUntilIdle();
  EXPECT_TRUE(done);
  return {sizes, failure};
}

TEST_F(RoutingTest, StreamsRetryOnlyBeforeTheirFirstPart) {
  RoutingVoiceEngine engine(base, {{"ming", ming}});
  auto oom = [] { return std::make_exception_ptr(VoiceEngineException("out of memory")); };
  // The first call fails before it has sent a part, so closing ming and asking again is invisible
  // to the listener, who gets 3 and 4 samples from the second call.
  base->calls = {{{}, oom}, {{3, 4}, nullptr}};
  EXPECT_EQ(partsOf(engine.speakParts("Words.", VoiceReference{}, 1, "English", std::nullopt)),
            (std::pair<std::vector<std::size_t>, std::string>{{3, 4}, ""}));
  EXPECT_EQ(*journal, (Strings{"base parts Words. English", "ming close", "base parts Words. English"}));

  journal->clear();
  // Here 5 samples are out before the failure. Starting over would make the listener hear the
  // beginning twice.
  base->calls = {{{5}, oom}};
  EXPECT_EQ(partsOf(engine.speakParts("Late.", VoiceReference{}, 1, "English", std::nullopt)),
            (std::pair<std::vector<std::size_t>, std::string>{{5}, "out of memory"}));
  EXPECT_EQ(*journal, Strings{"base parts Late. English"}) << "a failure after a part passes through";
}

TEST_F(RoutingTest, ANonStreamingTargetYieldsOnePart) {
  RoutingVoiceEngine engine(base, {{"ming", ming}});
  // ming can only speak a text as a whole, so its 77 samples come through the stream as a single
  // part.
  ming->outcomes = {Outcome::audio(77)};
  EXPECT_EQ(partsOf(engine.speakParts("\uE000g=ming\uE001Hi.", VoiceReference{}, 1, "English", std::nullopt)),
            (std::pair<std::vector<std::size_t>, std::string>{{77}, ""}));
}

TEST_F(RoutingTest, LoadStatesCloseAndRelease) {
  RoutingVoiceEngine engine(base, {{"ming", ming}, {"voxcpm", voxcpm}, {"elevenlabs", designer}});
  EXPECT_TRUE(engine.isLoaded("ming"));
  EXPECT_FALSE(engine.isLoaded("voxcpm"));
  EXPECT_TRUE(engine.isLoaded("elevenlabs")) << "no load state counts as loaded";
  EXPECT_TRUE(engine.isLoaded("qwen")) << "nothing routed counts as loaded";
  runUntilDone(engine.releaseDesign());
  runUntilDone(engine.close());
  // Releasing the design reaches the base alone. Closing reaches every engine, even the unloaded
  // voxcpm: the base first, then the others in the order they were given.
  EXPECT_EQ(*journal, (Strings{"base release", "base close", "ming close", "voxcpm close", "elevenlabs close"}));
}

TEST(SplitVoiceEngineTest, DesignsWithTheLiveEngineAndReadsWithTheOther) {
  Journal journal = std::make_shared<Strings>();
  auto live = std::make_shared<ScriptedEngine>("live", journal);
  auto reading = std::make_shared<ScriptedEngine>("reading", journal);
  SplitVoiceEngine split(live, reading);
  // Design, and the release of its model, belong to the live engine and speech to the reading one;
  // closing goes to both, the live one first.
  runUntilDone(split.design("Warm.", 1, "Hi.", "French"));
  runUntilDone(split.speak("Hi.", VoiceReference{}, 1, "French", std::nullopt));
  runUntilDone(split.releaseDesign());
  runUntilDone(split.close());
  EXPECT_EQ(*journal,
            (Strings{"live design Warm.", "reading speak Hi. English", "live release", "live close", "reading close"}));

  SplitVoiceEngine readingOnly(nullptr, reading);
  // Without a live engine the call still returns a task, and the failure comes out of running it.
  // An exception thrown by the call itself would miss the helper's try block.
  auto design = readingOnly.design("Warm.", 1, "Hi.", "English");
  EXPECT_EQ(routedFailureOf(design), "Download Voice design to make voices from a description.");
}

}  // namespace
}  // namespace tavro::voices
