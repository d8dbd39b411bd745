/*
 * Keeps the author's accounts with the AI providers: the keys go to the secret store, the rest to
 * one JSON preference, and what the screens show is emitted as state. Saving first asks the
 * provider for its models, so a refused key is not stored, and both saving and removing write the
 * preference before they emit. Request clients are built when first asked for and cached per
 * provider, and taking, saving or removing a key drops the cached one. A key behind a locked
 * keyring is fetched by the first request, which calls back into the cubit for a client that has
 * it.
 */
#include "tavro/bloc/settings/api_keys_cubit.hpp"

#include "../shared/trimmed_text.hpp"
#include "tavro/bloc/settings/server_address.hpp"

#include <tavro_ai/llm/http_errors.hpp>
#include <tavro_ai/llm/key_safety.hpp>
#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/llm/provider_models.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <algorithm>

namespace tavro::bloc {

const char* const kKeyInTheClearMessage =
    "Use an https:// address for a server on another computer, so the key is not sent in the clear.";
const char* const kKeyWithHiddenCharacterMessage =
    "The key holds a line break or another hidden character. Copy it again and paste it here.";

namespace {

using ai::ApiProvider;

// This name labels both the provider's key in the store and its account in the preference, and
// load looks the provider up by it, so a changed name would no longer find what was saved.
const char* wireName(ApiProvider provider) { return ai::providerInfo(provider).name; }

// A message for the author never carries the key, whatever a server echoed.
std::string withoutKey(std::string message, const std::string& key) {
  // Blanking a very short key would cut up ordinary words. The check also covers the empty key,
  // which find matches at every position, so the loop below would never end.
  if (key.size() < 4) return message;
  // Each pass shortens the message, as the mark takes three bytes in UTF-8 and the key at least
  // four, so the loop ends.
  for (auto at = message.find(key); at != std::string::npos; at = message.find(key, at)) {
    message.replace(at, key.size(), "…");
  }
  return message;
}

// Works on its own copy of the list. An account saved again keeps its place, and a new provider
// goes to the end.
std::vector<ProviderAccount> withAccount(std::vector<ProviderAccount> accounts, ProviderAccount account) {
  auto existing = std::find_if(accounts.begin(), accounts.end(),
                               [&](const ProviderAccount& a) { return a.provider == account.provider; });
  if (existing != accounts.end()) {
    *existing = std::move(account);
  } else {
    accounts.push_back(std::move(account));
  }
  return accounts;
}

// The client of an account whose key was behind a locked keyring: its first
// request has the key read, which unlocks the keyring, and goes on with the
// account's keyed client.
class UnlockingClient final : public ai::LlmClient {
 public:
  using Unlock = std::function<platform::Task<std::shared_ptr<ai::LlmClient>>()>;
  UnlockingClient(std::shared_ptr<ai::LlmClient> keyless, Unlock unlock)
      : keyless_(std::move(keyless)), unlock_(std::move(unlock)) {}

  platform::Task<ai::ChatResponse> send(ai::ChatRequest request, std::optional<ai::CancelToken> cancel) override {
    // If unlocking throws, keyed_ stays empty and the next request tries again. Once it is set,
    // requests go straight to the keyed client.
    if (!keyed_) {
      platform::Task<std::shared_ptr<ai::LlmClient>> unlocking = unlock_();
      keyed_ = co_await unlocking;
    }
    platform::Task<ai::ChatResponse> sending = keyed_->send(std::move(request), std::move(cancel));
    co_return co_await sending;
  }
  // May be asked before any request has unlocked the keyring, so the keyless client answers.
  bool supportsTools() const override { return keyless_->supportsTools(); }

 private:
  std::shared_ptr<ai::LlmClient> keyless_;
  Unlock unlock_;
  std::shared_ptr<ai::LlmClient> keyed_;
};

}  // namespace

// The pointer leads into this state's own list, so it must not be kept past a change of that list.
// Null means the provider has no account.
const ProviderAccount* ApiKeysState::account(ApiProvider provider) const {
  auto found = std::find_if(accounts.begin(), accounts.end(),
                            [&](const ProviderAccount& account) { return account.provider == provider; });
  return found != accounts.end() ? &*found : nullptr;
}

std::vector<ai::ModelInfo> ApiKeysState::models() const {
  std::vector<ai::ModelInfo> all;
  for (const ProviderAccount& account : accounts) all.insert(all.end(), account.models.begin(), account.models.end());
  return all;
}

// self_ holds the cubit's address in a shared box. Clients keep a weak pointer to the box, as a
// caller may hold a client longer than the cubit lives.
ApiKeysCubit::ApiKeysCubit(services::SecureApiKeyStore& keys, services::PreferencesStore& preferences,
                           ReasoningEffortSource reasoningEffort, TransportFactory transports)
    : platform::Cubit<ApiKeysState>(ApiKeysState{}),
      keyStore_(keys),
      preferences_(preferences),
      reasoningEffort_(std::move(reasoningEffort)),
      transports_(std::move(transports)),
      self_(std::make_shared<ApiKeysCubit*>(this)) {}

// Emptying the box, not just letting go of it, also reaches a callback that has already locked its
// weak pointer: it finds null instead of a destroyed cubit.
ApiKeysCubit::~ApiKeysCubit() { *self_ = nullptr; }

// Turns the store's exceptions into flags, so that one unreadable key does not stop load from
// listing the other accounts.
platform::Task<ApiKeysCubit::ReadKey> ApiKeysCubit::readKey(ApiProvider provider) {
  try {
    auto reading = keyStore_.read(wireName(provider));
    std::optional<std::string> key = co_await reading;
    // A damaged key would add headers to its requests: the account shows
    // as missing its key, to be added again.
    if (key && !ai::isWellFormedKey(*key)) co_return ReadKey{};
    co_return ReadKey{key};
  } catch (const services::NoKeyringError&) {
    // A missing keyring counts as locked as well, so withLockedKeysRead tries such an account
    // again.
    co_return ReadKey{std::nullopt, true, true};
  } catch (const services::KeyringLockedError&) {
    co_return ReadKey{std::nullopt, true};
  } catch (const services::SecretStoreError&) {
    co_return ReadKey{};  // an unreadable store leaves the account without a key
  }
}

// The caller sets keyExpected first, since the flags are worked out from it. For an own server
// saved without a key, a locked keyring gives keyLocked false and usable true; for an account that
// expects one, it gives keyLocked true and usable false.
void ApiKeysCubit::takeKey(ProviderAccount& account, const ReadKey& read) {
  if (read.key) {
    keys_[account.provider] = *read.key;
    // The cached client was built without this key, so clientFor has to make a new one.
    clients_.erase(account.provider);
    account.keyExpected = true;
  }
  // A keyring locked or missing keeps from the account only a key it has.
  account.keyLocked = read.locked && account.keyExpected;
  account.noKeyring = read.noKeyring && account.keyExpected;
  account.keyStored = read.key.has_value();
  account.usable = read.key.has_value() || !account.keyExpected;
}

// Returns an updated list without emitting it; the caller adds its own change and emits once.
platform::Task<std::vector<ProviderAccount>> ApiKeysCubit::withLockedKeysRead() {
  std::map<ApiProvider, ReadKey> reads;
  for (const ProviderAccount& account : state().accounts) {
    if (account.keyLocked) reads[account.provider] = co_await readKey(account.provider);
  }
  // Copied after the reads, because the state can change while they are awaited. An account
  // removed meanwhile is not brought back.
  std::vector<ProviderAccount> accounts = state().accounts;
  for (ProviderAccount& account : accounts) {
    // The lock is checked again, since the account may have received its key during the reads.
    if (auto read = reads.find(account.provider); read != reads.end() && account.keyLocked) takeKey(account, read->second);
  }
  co_return accounts;
}

// Rebuilds the accounts from the preference and reads the key of each from the store. The state is
// emitted once, when the whole list is ready.
platform::Task<void> ApiKeysCubit::load() {
  const auto stored = preferences_.getString(preferenceKey);
  // No saved text means no accounts yet and gives an empty object. Text that cannot be parsed
  // gives null, which the next check turns into an error, so damaged accounts are not mistaken for
  // none.
  const nlohmann::json providers = stored ? platform::tryReadJson(*stored).value_or(nullptr) : nlohmann::json::object();
  if (!providers.is_object()) throw std::runtime_error("The saved API key accounts are not in a form Tavro reads.");
  std::vector<ProviderAccount> accounts;
  for (const auto& [name, value] : providers.items()) {
    const auto provider = ai::providerByName(name);
    // An entry skipped here does not reach the state, so the next persist, which writes the whole
    // list anew, leaves it out.
    if (!provider || !value.is_object()) continue;
    ProviderAccount account;
    account.provider = *provider;
    // The own server needs its key only when one was saved with it.
    const auto keyed = value.find("keyed");
    account.keyExpected = *provider != ApiProvider::custom || (keyed != value.end() && keyed->is_boolean() && *keyed);
    // Comes after keyExpected is set, because takeKey derives the lock and usable flags from it.
    takeKey(account, co_await readKey(*provider));
    // Only the author's own server has an address; the others use their own.
    if (auto base = value.find("base"); *provider == ApiProvider::custom && base != value.end() && base->is_string() &&
                                        parseServerAddress(base->get<std::string>())) {
      account.base = base->get<std::string>();
    }
    if (auto models = value.find("models"); models != value.end()) {
      for (const auto& model : models->get_ref<const nlohmann::json::array_t&>()) {
        account.models.push_back(modelFromJson(model));
      }
    }
    accounts.push_back(std::move(account));
  }
  emit(ApiKeysState{std::move(accounts), true});
}

// Returns nothing on success, or a sentence for the author. The input checks and the model listing
// come before the first write, so a save they stop leaves the stored key and the accounts as they
// were.
platform::Task<std::optional<std::string>> ApiKeysCubit::save(ApiProvider provider, std::optional<std::string> base,
                                                              std::optional<std::string> typedKey,
                                                              std::string modelName) {
  const ai::ApiProviderInfo& info = ai::providerInfo(provider);
  const bool custom = provider == ApiProvider::custom;
  // No typed key means the one in memory is kept, while an empty typed key is a choice: for the
  // own server it removes the stored key.
  if (!typedKey) {
    auto held = keys_.find(provider);
    if (held != keys_.end()) typedKey = held->second;
  }
  const std::string key = trimmedText(typedKey.value_or(""));
  if (!custom && key.empty()) co_return "Paste your " + std::string(info.label) + " key first.";
  if (!ai::isWellFormedKey(key)) co_return kKeyWithHiddenCharacterMessage;

  std::optional<ServerAddress> address;
  if (custom) {
    if (base) address = parseServerAddress(*base);
    if (!address) co_return "Enter the server’s address, like " + std::string(exampleAddress) + ".";
    // A key is never sent in the clear to another computer.
    if (!key.empty() && !address->keepsKeyPrivate()) co_return kKeyInTheClearMessage;
  }
  const std::optional<std::string> addressText = address ? std::optional(address->text) : std::nullopt;
  const std::optional<std::string> sentKey = key.empty() ? std::nullopt : std::optional(key);
  const std::string typedModel = trimmedText(modelName);

  ai::ProviderModelList list;
  // Saved all the same, a model typed for a server that cannot be checked,
  // or does not list it, is said to be so as a request would say it.
  std::optional<std::string> finding;
  try {
    // The listing doubles as the test of address and key, made with the values about to be saved.
    auto listing = ai::listProviderModels(provider, addressText, sentKey, transports_());
    list = co_await listing;
  } catch (const ai::LlmException& error) {
    // Only an own server with a typed model gets past a failed listing, as there is then a model
    // to save. The error goes along as the account's finding.
    if (!custom || typedModel.empty()) co_return withoutKey(error.message(), key);
    finding = withoutKey(error.message(), key);
  }
  std::vector<ai::ModelInfo> models = std::move(list.models);
  const std::string typedId = ai::providerModelId(provider, typedModel);
  // Looks in everything the server listed, not just in the models kept for the account. A finding
  // from a failed listing stands, since it tells more than that the model was not listed.
  if (!typedModel.empty() && std::find(list.listed.begin(), list.listed.end(), typedId) == list.listed.end() &&
      !finding) {
    finding = ai::modelNotOfferedSentence(address ? address->authority() : std::string(info.label));
  }
  // Added only when its id is not there yet, so a typed model that was also listed appears once.
  if (!typedModel.empty() &&
      std::none_of(models.begin(), models.end(), [&](const ai::ModelInfo& m) { return m.id == typedId; })) {
    if (auto model = ai::typedProviderModel(provider, typedModel)) models.push_back(*model);
  }
  // Reached with an empty list when the provider answered but nothing usable came of the answer or
  // the typed name.
  if (models.empty()) co_return std::string(info.label) + " lists no chat models for this key.";

  try {
    // Only the own server gets here with an empty key. Removing clears one saved earlier, which
    // would otherwise be left in the store.
    if (key.empty()) {
      auto removing = keyStore_.remove(wireName(provider));
      co_await removing;
    } else {
      auto writing = keyStore_.write(wireName(provider), key);
      co_await writing;
    }
  } catch (const services::NoKeyringError&) {
    co_return std::string(services::kNoKeyringToStoreMessage);
  } catch (const services::SecretStoreError& error) {
    co_return "Tavro could not store the key in this computer’s keyring (" + std::string(error.what()) + ").";
  }
  // The copy in memory follows only after the store has accepted the change, so a failed write
  // does not leave clientFor with a key that was not saved.
  if (key.empty()) {
    keys_.erase(provider);
  } else {
    keys_[provider] = key;
  }
  // Dropped even when the key is the same, because the cached client also carries the former
  // address and models.
  clients_.erase(provider);

  ProviderAccount saved{provider, addressText, std::move(models), true};
  saved.keyStored = !key.empty();
  // An own server saved without a key has both flags false, so it counts as usable without one.
  // Any other provider expects a key.
  saved.keyExpected = saved.keyStored || !custom;
  saved.checkFinding = std::move(finding);
  // Storing or removing a key opened the keyring: the other keys behind its lock can be read.
  auto accounts = withAccount(co_await withLockedKeysRead(), std::move(saved));
  // Written before the state is emitted: if the preference cannot be saved, the exception leaves
  // the shown accounts unchanged.
  co_await persist(accounts);
  emit(ApiKeysState{std::move(accounts), true});
  co_return std::nullopt;
}

// The key goes first and the account after it, so a failure at the store leaves the account listed
// and its key still in use.
platform::Task<std::optional<std::string>> ApiKeysCubit::remove(ApiProvider provider) {
  try {
    auto removing = keyStore_.remove(wireName(provider));
    co_await removing;
  } catch (const services::SecretStoreError& error) {
    // The key is still stored, so the account stays for another try.
    co_return "Tavro could not remove the key from this computer’s keyring (" + std::string(error.what()) + ").";
  }
  keys_.erase(provider);
  clients_.erase(provider);
  std::vector<ProviderAccount> accounts = state().accounts;
  std::erase_if(accounts, [&](const ProviderAccount& account) { return account.provider == provider; });
  co_await persist(accounts);
  emit(ApiKeysState{std::move(accounts), true});
  co_return std::nullopt;
}

// Gives null for an id that names no provider or a provider without an account. The cache goes by
// provider, so two models of one provider share a client.
std::shared_ptr<ai::LlmClient> ApiKeysCubit::clientFor(const std::string& modelId) {
  const auto split = ai::splitProviderModelId(modelId);
  if (!split) return nullptr;
  const ApiProvider provider = split->first;
  const ProviderAccount* account = state().account(provider);
  if (account == nullptr) return nullptr;
  if (auto cached = clients_.find(provider); cached != clients_.end()) return cached->second;

  std::optional<std::string> key;
  if (auto held = keys_.find(provider); held != keys_.end()) key = held->second;
  // A key behind the keyring's lock, or missing from it, is read when a
  // request needs it: a request sent without it could only be refused.
  if (account->keyExpected && !key) {
    std::weak_ptr<ApiKeysCubit*> self = self_;
    // The keyless client inside only answers questions that need no key. Requests wait for the
    // client that the callback brings.
    auto client = std::make_shared<UnlockingClient>(
        ai::providerClient(
            provider, account->base, std::nullopt, reasoningEffort_, [](const std::string&) { return false; },
            transports_()),
        [self, provider, modelId]() -> platform::Task<std::shared_ptr<ai::LlmClient>> {
          auto holder = self.lock();
          if (!holder || !*holder) throw ai::LlmException("Tavro is closing.");
          platform::Task<std::shared_ptr<ai::LlmClient>> unlocking = (*holder)->unlockedClient(provider, modelId);
          co_return co_await unlocking;
        });
    // Cached like any other client until takeKey erases it, when the key has been read.
    clients_[provider] = client;
    return client;
  }
  // Holds its own copy of the models, so the client does not depend on the state living on.
  // Changed models reach it only through a new client.
  auto supportsReasoning = [models = account->models, provider](const std::string& model) {
    const std::string id = ai::providerModelId(provider, model);
    return std::any_of(models.begin(), models.end(), [&](const ai::ModelInfo& m) { return m.id == id && m.reasoning; });
  };
  auto client = ai::providerClient(provider, account->base, key, reasoningEffort_, supportsReasoning, transports_());
  clients_[provider] = client;
  return client;
}

// Runs inside the first request of an UnlockingClient: reads the key, updates the accounts and
// returns the client to send with. Each way it can fail here is thrown as an LlmException, the
// kind a failed request gives.
platform::Task<std::shared_ptr<ai::LlmClient>> ApiKeysCubit::unlockedClient(ApiProvider provider, std::string modelId) {
  std::optional<std::string> key;
  std::optional<std::string> failure;
  try {
    auto reading = keyStore_.readToUse(wireName(provider));
    key = co_await reading;
  } catch (const services::SecretStoreError& error) {
    failure = error.what();
  }
  if (failure) throw ai::LlmException(*failure);
  if (!key || !ai::isWellFormedKey(*key)) {
    throw ai::LlmException(kKeyMissingMessage);
  }
  // The keyring is open now: the other keys behind its lock are read too.
  std::vector<ProviderAccount> accounts = co_await withLockedKeysRead();
  for (ProviderAccount& account : accounts) {
    // Must come before clientFor: it stores the key and erases the cached UnlockingClient.
    // Otherwise clientFor would hand that same client back, and its send would call itself without
    // end.
    if (account.provider == provider) takeKey(account, ReadKey{key});
  }
  emit(ApiKeysState{std::move(accounts), true});
  std::shared_ptr<ai::LlmClient> client = clientFor(modelId);
  // The account can be removed while the keyring is being read; clientFor then finds none.
  if (!client) throw ai::LlmException("The provider's account was removed.");
  co_return client;
}

// Replaces the whole preference with the given accounts. Keys are left out: they belong in the
// store alone.
platform::Task<void> ApiKeysCubit::persist(const std::vector<ProviderAccount>& accounts) {
  nlohmann::ordered_json providers = nlohmann::ordered_json::object();
  for (const ProviderAccount& account : accounts) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    if (account.base) entry["base"] = *account.base;
    // Written only for the own server, the one provider for which load cannot assume a key.
    if (account.provider == ApiProvider::custom && account.keyExpected) entry["keyed"] = true;
    entry["models"] = nlohmann::ordered_json::array();
    for (const ai::ModelInfo& model : account.models) entry["models"].push_back(modelToJson(model));
    providers[wireName(account.provider)] = std::move(entry);
  }
  co_await preferences_.setString(preferenceKey, providers.dump());
}

}  // namespace tavro::bloc
