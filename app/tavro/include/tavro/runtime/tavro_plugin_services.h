#ifndef TAVRO_RUNTIME_TAVRO_PLUGIN_SERVICES_H
#define TAVRO_RUNTIME_TAVRO_PLUGIN_SERVICES_H

#include <glib.h>

G_BEGIN_DECLS

/* What the platform plugins hand to the application. Every function is
 * safe to call from any thread; the blocking ones belong on a worker. */

/* The system's secret store. Errors come back as a GError, never as a
 * crash or an exception. */
typedef struct {
  /* Stores secret under key, replacing what was there. Blocks. */
  gboolean (*store)(const gchar *key, const gchar *secret, GError **error);
  /* The secret under key (free with g_free), or NULL: with error set when
   * the store failed, without when nothing is stored. Blocks. */
  gchar *(*lookup)(const gchar *key, GError **error);
  /* Removes the secret under key; nothing stored is not an error. Blocks. */
  gboolean (*clear)(const gchar *key, GError **error);
} TavroSecretStore;

/* The SQLite library the program carries, as found at start-up. */
typedef struct {
  gint version_number; /* as sqlite3_libversion_number() */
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
