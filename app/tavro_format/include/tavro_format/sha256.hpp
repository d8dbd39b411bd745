#pragma once

#include "tavro_format/bytes.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace tavro::format {

// Lower-case hexadecimal SHA-256 of bytes.
std::string sha256Hex(const Bytes& bytes);
// Lower-case hexadecimal SHA-1, for formats of other programs that ask for it.
std::string sha1Hex(const Bytes& bytes);

// SHA-256 of content given piece by piece, for files too large to hold.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void add(const void* data, std::size_t size);
  // Lower-case hexadecimal; the hash takes no more content after this.
  std::string finishHex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace tavro::format
