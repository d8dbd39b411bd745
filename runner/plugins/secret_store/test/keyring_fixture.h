// libsecret's encrypted-file back end stands in for the desktop's secret
// service, so the plugin goes through libsecret exactly as on a desktop.
// The back end reads its keyring path once per process: a test program
// therefore has one keyring, chosen before its first case, and each case
// removes the keys it stored.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavro_secret_store_plugin/secret_store_plugin.h"

namespace tavro::secrets_test {

// Points libsecret at a keyring in a new temporary folder for the whole
// program, and removes the folder at its end.
class KeyringEnvironment : public ::testing::Environment {
 public:
  enum class Folder { Writable, IsAPlainFile };
  explicit KeyringEnvironment(Folder folder) : folder_(folder) {}

  void SetUp() override;
  void TearDown() override;

  const std::string& keyring() const { return keyring_; }

 private:
  Folder folder_;
  std::string temporary_;
  std::string keyring_;
};

// Registers the program's keyring environment; call once, at namespace scope.
KeyringEnvironment *add_keyring_environment(KeyringEnvironment::Folder folder);

// The secret-store plugin registered and ready, forgetting at the end of the
// case every key the case stored.
class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void put(const char *key, const char *secret);
  // The secret under key, or "(none)".
  std::string get(const char *key);
  void erase(const char *key);

  TavroPluginRegistry *registry = nullptr;
  const TavroSecretStore *store = nullptr;

 private:
  std::vector<std::string> stored_;
};

}  // namespace tavro::secrets_test
