/*
 * Checks that a bloc queues added events, runs their handlers on the loop, and turns what they
 * emit into a state and a stream. The fixture listens to one log bloc and records the text of the
 * states it streams; a test adds events, drains the loop with runUntilIdle and compares. Handlers
 * that must wait do so on named gates, so a test sets the order in which they resume by completing
 * gates between drains. What handlers throw ends up in the error collector.
 */
#include "tavro_platform/state/bloc.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/testing/collected_errors.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

using testing::CollectedErrors;
using testing::runUntilIdle;

struct LogEvent {
  virtual ~LogEvent() = default;
};
// Appends text at once.
struct Append : LogEvent {
  explicit Append(std::string t) : text(std::move(t)) {}
  std::string text;
};
// Appends text after the gate of that name opens.
struct AppendAfter : LogEvent {
  AppendAfter(std::string g, std::string t) : gate(std::move(g)), text(std::move(t)) {}
  std::string gate;
  std::string text;
};
struct Fail : LogEvent {};
struct Unhandled : LogEvent {};

struct Log {
  std::string text;
  bool operator==(const Log&) const = default;
};

class LogBloc : public Bloc<LogEvent, Log> {
 public:
  std::map<std::string, Completer<>> gates;
  std::vector<std::string> started;  // every event seen by the catch-all handler

  LogBloc() : Bloc(Log{}) {
    on<Append>([this](const Append& event) { emit(Log{state().text + event.text}); });
    on<AppendAfter>([this](const AppendAfter& event) -> Task<> {
      // Looking the gate up creates it when it is missing, so gates.size() tells how many names
      // have been waited on. The map keeps the completer alive during the wait.
      Task<> opened = gates[event.gate].task();
      co_await opened;
      // The state is read after the wait, not before, so text that other handlers appended
      // meanwhile is kept.
      emit(Log{state().text + event.text});
    });
    on<Fail>([](const Fail&) -> Task<> {
      Task<> abandoned = Completer<>().task();  // its completer is gone: the wait fails
      co_await abandoned;
    });
    // Runs beside an event's own handler, not instead of it. The event is polymorphic, so typeid
    // gives the derived type's name.
    on<LogEvent>([this](const LogEvent& event) {
      if (!dynamic_cast<const Unhandled*>(&event)) started.push_back(typeid(event).name());
    });
  }
};

class BlocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    subscription = bloc.stream().listen([this](const Log& state) { emitted.push_back(state.text); });
  }
  // Gates that a test has already opened are completed again here, so complete() has to accept a
  // second call.
  void TearDown() override {
    // Handlers still waiting finish here, not in the next test.
    for (auto& [name, gate] : bloc.gates) gate.complete();
    runUntilIdle();
  }
  // Declared before the bloc, so it is built first and destroyed last.
  CollectedErrors errors;
  LogBloc bloc;
  Subscription subscription;
  std::vector<std::string> emitted;
};

TEST_F(BlocTest, HandlersStartOnTheLoopInTheOrderEventsWereAdded) {
  bloc.add(Append("a"));
  bloc.add(Append("b"));
  EXPECT_EQ(bloc.state().text, "") << "a handler must not run inside add";
  runUntilIdle();
  EXPECT_EQ(bloc.state().text, "ab");
  // The second handler reads the "a" the first one left, and each emit is streamed by itself.
  EXPECT_EQ(emitted, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(BlocTest, AsynchronousHandlersInterleaveAtTheirWaits) {
  bloc.add(AppendAfter("slow", "1"));
  bloc.add(AppendAfter("fast", "2"));
  bloc.add(Append("3"));
  runUntilIdle();
  ASSERT_EQ(bloc.gates.size(), 2u) << "the second handler starts while the first still waits";
  EXPECT_EQ(bloc.state().text, "3");
  bloc.gates["fast"].complete();
  runUntilIdle();
  bloc.gates["slow"].complete();
  runUntilIdle();
  // The first drain emits "3", the only text that needs no gate. Opening "fast" then gives "3" +
  // "2", and opening "slow" gives "32" + "1": the order of the gates, not of the adds.
  EXPECT_EQ(emitted, (std::vector<std::string>{"3", "32", "321"}));
}

TEST_F(BlocTest, AHandlerForTheBaseTypeHearsEveryEvent) {
  bloc.add(Append("a"));
  bloc.add(AppendAfter("g", "b"));
  runUntilIdle();
  // AppendAfter counts although its own handler still waits at gate "g", which TearDown opens.
  EXPECT_EQ(bloc.started.size(), 2u);
}

TEST_F(BlocTest, HandlerFailuresReachTheObserverAndLaterEventsStillRun) {
  // The events here are plain ints, so an event type needs no base class.
  struct PlainBloc : Bloc<int, Log> {
    PlainBloc() : Bloc(Log{}) {
      on<int>([this](int n) {
        if (n < 0) throw std::invalid_argument("negative");
        emit(Log{std::to_string(n)});
      });
    }
  } plain;
  plain.add(-1);
  bloc.add(Fail());
  plain.add(4);
  runUntilIdle();
  EXPECT_EQ(plain.state().text, "4");
  // Both blocs share the loop, so the errors come in the order of the adds: first the plain throw
  // for -1, then the failed wait inside a task.
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"negative", AbandonedError().what()}));
}

TEST_F(BlocTest, AnEventWithNoHandlerIsReported) {
  struct NoCatchAll : Bloc<LogEvent, Log> {
    NoCatchAll() : Bloc(Log{}) {
      on<Append>([this](const Append& e) { emit(Log{e.text}); });
    }
  } narrow;
  narrow.add(Unhandled());
  runUntilIdle();
  EXPECT_EQ(errors.messages().size(), 1u);
}

TEST_F(BlocTest, CloseDropsQueuedEventsAndLaterEmitsOfRunningHandlers) {
  bloc.add(AppendAfter("g", "late"));
  runUntilIdle();
  bloc.add(Append("queued"));
  // At this point "late" waits at its gate, "queued" has not started and "after" is still to be
  // added. None of the three may reach the state or the stream.
  Task<> closing = bloc.close();
  bloc.add(Append("after"));
  bloc.gates["g"].complete();
  runUntilIdle();
  EXPECT_TRUE(closing.isDone());
  EXPECT_EQ(bloc.state().text, "");
  EXPECT_TRUE(emitted.empty());
}

// A holder dropped after close() must have no handler left that could
// resume on it: close ends only once the running handlers have.
TEST_F(BlocTest, CloseFinishesOnlyAfterTheRunningHandlersHaveEnded) {
  bloc.add(AppendAfter("first", "a"));
  bloc.add(AppendAfter("second", "b"));
  runUntilIdle();
  Task<> closing = bloc.close();
  runUntilIdle();
  EXPECT_FALSE(closing.isDone());
  bloc.gates["first"].complete();
  runUntilIdle();
  EXPECT_FALSE(closing.isDone()) << "one handler still waits";
  bloc.gates["second"].complete();
  runUntilIdle();
  EXPECT_TRUE(closing.isDone());

  Task<> again = bloc.close();
  runUntilIdle();
  EXPECT_TRUE(again.isDone()) << "nothing runs any more";
}

TEST_F(BlocTest, EventsQueuedForADestroyedBlocAreHarmless) {
  // Held by pointer so that the bloc can be destroyed between the add and the drain, while its
  // event is still queued.
  auto shortLived = std::make_unique<LogBloc>();
  shortLived->add(Append("x"));
  shortLived.reset();
  runUntilIdle();
  EXPECT_TRUE(errors.messages().empty());
}

}  // namespace
}  // namespace tavro::platform
