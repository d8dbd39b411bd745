#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::ming {

// Bytes [start, end) of a file.
struct ByteRange {
  std::int64_t start;
  std::int64_t end;
};

// Blocking downloads for the installer's worker, over one connection pool.
// Redirects are followed by hand (at most five requests), so a location is
// resolved against the address that gave it; an answer must be 200 for a
// whole file and 206 for a range. Failures of the network and of the answer
// throw MingDownloadError; what onChunk throws ends the transfer and goes on.
class RangedDownload {
 public:
  explicit RangedDownload(std::chrono::seconds stallTimeout);
  ~RangedDownload();
  RangedDownload(const RangedDownload&) = delete;
  RangedDownload& operator=(const RangedDownload&) = delete;

  void get(const std::string& url, std::optional<ByteRange> range,
           const std::function<void(std::string_view)>& onChunk);
  // Exactly the bytes of the range, else "short read".
  std::string bytes(const std::string& url, ByteRange range);

 private:
  void* curl_;
  std::chrono::seconds stallTimeout_;
};

}  // namespace tavro::ming
