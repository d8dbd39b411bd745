#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tavro_secret_store_plugin/secret_store_plugin.h"

// GIO's asynchronous file replacement, which libsecret's file back end uses
// below, keeps one small string per write; that is no leak of ours. GLib
// has no frame pointers, so the sanitizer must unwind fully to see GIO.
extern "C" const char *__lsan_default_suppressions() { return "leak:libgio-2.0.so\n"; }
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

// libsecret's encrypted-file back end stands in for the desktop's secret
// service: the plugin goes through libsecret exactly as on a desktop.
class SecretStorePlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = g_dir_make_tmp("tavro-secrets-XXXXXX", nullptr);
    ASSERT_NE(folder, nullptr);
    keyring = std::string(folder) + "/keyring";
    g_setenv("SECRET_BACKEND", "file", TRUE);
    g_setenv("SECRET_FILE_TEST_PATH", keyring.c_str(), TRUE);
    g_setenv("SECRET_FILE_TEST_PASSWORD", "test keyring password", TRUE);

    registry = tavro_plugin_registry_new();
    TavroPluginRegistrar *registrar = tavro_plugin_registry_get_registrar_for_plugin(registry, "secret_store");
    secret_store_plugin_register_with_registrar(registrar);
    g_object_unref(registrar);
    store = tavro_plugin_registry_get_secret_store(registry);
    ASSERT_NE(store, nullptr);
  }

  void TearDown() override {
    g_object_unref(registry);
    g_remove(keyring.c_str());
    g_rmdir(folder);
    g_free(folder);
  }

  void put(const char *key, const char *secret) {
    GError *error = nullptr;
    ASSERT_TRUE(store->store(key, secret, &error)) << error->message;
  }

  // The secret under key, or "(none)".
  std::string get(const char *key) {
    GError *error = nullptr;
    gchar *secret = store->lookup(key, &error);
    EXPECT_EQ(error, nullptr) << error->message;
    std::string result = secret != nullptr ? secret : "(none)";
    g_free(secret);
    return result;
  }

  void erase(const char *key) {
    GError *error = nullptr;
    ASSERT_TRUE(store->clear(key, &error)) << error->message;
  }

  gchar *folder = nullptr;
  std::string keyring;
  TavroPluginRegistry *registry = nullptr;
  const TavroSecretStore *store = nullptr;
};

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
  bytes << std::ifstream(keyring, std::ios::binary).rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  EXPECT_EQ(bytes.str().find("sk-plain-text-marker"), std::string::npos);
}

TEST_F(SecretStorePlugin, ReportsAStoreThatCannotBeWritten) {
  // The keyring's folder is a plain file, so nothing can be written there.
  std::string blocked = std::string(folder) + "/not-a-folder";
  std::ofstream(blocked) << "x";
  g_setenv("SECRET_FILE_TEST_PATH", (blocked + "/keyring").c_str(), TRUE);
  GError *error = nullptr;
  EXPECT_FALSE(store->store("tavro.apikey.relay", "sk-lost", &error));
  EXPECT_NE(error, nullptr);
  g_clear_error(&error);
  g_remove(blocked.c_str());
}

}  // namespace
