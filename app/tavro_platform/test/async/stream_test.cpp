/*
 * Checks delivery, errors, operators and firstWhere, mostly through the text that a recorder notes
 * for its listener. Adding an event only queues it for the listeners present at that moment; the
 * loop delivers it, so the tests add, run the loop and then compare. A subscription has to be kept
 * for as long as its listener should hear, since dropping it ends the listening. Errors that a
 * listener does not handle, or throws itself, end up in the fixture's errors.
 */
#include "tavro_platform/async/stream.hpp"
#include "tavro_platform/testing/collected_errors.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

using testing::CollectedErrors;
using testing::runUntilDone;
using testing::runUntilIdle;

// Records everything one listener hears, in order, as text.
struct Recorder {
  std::vector<std::string> heard;

  // The handlers hold a pointer to this recorder, so it has to outlive the subscription; the tests
  // declare the recorder first, so that it is destroyed last.
  template <typename T>
  Subscription listenTo(const Stream<T>& stream) {
    return stream.listen([this](const T& event) { heard.push_back(describe(event)); },
                         [this](std::exception_ptr error) { heard.push_back("error: " + message(error)); },
                         [this] { heard.push_back("done"); });
  }

  static std::string describe(const std::string& text) { return text; }
  static std::string describe(int number) { return std::to_string(number); }
  // An exception_ptr can only be looked into by throwing it again; something not derived from
  // std::exception would leave this function.
  static std::string message(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

class StreamTest : public ::testing::Test {
 protected:
  // Runs whatever a test left queued, so that it does not run in the middle of the next one; the
  // test's own locals, subscriptions included, are gone by then.
  void TearDown() override { runUntilIdle(); }
  CollectedErrors errors;
  StreamController<int> controller;
};

TEST_F(StreamTest, DeliversLaterToTheListenersPresentWhenAdded) {
  Recorder early, late;
  auto earlySubscription = early.listenTo(controller.stream());
  controller.add(1);
  EXPECT_TRUE(early.heard.empty()) << "delivery must not happen inside add";
  auto lateSubscription = late.listenTo(controller.stream());
  // The late listener was there for this event but not for the 1, which is still queued and must
  // pass it by.
  controller.add(2);
  runUntilIdle();
  EXPECT_EQ(early.heard, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(late.heard, std::vector<std::string>{"2"});
}

TEST_F(StreamTest, EndedSubscriptionHearsNothingMoreEvenOfEventsAlreadyAdded) {
  Recorder cancelled, dropped, kept;
  auto cancelledSubscription = cancelled.listenTo(controller.stream());
  auto keptSubscription = kept.listenTo(controller.stream());
  {
    auto droppedSubscription = dropped.listenTo(controller.stream());
    // All three listen when this is queued; the end of the scope and the cancel below take two of
    // them away before the loop delivers it.
    controller.add(1);
  }
  cancelledSubscription.cancel();
  EXPECT_TRUE(controller.hasListener());
  runUntilIdle();
  EXPECT_TRUE(cancelled.heard.empty());
  EXPECT_TRUE(dropped.heard.empty());
  EXPECT_EQ(kept.heard, std::vector<std::string>{"1"});
  keptSubscription.cancel();
  EXPECT_FALSE(controller.hasListener());
}

TEST_F(StreamTest, ErrorsTravelInOrderAndTheStreamGoesOn) {
  Recorder recorder;
  auto subscription = recorder.listenTo(controller.stream());
  // Has no error handler, so the error goes to the observer on its account; the recorder handles
  // its own, which leaves one message in errors.
  auto unhandled = controller.stream().listen([](int) {});
  controller.add(1);
  controller.addError(std::make_exception_ptr(std::runtime_error("disk full")));
  controller.add(2);
  runUntilIdle();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"1", "error: disk full", "2"}));
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"disk full"}) << "an error nobody handles reaches the observer";
}

TEST_F(StreamTest, ClosingEndsEveryListenerAfterEarlierEvents) {
  Recorder before, after;
  auto beforeSubscription = before.listenTo(controller.stream());
  controller.add(1);
  controller.close();
  // A second close is allowed and adds no second "done".
  controller.close();
  auto afterSubscription = after.listenTo(controller.stream());
  EXPECT_THROW(controller.add(2), std::logic_error);
  runUntilIdle();
  EXPECT_EQ(before.heard, (std::vector<std::string>{"1", "done"}));
  EXPECT_EQ(after.heard, std::vector<std::string>{"done"});
}

TEST_F(StreamTest, DroppingTheControllerEndsTheStream) {
  Recorder recorder;
  Subscription subscription;
  {
    // Goes away with the 7 still queued: the 7 is delivered all the same, and then the end.
    StreamController<int> shortLived;
    subscription = recorder.listenTo(shortLived.stream());
    shortLived.add(7);
  }
  runUntilIdle();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"7", "done"}));
}

TEST_F(StreamTest, AThrowingListenerDoesNotKeepTheEventFromOthers) {
  Recorder recorder;
  auto throwing = controller.stream().listen([](int) { throw std::runtime_error("listener failed"); });
  auto subscription = recorder.listenTo(controller.stream());
  controller.add(1);
  runUntilIdle();
  EXPECT_EQ(recorder.heard, std::vector<std::string>{"1"});
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"listener failed"});
}

TEST_F(StreamTest, ListenerCancelledByAnotherDuringDeliveryHearsNothing) {
  Recorder second;
  Subscription secondSubscription;
  // Listeners are served in the order they subscribed, so this cancels the second one after the
  // event was added but before its turn.
  auto first = controller.stream().listen([&](int) { secondSubscription.cancel(); });
  secondSubscription = second.listenTo(controller.stream());
  controller.add(1);
  runUntilIdle();
  EXPECT_TRUE(second.heard.empty());
}

TEST_F(StreamTest, OperatorsTransformEachListenersEvents) {
  struct Case {
    const char* name;
    std::function<Stream<std::string>(const Stream<int>&)> build;
    std::vector<std::string> expected;
  };
  // distinct drops an event equal to the one just before it, so 1 1 2 2 1 3 becomes 1 2 1 3 and
  // the later 1 stays. In the chained case that gives 10 20 10 30, of which skip(1) removes the
  // first.
  const std::vector<int> events{1, 1, 2, 2, 1, 3};
  auto text = [](int n) { return "#" + std::to_string(n); };
  const std::vector<Case> cases{
      {"map", [&](const Stream<int>& s) { return s.map(text); }, {"#1", "#1", "#2", "#2", "#1", "#3"}},
      {"distinct keeps only changes",
       [&](const Stream<int>& s) { return s.distinct().map(text); },
       {"#1", "#2", "#1", "#3"}},
      {"skip", [&](const Stream<int>& s) { return s.skip(4).map(text); }, {"#1", "#3"}},
      {"skip more than there are", [&](const Stream<int>& s) { return s.skip(10).map(text); }, {}},
      {"chained",
       [&](const Stream<int>& s) { return s.map([](int n) { return n * 10; }).distinct().skip(1).map(text); },
       {"#20", "#10", "#30"}},
  };
  for (const auto& c : cases) {
    StreamController<int> source;
    Recorder first, second;
    const Stream<std::string> derived = c.build(source.stream());
    auto firstSubscription = first.listenTo(derived);
    auto secondSubscription = second.listenTo(derived);
    for (int event : events) source.add(event);
    // The end gets through the operators even when they let no event pass, as in the case that
    // skips 10 of 6 events.
    source.close();
    runUntilIdle();
    auto expected = c.expected;
    expected.push_back("done");
    EXPECT_EQ(first.heard, expected) << c.name;
    EXPECT_EQ(second.heard, expected) << c.name << ": each listener has its own operator state";
  }
}

// For the early listener 5 is skipped, 6 is heard, the second 6 is dropped as a repeat and 7 is
// heard. The late one starts with fresh state: its 6 is a first event, which skip uses up, and 7
// follows.
TEST_F(StreamTest, DistinctAndSkipCountFromEachListenersOwnStart) {
  Recorder early, late;
  const Stream<int> changes = controller.stream().distinct().skip(1);
  auto earlySubscription = early.listenTo(changes);
  controller.add(5);
  controller.add(6);
  runUntilIdle();
  auto lateSubscription = late.listenTo(changes);
  controller.add(6);
  controller.add(7);
  runUntilIdle();
  EXPECT_EQ(early.heard, (std::vector<std::string>{"6", "7"}));
  EXPECT_EQ(late.heard, std::vector<std::string>{"7"}) << "the late listener's first 6 is skipped, not compared";
}

TEST_F(StreamTest, MapTurnsAThrowingTransformIntoAnErrorEvent) {
  Recorder recorder;
  auto subscription = recorder.listenTo(controller.stream().map([](int n) {
    if (n == 2) throw std::runtime_error("cannot map 2");
    return n;
  }));
  for (int n : {1, 2, 3}) controller.add(n);
  runUntilIdle();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"1", "error: cannot map 2", "3"}));
}

TEST_F(StreamTest, FirstWhereGivesTheFirstMatchAndStopsListening) {
  Task<int> firstEven = controller.stream().firstWhere([](int n) { return n % 2 == 0; });
  // firstWhere listens from the call on, before anyone awaits the task, so events added right
  // after it are not missed.
  EXPECT_TRUE(controller.hasListener());
  for (int n : {1, 4, 6}) controller.add(n);
  EXPECT_EQ(runUntilDone(firstEven), 4);
  // The match on 4 ended the listening, and the 6 changes nothing.
  EXPECT_FALSE(controller.hasListener());
}

// The 2 settles byTest with the exception of its own test, so the error added next no longer
// matters to it; byError passes over the 2 and fails on that error.
TEST_F(StreamTest, FirstWhereFailsOnErrorsThrowingTestsAndEndedStreams) {
  Task<int> byError = controller.stream().firstWhere([](int n) { return n > 5; });
  Task<int> byTest = controller.stream().firstWhere([](int n) -> bool {
    if (n == 2) throw std::invalid_argument("bad test");
    return false;
  });
  controller.add(2);
  controller.addError(std::make_exception_ptr(std::runtime_error("broken")));
  runUntilIdle();
  EXPECT_THROW(runUntilDone(byError), std::runtime_error);
  EXPECT_THROW(runUntilDone(byTest), std::invalid_argument);

  // This test accepts any number, so the task can only fail because the stream ends without one.
  Task<int> byEnd = controller.stream().firstWhere([](int) { return true; });
  controller.close();
  EXPECT_THROW(runUntilDone(byEnd), NoElementError);
  // The failures were held in their tasks until awaited, so none counts as unhandled.
  EXPECT_TRUE(errors.messages().empty());
}

}  // namespace
}  // namespace tavro::platform
