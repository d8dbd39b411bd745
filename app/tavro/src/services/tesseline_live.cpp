#include "tavro/services/tesseline_live.hpp"

#include "tavro/services/ai_run_log.hpp"

#include <tavro_ai/llm/llm_exception.hpp>

#include <cstring>
#include <stdexcept>

namespace tavro::services {

using platform::Task;

namespace {

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t chunk =
        (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kBase64[(chunk >> 18) & 63];
    text += kBase64[(chunk >> 12) & 63];
    text += i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kBase64[chunk & 63] : '=';
  }
  return text;
}

// Standard Base64 with its padding; anything else is a format error.
std::vector<std::uint8_t> base64Decode(const std::string& text) {
  const std::invalid_argument invalid("The stored relay master key is not Base64.");
  if (text.size() % 4 != 0) throw invalid;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t chunk = 0;
    int padding = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
        chunk <<= 6;
        continue;
      }
      const char* at = std::strchr(kBase64, c);
      if (c == '\0' || !at || padding > 0) throw invalid;
      chunk = (chunk << 6) | static_cast<std::uint32_t>(at - kBase64);
    }
    bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
  }
  return bytes;
}

}  // namespace

// The relay client's authorisation: the account's headers, with the relay
// API key stored once a registration has obtained it.
class TesselineLive::LazyAuth final : public ai::TesselineAuth {
 public:
  explicit LazyAuth(std::shared_ptr<TesselineLive*> live) : live_(std::move(live)) {}
  Task<ai::Headers> headers() override {
    TesselineLive* live = *live_;
    if (!live) throw ai::LlmException("The relay service has closed.");
    std::shared_ptr<ai::TesselineAccount> account;
    std::optional<std::string> unreadable;
    try {
      Task<std::shared_ptr<ai::TesselineAccount>> loading = live->account(true);
      account = co_await loading;
    } catch (const SecretStoreError& error) {
      unreadable = error.what();
    }
    if (unreadable) throw ai::LlmException(*unreadable);
    Task<ai::Headers> signing = account->headers();
    ai::Headers headers = co_await signing;
    if (account->apiKey() && *live_) {
      Task<void> storing = (*live_)->storeApiKey(*account->apiKey());
      co_await storing;
    }
    co_return headers;
  }

 private:
  std::shared_ptr<TesselineLive*> live_;
};

// The relay's transport, whose requests all end when the service closes:
// each is sent with a token that either its caller or the close cancels.
class TesselineLive::ClosableTransport final : public ai::HttpTransport {
 public:
  explicit ClosableTransport(std::shared_ptr<ai::HttpTransport> inner) : inner_(std::move(inner)) {}

  void close() { closing_.cancel(); }

  Task<ai::HttpResponse> postJson(std::string uri, ai::Headers headers, ai::Json body,
                                  std::optional<ai::CancelToken> cancel) override {
    if (closing_.isCancelled()) throw ai::LlmCancelledException();
    ai::CancelToken either;
    const platform::CancelRegistration byClose = closing_.token().onCancel([either] { either.cancel(); });
    platform::CancelRegistration byCaller;
    if (cancel) byCaller = cancel->token().onCancel([either] { either.cancel(); });
    Task<ai::HttpResponse> posting = inner_->postJson(std::move(uri), std::move(headers), std::move(body), either);
    co_return co_await posting;
  }

  // The relay sends no GET; one would run to its own limits.
  Task<ai::HttpResponse> getJson(std::string uri, ai::Headers headers) override {
    if (closing_.isCancelled()) throw ai::LlmCancelledException();
    Task<ai::HttpResponse> getting = inner_->getJson(std::move(uri), std::move(headers));
    co_return co_await getting;
  }

 private:
  std::shared_ptr<ai::HttpTransport> inner_;
  ai::CancelToken closing_;
};

TesselineLive::TesselineLive(std::shared_ptr<RelaySecrets> secrets, RelayAddresses addresses,
                             std::shared_ptr<ai::HttpTransport> transport, AiRunLog* log, platform::Clock& clock)
    : secrets_(std::move(secrets)),
      addresses_(std::move(addresses)),
      transport_(std::make_shared<ClosableTransport>(
          transport ? std::move(transport) : std::make_shared<ai::HttpPackageTransport>(std::chrono::seconds(180)))),
      log_(log),
      clock_(clock),
      self_(std::make_shared<TesselineLive*>(this)) {}

TesselineLive::~TesselineLive() { *self_ = nullptr; }

void TesselineLive::close() { transport_->close(); }

Task<std::shared_ptr<ai::TesselineAccount>> TesselineLive::account(bool mayAsk) {
  if (account_) co_return account_;
  if (loading_) {
    platform::Completer<std::shared_ptr<ai::TesselineAccount>> waiter;
    waiting_.push_back(waiter);
    Task<std::shared_ptr<ai::TesselineAccount>> waited = waiter.task();
    co_return co_await waited;
  }
  loading_ = true;
  std::exception_ptr failure;
  try {
    Task<std::shared_ptr<ai::TesselineAccount>> loading = load(mayAsk);
    account_ = co_await loading;
  } catch (...) {
    failure = std::current_exception();
  }
  loading_ = false;
  for (auto& waiter : std::exchange(waiting_, {})) {
    if (failure) {
      waiter.fail(failure);
    } else {
      waiter.complete(account_);
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return account_;
}

Task<std::shared_ptr<ai::TesselineAccount>> TesselineLive::load(bool mayAsk) {
  std::optional<std::string> master;
  bool locked = false;
  try {
    Task<std::optional<std::string>> masterRead = secrets_->read(kMasterKeyName);
    master = co_await masterRead;
  } catch (const KeyringLockedError&) {
    if (!mayAsk) throw;
    locked = true;
  }
  if (locked) {
    Task<void> unlocking = secrets_->unlock();
    co_await unlocking;
    Task<std::optional<std::string>> masterRead = secrets_->read(kMasterKeyName);
    master = co_await masterRead;
  }
  if (!master) {
    master = base64Encode(ai::TesselineAccount::newMasterKey());
    Task<void> storing = secrets_->write(kMasterKeyName, *master);
    co_await storing;
  }
  std::vector<std::uint8_t> bytes = base64Decode(*master);
  Task<std::optional<std::string>> apiKeyRead = secrets_->read(kApiKeyName);
  storedApiKey_ = co_await apiKeyRead;
  std::weak_ptr<TesselineLive*> self = self_;
  Task<std::shared_ptr<ai::TesselineAccount>> restoring = ai::TesselineAccount::restore(
      std::move(bytes), storedApiKey_, transport_, addresses_.account, clock_, [self](const std::string& apiKey) {
        if (auto live = self.lock(); live && *live) (*live)->storeLater(apiKey);
      });
  co_return co_await restoring;
}

Task<void> TesselineLive::storeApiKey(std::string apiKey) {
  if (storedApiKey_ == apiKey) co_return;
  const std::optional<std::string> before = std::exchange(storedApiKey_, apiKey);
  try {
    Task<void> writing = secrets_->write(kApiKeyName, apiKey);
    co_await writing;
  } catch (const std::exception& error) {
    storedApiKey_ = before;
    // The store's own text never carries the key; the key itself is not logged.
    if (log_) log_->add("relay key not stored", {{"error", error.what()}});
  }
}

void TesselineLive::storeLater(std::string apiKey) { platform::detach(storeApiKey(std::move(apiKey))); }

std::shared_ptr<ai::TesselineClient> TesselineLive::client() {
  if (!client_) {
    client_ = std::make_shared<ai::TesselineClient>(std::make_shared<LazyAuth>(self_), transport_, addresses_.chat,
                                                    fundingSource());
  }
  return client_;
}

std::shared_ptr<ai::AiReporter> TesselineLive::reporter() {
  if (!reporter_) {
    std::weak_ptr<TesselineLive*> self = self_;
    reporter_ = std::make_shared<TesselineAiReporter>([self]() -> Task<std::shared_ptr<ai::TesselineAccount>> {
      auto live = self.lock();
      if (!live || !*live) throw ai::LlmException("The relay service has closed.");
      Task<std::shared_ptr<ai::TesselineAccount>> loading = (*live)->account(true);
      co_return co_await loading;
    });
  }
  return reporter_;
}

Task<bool> TesselineAiReporter::report(std::string requestText, std::string note, ai::ReportType type) {
  try {
    Task<std::shared_ptr<ai::TesselineAccount>> loading = account_();
    std::shared_ptr<ai::TesselineAccount> account = co_await loading;
    const std::string content = requestText.empty() ? note : note + "\n\nRequest: " + requestText;
    Task<bool> submitting = account->submitUserReport(content, type);
    co_return co_await submitting;
  } catch (const ai::LlmException&) {
    co_return false;
  }
}

Task<std::optional<long long>> LiveCreditsRepository::balance() {
  (void)funding_;
  try {
    Task<std::shared_ptr<ai::TesselineAccount>> loading = account_();
    std::shared_ptr<ai::TesselineAccount> account = co_await loading;
    Task<ai::TesselineBalance> reading = account->getUser(platform_);
    const ai::TesselineBalance balance = co_await reading;
    if (!balance.googleBalance) co_return std::nullopt;
    co_return *balance.googleBalance / 1000000;
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

Task<std::vector<std::string>> LiveCreditsRepository::packs() { co_return std::vector<std::string>{}; }

}  // namespace tavro::services
