#include "tavro_format/ids.hpp"

#include <openssl/rand.h>
#include <pthread.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace tavro::format {

namespace {

// Counts the forks of this process, as seen in each child.
std::atomic<unsigned> forks{0};

unsigned forksSoFar() {
  static const bool watched = [] {
    ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); });
    return true;
  }();
  (void)watched;
  return forks.load(std::memory_order_relaxed);
}

// Secure random bytes taken a block at a time: an import of a long file
// makes millions of ids, and one call to the source for each cost more than
// all the rest of the import. A forked process draws a block of its own, so
// that it never repeats its parent's ids; the fork is seen through a count
// rather than a system call for each byte, which cost as much again.
class RandomBytes {
 public:
  unsigned char next() {
    if (used_ == sizeof block_ || generation_ != forksSoFar()) refill();
    return block_[used_++];
  }

 private:
  void refill() {
    generation_ = forksSoFar();
    if (RAND_bytes(block_, sizeof block_) != 1) throw std::runtime_error("The secure random source failed.");
    used_ = 0;
  }

  unsigned char block_[512];
  std::size_t used_ = sizeof block_;
  unsigned generation_ = 0;
};

// The number of a six-digit id, or -1 for any other.
template <typename Text>
long numberOfSixDigits(Text id) {
  if (id.size() != 6) return -1;
  long number = 0;
  for (auto c : id) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return -1;
    number = number * 16 + digit;
  }
  return number;
}

long sixDigitNumber(std::string_view id) { return numberOfSixDigits(id); }

RandomBytes& randomBytes() {
  thread_local RandomBytes random;
  return random;
}

constexpr char kDigits[] = "0123456789abcdef";

// The six-digit id of a number below 16^6.
std::string sixDigits(long number) {
  std::string id(6, '0');
  for (int i = 5; i >= 0; --i, number /= 16) id[static_cast<std::size_t>(i)] = kDigits[number % 16];
  return id;
}

}  // namespace

std::string newId(std::size_t count) {
  RandomBytes& random = randomBytes();
  std::string id(count, '0');
  // 256 byte values spread evenly over 16 digits.
  for (std::size_t i = 0; i < count; ++i) id[i] = kDigits[random.next() % 16];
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

bool ParagraphIds::insert(std::string_view id) {
  const long number = sixDigitNumber(id);
  if (number < 0 || bits_.empty()) {
    if (!others_.emplace(id).second) return false;
    // Past a few thousand ids, the six-digit ones move to one bit each.
    if (bits_.empty() && others_.size() > kSetLimit) {
      bits_.assign((std::size_t{1} << 24) / 64, 0);
      for (auto it = others_.begin(); it != others_.end();) {
        const long moved = sixDigitNumber(*it);
        if (moved < 0) {
          ++it;
          continue;
        }
        bits_[moved / 64] |= std::uint64_t{1} << (moved % 64);
        it = others_.erase(it);
      }
    }
    return true;
  }
  return insertNumber(number);
}

bool ParagraphIds::insertNumber(long number) {
  std::uint64_t& word = bits_[static_cast<std::size_t>(number) / 64];
  const std::uint64_t bit = std::uint64_t{1} << (number % 64);
  if (word & bit) return false;
  word |= bit;
  return true;
}

bool ParagraphIds::insertSixDigit(long number) {
  return bits_.empty() ? insert(sixDigits(number)) : insertNumber(number);
}

void ParagraphIds::prefetchSixDigit(long number) const {
  if (!bits_.empty()) __builtin_prefetch(&bits_[static_cast<std::size_t>(number) / 64]);
}

long ParagraphIds::sixDigitNumberOf(std::u16string_view id) { return numberOfSixDigits(id); }

long ParagraphIds::sixDigitNumberOf(std::string_view id) { return numberOfSixDigits(id); }

bool ParagraphIds::contains(std::string_view id) const {
  const long number = bits_.empty() ? -1 : sixDigitNumber(id);
  if (number < 0) return others_.contains(std::string(id));
  return (bits_[number / 64] >> (number % 64)) & 1;
}

std::string ParagraphIds::fresh() {
  if (bits_.empty()) {
    std::string id = newId(6);
    while (!insert(id)) id = newId(6);
    return id;
  }
  for (;;) {
    // Drawn half a queue at a time: finding this thread's source costs a
    // call of its own in a shared library.
    if (aheadCount_ <= kAhead / 2) {
      RandomBytes& random = randomBytes();
      while (aheadCount_ < kAhead) {
        long number = 0;
        for (int i = 0; i < 3; ++i) number = number * 256 + random.next();
        __builtin_prefetch(&bits_[static_cast<std::size_t>(number) / 64]);
        ahead_[(aheadFirst_ + aheadCount_++) % kAhead] = number;
      }
    }
    const long number = ahead_[aheadFirst_];
    aheadFirst_ = (aheadFirst_ + 1) % kAhead;
    --aheadCount_;
    if (insertNumber(number)) return sixDigits(number);
  }
}

}  // namespace tavro::format
