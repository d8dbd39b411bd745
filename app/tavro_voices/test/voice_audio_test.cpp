/*
 * Covers the audio value that voice engines return, their errors, the cancel flag, and the stream
 * that wraps an engine. A small engine records what it was asked and then answers, fails or
 * reports cancellation. The stream tests pass it to speakInParts, run the loop until idle and look
 * at the parts, error and end that were collected.
 */
#include "tavro_voices/voice_audio.hpp"
#include "tavro_voices/voice_engine.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <atomic>

namespace tavro::voices {
namespace {

TEST(VoiceAudio, DurationTruncatesToMicroseconds) {
  EXPECT_EQ(VoiceAudio({}, 24000).duration(), 0);
  EXPECT_EQ(VoiceAudio(std::vector<float>(24000), 24000).duration(), 1'000'000);
  // One sample at 24 kHz lasts 41.67 microseconds, and the fraction is dropped, not rounded.
  EXPECT_EQ(VoiceAudio(std::vector<float>(1), 24000).duration(), 41);
  EXPECT_THROW(VoiceAudio({}, 0), std::invalid_argument);
  EXPECT_THROW(VoiceAudio({}, -1), std::invalid_argument);
}

TEST(VoiceEngineErrors, CancelledIsAnEngineFailureWithItsOwnText) {
  try {
    throw voiceEngineCancelled();
  } catch (const VoiceEngineException& error) {
    // Cancellation is a subtype of the general engine error, so a handler for all engine failures
    // catches it too. One that must tell them apart has to test for the subtype.
    EXPECT_NE(dynamic_cast<const VoiceEngineCancelled*>(&error), nullptr);
    EXPECT_EQ(error.message(), "Cancelled.");
  }
  EXPECT_EQ(VoiceEngineException("No voice.").toString(), "VoiceEngineException: No voice.");
}

TEST(VoiceCancel, NativeReadersSeeTheFlagThroughItsAddress) {
  VoiceCancel cancel;
  // The address is passed as a plain integer and points to a 32-bit flag, which native code can
  // poll without knowing the class. It is usable only while the flag's owner lives.
  auto* flag = reinterpret_cast<std::int32_t*>(static_cast<std::intptr_t>(cancel.address()));
  EXPECT_EQ(*flag, 0);
  EXPECT_FALSE(cancel.isCancelled());
  const VoiceCancel copy = cancel;
  // The copy was made before this call and still sees it, because copies share one flag. A newly
  // made VoiceCancel has a flag of its own.
  cancel.cancel();
  EXPECT_EQ(*flag, 1);
  EXPECT_TRUE(copy.isCancelled());
  EXPECT_EQ(copy.address(), cancel.address());
  EXPECT_NE(VoiceCancel().address(), cancel.address());
}

// Speaks once, or fails with the error it was given.
class OneShotEngine : public VoiceEngine {
 public:
  std::optional<std::string> failure;
  int calls = 0;

  // As a coroutine, speak delivers its exceptions through the task it returns. Cancellation is
  // tested before the set failure and so wins when both apply. The answer has one sample for each
  // byte of text, which lets a test recognise its input by the length.
  platform::Task<VoiceAudio> speak(std::string text, VoiceReference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override {
    ++calls;
    lastSeed = seed;
    lastLanguage = language;
    if (cancel && cancel->isCancelled()) throw voiceEngineCancelled();
    if (failure) throw VoiceEngineException(*failure);
    co_return VoiceAudio(std::vector<float>(text.size(), 0.25f), 24000);
  }
  // With no co_return in it, this is an ordinary function, so it throws straight at the caller and
  // no task is made.
  platform::Task<VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw VoiceEngineException("This voice cannot design voices.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }

  int lastSeed = 0;
  std::string lastLanguage;
};

struct Collected {
  std::vector<VoiceAudio> parts;
  std::exception_ptr error;
  bool done = false;
};

Collected collect(const platform::Stream<VoiceAudio>& stream) {
  // The callbacks share ownership of the record, so it stays valid even if one of them outlives
  // this call. The caller gets a copy of what had arrived once the loop was idle.
  auto collected = std::make_shared<Collected>();
  auto subscription = stream.listen([collected](const VoiceAudio& part) { collected->parts.push_back(part); },
                                    [collected](std::exception_ptr error) { collected->error = error; },
                                    [collected] { collected->done = true; });
  platform::testing::runUntilIdle();
  return *collected;
}

TEST(SpeakInParts, AnEngineThatDoesNotStreamGivesOnePart) {
  auto engine = std::make_shared<OneShotEngine>();
  const Collected got = collect(speakInParts(engine, "four", {}, std::nullopt));
  ASSERT_EQ(got.parts.size(), 1u);
  EXPECT_EQ(got.parts[0].samples().size(), 4u);
  EXPECT_TRUE(got.done);
  EXPECT_FALSE(got.error);
  // The test gave neither seed nor language. The engine's own field starts at 0, so a 1 here shows
  // that the seed was passed on to speak.
  EXPECT_EQ(engine->lastSeed, 1);
  EXPECT_EQ(engine->lastLanguage, "English");
}

TEST(SpeakInParts, SpeakFailuresAndCancellationArriveAsTheStreamsError) {
  auto engine = std::make_shared<OneShotEngine>();
  engine->failure = "The voice is missing.";
  Collected got = collect(speakInParts(engine, "x", {}, std::nullopt));
  ASSERT_TRUE(got.error);
  EXPECT_TRUE(got.parts.empty());
  try {
    std::rethrow_exception(got.error);
  } catch (const VoiceEngineException& error) {
    EXPECT_EQ(error.message(), "The voice is missing.");
  }

  // With the failure cleared, the cancel flag is the only thing left that can make this call fail.
  engine->failure.reset();
  VoiceCancel cancel;
  cancel.cancel();
  got = collect(speakInParts(engine, "x", {}, cancel));
  ASSERT_TRUE(got.error);
  EXPECT_THROW(std::rethrow_exception(got.error), VoiceEngineCancelled);
}

}  // namespace
}  // namespace tavro::voices
