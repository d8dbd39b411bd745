#include "tavro_format/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace tavro::format {

namespace {

std::string hexDigest(const Bytes& bytes, const EVP_MD* kind) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) {
    throw std::runtime_error("Hashing failed.");
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

std::string sha256Hex(const Bytes& bytes) { return hexDigest(bytes, EVP_sha256()); }

std::string sha1Hex(const Bytes& bytes) { return hexDigest(bytes, EVP_sha1()); }

}  // namespace tavro::format
