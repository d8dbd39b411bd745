#pragma once

#include "fake_server.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tavro::ai::testing {

std::vector<std::uint8_t> base58Decode(const std::string& text);
bool verifySignature(const std::vector<std::uint8_t>& publicKey, const std::string& text,
                     const std::vector<std::uint8_t>& signature);

// The relay on 127.0.0.1: registrations ("pkRequest") are answered with the
// API key "relay-key-1" only when their Ed25519 signature over the signed
// text checks out. Its other operations answer what the test sets with
// server().reply(); their paths start with base().
class FakeRelay {
 public:
  static constexpr const char* kApiKey = "relay-key-1";

  FakeRelay();

  FakeServer& server() { return server_; }
  std::string base() const { return server_.url("/api/tesseline"); }
  int registrations() const { return registrations_.load(); }
  bool lastSignatureValid() const { return signatureValid_.load(); }
  std::string lastSignedText() const;

 private:
  FakeServer server_;
  std::atomic<int> registrations_{0};
  std::atomic<bool> signatureValid_{false};
  mutable std::mutex mutex_;
  std::string lastSignedText_;
};

}  // namespace tavro::ai::testing
