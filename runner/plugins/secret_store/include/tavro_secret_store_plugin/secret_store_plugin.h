#ifndef TAVRO_SECRET_STORE_PLUGIN_SECRET_STORE_PLUGIN_H
#define TAVRO_SECRET_STORE_PLUGIN_SECRET_STORE_PLUGIN_H

#include "tavro/runtime/tavro_plugin_registry.h"

G_BEGIN_DECLS

/* Provides the secret store to the application. */
void secret_store_plugin_register_with_registrar(TavroPluginRegistrar *registrar);

G_END_DECLS

#endif
