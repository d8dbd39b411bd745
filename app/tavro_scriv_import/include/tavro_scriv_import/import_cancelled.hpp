#pragma once

#include <tavro_platform/async/cancellation.hpp>

// The author stopped an import; nothing of it is kept.
namespace tavro::scriv {

class ScrivImportCancelled : public platform::CancelledError {
 public:
  ScrivImportCancelled() : platform::CancelledError("The import was cancelled, so nothing was imported.") {}
};

// Throws ScrivImportCancelled when the token is cancelled.
inline void stopIfCancelled(const platform::CancellationToken& cancel) {
  if (cancel.isCancelled()) throw ScrivImportCancelled();
}

}  // namespace tavro::scriv
