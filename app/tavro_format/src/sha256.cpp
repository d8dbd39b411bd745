/*
 * Hashes bytes through OpenSSL's EVP interface and returns lowercase hex, either in one call or
 * piece by piece. The piecewise form keeps one digest context from the constructor through each
 * add to finishHex. A failing OpenSSL call becomes a std::runtime_error.
 */
#include "tavro_format/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace tavro::format {

namespace {

std::string hexOf(const unsigned char* digest, unsigned int length) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, and a leading zero is kept: 0x0A gives "0a", so a 32-byte digest always
    // gives 64 characters.
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}

std::string hexDigest(const Bytes& bytes, const EVP_MD* kind) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) {
    throw std::runtime_error("Hashing failed.");
  }
  return hexOf(digest, length);
}

}  // namespace

std::string sha256Hex(const Bytes& bytes) { return hexDigest(bytes, EVP_sha256()); }

std::string sha1Hex(const Bytes& bytes) { return hexDigest(bytes, EVP_sha1()); }

struct Sha256::Context {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("Hashing failed.");
  }
}

Sha256::~Sha256() = default;

void Sha256::add(const void* data, std::size_t size) {
  if (EVP_DigestUpdate(context_->md.get(), data, size) != 1) throw std::runtime_error("Hashing failed.");
}

// Finalising ends the digest and nothing here initialises the context again, so neither add nor a
// second finishHex may follow.
std::string Sha256::finishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1) throw std::runtime_error("Hashing failed.");
  return hexOf(digest, length);
}

}  // namespace tavro::format
