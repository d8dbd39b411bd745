#include "tavro_secret_store_plugin/secret_store_plugin.h"

#include <libsecret/secret.h>

namespace {

// Every secret of the application carries its key as the one attribute.
SecretSchema make_schema() {
  SecretSchema schema{};
  schema.name = TAVRO_APPLICATION_ID;
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

const SecretSchema *schema() {
  static const SecretSchema tavro_schema = make_schema();
  return &tavro_schema;
}

gboolean store(const gchar *key, const gchar *secret, GError **error) {
  g_return_val_if_fail(key != nullptr && secret != nullptr, FALSE);
  // The label is what keyring managers show; it names the key, never the secret.
  gchar *label = g_strdup_printf("Tavro: %s", key);
  gboolean stored =
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label, secret, nullptr, error, "key", key, nullptr);
  g_free(label);
  return stored;
}

gchar *lookup(const gchar *key, GError **error) {
  g_return_val_if_fail(key != nullptr, nullptr);
  gchar *found = secret_password_lookup_sync(schema(), nullptr, error, "key", key, nullptr);
  if (found == nullptr) {
    return nullptr;
  }
  gchar *copy = g_strdup(found);
  secret_password_free(found);  // wipes libsecret's copy
  return copy;
}

gboolean clear(const gchar *key, GError **error) {
  g_return_val_if_fail(key != nullptr, FALSE);
  GError *failure = nullptr;
  // FALSE without an error means there was nothing to remove.
  secret_password_clear_sync(schema(), nullptr, &failure, "key", key, nullptr);
  if (failure != nullptr) {
    g_propagate_error(error, failure);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void secret_store_plugin_register_with_registrar(TavroPluginRegistrar *registrar) {
  const TavroSecretStore secret_store = {store, lookup, clear};
  tavro_plugin_registrar_provide_secret_store(registrar, &secret_store);
}
