#pragma once

#include "tavro/bloc/settings/api_keys_cubit.hpp"

#include <keyring_fixture.h>
#include <fake_server.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>

// The own-key accounts over the real secret-store plugin (libsecret's file
// keyring), preferences in a temporary folder, and two fake AI servers on
// 127.0.0.1: one OpenAI-compatible, one Anthropic-style.
namespace tavro::bloc::testing {

using platform::testing::await;

// Sends the public providers' requests to a fake server instead of their
// real addresses; everything else goes out as asked.
class RedirectingTransport final : public ai::HttpTransport {
 public:
  RedirectingTransport(std::string from, std::string to)
      : from_(std::move(from)), to_(std::move(to)), inner_(std::chrono::seconds(10)) {}

  platform::Task<ai::HttpResponse> postJson(std::string uri, ai::Headers headers, ai::Json body,
                                            std::optional<ai::CancelToken> cancel) override {
    return inner_.postJson(redirect(std::move(uri)), std::move(headers), std::move(body), std::move(cancel));
  }
  platform::Task<ai::HttpResponse> getJson(std::string uri, ai::Headers headers) override {
    return inner_.getJson(redirect(std::move(uri)), std::move(headers));
  }

 private:
  std::string redirect(std::string uri) const {
    if (uri.rfind(from_, 0) == 0) uri.replace(0, from_.size(), to_);
    return uri;
  }

  std::string from_;
  std::string to_;
  ai::HttpPackageTransport inner_;
};

// A keyring behind its lock, as the desktop's is before the author unlocks
// it: lookups fail as locked; each of the platform's questions (unlock, or a
// store or clear that needs the keyring open) is counted.
struct LockedKeyring {
  static inline std::map<std::string, std::string> secrets;
  static inline bool locked = true;
  // No keyring is made yet: lookups say so, and opening makes one.
  static inline bool none = false;
  static inline int questions = 0;

  static void open() {
    if (locked) ++questions;
    locked = false;
    none = false;
  }
  static gboolean store(const gchar* key, const gchar* secret, GCancellable*, GError**) {
    open();
    secrets[key] = secret;
    return TRUE;
  }
  static gchar* lookup(const gchar* key, GCancellable*, GError** error) {
    if (locked) {
      g_set_error_literal(error, TAVRO_SECRET_STORE_ERROR,
                          none ? TAVRO_SECRET_STORE_ERROR_NO_KEYRING : TAVRO_SECRET_STORE_ERROR_LOCKED,
                          none ? "no keyring" : "locked");
      return nullptr;
    }
    auto found = secrets.find(key);
    return found == secrets.end() ? nullptr : g_strdup(found->second.c_str());
  }
  static gboolean clear(const gchar* key, GCancellable*, GError**) {
    open();
    secrets.erase(key);
    return TRUE;
  }
  static gboolean unlock(GCancellable*, GError**) {
    open();
    return TRUE;
  }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

// Model lists in each server's own wire format.
std::string openAiModelList(const std::vector<std::string>& ids);
std::string anthropicModelList(const std::vector<std::pair<std::string, std::string>>& idsAndNames);

class ApiKeysTest : public secrets_test::SecretStoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The preference "ai.providers" as the file holds it, decoded.
  nlohmann::json storedProviders() const;
  std::string preferencesText() const;
  std::unique_ptr<ApiKeysCubit> makeCubit(const TavroSecretStore* secrets);

  platform::testing::TempFolder folder;
  std::unique_ptr<services::PreferencesStore> preferences;
  ai::testing::FakeServer openAiServer;
  ai::testing::FakeServer anthropicServer;
  int transportsMade = 0;
  std::unique_ptr<services::SecureApiKeyStore> keyStore;
  std::unique_ptr<ApiKeysCubit> cubit;
};

}  // namespace tavro::bloc::testing
