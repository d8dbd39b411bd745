#pragma once

#include "tavro/services/secret_store_error.hpp"

#include "tavro/ai/ai_reporter.hpp"

#include <tavro_ai/llm/http_transport.hpp>
#include <tavro_ai/llm/tesseline.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application's side of its relay account: the machine's relay
// identity, kept in the secret store and made on first use, the relay chat
// client that signs in lazily, and the report sender.
namespace tavro::services {

class AiRunLog;

// Where the relay identity is kept: a text value by name.
class RelaySecrets {
 public:
  virtual ~RelaySecrets() = default;
  // Never asks the author: KeyringLockedError when the keyring is locked
  // or not yet made.
  virtual platform::Task<std::optional<std::string>> read(std::string name) = 0;
  virtual platform::Task<void> write(std::string name, std::string value) = 0;
  // Makes a locked keyring readable, the platform asking the author.
  virtual platform::Task<void> unlock() = 0;
};

// The relay's addresses: settings, the built-in ones unless changed.
struct RelayAddresses {
  std::string chat = ai::kTesselineChatBase;
  std::string account = ai::kTesselineAccountBase;
};

class TesselineLive {
 public:
  static constexpr const char* kMasterKeyName = "tesselineMasterKey";
  static constexpr const char* kApiKeyName = "tesselineApiKey";

  // transport: the relay's, 180 seconds a request unless a test gives its own.
  TesselineLive(std::shared_ptr<RelaySecrets> secrets, RelayAddresses addresses = {},
                std::shared_ptr<ai::HttpTransport> transport = nullptr, AiRunLog* log = nullptr,
                platform::Clock& clock = platform::systemClock());
  ~TesselineLive();

  // Ends every relay request in flight at once, whatever the server does,
  // and fails those sent later: a closing program waits for no answer.
  void close();

  ai::FundingSource fundingSource() const { return ai::FundingSource::google; }

  // The account, loaded (or made) once; callers during the first load wait
  // for that same load, so one master key is made and stored. Only a
  // caller about to send a request (mayAsk) has a locked keyring unlocked;
  // for the others it fails with KeyringLockedError.
  platform::Task<std::shared_ptr<ai::TesselineAccount>> account(bool mayAsk = false);
  // Made on first use and kept.
  std::shared_ptr<ai::TesselineClient> client();
  std::shared_ptr<ai::AiReporter> reporter();

 private:
  class LazyAuth;
  class ClosableTransport;
  platform::Task<std::shared_ptr<ai::TesselineAccount>> load(bool mayAsk);
  // Stores the relay API key when it differs from the stored one; a failed
  // write is logged without the key and goes no further.
  platform::Task<void> storeApiKey(std::string apiKey);
  void storeLater(std::string apiKey);

  std::shared_ptr<RelaySecrets> secrets_;
  RelayAddresses addresses_;
  std::shared_ptr<ClosableTransport> transport_;
  AiRunLog* log_;
  platform::Clock& clock_;
  std::shared_ptr<ai::TesselineAccount> account_;
  bool loading_ = false;
  std::vector<platform::Completer<std::shared_ptr<ai::TesselineAccount>>> waiting_;
  std::optional<std::string> storedApiKey_;
  std::shared_ptr<ai::TesselineClient> client_;
  std::shared_ptr<ai::AiReporter> reporter_;
  // Tells the listeners of a dropped service that it is gone.
  std::shared_ptr<TesselineLive*> self_;
};

// Reports about AI results, sent to the relay.
class TesselineAiReporter final : public ai::AiReporter {
 public:
  using AccountSource = std::function<platform::Task<std::shared_ptr<ai::TesselineAccount>>()>;
  explicit TesselineAiReporter(AccountSource account) : account_(std::move(account)) {}
  platform::Task<bool> report(std::string requestText, std::string note, ai::ReportType type) override;

 private:
  AccountSource account_;
};

// The relay credits left; none when they cannot be read.
class LiveCreditsRepository {
 public:
  using AccountSource = TesselineAiReporter::AccountSource;
  LiveCreditsRepository(AccountSource account, ai::FundingSource funding = ai::FundingSource::google, int platform = 0)
      : account_(std::move(account)), funding_(funding), platform_(platform) {}
  virtual ~LiveCreditsRepository() = default;

  virtual platform::Task<std::optional<long long>> balance();
  // No packs are offered in this system.
  virtual platform::Task<std::vector<std::string>> packs();

 private:
  AccountSource account_;
  ai::FundingSource funding_;
  int platform_;
};

}  // namespace tavro::services
