#pragma once

#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_client.hpp"
#include "tavro_platform/async/clock.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The maker's relay: its chat client and the application's account there.
namespace tavro::ai {

inline constexpr const char* kTesselineChatBase = "https://tavro.app/api/tesseline";
inline constexpr const char* kTesselineAccountBase = "https://relay.tesseline.net/api/tesseline";
// What the author reads when neither the chat nor the account service answers.
inline constexpr const char* kTesselineUnreachable = "Could not reach the AI service. Check your connection.";

// The relay authentication headers {"user", "key"} of the current account,
// registering it first when it has no relay API key.
class TesselineAuth {
 public:
  virtual ~TesselineAuth() = default;
  virtual platform::Task<Headers> headers() = 0;
};

// Who pays for relay usage.
enum class FundingSource { google };
int fundingSourceNumber(FundingSource source);

class TesselineClient final : public LlmClient {
 public:
  TesselineClient(std::shared_ptr<TesselineAuth> auth, std::shared_ptr<HttpTransport> transport,
                  std::string baseUri = kTesselineChatBase, FundingSource fundingSource = FundingSource::google);

  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel = std::nullopt) override;
  bool supportsTools() const override { return false; }

 private:
  std::shared_ptr<TesselineAuth> auth_;
  std::shared_ptr<HttpTransport> transport_;
  std::string baseUri_;
  FundingSource fundingSource_;
};

// The relay's balance record. A member that is absent counts 0; one that is
// present but no number is unknown.
struct TesselineBalance {
  std::optional<std::int64_t> balance;
  std::optional<std::int64_t> appleBalance;
  std::optional<std::int64_t> googleBalance;

  static TesselineBalance fromJson(const Json& json);
  bool operator==(const TesselineBalance&) const = default;
};

enum class ReportType { bug, offensiveContent, feedback };
int reportTypeNumber(ReportType type);

using MasterKey = std::array<std::uint8_t, 32>;

// The application's identity at the relay: an Ed25519 key pair from a
// 32-byte master key, and the relay API key obtained by a signed request.
class TesselineAccount final : public TesselineAuth {
 public:
  // Told the relay API key as soon as a registration obtains it.
  using ApiKeyListener = std::function<void(const std::string& apiKey)>;

  // Fails with std::invalid_argument when the master key is not 32 bytes.
  static platform::Task<std::shared_ptr<TesselineAccount>> restore(std::vector<std::uint8_t> masterKey,
                                                                   std::optional<std::string> apiKey,
                                                                   std::shared_ptr<HttpTransport> transport,
                                                                   std::string accountBase = kTesselineAccountBase,
                                                                   platform::Clock& clock = platform::systemClock(),
                                                                   ApiKeyListener onApiKey = nullptr);
  // 32 bytes from the secure random source: a new identity.
  static std::vector<std::uint8_t> newMasterKey();

  ~TesselineAccount() override;

  const std::string& publicKeyBase58() const { return publicKeyBase58_; }
  const std::array<std::uint8_t, 32>& publicKey() const { return publicKey_; }
  const std::optional<std::string>& apiKey() const { return apiKey_; }

  platform::Task<Headers> headers() override;
  // Obtains, keeps and returns the relay API key. Requests that arrive while
  // a registration runs wait for that one.
  platform::Task<std::string> registerAccount();
  platform::Task<TesselineBalance> getUser(int platform);
  platform::Task<bool> submitUserReport(std::string content, ReportType reportType);

 private:
  struct KeyPair;
  TesselineAccount(std::unique_ptr<KeyPair> keyPair, std::optional<std::string> apiKey,
                   std::shared_ptr<HttpTransport> transport, std::string accountBase, platform::Clock& clock,
                   ApiKeyListener onApiKey);

  platform::Task<std::string> obtainApiKey();
  platform::Task<Json> post(std::string operation, Headers headers, Json body);

  std::unique_ptr<KeyPair> keyPair_;
  std::array<std::uint8_t, 32> publicKey_{};
  std::string publicKeyBase58_;
  std::optional<std::string> apiKey_;
  std::shared_ptr<HttpTransport> transport_;
  std::string accountBase_;
  platform::Clock& clock_;
  ApiKeyListener onApiKey_;
  struct Registration;
  std::shared_ptr<Registration> registration_;  // the one running, if any
};

}  // namespace tavro::ai
