#pragma once

#include <tavro/runtime/tavro_plugin_services.h>

#include <map>
#include <mutex>
#include <string>

namespace tavro::services::testing {

// The desktop's secret store, kept in memory for the whole test program;
// a test clears it first. While `locked`, lookups fail as a locked
// keyring's do, and each of the platform's questions (an unlock, or a store
// that needs the keyring open) is counted. While `noKeyring`, lookups fail
// as they do where no keyring is made, until a store or an unlock makes one.
struct MemorySecretStore {
  static inline bool locked = false;
  static inline bool noKeyring = false;
  static inline int questions = 0;

  static std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
  }
  static std::map<std::string, std::string>& secrets() {
    static std::map<std::string, std::string> kept;
    return kept;
  }
  static void clearAll() {
    std::lock_guard guard(lock());
    secrets().clear();
    locked = false;
    noKeyring = false;
    questions = 0;
  }
  static void open() {
    if (locked || noKeyring) ++questions;
    locked = false;
    noKeyring = false;
  }
  static std::map<std::string, std::string> copy() {
    std::lock_guard guard(lock());
    return secrets();
  }
  static gboolean store(const gchar* key, const gchar* secret, GCancellable*, GError**) {
    std::lock_guard guard(lock());
    open();
    secrets()[key] = secret;
    return TRUE;
  }
  static gchar* lookup(const gchar* key, GCancellable*, GError** error) {
    std::lock_guard guard(lock());
    if (noKeyring) {
      g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_NO_KEYRING, "no keyring");
      return nullptr;
    }
    if (locked) {
      g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_LOCKED, "locked");
      return nullptr;
    }
    auto found = secrets().find(key);
    return found == secrets().end() ? nullptr : g_strdup(found->second.c_str());
  }
  static gboolean clear(const gchar* key, GCancellable*, GError**) {
    std::lock_guard guard(lock());
    secrets().erase(key);
    return TRUE;
  }
  static gboolean unlock(GCancellable*, GError**) {
    std::lock_guard guard(lock());
    open();
    return TRUE;
  }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

}  // namespace tavro::services::testing
