#pragma once

#include "tavro/services/secure_api_key_store.hpp"
#include "tavro/services/tesseline_live.hpp"

// The relay identity in the system's secret store, beside the author's API
// keys: the store runs each call on its own worker.
namespace tavro::services {

class KeyStoreRelaySecrets final : public RelaySecrets {
 public:
  explicit KeyStoreRelaySecrets(SecureApiKeyStore& store) : store_(store) {}
  platform::Task<std::optional<std::string>> read(std::string name) override { return store_.read(std::move(name)); }
  platform::Task<void> write(std::string name, std::string value) override {
    return store_.write(std::move(name), std::move(value));
  }
  platform::Task<void> unlock() override { return store_.unlock(); }

 private:
  SecureApiKeyStore& store_;
};

}  // namespace tavro::services
