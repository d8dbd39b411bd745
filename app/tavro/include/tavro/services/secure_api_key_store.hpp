#pragma once

#include "tavro/runtime/tavro_plugin_services.h"

#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The author's API keys in the system's secret store, each under
// "tavro.apikey." + its name. The store blocks, so every call runs on a
// worker thread of its own; the store's failures reach the caller.
namespace tavro::services {

// The secret store failed; what() is the store's own text.
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecureApiKeyStore {
 public:
  // Without a store (no plugin provides one) every call fails.
  explicit SecureApiKeyStore(const TavroSecretStore* store) : store_(store), worker_("secret store") {}

  platform::Task<std::optional<std::string>> read(std::string name);
  platform::Task<void> write(std::string name, std::string value);
  // Nothing stored under the name is no failure.
  platform::Task<void> remove(std::string name);

  static std::string key(std::string_view name) { return "tavro.apikey." + std::string(name); }

 private:
  const TavroSecretStore* store_;
  platform::Worker worker_;
};

}  // namespace tavro::services
