#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::ming {

// Bytes [start, end) of a file.
struct ByteRange {
  std::int64_t start;
  std::int64_t end;
};

// A range asked for of one version of the file came back whole: the file
// changed on the server since that version was seen.
class MingSourceChanged : public std::runtime_error {
 public:
  MingSourceChanged() : std::runtime_error("The Ming checkpoint changed on the model hub while it downloaded.") {}
};

// Blocking downloads for the installer's worker, over one connection pool.
// Addresses must be https (plain http only of a loopback host). Redirects
// are followed by hand (at most five requests), so a location is resolved
// against the address that gave it, and only over https to the first
// address's host or the domains named (platform::refusedRedirect); an
// answer must be 200 for a whole file and 206 for a range. Failures of the
// network and of the answer throw MingDownloadError; what onChunk throws
// ends the transfer and goes on.
class RangedDownload {
 public:
  explicit RangedDownload(std::chrono::seconds stallTimeout, std::vector<std::string> redirectDomains = {});
  ~RangedDownload();
  RangedDownload(const RangedDownload&) = delete;
  RangedDownload& operator=(const RangedDownload&) = delete;

  void get(const std::string& url, std::optional<ByteRange> range,
           const std::function<void(std::string_view)>& onChunk);
  // Exactly the bytes of the range, else "short read".
  std::string bytes(const std::string& url, ByteRange range);

  // What names the version of the file the last answer held: its strong
  // ETag, else its Last-Modified date; "" when it had neither.
  const std::string& validator() const { return validator_; }
  // Later ranges are asked for only of that version (If-Range); one that
  // comes back whole, or as a range of another version (a server that
  // ignores If-Range), throws MingSourceChanged. "" asks for ranges of
  // whatever the file is.
  void tieTo(std::string validator) { tiedTo_ = std::move(validator); }

 private:
  void* curl_;
  std::chrono::seconds stallTimeout_;
  std::vector<std::string> redirectDomains_;
  std::string validator_;
  std::string tiedTo_;
};

}  // namespace tavro::ming
