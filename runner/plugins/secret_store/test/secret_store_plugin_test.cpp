#include <fstream>
#include <sstream>
#include <string>

#include "keyring_fixture.h"

namespace tavro::secrets_test {
namespace {

KeyringEnvironment *const keyring = add_keyring_environment(KeyringEnvironment::Folder::Writable);

using SecretStorePlugin = SecretStoreTest;

TEST_F(SecretStorePlugin, StoresReadsReplacesAndRemovesSecretsByKey) {
  EXPECT_EQ(get("tavro.apikey.relay"), "(none)");
  put("tavro.apikey.relay", "sk-first");
  put("tavro.apikey.relay.backup", "sk-other");
  EXPECT_EQ(get("tavro.apikey.relay"), "sk-first");

  put("tavro.apikey.relay", "sk-second \xc3\xa9\xe2\x82\xac");
  EXPECT_EQ(get("tavro.apikey.relay"), "sk-second \xc3\xa9\xe2\x82\xac");

  erase("tavro.apikey.relay");
  EXPECT_EQ(get("tavro.apikey.relay"), "(none)");
  EXPECT_EQ(get("tavro.apikey.relay.backup"), "sk-other") << "keys are matched whole";
  erase("tavro.apikey.relay") /* nothing left to remove is not an error */;
}

TEST_F(SecretStorePlugin, NeverWritesTheSecretInTheClear) {
  put("tavro.apikey.relay", "sk-plain-text-marker");
  std::stringstream bytes;
  bytes << std::ifstream(keyring->keyring(), std::ios::binary).rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  EXPECT_EQ(bytes.str().find("sk-plain-text-marker"), std::string::npos);
}

// The program shares one keyring, so what one case stores must be gone when
// the next begins: the end of a case and the start of the next run here in
// turn, after this case stored keys of its own.
TEST_F(SecretStorePlugin, StartsEachCaseWithoutTheKeysOfTheOthers) {
  put("tavro.apikey.relay", "sk-earlier");
  put("tavro.apikey.relay.backup", "sk-earlier-backup");
  ASSERT_EQ(get("tavro.apikey.relay"), "sk-earlier");
  TearDown();
  SetUp();
  EXPECT_EQ(get("tavro.apikey.relay"), "(none)");
  EXPECT_EQ(get("tavro.apikey.relay.backup"), "(none)");
}

}  // namespace
}  // namespace tavro::secrets_test
