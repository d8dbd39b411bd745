/*
 * Runs the plugin against a fresh registry, once with the linked SQLite and once with a made-up
 * description, and reads the outcome back from the registry.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tavro_sqlite_plugin/sqlite_plugin.h"

namespace {

class SqlitePlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = tavro_plugin_registry_new();
    registrar = tavro_plugin_registry_get_registrar_for_plugin(registry, "sqlite");
  }
  void TearDown() override {
    // The registrar is held for the whole case because the tests register through it.
    g_object_unref(registrar);
    g_object_unref(registry);
  }
  TavroPluginRegistry *registry = nullptr;
  TavroPluginRegistrar *registrar = nullptr;
};

TEST_F(SqlitePlugin, ProvidesTheLibraryTheProgramIsLinkedWith) {
  sqlite_plugin_register_with_registrar(registrar);
  const TavroSqliteLibrary *library = tavro_plugin_registry_get_sqlite_library(registry);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->version_number, sqlite3_libversion_number());
  EXPECT_STREQ(library->version, sqlite3_libversion());
  EXPECT_TRUE(library->thread_safe);
  // The provider's name is the one SetUp gave when asking for the registrar.
  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "sqlite-library"), "sqlite");
}

TEST_F(SqlitePlugin, WithholdsALibraryWithoutThreadSafety) {
  // The number matches the text: 3 * 1000000 + 40 * 1000 + 1 is 3040001.
  const TavroSqliteLibrary single_threaded = {3040001, "3.40.1", FALSE};
  sqlite_plugin_provide_library(registrar, &single_threaded);
  EXPECT_EQ(tavro_plugin_registry_get_sqlite_library(registry), nullptr);
}

}  // namespace
