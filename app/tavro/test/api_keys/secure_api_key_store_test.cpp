#include "tavro/services/secure_api_key_store.hpp"

#include "api_keys_fixture.hpp"

namespace tavro::bloc::testing {
namespace {

using SecureApiKeyStoreTest = ApiKeysTest;

TEST_F(SecureApiKeyStoreTest, KeepsKeysUnderTheirPrefixedNames) {
  services::SecureApiKeyStore keys(store);
  EXPECT_EQ(await(keys.read("openai")), std::nullopt);
  await(keys.write("openai", "sk-first"));
  EXPECT_EQ(get("tavro.apikey.openai"), "sk-first");
  EXPECT_EQ(await(keys.read("openai")), "sk-first");
  await(keys.remove("openai"));
  await(keys.remove("openai"));
  EXPECT_EQ(await(keys.read("openai")), std::nullopt);
}

TEST_F(SecureApiKeyStoreTest, WithoutAStoreEveryCallFails) {
  services::SecureApiKeyStore keys(nullptr);
  EXPECT_THROW(await(keys.read("openai")), services::SecretStoreError);
  EXPECT_THROW(await(keys.write("openai", "sk")), services::SecretStoreError);
  EXPECT_THROW(await(keys.remove("openai")), services::SecretStoreError);
}

}  // namespace
}  // namespace tavro::bloc::testing
