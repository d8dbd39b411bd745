#pragma once

#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/async/subscription.hpp"
#include "tavro_platform/async/task.hpp"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// Broadcast streams. A StreamController adds events; its Stream is what
// others listen to.
//
// - Each event (data or error) is delivered later on the main loop, never
//   inside the call that adds it, to the listeners present when it was
//   added. A listener that comes later does not hear earlier events.
// - Events reach each listener in the order they were added.
// - A Subscription is a handle: the listener hears events while it lives.
// - close() (or dropping the controller) ends the stream: every listener
//   then gets its done callback once, after the events added before it.
// - An error with no error handler goes to the error observer, as does an
//   exception thrown by a handler; the other listeners still get the event.
//
// Streams and controllers belong to the main loop's thread. A stream made
// by an operator (map, distinct, skip) subscribes to its source once per
// listener, so each listener has its own operator state.
namespace tavro::platform {

// A stream without a value (a signal) carries Unit.
struct Unit {
  bool operator==(const Unit&) const = default;
};

// What firstWhere fails with when the stream ends before a match.
class NoElementError : public std::runtime_error {
 public:
  NoElementError() : std::runtime_error("The stream ended without a matching event.") {}
};

template <typename T>
struct StreamHandlers {
  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onDone;
};

namespace detail {
template <typename F>
void callGuarded(F&& call) {
  try {
    call();
  } catch (...) {
    reportUnhandledError(std::current_exception());
  }
}
}  // namespace detail

template <typename T>
class Stream {
 public:
  // Subscribes a listener whose three handlers are all set.
  using Listen = std::function<Subscription(StreamHandlers<T>)>;

  explicit Stream(Listen listen) : listen_(std::move(listen)) {}

  Subscription listen(std::function<void(const T&)> onData, std::function<void(std::exception_ptr)> onError = nullptr,
                      std::function<void()> onDone = nullptr) const {
    StreamHandlers<T> handlers{std::move(onData), std::move(onError), std::move(onDone)};
    if (!handlers.onData) handlers.onData = [](const T&) {};
    if (!handlers.onError) handlers.onError = reportUnhandledError;
    if (!handlers.onDone) handlers.onDone = [] {};
    return listen_(std::move(handlers));
  }

  // Each event passed through transform; an exception it throws becomes an
  // error event for that listener.
  template <typename F>
  auto map(F transform) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Stream<U>([source = *this, transform](StreamHandlers<U> out) {
      auto onData = [transform, onData = out.onData, onError = out.onError](const T& event) mutable {
        std::optional<U> mapped;
        try {
          mapped.emplace(transform(event));
        } catch (...) {
          onError(std::current_exception());
          return;
        }
        onData(*mapped);
      };
      return source.listen_(StreamHandlers<T>{std::move(onData), out.onError, out.onDone});
    });
  }

  // Leaves out each event equal to the one this listener heard just before.
  Stream distinct() const {
    return Stream([source = *this](StreamHandlers<T> out) {
      auto onData = [previous = std::optional<T>(), onData = out.onData](const T& event) mutable {
        if (previous && *previous == event) return;
        previous = event;
        onData(event);
      };
      return source.listen_(StreamHandlers<T>{std::move(onData), out.onError, out.onDone});
    });
  }

  // Leaves out the first count data events of each listener.
  Stream skip(std::size_t count) const {
    return Stream([source = *this, count](StreamHandlers<T> out) {
      auto onData = [left = count, onData = out.onData](const T& event) mutable {
        if (left > 0) {
          --left;
          return;
        }
        onData(event);
      };
      return source.listen_(StreamHandlers<T>{std::move(onData), out.onError, out.onDone});
    });
  }

  // The first event that passes test. Fails with the first error event, with
  // an exception of test, or with NoElementError when the stream ends first.
  Task<T> firstWhere(std::function<bool(const T&)> test) const {
    Completer<T> found;
    Task<T> result = found.task();
    auto settled = std::make_shared<bool>(false);
    auto settleOnce = [found, settled](auto settle) {
      if (*settled) return;
      *settled = true;
      settle(found);
    };
    Subscription subscription = listen_(StreamHandlers<T>{
        [settleOnce, test = std::move(test)](const T& event) {
          bool matches = false;
          try {
            matches = test(event);
          } catch (...) {
            settleOnce([error = std::current_exception()](const Completer<T>& c) { c.fail(error); });
            return;
          }
          if (matches) settleOnce([&event](const Completer<T>& c) { c.complete(event); });
        },
        [settleOnce](std::exception_ptr error) { settleOnce([error](const Completer<T>& c) { c.fail(error); }); },
        [settleOnce] {
          settleOnce([](const Completer<T>& c) { c.fail(std::make_exception_ptr(NoElementError())); });
        }});
    return keepListening(std::move(result), std::move(subscription));
  }

 private:
  // Holds the subscription until the result is in, then ends it.
  static Task<T> keepListening(Task<T> result, Subscription subscription) {
    try {
      T found = co_await result;
      subscription.cancel();
      co_return found;
    } catch (...) {
      subscription.cancel();
      throw;
    }
  }

  Listen listen_;
};

template <typename T>
class StreamController {
 public:
  StreamController() : state_(std::make_shared<State>()) {}
  StreamController(StreamController&&) noexcept = default;
  StreamController& operator=(StreamController&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  StreamController(const StreamController&) = delete;
  StreamController& operator=(const StreamController&) = delete;
  ~StreamController() { close(); }

  Stream<T> stream() const {
    return Stream<T>([weak = std::weak_ptr<State>(state_)](StreamHandlers<T> handlers) {
      auto listener = std::make_shared<Listener>(std::move(handlers));
      auto state = weak.lock();
      if (!state || state->closed) {
        postToLoop([listener] { finish(*listener); });
      } else {
        state->listeners.push_back(listener);
      }
      return Subscription([weak, listener] {
        listener->active = false;
        if (auto state = weak.lock()) std::erase(state->listeners, listener);
      });
    });
  }

  void add(T event) {
    requireOpen();
    postToLoop([listeners = state_->listeners, event = std::move(event)] {
      for (const auto& listener : listeners) {
        if (listener->active) detail::callGuarded([&] { listener->handlers.onData(event); });
      }
    });
  }

  void addError(std::exception_ptr error) {
    requireOpen();
    postToLoop([listeners = state_->listeners, error] {
      for (const auto& listener : listeners) {
        if (listener->active) detail::callGuarded([&] { listener->handlers.onError(error); });
      }
    });
  }

  // Ends the stream; later calls do nothing.
  void close() {
    if (!state_ || state_->closed) return;
    state_->closed = true;
    postToLoop([listeners = std::exchange(state_->listeners, {})] {
      for (const auto& listener : listeners) finish(*listener);
    });
  }

  bool isClosed() const { return !state_ || state_->closed; }
  bool hasListener() const { return state_ && !state_->listeners.empty(); }

 private:
  struct Listener {
    explicit Listener(StreamHandlers<T> h) : handlers(std::move(h)) {}
    StreamHandlers<T> handlers;
    bool active = true;
  };
  struct State {
    std::vector<std::shared_ptr<Listener>> listeners;
    bool closed = false;
  };

  static void finish(Listener& listener) {
    if (!listener.active) return;
    listener.active = false;
    detail::callGuarded([&] { listener.handlers.onDone(); });
  }

  void requireOpen() const {
    if (isClosed()) throw std::logic_error("an event was added to a closed stream");
  }

  std::shared_ptr<State> state_;
};

}  // namespace tavro::platform
