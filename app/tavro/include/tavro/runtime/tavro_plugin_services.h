#ifndef TAVRO_RUNTIME_TAVRO_PLUGIN_SERVICES_H
#define TAVRO_RUNTIME_TAVRO_PLUGIN_SERVICES_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* What the platform plugins hand to the application. Every function is
 * safe to call from any thread; the blocking ones belong on a worker. */

/* The system's secret store. Errors come back as a GError, never as a
 * crash or an exception. Every call ends soon after its cancellable is
 * cancelled, a question to the user included. */
typedef struct {
  /* Stores secret under key, replacing what was there; the platform may ask
   * the user to create or unlock its keyring first. Blocks. */
  gboolean (*store)(const gchar *key, const gchar *secret, GCancellable *cancellable, GError **error);
  /* The secret under key (free with g_free), or NULL: with error set when
   * the store failed, without when nothing is stored. Never asks the user:
   * a keyring that is locked fails with TAVRO_SECRET_STORE_ERROR_LOCKED, and
   * none made yet, which holds no secret, with
   * TAVRO_SECRET_STORE_ERROR_NO_KEYRING. Blocks. */
  gchar *(*lookup)(const gchar *key, GCancellable *cancellable, GError **error);
  /* Removes the secret under key; nothing stored is not an error. The
   * platform may ask the user to unlock its keyring. Blocks. */
  gboolean (*clear)(const gchar *key, GCancellable *cancellable, GError **error);
  /* Makes the keyring ready for lookups, asking the user to create or
   * unlock it when it is not; fails when they decline. Blocks until they
   * answered. */
  gboolean (*unlock)(GCancellable *cancellable, GError **error);
} TavroSecretStore;

/* The error domain of a secret store's lookup that found its keyring locked
 * or not yet made. */
#define TAVRO_SECRET_STORE_ERROR (g_quark_from_static_string("tavro-secret-store-error-quark"))
enum { TAVRO_SECRET_STORE_ERROR_LOCKED = 1, TAVRO_SECRET_STORE_ERROR_NO_KEYRING = 2 };

/* The SQLite library the program carries, as found at start-up. */
typedef struct {
  gint version_number;  /* as sqlite3_libversion_number() */
  const gchar *version; /* as sqlite3_libversion(); static */
  gboolean thread_safe; /* connections may live on worker threads */
} TavroSqliteLibrary;

/* Opens a web or mail address in the user's programs. Addresses of any
 * other kind are refused with an error. */
typedef struct {
  gboolean (*open)(const gchar *address, GError **error);
} TavroUrlOpener;

G_END_DECLS

#endif
