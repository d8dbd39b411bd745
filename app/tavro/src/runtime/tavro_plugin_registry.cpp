/*
 * Lets plugins hand service tables to the application, with at most one provider for each of three
 * services. Asking the registry for a registrar records the plugin's name and returns an object
 * bound to both; the provide calls check a table and then share one template that fills the
 * matching slot. The first plugin to fill a slot keeps it for the life of the registry, since no
 * code here empties one. The service getters return NULL until their slot is filled, so what a
 * reader sees depends on which plugins have registered by then.
 */
#include "tavro/runtime/tavro_plugin_registry.h"

namespace {

// One service slot: the table a plugin provided and who provided it; empty
// while provider is NULL. Plain data, zeroed with the registry.
template <typename Service>
struct Provided {
  Service service;
  // Owned copy of the plugin's name, and the only mark that the slot is taken: service means
  // nothing until this is set.
  gchar *provider;
};

// These strings are both the keys that tavro_plugin_registry_get_provider compares and the wording
// of the refusal warning, so changing one changes both.
constexpr const gchar *secret_store_service = "secret-store";
constexpr const gchar *sqlite_library_service = "sqlite-library";
constexpr const gchar *url_opener_service = "url-opener";

}  // namespace

struct _TavroPluginRegistry {
  GObject parent_instance;
  // Owned copies, one added for each registrar handed out, whether or not that plugin provides
  // anything; a name asked for twice appears twice.
  GPtrArray *plugin_names;  // NULL-terminated
  Provided<TavroSecretStore> secret_store;
  Provided<TavroSqliteLibrary> sqlite_library;
  Provided<TavroUrlOpener> url_opener;
};

struct _TavroPluginRegistrar {
  GObject parent_instance;
  // Strong reference: a registrar keeps its registry alive, while the registry holds no registrar,
  // so the two form no cycle.
  TavroPluginRegistry *registry;
  gchar *plugin_name;
};

G_DEFINE_TYPE(TavroPluginRegistry, tavro_plugin_registry, G_TYPE_OBJECT)
G_DEFINE_TYPE(TavroPluginRegistrar, tavro_plugin_registrar, G_TYPE_OBJECT)

static void tavro_plugin_registry_finalize(GObject *object) {
  TavroPluginRegistry *self = TAVRO_PLUGIN_REGISTRY(object);
  // A slot nobody filled has a NULL provider, which g_free accepts.
  g_free(self->secret_store.provider);
  g_free(self->sqlite_library.provider);
  g_free(self->url_opener.provider);
  g_ptr_array_unref(self->plugin_names);
  G_OBJECT_CLASS(tavro_plugin_registry_parent_class)->finalize(object);
}

static void tavro_plugin_registry_class_init(TavroPluginRegistryClass *klass) {
  G_OBJECT_CLASS(klass)->finalize = tavro_plugin_registry_finalize;
}

static void tavro_plugin_registry_init(TavroPluginRegistry *self) {
  self->plugin_names = g_ptr_array_new_null_terminated(4, g_free, TRUE);  // reserved, so never a NULL vector
}

static void tavro_plugin_registrar_dispose(GObject *object) {
  TavroPluginRegistrar *self = TAVRO_PLUGIN_REGISTRAR(object);
  // Dispose may run more than once, and clearing the field makes the second run do nothing here.
  // The name is kept until finalize.
  g_clear_object(&self->registry);
  G_OBJECT_CLASS(tavro_plugin_registrar_parent_class)->dispose(object);
}

static void tavro_plugin_registrar_finalize(GObject *object) {
  g_free(TAVRO_PLUGIN_REGISTRAR(object)->plugin_name);
  G_OBJECT_CLASS(tavro_plugin_registrar_parent_class)->finalize(object);
}

static void tavro_plugin_registrar_class_init(TavroPluginRegistrarClass *klass) {
  G_OBJECT_CLASS(klass)->dispose = tavro_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = tavro_plugin_registrar_finalize;
}

static void tavro_plugin_registrar_init(TavroPluginRegistrar *) {}

TavroPluginRegistry *tavro_plugin_registry_new(void) {
  return TAVRO_PLUGIN_REGISTRY(g_object_new(TAVRO_TYPE_PLUGIN_REGISTRY, nullptr));
}

TavroPluginRegistrar *tavro_plugin_registry_get_registrar_for_plugin(TavroPluginRegistry *self, const gchar *name) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  g_return_val_if_fail(name != nullptr, nullptr);
  auto *registrar = TAVRO_PLUGIN_REGISTRAR(g_object_new(TAVRO_TYPE_PLUGIN_REGISTRAR, nullptr));
  registrar->registry = TAVRO_PLUGIN_REGISTRY(g_object_ref(self));
  registrar->plugin_name = g_strdup(name);
  g_ptr_array_add(self->plugin_names, g_strdup(name));
  return registrar;
}

const gchar *const *tavro_plugin_registry_get_plugin_names(TavroPluginRegistry *self) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  // The vector is borrowed: a later request for a registrar may grow the array and move it, so
  // callers must not hold this pointer across one.
  return reinterpret_cast<const gchar *const *>(self->plugin_names->pdata);
}

template <typename Service>
static const Service *service_of(const Provided<Service> &slot) {
  // The result points into the registry itself, so it is valid only while the registry lives.
  return slot.provider != nullptr ? &slot.service : nullptr;
}

const TavroSecretStore *tavro_plugin_registry_get_secret_store(TavroPluginRegistry *self) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  return service_of(self->secret_store);
}

const TavroSqliteLibrary *tavro_plugin_registry_get_sqlite_library(TavroPluginRegistry *self) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  return service_of(self->sqlite_library);
}

const TavroUrlOpener *tavro_plugin_registry_get_url_opener(TavroPluginRegistry *self) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  return service_of(self->url_opener);
}

const gchar *tavro_plugin_registry_get_provider(TavroPluginRegistry *self, const gchar *service) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRY(self), nullptr);
  // A NULL service is allowed: g_strcmp0 matches it to no key, and it ends in NULL just as an
  // unknown name does.
  if (g_strcmp0(service, secret_store_service) == 0) return self->secret_store.provider;
  if (g_strcmp0(service, sqlite_library_service) == 0) return self->sqlite_library.provider;
  if (g_strcmp0(service, url_opener_service) == 0) return self->url_opener.provider;
  return nullptr;
}

const gchar *tavro_plugin_registrar_get_plugin_name(TavroPluginRegistrar *self) {
  g_return_val_if_fail(TAVRO_IS_PLUGIN_REGISTRAR(self), nullptr);
  return self->plugin_name;
}

template <typename Service>
static void provide(TavroPluginRegistrar *registrar, Provided<Service> &slot, const gchar *service_name,
                    const Service &service) {
  // The test is on the slot, not on who asks, so a plugin that provides the same service twice is
  // refused the second time too, and its first table stays.
  if (slot.provider != nullptr) {
    g_warning("Plugin %s cannot provide the %s: plugin %s already does", registrar->plugin_name, service_name,
              slot.provider);
    return;
  }
  slot.service = service;
  // Copied because the registrar that owns plugin_name may be finalized long before the registry.
  slot.provider = g_strdup(registrar->plugin_name);
}

void tavro_plugin_registrar_provide_secret_store(TavroPluginRegistrar *self, const TavroSecretStore *store) {
  g_return_if_fail(TAVRO_IS_PLUGIN_REGISTRAR(self));
  // An incomplete table is refused before the slot is touched, so another plugin can still fill
  // it, and whoever gets the table can rely on these four members being set.
  g_return_if_fail(store != nullptr && store->store != nullptr && store->lookup != nullptr && store->clear != nullptr &&
                   store->unlock != nullptr);
  provide(self, self->registry->secret_store, secret_store_service, *store);
}

void tavro_plugin_registrar_provide_sqlite_library(TavroPluginRegistrar *self, const TavroSqliteLibrary *library) {
  g_return_if_fail(TAVRO_IS_PLUGIN_REGISTRAR(self));
  g_return_if_fail(library != nullptr && library->version != nullptr);
  provide(self, self->registry->sqlite_library, sqlite_library_service, *library);
}

void tavro_plugin_registrar_provide_url_opener(TavroPluginRegistrar *self, const TavroUrlOpener *opener) {
  g_return_if_fail(TAVRO_IS_PLUGIN_REGISTRAR(self));
  g_return_if_fail(opener != nullptr && opener->open != nullptr);
  provide(self, self->registry->url_opener, url_opener_service, *opener);
}
