#pragma once

#include "tavro/bloc/settings/provider_account.hpp"
#include "tavro/services/preferences_store.hpp"
#include "tavro/services/secure_api_key_store.hpp"

#include <tavro_ai/llm/http_transport.hpp>
#include <tavro_ai/llm/llm_client.hpp>
#include <tavro_ai/llm/reasoning_effort.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The author's own-key provider accounts: their keys in the secret store,
// their addresses and models in the preference "ai.providers", and one AI
// client per provider for the router. Keys stay inside this holder, the
// secret store and the clients that send them to their own provider: they
// are in no state, preference, message or log.
namespace tavro::bloc {

struct ApiKeysState {
  std::vector<ProviderAccount> accounts;  // in the order they were added
  bool loaded = false;

  const ProviderAccount* account(ai::ApiProvider provider) const;
  // The models of every account, account after account.
  std::vector<ai::ModelInfo> models() const;

  bool operator==(const ApiKeysState&) const = default;
};

class ApiKeysCubit : public platform::Cubit<ApiKeysState> {
 public:
  static constexpr const char* preferenceKey = "ai.providers";
  static constexpr const char* exampleAddress = "http://localhost:1234";

  using ReasoningEffortSource = std::function<ai::ReasoningEffort()>;
  using TransportFactory = std::function<std::shared_ptr<ai::HttpTransport>()>;

  ApiKeysCubit(services::SecureApiKeyStore& keys, services::PreferencesStore& preferences,
               ReasoningEffortSource reasoningEffort, TransportFactory transports);
  ~ApiKeysCubit() override;

  // Fails when "ai.providers" is not JSON of the expected form; a key the
  // secret store cannot give leaves its account unusable. Never asks the
  // author to unlock the keyring: an account whose key is behind a locked
  // keyring says so (keyLocked).
  platform::Task<void> load();
  // Checks the key by listing the provider's models, then stores key and
  // account. None on success, else a sentence for the author (nothing is
  // changed then). A key of none keeps the one held.
  platform::Task<std::optional<std::string>> save(ai::ApiProvider provider, std::optional<std::string> base,
                                                  std::optional<std::string> key, std::string modelName);
  // None once the key is deleted and the account gone; when the secret store
  // fails the account stays and the sentence says why.
  platform::Task<std::optional<std::string>> remove(ai::ApiProvider provider);
  // The client of a "<provider>:<model>" id with an account; the same client
  // until that provider's next save or remove. For an account whose key is
  // behind a locked keyring, the client's first request reads the key, the
  // platform asking the author to unlock the keyring once.
  std::shared_ptr<ai::LlmClient> clientFor(const std::string& modelId);

 private:
  struct ReadKey {
    std::optional<std::string> key;
    bool locked = false;
    bool noKeyring = false;
  };
  platform::Task<ReadKey> readKey(ai::ApiProvider provider);
  // What a read of its key says of an account, the key kept for its client.
  void takeKey(ProviderAccount& account, const ReadKey& read);
  // The accounts as they stand, those whose keys were behind the keyring's
  // lock read again: once the keyring is open, each says what it holds.
  platform::Task<std::vector<ProviderAccount>> withLockedKeysRead();
  // The provider's keyed client once its key is read, unlocking the keyring.
  platform::Task<std::shared_ptr<ai::LlmClient>> unlockedClient(ai::ApiProvider provider, std::string modelId);
  platform::Task<void> persist(const std::vector<ProviderAccount>& accounts);

  services::SecureApiKeyStore& keyStore_;
  services::PreferencesStore& preferences_;
  ReasoningEffortSource reasoningEffort_;
  TransportFactory transports_;
  std::map<ai::ApiProvider, std::string> keys_;
  std::map<ai::ApiProvider, std::shared_ptr<ai::LlmClient>> clients_;
  // Tells the clients of a dropped holder that it is gone.
  std::shared_ptr<ApiKeysCubit*> self_;
};

// "Use an https:// address ..." when a key would go over plain http to
// another computer.
extern const char* const kKeyInTheClearMessage;
// "The key holds a line break ..." when a typed key has a control character.
extern const char* const kKeyWithHiddenCharacterMessage;

}  // namespace tavro::bloc
