#pragma once

#include "tavro_platform/async/stream.hpp"
#include "tavro_platform/async/task.hpp"

#include <utility>

// What Cubit and Bloc share: the current state, the stream of states and
// closing.
//
// - emit() replaces the state and broadcasts it. Once a first state has been
//   emitted, a state equal to the current one is neither kept nor broadcast
//   (so the current state keeps any fields that take no part in equality).
//   The very first emit always goes out, even when it equals the initial
//   state.
// - After close(), emits are dropped and the state stays as it was.
// - The stream delivers states asynchronously (see Stream); a new listener
//   does not get the current state, it reads state() for that.
namespace tavro::platform {

template <typename State>
class StateHolder {
 public:
  explicit StateHolder(State initial) : state_(std::move(initial)) {}
  StateHolder(const StateHolder&) = delete;
  StateHolder& operator=(const StateHolder&) = delete;
  virtual ~StateHolder() = default;

  const State& state() const { return state_; }
  Stream<State> stream() const { return states_.stream(); }
  bool isClosed() const { return closed_; }

  // Stops the holder: later emits are dropped and the stream ends. Holders
  // that own subscriptions or pending work override it, end those, then
  // await this.
  virtual Task<> close() {
    closed_ = true;
    states_.close();
    co_return;
  }

 protected:
  void emit(State next) {
    if (closed_) return;
    if (emitted_ && next == state_) return;
    emitted_ = true;
    state_ = std::move(next);
    states_.add(state_);
  }

 private:
  State state_;
  StreamController<State> states_;
  bool emitted_ = false;
  bool closed_ = false;
};

}  // namespace tavro::platform
