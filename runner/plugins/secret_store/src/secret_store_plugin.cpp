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

void set_locked(GError **error) {
  g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_LOCKED, "The keyring is locked.");
}

void set_no_keyring(GError **error) {
  g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_NO_KEYRING, "No keyring is made yet.");
}

// The desktop's secret service, or NULL with no error when libsecret keeps
// its own encrypted file instead (SECRET_BACKEND=file, as in the tests),
// which has no lock. Getting it never asks the user anything.
SecretService *desktop_service(GCancellable *cancellable, GError **error) {
  const gchar *backend = g_getenv("SECRET_BACKEND");
  if (backend != nullptr && *backend != '\0' && g_strcmp0(backend, "service") != 0) return nullptr;
  return secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, error);
}

// The keyring new secrets go to, or NULL (without error) when none is made.
SecretCollection *default_keyring(SecretService *service, GCancellable *cancellable, GError **error) {
  return secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable,
                                          error);
}

// Whether the desktop's secret service has no keyring for new secrets, as
// after the user declined to make one; never asks anything.
bool no_keyring_made(GCancellable *cancellable) {
  GError *failure = nullptr;
  SecretService *service = desktop_service(cancellable, &failure);
  if (service == nullptr) {
    g_clear_error(&failure);
    return false;  // a keyring of libsecret's own, always there
  }
  SecretCollection *keyring = default_keyring(service, cancellable, &failure);
  const bool none = keyring == nullptr && failure == nullptr;
  g_clear_error(&failure);
  if (keyring != nullptr) g_object_unref(keyring);
  g_object_unref(service);
  return none;
}

gboolean store(const gchar *key, const gchar *secret, GCancellable *cancellable, GError **error) {
  g_return_val_if_fail(key != nullptr && secret != nullptr, FALSE);
  // The label is what keyring managers show; it names the key, never the secret.
  gchar *label = g_strdup_printf("Tavro: %s", key);
  GError *failure = nullptr;
  gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label, secret, cancellable,
                                               &failure, "key", key, nullptr);
  g_free(label);
  if (failure == nullptr) return stored;
  // The platform asked the user to make a keyring and they declined: that is
  // what they are told, not the service's words about an object at a path.
  if (!g_cancellable_is_cancelled(cancellable) && no_keyring_made(cancellable)) {
    g_clear_error(&failure);
    set_no_keyring(error);
  } else {
    g_propagate_error(error, failure);
  }
  return FALSE;
}

// Looks the key up in the secret service without unlocking anything: a
// secret behind a lock reads as locked, and so does a locked keyring that
// shows none (some services show no item of a locked keyring); with no
// keyring made there is none to hold one.
gchar *lookup_unprompted(SecretService *service, const gchar *key, GCancellable *cancellable, GError **error) {
  GHashTable *attributes = secret_attributes_build(schema(), "key", key, nullptr);
  GError *failure = nullptr;
  GList *items =
      secret_service_search_sync(service, schema(), attributes, SECRET_SEARCH_LOAD_SECRETS, cancellable, &failure);
  g_hash_table_unref(attributes);
  if (failure != nullptr) {
    g_propagate_error(error, failure);
    return nullptr;
  }
  gchar *found = nullptr;
  if (items != nullptr) {
    // Unlocked items come first.
    SecretItem *item = SECRET_ITEM(items->data);
    SecretValue *value = secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item);
    if (value != nullptr) {
      found = g_strdup(secret_value_get_text(value));
      secret_value_unref(value);
    } else {
      set_locked(error);
    }
  } else {
    SecretCollection *keyring = default_keyring(service, cancellable, &failure);
    if (failure != nullptr) {
      g_propagate_error(error, failure);
    } else if (keyring == nullptr) {
      set_no_keyring(error);
    } else if (secret_collection_get_locked(keyring)) {
      set_locked(error);
    }
    if (keyring != nullptr) g_object_unref(keyring);
  }
  g_list_free_full(items, g_object_unref);
  return found;
}

gchar *lookup(const gchar *key, GCancellable *cancellable, GError **error) {
  g_return_val_if_fail(key != nullptr, nullptr);
  GError *failure = nullptr;
  SecretService *service = desktop_service(cancellable, &failure);
  if (failure != nullptr) {
    g_propagate_error(error, failure);
    return nullptr;
  }
  if (service != nullptr) {
    gchar *found = lookup_unprompted(service, key, cancellable, error);
    g_object_unref(service);
    return found;
  }
  gchar *found = secret_password_lookup_sync(schema(), cancellable, error, "key", key, nullptr);
  if (found == nullptr) {
    return nullptr;
  }
  gchar *copy = g_strdup(found);
  secret_password_free(found);  // wipes libsecret's copy
  return copy;
}

gboolean clear(const gchar *key, GCancellable *cancellable, GError **error) {
  g_return_val_if_fail(key != nullptr, FALSE);
  GError *failure = nullptr;
  // FALSE without an error means there was nothing to remove.
  secret_password_clear_sync(schema(), cancellable, &failure, "key", key, nullptr);
  if (failure != nullptr) {
    g_propagate_error(error, failure);
    return FALSE;
  }
  return TRUE;
}

gboolean unlock(GCancellable *cancellable, GError **error) {
  GError *failure = nullptr;
  SecretService *service = desktop_service(cancellable, &failure);
  if (service == nullptr) {
    if (failure == nullptr) return TRUE;  // a keyring without a lock
    g_propagate_error(error, failure);
    return FALSE;
  }
  SecretCollection *keyring = default_keyring(service, cancellable, &failure);
  gboolean ready = keyring != nullptr && !secret_collection_get_locked(keyring);
  bool declined = false;
  if (keyring == nullptr && failure == nullptr) {
    // The platform asks the user for the new keyring's password.
    keyring = secret_collection_create_sync(service, "Default keyring", SECRET_COLLECTION_DEFAULT,
                                            SECRET_COLLECTION_CREATE_NONE, cancellable, &failure);
    ready = keyring != nullptr;
    // One they decline leaves none made, which is what they are told: the
    // service's own words name a collection at "/".
    declined = !ready && !g_cancellable_is_cancelled(cancellable);
    if (declined) g_clear_error(&failure);
  } else if (keyring != nullptr && !ready) {
    GList *locked = g_list_append(nullptr, keyring);
    ready = secret_service_unlock_sync(service, locked, cancellable, nullptr, &failure) > 0;
    g_list_free(locked);
  }
  if (declined) {
    set_no_keyring(error);
  } else if (failure != nullptr) {
    ready = FALSE;
    g_propagate_error(error, failure);
  } else if (!ready) {
    g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_LOCKED,
                        "The keyring was not unlocked.");
  }
  if (keyring != nullptr) g_object_unref(keyring);
  g_object_unref(service);
  return ready;
}

}  // namespace

void secret_store_plugin_register_with_registrar(TavroPluginRegistrar *registrar) {
  const TavroSecretStore secret_store = {store, lookup, clear, unlock};
  tavro_plugin_registrar_provide_secret_store(registrar, &secret_store);
}
