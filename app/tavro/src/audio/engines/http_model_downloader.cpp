#include "tavro/audio/engines/http_model_downloader.hpp"

#include <tavro_ai/llm/key_safety.hpp>
#include <tavro_format/sha256.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include <system_error>

namespace tavro::audio {

namespace {

// The file being written, made when the first bytes come, so that a
// transfer that brings none leaves none; closed when the transfer is over.
struct DownloadFile {
  std::filesystem::path path;
  int fd = -1;
  int error = 0;
  ~DownloadFile() {
    if (fd >= 0) ::close(fd);
  }
  void open() {
    if (fd >= 0 || error != 0) return;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) error = errno;
  }
  void append(std::string_view data) {
    open();
    while (!data.empty() && error == 0) {
      const ssize_t n = ::write(fd, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        return;
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
  }
};

}  // namespace

HttpModelDownloader::HttpModelDownloader(platform::HttpClient& http, platform::Clock& clock,
                                         platform::Duration stallLimit)
    : http_(http), clock_(clock), stallLimit_(stallLimit) {}

platform::Task<std::string> HttpModelDownloader::download(std::string url, std::filesystem::path file,
                                                          ai::CancelToken cancel,
                                                          std::function<void(std::int64_t)> onReceived,
                                                          std::vector<std::string> redirectDomains) {
  if (cancel.isCancelled()) throw DownloadCancelled();
  // Model files are run by the engines: nobody on the way may swap them.
  if (!ai::keepsKeysPrivate(url)) {
    throw platform::HttpError(platform::HttpError::Kind::invalidRequest,
                              "Tavro downloads voice files over https only, not from " + url + ".");
  }
  auto out = std::make_shared<DownloadFile>();
  out->path = file;
  platform::CancellationSource abort;
  auto stalled = std::make_shared<bool>(false);
  auto received = std::make_shared<std::int64_t>(0);
  std::unique_ptr<platform::Timer> watchdog;
  std::function<void()> armWatchdog;
  armWatchdog = [&, abort, stalled] {
    watchdog = clock_.startTimer(stallLimit_, [abort, stalled] {
      *stalled = true;
      abort.cancel();
    });
  };
  armWatchdog();
  platform::CancelRegistration onCancel = cancel.token().onCancel([abort] { abort.cancel(); });

  platform::HttpRequest request;
  request.url = url;
  request.followRedirects = true;  // hubs send files on from a mirror; no secret travels along
  request.redirectDomains = std::move(redirectDomains);
  // No deadline for the whole transfer: the watchdog ends a stalled one.
  request.timeout = std::chrono::hours(24 * 365);
  auto hash = std::make_shared<format::Sha256>();
  request.onData = [out, received, onReceived, hash, &armWatchdog](std::string_view data) {
    out->append(data);
    hash->add(data.data(), data.size());
    *received += static_cast<std::int64_t>(data.size());
    armWatchdog();
    if (onReceived) onReceived(*received);
  };
  std::optional<platform::HttpResponse> response;
  try {
    platform::Task<platform::HttpResponse> sending = http_.send(std::move(request), abort.token());
    response = co_await sending;
  } catch (const platform::CancelledError&) {
    watchdog.reset();
    if (*stalled) {
      throw platform::HttpError(
          platform::HttpError::Kind::timeout,
          "The download stopped: nothing arrived for " +
              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(stallLimit_).count()) + " seconds from " +
              url + ".");
    }
    throw DownloadCancelled();
  }
  watchdog.reset();
  if (cancel.isCancelled()) throw DownloadCancelled();
  if (response->status != 200) {
    throw platform::HttpError(platform::HttpError::Kind::other, "HTTP " + std::to_string(response->status));
  }
  out->open();  // an empty file is the file all the same
  if (out->error != 0) {
    throw std::system_error(out->error, std::generic_category(), "Tavro could not write " + file.string());
  }
  co_return hash->finishHex();
}

}  // namespace tavro::audio
