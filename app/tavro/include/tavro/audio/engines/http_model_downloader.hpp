#pragma once

#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/http/http_client.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Fetches model files of up to a few gigabytes straight to disk. Such a
// transfer has no deadline as a whole: it ends with an error only when no
// byte has come for the stall limit.
namespace tavro::audio {

class DownloadCancelled : public platform::CancelledError {
 public:
  DownloadCancelled() : platform::CancelledError("Download cancelled") {}
};

class HttpModelDownloader {
 public:
  static constexpr platform::Duration kDefaultStallLimit = std::chrono::seconds(60);

  HttpModelDownloader(platform::HttpClient& http, platform::Clock& clock,
                      platform::Duration stallLimit = kDefaultStallLimit);

  // Writes the body of a 200 reply to the file (made or emptied), calling
  // onReceived with the bytes so far, and gives the SHA-256 of what arrived
  // (lower-case hexadecimal); any other status fails with the HTTP error
  // "HTTP <status>". Model files come over https only (plain http from a
  // loopback host alone, for tests and local mirrors). A redirect is
  // followed over https only, within the address's host or to the domains
  // named in redirectDomains (platform::HttpRequest::redirectDomains).
  // Cancelling fails with DownloadCancelled.
  platform::Task<std::string> download(std::string url, std::filesystem::path file, ai::CancelToken cancel,
                                       std::function<void(std::int64_t)> onReceived,
                                       std::vector<std::string> redirectDomains = {});

 private:
  platform::HttpClient& http_;
  platform::Clock& clock_;
  platform::Duration stallLimit_;
};

}  // namespace tavro::audio
