#include "llm/guarded_post.hpp"
#include "llm/json_read.hpp"
#include "llm/uri.hpp"
#include "tavro_ai/llm/base58.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/key_safety.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/tesseline.hpp"
#include "tavro_platform/async/completer.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace tavro::ai {
namespace {

constexpr const char* kUnreadable = "The AI service sent a reply Tavro could not read.";
constexpr const char* kNotSetUp = "Could not set up the AI account. Try again later.";

// A balance member: absent counts 0, present but no number is unknown.
std::optional<std::int64_t> balanceMember(const Json& json, const char* name) {
  const Json& value = detail::member(json, name);
  if (value.is_null()) return 0;
  return detail::integerOf(value);
}

}  // namespace

TesselineBalance TesselineBalance::fromJson(const Json& json) {
  return {balanceMember(json, "balance"), balanceMember(json, "apple_balance"), balanceMember(json, "google_balance")};
}

int reportTypeNumber(ReportType type) {
  switch (type) {
    case ReportType::bug: return 0;
    case ReportType::offensiveContent: return 1;
    case ReportType::feedback: return 3;
  }
  return 3;
}

struct TesselineAccount::KeyPair {
  EVP_PKEY* key = nullptr;
  ~KeyPair() { EVP_PKEY_free(key); }

  std::string sign(const std::string& text) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    const bool ok = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!ok || length != 64) throw LlmException(kNotSetUp, std::nullopt, "Ed25519 signing failed");
    return signature;
  }
};

struct TesselineAccount::Registration {
  std::vector<platform::Completer<std::string>> waiters;
};

TesselineAccount::TesselineAccount(std::unique_ptr<KeyPair> keyPair, std::optional<std::string> apiKey,
                                   std::shared_ptr<HttpTransport> transport, std::string accountBase,
                                   platform::Clock& clock, ApiKeyListener onApiKey)
    : keyPair_(std::move(keyPair)),
      apiKey_(std::move(apiKey)),
      transport_(std::move(transport)),
      accountBase_(std::move(accountBase)),
      clock_(clock),
      onApiKey_(std::move(onApiKey)) {
  std::size_t length = publicKey_.size();
  if (EVP_PKEY_get_raw_public_key(keyPair_->key, publicKey_.data(), &length) != 1 || length != publicKey_.size()) {
    throw std::runtime_error("The Ed25519 public key could not be read.");
  }
  publicKeyBase58_ = base58Encode(publicKey_);
}

TesselineAccount::~TesselineAccount() = default;

platform::Task<std::shared_ptr<TesselineAccount>> TesselineAccount::restore(
    std::vector<std::uint8_t> masterKey, std::optional<std::string> apiKey, std::shared_ptr<HttpTransport> transport,
    std::string accountBase, platform::Clock& clock, ApiKeyListener onApiKey) {
  if (masterKey.size() != 32) {
    OPENSSL_cleanse(masterKey.data(), masterKey.size());
    throw std::invalid_argument("The master key must be 32 bytes.");
  }
  auto keyPair = std::make_unique<KeyPair>();
  keyPair->key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, masterKey.data(), masterKey.size());
  OPENSSL_cleanse(masterKey.data(), masterKey.size());
  if (!keyPair->key) throw std::runtime_error("The Ed25519 key pair could not be made.");
  // A damaged stored key is forgotten: the account registers again for a new one.
  if (apiKey && !isWellFormedKey(*apiKey)) apiKey.reset();
  co_return std::shared_ptr<TesselineAccount>(new TesselineAccount(
      std::move(keyPair), std::move(apiKey), std::move(transport), std::move(accountBase), clock, std::move(onApiKey)));
}

std::vector<std::uint8_t> TesselineAccount::newMasterKey() {
  std::vector<std::uint8_t> key(32);
  if (RAND_priv_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    throw std::runtime_error("The secure random source failed.");
  }
  return key;
}

platform::Task<Headers> TesselineAccount::headers() {
  if (!apiKey_) co_await registerAccount();
  co_return Headers{{"user", publicKeyBase58_}, {"key", *apiKey_}};
}

platform::Task<std::string> TesselineAccount::registerAccount() {
  if (registration_) {
    platform::Completer<std::string> waiter;
    registration_->waiters.push_back(waiter);
    co_return co_await waiter.task();
  }
  auto registration = std::make_shared<Registration>();
  registration_ = registration;
  std::string key;
  try {
    key = co_await obtainApiKey();
  } catch (...) {
    registration_.reset();
    for (auto& waiter : registration->waiters) waiter.fail(std::current_exception());
    throw;
  }
  registration_.reset();
  apiKey_ = key;
  if (onApiKey_) onApiKey_(key);
  for (auto& waiter : registration->waiters) waiter.complete(key);
  co_return key;
}

platform::Task<std::string> TesselineAccount::obtainApiKey() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock_.wallNow().time_since_epoch()).count();
  Json request = Json::object();
  request["operation"] = "getKey";
  request["timestamp"] = static_cast<std::int64_t>(seconds);
  const std::string requestText = jsonText(request);
  const std::string signature = keyPair_->sign(requestText);

  Json body = Json::object();
  body["public_key"] = publicKeyBase58_;
  body["request"] = requestText;
  body["signature"] =
      base58Encode(std::span(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size()));
  platform::Task<Json> posting = post("pkRequest", {}, std::move(body));
  Json reply = co_await posting;
  const Json& apiKey = detail::member(reply, "api_key");
  if (!apiKey.is_string() || apiKey.get_ref<const std::string&>().empty() ||
      !isWellFormedKey(apiKey.get_ref<const std::string&>())) {
    throw LlmException(kNotSetUp);
  }
  co_return apiKey.get<std::string>();
}

platform::Task<Json> TesselineAccount::post(std::string operation, Headers headers, Json body) {
  const detail::UriParts base = detail::splitUri(accountBase_);
  std::string address = base.prefix + base.path + "/" + operation + base.suffix;
  platform::Task<HttpResponse> sending = detail::guardedPost(*transport_, std::move(address), std::move(headers),
                                                             std::move(body), std::nullopt, kTesselineUnreachable);
  HttpResponse response = co_await sending;
  if (response.status != 200) std::rethrow_exception(httpError(response));
  auto parsed = detail::parseJson(response.body);
  if (!parsed) throw LlmException(kUnreadable, std::nullopt, response.body);
  co_return std::move(*parsed);
}

platform::Task<TesselineBalance> TesselineAccount::getUser(int platform) {
  Headers auth = co_await headers();
  Json body = Json::object();
  body["version"] = 1;
  body["platform"] = platform;
  platform::Task<Json> posting = post("getUser", std::move(auth), std::move(body));
  Json reply = co_await posting;
  if (!reply.is_object()) throw LlmException("Could not read your credit balance.");
  co_return TesselineBalance::fromJson(reply);
}

platform::Task<bool> TesselineAccount::submitUserReport(std::string content, ReportType reportType) {
  Headers auth = co_await headers();
  Json body = Json::object();
  body["contact_email"] = "";
  body["report_type"] = reportTypeNumber(reportType);
  body["report_content"] = std::move(content);
  platform::Task<Json> posting = post("submitUserReport", std::move(auth), std::move(body));
  Json reply = co_await posting;
  co_return reply.is_boolean() && reply.get<bool>();
}

}  // namespace tavro::ai
