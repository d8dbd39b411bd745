#include "api_keys_fixture.hpp"

#include <sstream>

namespace tavro::bloc::testing {

namespace {

secrets_test::KeyringEnvironment* const keyring =
    secrets_test::add_keyring_environment(secrets_test::KeyringEnvironment::Folder::Writable);

}  // namespace

std::string openAiModelList(const std::vector<std::string>& ids) {
  nlohmann::json data = nlohmann::json::array();
  for (const std::string& id : ids) data.push_back({{"id", id}, {"object", "model"}});
  return nlohmann::json{{"object", "list"}, {"data", data}}.dump();
}

std::string anthropicModelList(const std::vector<std::pair<std::string, std::string>>& idsAndNames) {
  nlohmann::json data = nlohmann::json::array();
  for (const auto& [id, name] : idsAndNames) data.push_back({{"id", id}, {"display_name", name}, {"type", "model"}});
  return nlohmann::json{{"data", data}, {"has_more", false}}.dump();
}

void ApiKeysTest::SetUp() {
  SecretStoreTest::SetUp();
  preferences = await(services::PreferencesStore::open(folder.path().string()));
  cubit = makeCubit(store);
}

void ApiKeysTest::TearDown() {
  cubit.reset();
  keyStore.reset();
  for (ai::ApiProvider provider : ai::kApiProviders) {
    erase(services::SecureApiKeyStore::key(ai::providerInfo(provider).name).c_str());
  }
  SecretStoreTest::TearDown();
}

std::unique_ptr<ApiKeysCubit> ApiKeysTest::makeCubit(const TavroSecretStore* secrets) {
  keyStore = std::make_unique<services::SecureApiKeyStore>(secrets);
  const std::string anthropic = ai::providerInfo(ai::ApiProvider::anthropic).defaultBaseUrl;
  return std::make_unique<ApiKeysCubit>(
      *keyStore, *preferences, [] { return ai::ReasoningEffort::medium; },
      [this, anthropic]() -> std::shared_ptr<ai::HttpTransport> {
        ++transportsMade;
        return std::make_shared<RedirectingTransport>(anthropic, anthropicServer.url());
      });
}

std::string ApiKeysTest::preferencesText() const {
  std::stringstream text;
  text << std::ifstream(folder.path() / services::PreferencesStore::fileName).rdbuf();
  return text.str();
}

nlohmann::json ApiKeysTest::storedProviders() const {
  const auto file = nlohmann::json::parse(preferencesText());
  return nlohmann::json::parse(file.at(ApiKeysCubit::preferenceKey).get<std::string>());
}

}  // namespace tavro::bloc::testing
