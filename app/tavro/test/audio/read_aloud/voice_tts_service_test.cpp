/*
 * Checks that text is spoken sentence by sentence through an engine, and that a fallback voice
 * takes over from the right place when the engine or the output fails or is late. A scripted
 * engine decides for each call whether audio comes at once, in parts, as an error or not at all.
 * Time moves only when a test advances the fake clock, and tasks go on when the loop is run until
 * idle. What was played, spoken, reported or cancelled is recorded and compared at the end.
 */
#include "../speech_doubles.hpp"

#include <tavro/audio/read_aloud/voice_tts_service.hpp>

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using namespace std::chrono_literals;
using platform::testing::runUntilIdle;
using testing::RecordingOut;
using testing::RecordingVoice;
using testing::ScriptedEngine;
using Played = RecordingOut::Played;
using Spoken = std::pair<std::string, std::optional<double>>;

class VoiceTtsServiceTest : public ::testing::Test {
 protected:
  VoiceTtsService::Voice voice() {
    VoiceTtsService::Voice v;
    // Looked up when the service needs it, so a test can clear withEngine after the service has
    // been built.
    v.engine = [this]() -> std::shared_ptr<voices::VoiceEngine> { return withEngine ? engine : nullptr; };
    v.fallback = &fallback;
    v.onError = [this](const std::string& message) { errors.push_back(message); };
    v.out = &out;
    // The lambda captures nothing, so its coroutine does not depend on the closure staying alive.
    v.reference = []() -> platform::Task<std::optional<voices::VoiceReference>> {
      voices::VoiceReference narrator;
      narrator.id = "narrator";
      co_return narrator;
    };
    v.onTooSlow = [this] { ++tooSlow; };
    return v;
  }

  // Runs speak until the loop is idle; the test moves the clock.
  platform::Task<void> start(const std::string& text, std::optional<double> rate = std::nullopt) {
    // The task may still be waiting for audio or the clock on return, so tests check isDone before
    // they take the result.
    auto task = service.speak(text, rate);
    runUntilIdle();
    return task;
  }

  platform::testing::FakeClock clock;
  std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
  bool withEngine = true;
  RecordingOut out;
  RecordingVoice fallback;
  std::vector<std::string> errors;
  int tooSlow = 0;
  // Comes last because voice() takes the addresses of out and fallback, and the clock is passed in
  // too; all of them must exist first and outlive the service.
  VoiceTtsService service{voice(), clock};
};

TEST_F(VoiceTtsServiceTest, SentencesArePlayedInTurnAtTheClampedRate) {
  engine->script = testing::speakAtOnce;
  // Rates are held between 1.0 and 3.0: 5.0 drops to 3.0, 0.5 rises to 1.0, no rate means 1.0, and
  // 1.7 passes unchanged.
  const std::vector<std::pair<std::optional<double>, double>> rates{
      {5.0, 3.0}, {0.5, 1.0}, {std::nullopt, 1.0}, {1.7, 1.7}};
  for (const auto& [rate, speed] : rates) {
    out.played.clear();
    auto speaking = start("One here. Two there.", rate);
    ASSERT_TRUE(speaking.isDone());
    speaking.result();
    EXPECT_EQ(out.played, (std::vector<Played>{{"audio", 24000, speed}, {"audio", 24000, speed}}));
  }
  EXPECT_TRUE(fallback.spoken.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VoiceTtsServiceTest, WithoutAnEngineTheFallbackGetsTheWholeTextAtTheCallersRate) {
  withEngine = false;
  for (const std::string text : {"Read me. All of me.", "   "}) {
    auto speaking = start(text, 5.0);
    ASSERT_TRUE(speaking.isDone());
    speaking.result();
    // The fallback gets the rate as given, 5.0, and not the 3.0 the engine's audio would be played
    // at. Even a text of blanks is passed on here, unlike when there is an engine.
    EXPECT_EQ(fallback.spoken.back(), (Spoken{text, 5.0}));
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(engine->calls.empty());
}

// Blanks hold no sentence, so there is nothing to make and no reason to hand over.
TEST_F(VoiceTtsServiceTest, WhiteSpaceWithAnEngineIsSilence) {
  auto speaking = start(" \n\t ");
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  EXPECT_TRUE(out.played.empty());
  EXPECT_TRUE(fallback.spoken.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VoiceTtsServiceTest, ATakeStillBeingMadeIsStreamedAndAFinishedOneIsPlayedWhole) {
  // The first sentence streams a second of audio and ends later; the second
  // is complete before its turn.
  engine->script = [](ScriptedEngine::Call& call) {
    call.parts.add(voices::VoiceAudio(std::vector<float>(24000, 0.1f), 24000));
    if (call.text == "Second.") call.parts.close();
  };
  auto speaking = start("Streaming first. Second.");
  // Both calls exist although the first take is still open, which is what keeps the gap between
  // sentences short.
  ASSERT_EQ(engine->calls.size(), 2u);  // the next sentence is made while this one plays
  EXPECT_FALSE(speaking.isDone());
  engine->calls[0]->parts.add(voices::VoiceAudio(std::vector<float>(12000, 0.1f), 24000));
  engine->calls[0]->parts.close();
  runUntilIdle();
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  // The middle number counts samples: 24000 and then 12000 arrive for the first take, 36000 in
  // all. The second take was closed before its turn, so it is played in one go.
  EXPECT_EQ(out.played, (std::vector<Played>{{"parts", 36000, 1.0}, {"audio", 24000, 1.0}}));
}

TEST_F(VoiceTtsServiceTest, TheThirdSentenceFailsAndTheFallbackReadsFromItsStart) {
  engine->script = [](ScriptedEngine::Call& call) {
    if (call.text.starts_with("Third")) {
      // The error is added before the take is closed, so the reader meets it ahead of the end.
      call.parts.addError(std::make_exception_ptr(voices::VoiceEngineException("The voice ran out of memory.")));
      call.parts.close();
      return;
    }
    testing::speakAtOnce(call);
  };
  auto speaking = start("First one. Second one. Third one. Fourth one.", 1.5);
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  EXPECT_EQ(out.played.size(), 2u);
  EXPECT_EQ(errors, std::vector<std::string>{"The voice ran out of memory."});
  // The failed sentence and all that follow go over in one call, at the caller's rate. The two
  // already played are not repeated.
  EXPECT_EQ(fallback.spoken, (std::vector<Spoken>{{"Third one. Fourth one.", 1.5}}));
  // A failure is reported through onError only and does not count as slowness.
  EXPECT_EQ(tooSlow, 0);
}

TEST_F(VoiceTtsServiceTest, AnOutputFailureHandsOverLikeAnEngineError) {
  engine->script = testing::speakAtOnce;
  // The engine works here and only the player fails, yet the message and the handover are the same
  // as for an engine error.
  out.failWith = "No audio player found (pw-play, paplay or aplay).";
  auto speaking = start("Only this.");
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  EXPECT_EQ(errors, std::vector<std::string>{"No audio player found (pw-play, paplay or aplay)."});
  EXPECT_EQ(fallback.spoken, (std::vector<Spoken>{{"Only this.", std::nullopt}}));
}

TEST_F(VoiceTtsServiceTest, ASlowFirstSentenceCallsTooSlowOnceAndTheFallbackReadsEverything) {
  // No script is set, so the engine takes the call and never gives audio.
  auto speaking = start("  Slow start here. And more.  ", 2.0);
  EXPECT_FALSE(speaking.isDone());
  // Four words wait the shortest first wait, 5 s.
  clock.advance(4999ms);
  EXPECT_FALSE(speaking.isDone());
  // Brings the wait to exactly 5000 ms, which is when the handover is due.
  clock.advance(1ms);
  runUntilIdle();
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  EXPECT_EQ(tooSlow, 1);
  EXPECT_TRUE(errors.empty());
  // The outer blanks are gone, but both sentences are there, since none had been heard.
  EXPECT_EQ(fallback.spoken, (std::vector<Spoken>{{"Slow start here. And more.", 2.0}}));
  // The take that came too late is cancelled, so the engine need not finish audio nobody will
  // hear.
  EXPECT_TRUE(engine->calls[0]->cancel.isCancelled());
  EXPECT_TRUE(out.played.empty());
}

TEST_F(VoiceTtsServiceTest, ALaterSentenceWaitsFourSecondsAtMost) {
  engine->script = [](ScriptedEngine::Call& call) {
    // The second call is left open and silent, so the wait for it runs out.
    if (call.text == "First.") testing::speakAtOnce(call);
  };
  auto speaking = start("First. Second.");
  EXPECT_EQ(out.played.size(), 1u);
  clock.advance(3999ms);
  EXPECT_FALSE(speaking.isDone());
  clock.advance(1ms);
  runUntilIdle();
  ASSERT_TRUE(speaking.isDone());
  EXPECT_EQ(tooSlow, 1);
  // Only the unheard sentence goes to the fallback, even though the first came from the engine.
  EXPECT_EQ(fallback.spoken, (std::vector<Spoken>{{"Second.", std::nullopt}}));
}

TEST_F(VoiceTtsServiceTest, StopWhileWaitingEndsQuietly) {
  auto speaking = start("Waiting for the first audio.");
  auto stopping = service.stop();
  runUntilIdle();
  ASSERT_TRUE(stopping.isDone());
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  // Goes well past the 5 s first wait, to show that the timer of a stopped reading no longer
  // reports slowness or starts the fallback.
  clock.advance(30s);
  EXPECT_EQ(tooSlow, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(fallback.spoken.empty());
  // Both outputs are told to stop, although neither had begun to speak.
  EXPECT_EQ(out.stops, 1);
  EXPECT_EQ(fallback.stops, 1);
  EXPECT_TRUE(engine->calls[0]->cancel.isCancelled());
}

TEST_F(VoiceTtsServiceTest, PrepareKeepsTheLastFourTexts) {
  // The fifth new text pushes out the oldest, "One.". The second "Five." is already held and makes
  // no new call, and the blank text below is ignored. That gives five calls for four texts kept.
  for (const std::string text : {"One.", " Two. ", "Three.", "Four.", "Five.", "Five."}) service.prepare(text);
  service.prepare("   ");
  EXPECT_EQ(service.preparedTexts(), (std::vector<std::string>{"Two.", "Three.", "Four.", "Five."}));
  runUntilIdle();
  EXPECT_EQ(engine->calls.size(), 5u);  // the dropped one is made to its end, unplayed
  // Without an engine prepare adds nothing, but the four held texts stay.
  withEngine = false;
  service.prepare("Six.");
  EXPECT_EQ(service.preparedTexts().size(), 4u);
}

TEST_F(VoiceTtsServiceTest, APreparedSentenceIsFoundByTextAndAPreparedGroupIsNot) {
  engine->script = testing::speakAtOnce;
  service.prepare("Ready now.");
  service.prepare("One. Two.");
  runUntilIdle();
  ASSERT_EQ(engine->calls.size(), 2u);
  auto speaking = start("  Ready now.\n");
  ASSERT_TRUE(speaking.isDone());
  // No new call: the text matched the prepared one after its outer blanks were trimmed.
  EXPECT_EQ(engine->calls.size(), 2u);
  // A prepared take leaves the list once it is spoken.
  EXPECT_EQ(service.preparedTexts(), std::vector<std::string>{"One. Two."});

  auto group = start("One. Two.");
  ASSERT_TRUE(group.isDone());
  // Speech is looked up one sentence at a time, so the take prepared for "One. Two." matches
  // neither, and both sentences are made anew.
  EXPECT_EQ(engine->texts(), (std::vector<std::string>{"Ready now.", "One. Two.", "One.", "Two."}));
}

TEST_F(VoiceTtsServiceTest, ALongFirstSentenceMadeFromNothingStartsWithItsFirstClause) {
  engine->script = testing::speakAtOnce;
  const std::string first = "The quick brown fox jumps over the lazy dog,";
  const std::string rest = "and then it runs far away into the woods.";
  // The single space lies between the two pieces and belongs to neither, so the engine is never
  // sent it.
  const std::string sentence = first + " " + rest;
  struct Case {
    std::string text;
    bool preparedAhead;
    std::vector<std::string> made;
  };
  const std::vector<Case> cases{
      {sentence + " It rests.", false, {first, rest, "It rests."}},
      // Only the first sentence is cut; one made ahead is spoken whole.
      {"It rests. " + sentence, false, {"It rests.", sentence}},
      {sentence, true, {sentence}},
  };
  for (const auto& c : cases) {
    // The cases share one engine and one output, so the records of the case before must go.
    engine->calls.clear();
    out.played.clear();
    if (c.preparedAhead) service.prepare(c.text);
    auto speaking = start(c.text);
    ASSERT_TRUE(speaking.isDone()) << c.text;
    speaking.result();
    // Cutting gets the first sound out sooner, which only helps when nothing is ready. A sentence
    // made ahead or standing later in the text is therefore asked for once, whole.
    EXPECT_EQ(engine->texts(), c.made) << c.text;
    EXPECT_EQ(out.played.size(), c.made.size()) << c.text;
  }
  EXPECT_TRUE(fallback.spoken.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VoiceTtsServiceTest, WhenTheRestOfACutSentenceFailsTheFallbackReadsFromTheRest) {
  engine->script = [](ScriptedEngine::Call& call) {
    // Matches only the second piece of the cut sentence, so its first clause is played normally.
    if (call.text.starts_with("and then")) {
      call.parts.addError(std::make_exception_ptr(voices::VoiceEngineException("The voice ran out of memory.")));
      call.parts.close();
      return;
    }
    testing::speakAtOnce(call);
  };
  auto speaking =
      start("The quick brown fox jumps over the lazy dog, and then it runs far away into the woods. It rests.");
  ASSERT_TRUE(speaking.isDone());
  speaking.result();
  EXPECT_EQ(out.played.size(), 1u);
  // The handover starts at the failed piece and not at the start of its sentence, or the first
  // clause would be heard twice.
  EXPECT_EQ(fallback.spoken,
            (std::vector<Spoken>{{"and then it runs far away into the woods. It rests.", std::nullopt}}));
}

TEST(VoiceTtsServiceFirstWait, GrowsWithTheWords) {
  // Five words at 0.6 s each would be 3 s, so the least wait of 5 s applies, as it does to empty
  // or blank text.
  const std::vector<std::pair<std::string, platform::Duration>> cases{
      {"", 5s}, {"one two three four five", 5s}, {" \n\t ", 5s}};
  for (const auto& [text, wait] : cases) EXPECT_EQ(VoiceTtsService::defaultFirstWait(text), wait) << text;
  std::string twenty;
  std::string twentyFive;
  for (int i = 0; i < 25; ++i) {
    if (i < 20) twenty += " word";
    // A line break and a space together part two words only once, so this is 25 words: 25 times
    // 0.6 s is 15 s, and the twenty above give 12 s.
    twentyFive += "word\n ";
  }
  EXPECT_EQ(VoiceTtsService::defaultFirstWait(twenty), 12s);
  EXPECT_EQ(VoiceTtsService::defaultFirstWait(twentyFive), 15s);
}

}  // namespace
}  // namespace tavro::audio
