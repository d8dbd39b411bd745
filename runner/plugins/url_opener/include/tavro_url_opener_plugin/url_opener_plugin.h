#ifndef TAVRO_URL_OPENER_PLUGIN_URL_OPENER_PLUGIN_H
#define TAVRO_URL_OPENER_PLUGIN_URL_OPENER_PLUGIN_H

#include "tavro/runtime/tavro_plugin_registry.h"

G_BEGIN_DECLS

/* Provides the URL opener to the application. */
void url_opener_plugin_register_with_registrar(TavroPluginRegistrar *registrar);

G_END_DECLS

#endif
