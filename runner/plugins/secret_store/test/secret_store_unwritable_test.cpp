// A program of its own: libsecret keeps the keyring path it first sees, so
// only a process that never had a writable keyring sees the blocked one.
#include "keyring_fixture.h"

namespace tavro::secrets_test {
namespace {

KeyringEnvironment *const keyring = add_keyring_environment(KeyringEnvironment::Folder::IsAPlainFile);

using UnwritableSecretStore = SecretStoreTest;

TEST_F(UnwritableSecretStore, ReportsThatTheSecretCannotBeStored) {
  GError *error = nullptr;
  EXPECT_FALSE(store->store("tavro.apikey.relay", "sk-lost", nullptr, &error));
  ASSERT_NE(error, nullptr);
  EXPECT_STRNE(error->message, "");
  g_clear_error(&error);
  EXPECT_FALSE(g_file_test(keyring->keyring().c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
}  // namespace tavro::secrets_test
