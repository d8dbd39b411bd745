#include "tavro/services/secure_api_key_store.hpp"

namespace tavro::services {

namespace {

const TavroSecretStore& present(const TavroSecretStore* store) {
  if (store == nullptr) throw SecretStoreError("no secret store is available");
  return *store;
}

// Turns a GError into the exception, freeing it.
[[noreturn]] void fail(GError* error) {
  const bool locked =
      error != nullptr && g_error_matches(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_LOCKED);
  const bool none =
      error != nullptr && g_error_matches(error, TAVRO_SECRET_STORE_ERROR, TAVRO_SECRET_STORE_ERROR_NO_KEYRING);
  std::string text = error != nullptr ? error->message : "the secret store failed";
  if (error != nullptr) g_error_free(error);
  if (none) throw NoKeyringError();
  if (locked) throw KeyringLockedError();
  throw SecretStoreError(text);
}

// A cancellable for one call into the store, cancelled when the worker
// closes.
class CallCancellable {
 public:
  explicit CallCancellable(const platform::CancellationToken& closing)
      : cancellable_(g_cancellable_new()),
        registration_(closing.onCancel([cancellable = cancellable_] { g_cancellable_cancel(cancellable); })) {}
  ~CallCancellable() {
    registration_.reset();
    g_object_unref(cancellable_);
  }
  CallCancellable(const CallCancellable&) = delete;
  CallCancellable& operator=(const CallCancellable&) = delete;
  GCancellable* get() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  platform::CancelRegistration registration_;
};

// A call that never ran because the store closed fails as the store's own.
template <typename T>
platform::Task<T> asStoreCall(platform::Task<T> call) {
  try {
    co_return co_await call;
  } catch (const platform::WorkerClosedError&) {
    throw SecretStoreError("the secret store has closed");
  }
}

}  // namespace

platform::Task<std::optional<std::string>> SecureApiKeyStore::read(std::string name) {
  return asStoreCall(worker_.run([store = store_, key = key(name)](const platform::CancellationToken& closing) {
    CallCancellable cancellable(closing);
    GError* error = nullptr;
    gchar* secret = present(store).lookup(key.c_str(), cancellable.get(), &error);
    if (error != nullptr) fail(error);
    std::optional<std::string> text;
    if (secret != nullptr) text = secret;
    g_free(secret);
    return text;
  }));
}

platform::Task<std::optional<std::string>> SecureApiKeyStore::readToUse(std::string name) {
  bool locked = false;
  try {
    co_return co_await read(name);
  } catch (const KeyringLockedError&) {
    locked = true;
  }
  if (locked) co_await unlock();
  co_return co_await read(std::move(name));
}

platform::Task<void> SecureApiKeyStore::unlock() {
  return asStoreCall(worker_.run([store = store_](const platform::CancellationToken& closing) {
    CallCancellable cancellable(closing);
    GError* error = nullptr;
    if (!present(store).unlock(cancellable.get(), &error)) fail(error);
  }));
}

platform::Task<void> SecureApiKeyStore::write(std::string name, std::string value) {
  return asStoreCall(worker_.run(
      [store = store_, key = key(name), value = std::move(value)](const platform::CancellationToken& closing) {
        CallCancellable cancellable(closing);
        GError* error = nullptr;
        if (!present(store).store(key.c_str(), value.c_str(), cancellable.get(), &error)) fail(error);
        // A keyring may say yes and keep nothing (one whose folder is gone):
        // a key counts as stored only once it reads back.
        gchar* stored = present(store).lookup(key.c_str(), cancellable.get(), &error);
        if (error != nullptr) fail(error);
        const bool kept = stored != nullptr && value == stored;
        g_free(stored);
        if (!kept) throw SecretStoreError("it was not there when read back");
      }));
}

platform::Task<void> SecureApiKeyStore::remove(std::string name) {
  return asStoreCall(worker_.run([store = store_, key = key(name)](const platform::CancellationToken& closing) {
    CallCancellable cancellable(closing);
    GError* error = nullptr;
    if (!present(store).clear(key.c_str(), cancellable.get(), &error)) fail(error);
  }));
}

}  // namespace tavro::services
