#ifndef TAVRO_RUNTIME_TAVRO_PLUGIN_REGISTRY_H
#define TAVRO_RUNTIME_TAVRO_PLUGIN_REGISTRY_H

#include <glib-object.h>

#include "tavro/runtime/tavro_plugin_services.h"

G_BEGIN_DECLS

/* The services that platform plugins provide to the application. Each
 * service is provided once; a second provider is refused with a warning,
 * so that the first plugin registered stays in charge. */
#define TAVRO_TYPE_PLUGIN_REGISTRY (tavro_plugin_registry_get_type())
G_DECLARE_FINAL_TYPE(TavroPluginRegistry, tavro_plugin_registry, TAVRO, PLUGIN_REGISTRY, GObject)

/* A plugin's handle on the registry, carrying the plugin's name. */
#define TAVRO_TYPE_PLUGIN_REGISTRAR (tavro_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(TavroPluginRegistrar, tavro_plugin_registrar, TAVRO, PLUGIN_REGISTRAR, GObject)

TavroPluginRegistry *tavro_plugin_registry_new(void);

/* A new registrar (owned by the caller) for the plugin called name. */
TavroPluginRegistrar *tavro_plugin_registry_get_registrar_for_plugin(TavroPluginRegistry *self, const gchar *name);

/* The names of the plugins given a registrar, in that order; a
 * NULL-terminated vector owned by the registry. */
const gchar *const *tavro_plugin_registry_get_plugin_names(TavroPluginRegistry *self);

/* The provided services (copies kept by the registry), or NULL. */
const TavroSecretStore *tavro_plugin_registry_get_secret_store(TavroPluginRegistry *self);
const TavroSqliteLibrary *tavro_plugin_registry_get_sqlite_library(TavroPluginRegistry *self);
const TavroUrlOpener *tavro_plugin_registry_get_url_opener(TavroPluginRegistry *self);

/* The name of the plugin that provided a service ("secret-store",
 * "sqlite-library" or "url-opener"), or NULL. */
const gchar *tavro_plugin_registry_get_provider(TavroPluginRegistry *self, const gchar *service);

const gchar *tavro_plugin_registrar_get_plugin_name(TavroPluginRegistrar *self);

/* Hand a service to the application; the registry copies the table. */
void tavro_plugin_registrar_provide_secret_store(TavroPluginRegistrar *self, const TavroSecretStore *store);
void tavro_plugin_registrar_provide_sqlite_library(TavroPluginRegistrar *self, const TavroSqliteLibrary *library);
void tavro_plugin_registrar_provide_url_opener(TavroPluginRegistrar *self, const TavroUrlOpener *opener);

G_END_DECLS

#endif
