#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Reads entries of a ZIP archive held in memory; the bytes must outlive the
// reader. Sizes are checked against
// what the archive declares, before anything is inflated.
namespace tavro::exporting {

class ZipOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An archive beyond the limits, or an entry that inflates past its declared size.
class ZipTooLargeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  std::uint64_t maxEntries = 10'000;
  std::uint64_t maxEntrySize = 256ull << 20;
  std::uint64_t maxTotalSize = 1ull << 30;
  // An entry larger than ratioFloor may inflate to at most maxRatio times its
  // compressed size: more is a bomb, not a document.
  std::uint64_t maxRatio = 100;
  std::uint64_t ratioFloor = 1ull << 20;
};

class ZipReader {
 public:
  // Throws ZipOpenError when the bytes are no archive and ZipTooLargeError
  // when its directory declares more than the limits allow.
  explicit ZipReader(std::string_view bytes, ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool contains(std::string_view name) const;
  // The entry's bytes, or nothing when there is no such entry.
  std::optional<std::string> read(std::string_view name) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavro::exporting
