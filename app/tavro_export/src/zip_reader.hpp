#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Reads entries of a ZIP archive held in memory; the bytes must outlive the
// reader. The count of entries is checked as the archive opens; an entry's
// sizes are checked against the limits as it is read, before it is
// inflated, so that entries never read (pictures) cost nothing.
namespace tavro::exporting {

class ZipOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An archive with more entries than the limits allow, or an entry read
// beyond them.
class ZipTooLargeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An entry whose sizes cannot be true, that inflates to other than its
// declared size, or that cannot be inflated. The message says which entry
// and what is wrong, as a clause ("the sizes given for a.xml cannot be right").
class ZipDamagedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  std::uint64_t maxEntries = 10'000;
  std::uint64_t maxEntrySize = 256ull << 20;
  // Of the entries read, each counted as often as it is read.
  std::uint64_t maxTotalSize = 1ull << 30;
  // An entry larger than ratioFloor may inflate to at most maxRatio times its
  // compressed size: more is a bomb, not a document.
  std::uint64_t maxRatio = 100;
  std::uint64_t ratioFloor = 1ull << 20;
};

class ZipReader {
 public:
  // Throws ZipOpenError when the bytes are no archive and ZipTooLargeError
  // when it holds more entries than the limits allow.
  explicit ZipReader(std::string_view bytes, ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool contains(std::string_view name) const;
  // The entry's bytes, or nothing when there is no such entry. Throws
  // ZipTooLargeError when the entry is beyond the limits and ZipDamagedError
  // when it is damaged.
  std::optional<std::string> read(std::string_view name) const;
  // The bytes the entry takes in the archive; nothing when there is no
  // such entry.
  std::optional<std::uint64_t> compressedSize(std::string_view name) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavro::exporting
