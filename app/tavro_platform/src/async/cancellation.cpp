/*
 * Carries a cancel request from a source to its tokens and to the callbacks registered through
 * them. Source and tokens share one mutex-guarded state; a registration points to it weakly, so it
 * does not keep it alive. Callbacks run on the thread that calls cancel(), or directly inside
 * onCancel() when cancellation came first.
 */
#include "tavro_platform/async/cancellation.hpp"

#include <utility>

namespace tavro::platform {
namespace detail {

struct CancellationState {
  std::mutex mutex;
  bool cancelled = false;
  // Ids start at 1, so the 0 of an emptied registration matches no callback.
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;
};

}  // namespace detail

CancelRegistration::CancelRegistration(CancelRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept {
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancelRegistration::reset() {
  if (auto state = state_.lock()) {
    std::lock_guard lock(state->mutex);
    // Erases nothing once cancel() has taken the map: the callback may then still run after
    // reset() returns.
    state->callbacks.erase(id_);
  }
  state_.reset();
  id_ = 0;
}

bool CancellationToken::isCancelled() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

void CancellationToken::throwIfCancelled() const {
  if (isCancelled()) throw CancelledError();
}

CancelRegistration CancellationToken::onCancel(std::function<void()> callback) const {
  if (!state_) return {};
  std::unique_lock lock(state_->mutex);
  if (state_->cancelled) {
    // The mutex is not recursive, so a callback asking isCancelled() would deadlock under it.
    lock.unlock();
    callback();
    return {};
  }
  const std::uint64_t id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(callback));
  return CancelRegistration(state_, id);
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationSource::cancel() const {
  std::map<std::uint64_t, std::function<void()>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->cancelled) return;
    state_->cancelled = true;
    callbacks.swap(state_->callbacks);
  }
  // Outside the lock: a callback may look at the token or register again.
  for (auto& [id, callback] : callbacks) callback();
}

bool CancellationSource::isCancelled() const { return CancellationToken(state_).isCancelled(); }

}  // namespace tavro::platform
