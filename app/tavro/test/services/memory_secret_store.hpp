#pragma once

#include <tavro/runtime/tavro_plugin_services.h>

#include <map>
#include <mutex>
#include <string>

namespace tavro::services::testing {

// The desktop's secret store, kept in memory for the whole test program;
// a test clears it first.
struct MemorySecretStore {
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
  }
  static std::map<std::string, std::string> copy() {
    std::lock_guard guard(lock());
    return secrets();
  }
  static gboolean store(const gchar* key, const gchar* secret, GCancellable*, GError**) {
    std::lock_guard guard(lock());
    secrets()[key] = secret;
    return TRUE;
  }
  static gchar* lookup(const gchar* key, GCancellable*, GError**) {
    std::lock_guard guard(lock());
    auto found = secrets().find(key);
    return found == secrets().end() ? nullptr : g_strdup(found->second.c_str());
  }
  static gboolean clear(const gchar* key, GCancellable*, GError**) {
    std::lock_guard guard(lock());
    secrets().erase(key);
    return TRUE;
  }
  static gboolean unlock(GCancellable*, GError**) { return TRUE; }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

}  // namespace tavro::services::testing
