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

// A model file that arrived at another size than the catalogue lists: the
// server ended it early, or sent more. The text names the file and both sizes.
class WrongSizeDownload : public platform::HttpError {
 public:
  WrongSizeDownload(std::string file, std::int64_t got, std::int64_t expected)
      : platform::HttpError(Kind::other,
                            file + ": got " + std::to_string(got) + " bytes, expected " + std::to_string(expected)),
        file_(std::move(file)),
        got_(got),
        expected_(expected) {}
  const std::string& file() const noexcept { return file_; }
  std::int64_t got() const noexcept { return got_; }
  std::int64_t expected() const noexcept { return expected_; }

 private:
  std::string file_;
  std::int64_t got_;
  std::int64_t expected_;
};

// A model file of the listed size whose bytes are not a file of its kind
// (an ONNX Runtime model, a JSON configuration): it was removed. The text
// names the file and no folder.
class DamagedModelFile : public std::runtime_error {
 public:
  explicit DamagedModelFile(std::string file)
      : std::runtime_error("The downloaded file " + file +
                           " is damaged, so Tavro removed it and installed nothing. Try again later."),
        file_(std::move(file)) {}
  const std::string& file() const noexcept { return file_; }

 private:
  std::string file_;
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
