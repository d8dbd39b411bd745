/*
 * Gives the test program one throwaway keyring and each case a newly registered plugin on top of
 * it. The environment points libsecret at a file through process variables, so it must be
 * registered before the cases run. Keys pass from put into a list that the end of the case walks,
 * erasing them while the registry still exists.
 */
#include "keyring_fixture.h"

#include <filesystem>
#include <fstream>

// GIO's asynchronous file replacement, which libsecret's file back end uses,
// keeps one small string per write; that is no leak of ours. GLib has no
// frame pointers, so the sanitizer must unwind fully to see GIO.
extern "C" const char *__lsan_default_suppressions() { return "leak:libgio-2.0.so\n"; }
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace tavro::secrets_test {

void KeyringEnvironment::SetUp() {
  gchar *made = g_dir_make_tmp("tavro-secrets-XXXXXX", nullptr);
  ASSERT_NE(made, nullptr);
  temporary_ = made;
  g_free(made);
  const std::string folder = temporary_ + "/keyrings";
  // A plain file in the folder's place makes keyrings/keyring a path that cannot be created, so
  // storing fails.
  if (folder_ == Folder::IsAPlainFile) {
    std::ofstream(folder) << "x";
  } else {
    std::filesystem::create_directory(folder);
  }
  keyring_ = folder + "/keyring";
  g_setenv("SECRET_BACKEND", "file", TRUE);
  g_setenv("SECRET_FILE_TEST_PATH", keyring_.c_str(), TRUE);
  g_setenv("SECRET_FILE_TEST_PASSWORD", "test keyring password", TRUE);
}

void KeyringEnvironment::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(temporary_, ignored);
}

KeyringEnvironment *add_keyring_environment(KeyringEnvironment::Folder folder) {
  // GoogleTest owns and deletes the environment; callers may use the pointer but must not free it.
  return static_cast<KeyringEnvironment *>(::testing::AddGlobalTestEnvironment(new KeyringEnvironment(folder)));
}

void SecretStoreTest::SetUp() {
  registry = tavro_plugin_registry_new();
  TavroPluginRegistrar *registrar = tavro_plugin_registry_get_registrar_for_plugin(registry, "secret_store");
  secret_store_plugin_register_with_registrar(registrar);
  g_object_unref(registrar);
  store = tavro_plugin_registry_get_secret_store(registry);
  ASSERT_NE(store, nullptr);
}

void SecretStoreTest::TearDown() {
  // A key put twice is listed twice; the second erase finds nothing and still succeeds.
  for (const std::string &key : stored_) erase(key.c_str());
  stored_.clear();
  g_object_unref(registry);
}

void SecretStoreTest::put(const char *key, const char *secret) {
  // Noted before the store is tried, so a failed attempt is cleaned up too.
  stored_.emplace_back(key);
  GError *error = nullptr;
  ASSERT_TRUE(store->store(key, secret, nullptr, &error)) << error->message;
}

std::string SecretStoreTest::get(const char *key) {
  GError *error = nullptr;
  gchar *secret = store->lookup(key, nullptr, &error);
  // The message is read only when the check fails, so a null error is not dereferenced.
  EXPECT_EQ(error, nullptr) << error->message;
  std::string result = secret != nullptr ? secret : "(none)";
  g_free(secret);
  return result;
}

void SecretStoreTest::erase(const char *key) {
  GError *error = nullptr;
  ASSERT_TRUE(store->clear(key, nullptr, &error)) << error->message;
}

}  // namespace tavro::secrets_test
