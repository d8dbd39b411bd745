#include "tavro_format/ids.hpp"

#include <openssl/rand.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace tavro::format {

namespace {

// Secure random bytes taken a block at a time: an import of a long file
// makes millions of ids, and one call to the source for each cost more than
// all the rest of the import. A forked process draws a block of its own, so
// that it never repeats its parent's ids.
class RandomBytes {
 public:
  unsigned char next() {
    if (used_ == sizeof block_ || owner_ != ::getpid()) refill();
    return block_[used_++];
  }

 private:
  void refill() {
    if (RAND_bytes(block_, sizeof block_) != 1) throw std::runtime_error("The secure random source failed.");
    owner_ = ::getpid();
    used_ = 0;
  }

  unsigned char block_[512];
  std::size_t used_ = sizeof block_;
  pid_t owner_ = 0;
};

}  // namespace

std::string newId(std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  thread_local RandomBytes random;
  std::string id(count, '0');
  // 256 byte values spread evenly over 16 digits.
  for (std::size_t i = 0; i < count; ++i) id[i] = digits[random.next() % 16];
  return id;
}

std::string newParagraphId(const std::set<std::string>& taken) {
  std::string id = newId(6);
  while (taken.contains(id)) id = newId(6);
  return id;
}

std::string newParagraphId(const std::unordered_set<std::string>& taken) {
  std::string id = newId(6);
  while (taken.contains(id)) id = newId(6);
  return id;
}

}  // namespace tavro::format
