#include "tavro_dictation/model_download.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace tavro::dictation {

std::string checkedModelBaseAddress(const std::string& address) {
  std::string base = address;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.rfind("https://", 0) == 0 && base.size() > 8) return base;
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string prefix = loopback;
    if (base.rfind(prefix, 0) == 0 &&
        (base.size() == prefix.size() || base[prefix.size()] == ':' || base[prefix.size()] == '/')) {
      return base;
    }
  }
  throw std::invalid_argument("The model download address must use https.");
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void throwFileError(const std::string& what, const std::string& path) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

}  // namespace

platform::Task<void> HttpModelDownloader::download(std::string address, std::string target,
                                                   platform::CancellationToken cancel,
                                                   std::function<void(std::int64_t)> progress) {
  // Made when the first bytes come, so that a request that brings none
  // leaves none; closed on every way out, also when the request fails.
  std::unique_ptr<std::FILE, FileCloser> file;
  int openError = 0;
  const auto opened = [&] {
    if (!file && openError == 0) {
      file.reset(std::fopen(target.c_str(), "wb"));
      if (!file) openError = errno;
    }
    return file != nullptr;
  };
  std::int64_t received = 0;
  bool writeFailed = false;

  platform::HttpRequest request;
  request.url = address;
  request.headers = {{"User-Agent", kUserAgent}};
  request.followRedirects = true;  // a file download carries no secret
  request.timeout = std::chrono::hours(2);
  request.onData = [&](std::string_view piece) {
    if (writeFailed || !opened()) return;
    if (std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) {
      writeFailed = true;
      return;
    }
    received += static_cast<std::int64_t>(piece.size());
    progress(received);
  };
  platform::HttpResponse response;
  try {
    platform::Task<platform::HttpResponse> sent = http_.send(std::move(request), cancel);
    response = co_await sent;
  } catch (const platform::HttpCancelled&) {
    throw DownloadCancelled();
  }
  if (cancel.isCancelled()) throw DownloadCancelled();
  if (!opened()) {
    errno = openError;
    throwFileError("The model file could not be created", target);
  }
  if (writeFailed || std::fflush(file.get()) != 0) throwFileError("The model file could not be written", target);
  if (response.status != 200) {
    // The client cannot tell the status before the body: an error page went
    // into the file, which the caller removes with the failed download.
    throw platform::HttpError(platform::HttpError::Kind::other, "HTTP " + std::to_string(response.status));
  }
}

}  // namespace tavro::dictation
