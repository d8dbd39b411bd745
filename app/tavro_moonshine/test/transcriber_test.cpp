/*
 * Runs the transcriber against the fake library and checks what reaches the library, what comes
 * back as updates or errors, and how disposal ends. Work happens on the transcriber's own thread
 * while results return through the test's loop, so tests wait on futures or poll with waitUntil
 * instead of checking at once. The 30-second limits are real time; the dispose limit runs on a
 * fake clock that moves only when a test advances it.
 */
#include "fake_moonshine_control.hpp"

#include <tavro_moonshine/moonshine_transcriber.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::moonshine {
namespace {

using namespace std::chrono_literals;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;
using ::testing::Contains;
using ::testing::ElementsAre;
using testing::FakeMoonshine;
using ::testing::HasSubstr;
using testing::speech;

TEST(SanitizeKeyterms, CleansJoinsAndDeduplicates) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  // Commas inside a term become spaces and runs of white space shrink to one, so "Mara,  Quint"
  // turns into "Mara Quint" and the second entry is its duplicate. Blank terms vanish. Duplicates
  // are matched with case, so "élodie vane" stays beside "Élodie Vane", and the first occurrence
  // fixes the order.
  const Case cases[] = {
      {{"Mara,  Quint", "Mara Quint", " ", "X"}, {"Mara Quint", "X"}},
      {{"  Élodie\tVane ", "élodie vane", "Élodie Vane"}, {"Élodie Vane", "élodie vane"}},
      {{",,", ""}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeKeyterms(c.in), c.out);

  std::vector<std::string> many;
  // The remainder gives 220 distinct names, more than the 200 that are kept, so the last survivor
  // is name199.
  for (int i = 0; i < 250; ++i) many.push_back("name" + std::to_string(i % 220));
  const auto kept = sanitizeKeyterms(many);
  ASSERT_EQ(kept.size(), 200u);
  EXPECT_EQ(kept.back(), "name199");
}

class TranscriberTest : public ::testing::Test {
 protected:
  void SetUp() override { fake.reset(); }
  void TearDown() override {
    // Unblocks first: otherwise the thread could stay inside the library's free call, and the
    // timer that gives up on it would not fire because nothing advances the clock here. Some tests
    // have already disposed, so dispose must also complete when called again.
    fake.blockFree(false);
    waitUntilDone(transcriber.dispose());
  }

  void load(std::vector<std::string> terms = {}) {
    waitUntilDone(transcriber.load(MoonshineArch::smallStreaming, std::move(terms), "/models/moonshine-small"));
  }

  // Waits until the stand-in has logged a line starting with prefix.
  bool logged(const std::string& prefix) {
    return waitUntil(
        [&] {
          // takeLog empties the fake's log, so the lines are gathered in seen across polls and
          // calls. A line from earlier in the test therefore still satisfies a later call, and
          // takeLog no longer returns lines that were gathered here.
          for (const auto& line : fake.takeLog()) {
            seen.push_back(line);
          }
          return std::any_of(seen.begin(), seen.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        },
        std::chrono::seconds(30));
  }

  FakeMoonshine& fake = FakeMoonshine::instance();
  // Declared before the transcriber built on it, so it is destroyed after it.
  platform::testing::FakeClock clock;
  MoonshineTranscriber transcriber{clock};
  std::vector<std::string> seen;
};

TEST_F(TranscriberTest, LoadGivesTheOptionsAndTheSingleThreadSetting) {
  load({"Mara,  Quint", "X", "X"});
  EXPECT_TRUE(transcriber.isLoaded());
  // The terms travel as one comma-separated option, which is why a comma within a term cannot be
  // kept.
  EXPECT_THAT(fake.takeLog(), ElementsAre("load /models/moonshine-small arch=4 constant=30000 single_thread=1",
                                          "option return_audio_data=false", "option keyterms=Mara Quint,X",
                                          "option keyterm_boost=4.0"));
}

TEST_F(TranscriberTest, AFailedLoadReportsTheLibraryErrorAndLeavesNothingLoaded) {
  fake.fail("load", -3);
  try {
    load();
    ADD_FAILURE() << "load succeeded";
  } catch (const MoonshineException& error) {
    EXPECT_EQ(error.message(), "load failed: error -3");
  }
  EXPECT_FALSE(transcriber.isLoaded());
  // No call has an empty name, so this switches the failure off.
  fake.fail("", 0);
  load();  // a later load starts a new thread
  EXPECT_TRUE(transcriber.isLoaded());
}

TEST_F(TranscriberTest, RequestsBeforeLoadingFailAndAudioIsDropped) {
  transcriber.addAudio(speech(100));
  EXPECT_THROW(waitUntilDone(transcriber.setKeyterms({"A"})), std::logic_error);
  // Without a session nothing reaches the thread and the final update is empty.
  EXPECT_EQ(waitUntilDone(transcriber.stopSession()), (MoonshineUpdate{{}, true}));
  EXPECT_TRUE(fake.takeLog().empty());
}

TEST_F(TranscriberTest, ASessionSendsPartialUpdatesAndEndsWithEveryLine) {
  // Each line shows at half its samples and completes at all of them: the first at 1600 and 3200
  // samples heard, the second at 3200 + 800 = 4000 and 4800.
  fake.script({"3200:hello world comma", "1600:new paragraph"});
  load();
  std::vector<MoonshineUpdate> updates;
  auto subscription = transcriber.updates().listen([&](const MoonshineUpdate& u) { updates.push_back(u); });

  waitUntilDone(transcriber.startSession());
  waitUntilDone(transcriber.startSession());             // already active: no second stream
  transcriber.addAudio(speech(1600));                    // half of the first line
  transcriber.addAudio(std::vector<float>(1600, 0.0f));  // silence moves nothing
  transcriber.addAudio(speech(1600));                    // the first line completes
  transcriber.addAudio(speech(800));                     // half of the second
  // Four chunks give three updates, since the silent one changes no line.
  ASSERT_TRUE(waitUntil([&] { return updates.size() == 3; }, 30s));
  ASSERT_EQ(updates[0].lines.size(), 1u);
  EXPECT_EQ(updates[0].lines[0].id, 0x1000);
  EXPECT_EQ(updates[0].lines[0].text, "hello");
  EXPECT_FALSE(updates[0].lines[0].isComplete);
  EXPECT_FALSE(updates[0].isFinal);
  EXPECT_EQ(updates[1].lines.at(0).text, "hello world comma");
  EXPECT_TRUE(updates[1].lines.at(0).isComplete);
  // The first line has not changed since the previous update, so the new one is at index 0.
  EXPECT_EQ(updates[2].lines.at(0).text, "new");

  const MoonshineUpdate final = waitUntilDone(transcriber.stopSession());
  EXPECT_TRUE(final.isFinal);
  // The final update holds unchanged lines as well. The second line has only 800 of its 1600
  // samples, so its text is still the first word.
  ASSERT_EQ(final.lines.size(), 2u);
  EXPECT_EQ(final.lines[0].text, "hello world comma");
  EXPECT_EQ(final.lines[1].text, "new");
  const auto log = fake.takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "create_stream"), 1);
  EXPECT_THAT(log, Contains("audio 1600 at 16000"));
  EXPECT_THAT(log, Contains("free_stream 3"));
  EXPECT_FALSE(transcriber.sessionActive());
}

TEST_F(TranscriberTest, FailuresOfRequestsFailOnlyThatRequest) {
  load();
  fake.fail("create_stream", -2);
  try {
    waitUntilDone(transcriber.startSession());
    ADD_FAILURE() << "the stream opened";
  } catch (const MoonshineException& error) {
    EXPECT_EQ(error.message(), "create stream failed: the model is broken");
  }
  fake.fail("set_keyterms", -3);
  try {
    // Both entries clean up to the same term, so a single "Mara Quint" is sent.
    waitUntilDone(transcriber.setKeyterms({"Mara, Quint", "Mara Quint"}));
    ADD_FAILURE() << "the key terms were set";
  } catch (const MoonshineException& error) {
    EXPECT_EQ(error.message(), "set_keyterms failed: error -3");
  }
  // The fake logs the terms even when told to fail, so the refused request is visible too.
  EXPECT_TRUE(logged("keyterms Mara Quint"));
  fake.fail("", 0);
  waitUntilDone(transcriber.setKeyterms({}));
  EXPECT_TRUE(logged("keyterms (null)"));
}

TEST_F(TranscriberTest, AFailingChunkArrivesAsAnErrorOnTheUpdates) {
  fake.script({"1600:hello"});
  load();
  std::vector<std::string> errors;
  // Only the error callback is given; each error is rethrown to get at its message.
  auto subscription = transcriber.updates().listen(nullptr, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const MoonshineException& error) {
      errors.push_back(error.message());
    }
  });
  waitUntilDone(transcriber.startSession());
  // Set after the session has started, so opening the stream succeeds and only the audio call
  // fails.
  fake.fail("add_audio", -3);
  transcriber.addAudio(speech(1600));
  ASSERT_TRUE(waitUntil([&] { return !errors.empty(); }, 30s));
  EXPECT_EQ(errors, std::vector<std::string>{"add audio failed: error -3"});
  // The thread goes on: the session still closes.
  EXPECT_TRUE(waitUntilDone(transcriber.stopSession()).isFinal);
}

TEST_F(TranscriberTest, DisposeFailsPendingRequestsAndGivesUpOnAStuckThreadAfterFiveSeconds) {
  load();
  // The worker will now hang in the library's free call during disposal, as a library that never
  // returns would make it.
  fake.blockFree(true);
  auto pending = transcriber.setKeyterms({"A"});
  auto disposing = transcriber.dispose();
  // The worker fails the request and posts that back to the loop, which
  // the loop may not have received yet when it first runs out of work.
  ASSERT_TRUE(waitUntil([&] { return pending.isDone(); }, 30s));
  EXPECT_THROW(pending.result(), MoonshineException);

  // One millisecond short of the limit disposal must still be waiting; the next millisecond
  // reaches it exactly.
  clock.advance(MoonshineTranscriber::kDisposeWait - 1ms);
  EXPECT_FALSE(disposing.isDone());
  clock.advance(1ms);
  EXPECT_TRUE(waitUntil([&] { return disposing.isDone(); }, 30s));
  // Reported as unloaded although the abandoned thread is still inside the free call.
  EXPECT_FALSE(transcriber.isLoaded());

  // The thread ends on its own once the library lets it go.
  fake.blockFree(false);
  EXPECT_TRUE(logged("free_transcriber 7"));
}

TEST_F(TranscriberTest, DisposeWaitsForAThreadThatEndsPromptly) {
  load();
  waitUntilDone(transcriber.dispose());
  // The clock was never advanced, so disposal ended because the thread did, and the timer for
  // giving up must have been removed.
  EXPECT_EQ(clock.pendingTimers(), 0u);
  // No polling is needed: the thread has ended by now, so its last log line is already there.
  EXPECT_THAT(fake.takeLog(), Contains("free_transcriber 7"));
}

}  // namespace
}  // namespace tavro::moonshine
