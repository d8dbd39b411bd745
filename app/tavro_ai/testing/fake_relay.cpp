/*
 * Plays the relay's registration endpoint for tests. The handler decodes the key and signature
 * from base58, verifies the signature over the request text and answers with the API key or an
 * error body. It runs on the server's threads while the test reads the outcome, so shared state is
 * atomic or guarded by the mutex.
 */
#include "fake_relay.hpp"

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

namespace tavro::ai::testing {

std::vector<std::uint8_t> base58Decode(const std::string& text) {
  static const std::string alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
  std::vector<std::uint8_t> bytes;  // least significant first
  std::size_t ones = 0;
  while (ones < text.size() && text[ones] == '1') ++ones;
  for (std::size_t i = ones; i < text.size(); ++i) {
    // Multiplies the number so far by 58 and adds the digit, byte by byte. For "5R" the digits are
    // 4 and 24: 4 * 58 + 24 = 256 leaves byte 0 and carry 1, so the result is 01 00.
    unsigned carry = static_cast<unsigned>(alphabet.find(text[i]));
    for (auto& byte : bytes) {
      carry += byte * 58u;
      byte = static_cast<std::uint8_t>(carry & 0xff);
      carry >>= 8;
    }
    while (carry) {
      bytes.push_back(static_cast<std::uint8_t>(carry & 0xff));
      carry >>= 8;
    }
  }
  // Each leading '1' stands for a zero byte, which the arithmetic alone would lose: "115R" gives
  // 00 00 01 00.
  std::vector<std::uint8_t> result(ones, 0);
  result.insert(result.end(), bytes.rbegin(), bytes.rend());
  return result;
}

bool verifySignature(const std::vector<std::uint8_t>& publicKey, const std::string& text,
                     const std::vector<std::uint8_t>& signature) {
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size());
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 hashes internally, so no digest is named. A key of the wrong length gives a null key,
  // which ends the chain as false; both free calls accept null.
  const bool ok = key && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                  EVP_DigestVerify(context, signature.data(), signature.size(),
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return ok;
}

FakeRelay::FakeRelay() {
  server_.post("/api/tesseline/pkRequest", [this](const httplib::Request& req, httplib::Response& res) {
    ++registrations_;
    // With exceptions off, malformed JSON gives a value that is not an object, so it counts as a
    // registration with an invalid signature.
    const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    bool valid = false;
    if (body.is_object() && body.contains("request") && body.contains("public_key") && body.contains("signature")) {
      const std::string signedText = body["request"].get<std::string>();
      valid = verifySignature(base58Decode(body["public_key"].get<std::string>()), signedText,
                              base58Decode(body["signature"].get<std::string>()));
      std::lock_guard lock(mutex_);
      lastSignedText_ = signedText;
    }
    signatureValid_ = valid;
    res.set_content(valid ? std::string(R"({"api_key":")") + kApiKey + "\"}" : R"({"error":"bad signature"})",
                    "application/json");
  });
}

std::string FakeRelay::lastSignedText() const {
  std::lock_guard lock(mutex_);
  return lastSignedText_;
}

}  // namespace tavro::ai::testing
