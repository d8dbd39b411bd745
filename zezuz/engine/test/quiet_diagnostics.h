// While it lives, the engine's diagnostics stay off standard error, as they
// do in the application (TZ_DIAGNOSTICS unset).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tavro::zezuz::testing {

class QuietDiagnostics {
 public:
  QuietDiagnostics() {
    if (const char* value = std::getenv("TZ_DIAGNOSTICS")) saved_ = value;
    unsetenv("TZ_DIAGNOSTICS");
  }
  ~QuietDiagnostics() {
    if (saved_) setenv("TZ_DIAGNOSTICS", saved_->c_str(), 1);
  }
  QuietDiagnostics(const QuietDiagnostics&) = delete;
  QuietDiagnostics& operator=(const QuietDiagnostics&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace tavro::zezuz::testing
