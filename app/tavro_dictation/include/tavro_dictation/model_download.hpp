#pragma once

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/http/http_client.hpp>

#include <cstdint>
#include <functional>
#include <string>

// Fetching one model file from the model download service.
namespace tavro::dictation {

class DownloadCancelled : public platform::CancelledError {
 public:
  DownloadCancelled() : platform::CancelledError("Download cancelled") {}
};

// The service's base address is a setting. Model files are large and
// executable by the recogniser, so they come over https only; plain http is
// allowed for a loopback host alone (a local mirror, the tests). Throws
// std::invalid_argument for any other address.
std::string checkedModelBaseAddress(const std::string& address);
inline constexpr const char* kDefaultModelBaseAddress = "https://models.tavro.app/moonshine";

class ModelDownloader {
 public:
  virtual ~ModelDownloader() = default;
  // Writes the body at address to target from its start, reporting the bytes
  // received so far. Fails with platform::HttpError ("HTTP 404" for a status
  // other than 200), DownloadCancelled, or a file error.
  virtual platform::Task<void> download(std::string address, std::string target, platform::CancellationToken cancel,
                                        std::function<void(std::int64_t)> progress) = 0;
};

class HttpModelDownloader final : public ModelDownloader {
 public:
  static constexpr const char* kUserAgent = "Tavro/1.0 (libcurl)";

  explicit HttpModelDownloader(platform::HttpClient& http) : http_(http) {}
  platform::Task<void> download(std::string address, std::string target, platform::CancellationToken cancel,
                                std::function<void(std::int64_t)> progress) override;

 private:
  platform::HttpClient& http_;
};

}  // namespace tavro::dictation
