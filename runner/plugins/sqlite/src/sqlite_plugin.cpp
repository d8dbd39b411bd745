/*
 * Describes the linked SQLite by version and threading mode, and lets the description reach the
 * registrar only if that mode allows threads.
 */
#include "tavro_sqlite_plugin/sqlite_plugin.h"

#include <sqlite3.h>

void sqlite_plugin_provide_library(TavroPluginRegistrar *registrar, const TavroSqliteLibrary *library) {
  if (!library->thread_safe) {
    g_warning("SQLite %s was built without thread safety, so the database cannot be opened",
              library->version);
    return;
  }
  tavro_plugin_registrar_provide_sqlite_library(registrar, library);
}

void sqlite_plugin_register_with_registrar(TavroPluginRegistrar *registrar) {
  // SQLite reports 0 for single-threaded builds; both other modes, 1 and 2, become true.
  const TavroSqliteLibrary library = {sqlite3_libversion_number(), sqlite3_libversion(), sqlite3_threadsafe() != 0};
  sqlite_plugin_provide_library(registrar, &library);
}
