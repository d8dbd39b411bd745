#pragma once

#include "tavro_platform/async/cancellation.hpp"
#include "tavro_platform/async/task.hpp"

// The cancellation of one AI request (also used by downloads and renders).
// Copies share one state; the transport aborts the running request when it
// is cancelled.
namespace tavro::ai {

class CancelToken {
 public:
  CancelToken() = default;

  // Cancels once; later calls do nothing.
  void cancel() const { source_.cancel(); }
  bool isCancelled() const { return source_.isCancelled(); }

  // Finishes when the token is cancelled (at once when it already is).
  platform::Task<void> whenCancelled() const;

  platform::CancellationToken token() const { return source_.token(); }

 private:
  platform::CancellationSource source_;
};

}  // namespace tavro::ai
