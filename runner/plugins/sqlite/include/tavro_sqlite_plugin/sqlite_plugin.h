#ifndef TAVRO_SQLITE_PLUGIN_SQLITE_PLUGIN_H
#define TAVRO_SQLITE_PLUGIN_SQLITE_PLUGIN_H

#include "tavro/runtime/tavro_plugin_registry.h"

G_BEGIN_DECLS

/* Provides the SQLite library to the application's database layer. */
void sqlite_plugin_register_with_registrar(TavroPluginRegistrar *registrar);

/* Provides library unless it cannot serve the database layer, whose
 * connection lives on a worker thread: then it warns and provides nothing. */
void sqlite_plugin_provide_library(TavroPluginRegistrar *registrar, const TavroSqliteLibrary *library);

G_END_DECLS

#endif
