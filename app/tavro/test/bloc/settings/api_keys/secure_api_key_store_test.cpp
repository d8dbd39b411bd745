#include "tavro/services/secure_api_key_store.hpp"

#include "api_keys_fixture.hpp"

#include <atomic>
#include <chrono>
#include <future>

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

// A keyring that says it stored the key and keeps nothing, as one whose
// folder was removed does.
struct ForgetfulKeyring {
  static gboolean store(const gchar*, const gchar*, GCancellable*, GError**) { return TRUE; }
  static gchar* lookup(const gchar*, GCancellable*, GError**) { return nullptr; }
  static gboolean clear(const gchar*, GCancellable*, GError**) { return TRUE; }
  static gboolean unlock(GCancellable*, GError**) { return TRUE; }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

// A key is stored only once it reads back: the own server's key saved into
// such a keyring says that it could not be stored, and no account is made.
TEST_F(SecureApiKeyStoreTest, AKeyThatDoesNotReadBackIsNotStored) {
  services::SecureApiKeyStore keys(&ForgetfulKeyring::table);
  try {
    await(keys.write("custom", "sk-lost"));
    ADD_FAILURE() << "a key the keyring does not hold was called stored";
  } catch (const services::SecretStoreError& error) {
    EXPECT_STREQ(error.what(), "it was not there when read back");
  }
  await(keys.close());

  cubit = makeCubit(&ForgetfulKeyring::table);
  openAiServer.reply("/v1/models", 200, openAiModelList({"harbour-7b"}));
  EXPECT_EQ(await(cubit->save(ai::ApiProvider::custom, openAiServer.url(), "sk-lost", "")),
            "Tavro could not store the key in this computer\u2019s keyring (it was not there when read back).");
  EXPECT_TRUE(cubit->state().accounts.empty());
  EXPECT_FALSE(preferences->contains(ApiKeysCubit::preferenceKey));
}

TEST_F(SecureApiKeyStoreTest, ReadingNeverAsksAndUsingAKeyAsksOnce) {
  LockedKeyring::secrets = {{"tavro.apikey.openai", "sk-held"}};
  LockedKeyring::locked = true;
  LockedKeyring::questions = 0;
  services::SecureApiKeyStore keys(&LockedKeyring::table);
  for (int time = 0; time < 2; ++time) {
    try {
      await(keys.read("openai"));
      ADD_FAILURE() << "a locked keyring gave a key";
    } catch (const services::KeyringLockedError& error) {
      EXPECT_STREQ(error.what(), "Keys not available until the keyring is unlocked.");
    }
  }
  EXPECT_EQ(LockedKeyring::questions, 0);
  EXPECT_EQ(await(keys.readToUse("openai")), "sk-held");
  EXPECT_EQ(await(keys.readToUse("openai")), "sk-held");
  EXPECT_EQ(await(keys.read("openai")), "sk-held");
  EXPECT_EQ(LockedKeyring::questions, 1);
}

// A call the platform holds (its question to the author unanswered, or a
// service that does not answer) ends as soon as the store closes, so the
// program's end never waits on it.
struct HeldKeyring {
  static inline std::atomic<bool> entered = false;
  static inline std::atomic<bool> released = false;

  static gchar* lookup(const gchar*, GCancellable* cancellable, GError** error) {
    entered = true;
    std::promise<void> cancelled;
    const gulong handler = cancellable == nullptr
                               ? 0
                               : g_cancellable_connect(cancellable, G_CALLBACK(+[](GCancellable*, gpointer promise) {
                                                         static_cast<std::promise<void>*>(promise)->set_value();
                                                       }),
                                                       &cancelled, nullptr);
    // Only a store that was never cancelled lets go on its own, late.
    released = cancelled.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (cancellable != nullptr) g_cancellable_disconnect(cancellable, handler);
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Operation was cancelled");
    return nullptr;
  }
  static gboolean store(const gchar*, const gchar*, GCancellable*, GError**) { return TRUE; }
  static gboolean clear(const gchar*, GCancellable*, GError**) { return TRUE; }
  static gboolean unlock(GCancellable*, GError**) { return TRUE; }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

TEST_F(SecureApiKeyStoreTest, ClosingEndsTheCallInProgressAndRefusesTheNext) {
  services::SecureApiKeyStore keys(&HeldKeyring::table);
  auto held = keys.read("openai");
  auto queued = keys.read("anthropic");
  ASSERT_TRUE(platform::testing::waitUntil([] { return HeldKeyring::entered.load(); }, std::chrono::seconds(30)));
  await(keys.close());
  EXPECT_TRUE(HeldKeyring::released) << "the store's call was never cancelled";
  EXPECT_THROW(platform::testing::runUntilDone(held), services::SecretStoreError);
  EXPECT_THROW(platform::testing::runUntilDone(queued), services::SecretStoreError);
  EXPECT_THROW(await(keys.read("openai")), services::SecretStoreError);
}

}  // namespace
}  // namespace tavro::bloc::testing
