#include "tavro/runtime/tavro_plugin_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

gboolean store_nothing(const gchar *, const gchar *, GCancellable *, GError **) { return TRUE; }
gchar *look_up_nothing(const gchar *, GCancellable *, GError **) { return nullptr; }
gboolean clear_nothing(const gchar *, GCancellable *, GError **) { return TRUE; }
gboolean unlock_nothing(GCancellable *, GError **) { return TRUE; }
gboolean open_nothing(const gchar *, GError **) { return TRUE; }
gboolean open_nothing_either(const gchar *, GError **) { return FALSE; }

class PluginRegistry : public ::testing::Test {
 protected:
  void SetUp() override { registry = tavro_plugin_registry_new(); }
  void TearDown() override { g_object_unref(registry); }

  TavroPluginRegistrar *registrar(const gchar *name) {
    return tavro_plugin_registry_get_registrar_for_plugin(registry, name);
  }

  TavroPluginRegistry *registry = nullptr;
};

TEST_F(PluginRegistry, ProvidesNothingUntilAPluginDoes) {
  EXPECT_EQ(tavro_plugin_registry_get_secret_store(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_sqlite_library(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_provider(registry, "url-opener"), nullptr);
  ASSERT_NE(tavro_plugin_registry_get_plugin_names(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_plugin_names(registry)[0], nullptr);
}

TEST_F(PluginRegistry, KeepsEachServiceWithTheNameOfItsPlugin) {
  TavroPluginRegistrar *secrets = registrar("secret_store");
  TavroSecretStore store = {store_nothing, look_up_nothing, clear_nothing, unlock_nothing};
  tavro_plugin_registrar_provide_secret_store(secrets, &store);
  store.store = nullptr;  // the registry holds its own copy
  g_object_unref(secrets);

  TavroPluginRegistrar *sqlite = registrar("sqlite");
  const TavroSqliteLibrary library = {3040001, "3.40.1", TRUE};
  tavro_plugin_registrar_provide_sqlite_library(sqlite, &library);
  g_object_unref(sqlite);

  TavroPluginRegistrar *urls = registrar("url_opener");
  const TavroUrlOpener opener = {open_nothing};
  tavro_plugin_registrar_provide_url_opener(urls, &opener);
  EXPECT_STREQ(tavro_plugin_registrar_get_plugin_name(urls), "url_opener");
  g_object_unref(urls);

  ASSERT_NE(tavro_plugin_registry_get_secret_store(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_secret_store(registry)->store, store_nothing);
  EXPECT_EQ(tavro_plugin_registry_get_secret_store(registry)->lookup, look_up_nothing);
  ASSERT_NE(tavro_plugin_registry_get_sqlite_library(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_sqlite_library(registry)->version_number, 3040001);
  ASSERT_NE(tavro_plugin_registry_get_url_opener(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry)->open, open_nothing);

  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "secret-store"), "secret_store");
  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "sqlite-library"), "sqlite");
  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "url-opener"), "url_opener");
  EXPECT_EQ(tavro_plugin_registry_get_provider(registry, "clipboard"), nullptr);

  const gchar *const *names = tavro_plugin_registry_get_plugin_names(registry);
  ASSERT_EQ(g_strv_length(const_cast<gchar **>(names)), 3u);
  EXPECT_STREQ(names[0], "secret_store");
  EXPECT_STREQ(names[1], "sqlite");
  EXPECT_STREQ(names[2], "url_opener");
}

TEST_F(PluginRegistry, TheFirstProviderOfAServiceStaysInCharge) {
  TavroPluginRegistrar *first = registrar("first");
  TavroPluginRegistrar *second = registrar("second");
  const TavroUrlOpener opener = {open_nothing};
  const TavroUrlOpener other = {open_nothing_either};
  tavro_plugin_registrar_provide_url_opener(first, &opener);
  tavro_plugin_registrar_provide_url_opener(second, &other);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry)->open, open_nothing);
  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "url-opener"), "first");
  g_object_unref(first);
  g_object_unref(second);
}

TEST(PluginRegistrar, KeepsItsRegistryAliveUntilReleased) {
  TavroPluginRegistry *registry = tavro_plugin_registry_new();
  gpointer alive = registry;
  g_object_add_weak_pointer(G_OBJECT(registry), &alive);
  TavroPluginRegistrar *late = tavro_plugin_registry_get_registrar_for_plugin(registry, "late");
  g_object_unref(registry);
  ASSERT_NE(alive, nullptr);
  const TavroUrlOpener opener = {open_nothing};
  tavro_plugin_registrar_provide_url_opener(late, &opener);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry)->open, open_nothing);
  g_object_unref(late);
  EXPECT_EQ(alive, nullptr);
}

TEST_F(PluginRegistry, RefusesIncompleteTables) {
  TavroPluginRegistrar *broken = registrar("broken");
  const TavroSecretStore half = {store_nothing, nullptr, clear_nothing, unlock_nothing};
  const TavroUrlOpener none = {nullptr};
  // Refused with a critical message that names the call refused, which
  // fails the test it comes in unless the test expects it, as here.
  ::testing::TestPartResultArray criticals;
  {
    const ::testing::ScopedFakeTestPartResultReporter expected(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &criticals);
    tavro_plugin_registrar_provide_secret_store(broken, &half);
    tavro_plugin_registrar_provide_url_opener(broken, &none);
  }
  ASSERT_EQ(criticals.size(), 2);
  EXPECT_THAT(criticals.GetTestPartResult(0).message(),
              ::testing::HasSubstr("tavro_plugin_registrar_provide_secret_store"));
  EXPECT_THAT(criticals.GetTestPartResult(1).message(),
              ::testing::HasSubstr("tavro_plugin_registrar_provide_url_opener"));
  EXPECT_EQ(tavro_plugin_registry_get_secret_store(registry), nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry), nullptr);
  g_object_unref(broken);
}

}  // namespace
