#pragma once

#include "tavro/runtime/tavro_plugin_services.h"
#include "tavro/services/secret_store_error.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>

#include <optional>
#include <string>
#include <string_view>

// The author's API keys in the system's secret store, each under
// "tavro.apikey." + its name. The store blocks, so every call runs on a
// worker thread of its own; the store's failures reach the caller.
//
// Reading never asks the author anything: the platform's question (make or
// unlock the keyring) comes only when they act on a key, through write,
// remove or readToUse.
namespace tavro::services {

class SecureApiKeyStore {
 public:
  // Without a store (no plugin provides one) every call fails.
  explicit SecureApiKeyStore(const TavroSecretStore* store) : store_(store), worker_("secret store") {}

  // KeyringLockedError when the keyring is locked or not yet made.
  platform::Task<std::optional<std::string>> read(std::string name);
  // For a key about to be used: a locked keyring is unlocked first, the
  // platform asking the author once.
  platform::Task<std::optional<std::string>> readToUse(std::string name);
  // Asks the platform to make or unlock its keyring when it is not ready.
  platform::Task<void> unlock();
  platform::Task<void> write(std::string name, std::string value);
  // Nothing stored under the name is no failure.
  platform::Task<void> remove(std::string name);
  // Ends the call in progress at once, a question to the author included,
  // and fails every later one: the program's end waits on no keyring.
  platform::Task<void> close() { return worker_.close(); }

  static std::string key(std::string_view name) { return "tavro.apikey." + std::string(name); }

 private:
  const TavroSecretStore* store_;
  platform::Worker worker_;
};

}  // namespace tavro::services
