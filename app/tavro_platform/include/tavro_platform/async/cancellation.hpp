#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

// Cancellation is a token passed down to the work that may be stopped. The
// owner of the work keeps the CancellationSource and cancels through it; the
// work checks the token at its waits or registers a callback.
namespace tavro::platform {

// The base of every area's cancellation exception, so that code which only
// needs to know "this was cancelled" catches one type.
class CancelledError : public std::runtime_error {
 public:
  explicit CancelledError(const std::string& message = "The operation was cancelled.") : std::runtime_error(message) {}
};

namespace detail {
struct CancellationState;
}

// Ends a callback registration when dropped or reset.
class CancelRegistration {
 public:
  CancelRegistration() = default;
  CancelRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancelRegistration(CancelRegistration&& other) noexcept;
  CancelRegistration& operator=(CancelRegistration&& other) noexcept;
  CancelRegistration(const CancelRegistration&) = delete;
  CancelRegistration& operator=(const CancelRegistration&) = delete;
  ~CancelRegistration() { reset(); }

  void reset();

 private:
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;

  bool isCancelled() const;
  // Throws CancelledError when cancelled.
  void throwIfCancelled() const;

  // Runs callback once when the token is cancelled, on the thread that
  // cancels it; at once, on this thread, when it already is. A token that
  // can never be cancelled never runs it.
  [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// Owns the decision to cancel. Copies share one state. cancel() is safe from
// any thread.
class CancellationSource {
 public:
  CancellationSource();

  CancellationToken token() const { return CancellationToken(state_); }
  // Cancels once; later calls do nothing.
  void cancel() const;
  bool isCancelled() const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace tavro::platform
