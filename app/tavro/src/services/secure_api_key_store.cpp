#include "tavro/services/secure_api_key_store.hpp"

namespace tavro::services {

namespace {

const TavroSecretStore& present(const TavroSecretStore* store) {
  if (store == nullptr) throw SecretStoreError("no secret store is available");
  return *store;
}

// Turns a GError into the exception, freeing it.
[[noreturn]] void fail(GError* error) {
  std::string text = error != nullptr ? error->message : "the secret store failed";
  if (error != nullptr) g_error_free(error);
  throw SecretStoreError(text);
}

}  // namespace

platform::Task<std::optional<std::string>> SecureApiKeyStore::read(std::string name) {
  auto lookup = worker_.run([store = store_, key = key(name)](const platform::CancellationToken&) {
    GError* error = nullptr;
    gchar* secret = present(store).lookup(key.c_str(), &error);
    if (error != nullptr) fail(error);
    std::optional<std::string> text;
    if (secret != nullptr) text = secret;
    g_free(secret);
    return text;
  });
  co_return co_await lookup;
}

platform::Task<void> SecureApiKeyStore::write(std::string name, std::string value) {
  auto stored = worker_.run(
      [store = store_, key = key(name), value = std::move(value)](const platform::CancellationToken&) {
        GError* error = nullptr;
        if (!present(store).store(key.c_str(), value.c_str(), &error)) fail(error);
      });
  co_await stored;
}

platform::Task<void> SecureApiKeyStore::remove(std::string name) {
  auto cleared = worker_.run([store = store_, key = key(name)](const platform::CancellationToken&) {
    GError* error = nullptr;
    if (!present(store).clear(key.c_str(), &error)) fail(error);
  });
  co_await cleared;
}

}  // namespace tavro::services
