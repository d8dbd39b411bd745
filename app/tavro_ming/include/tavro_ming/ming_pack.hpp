#pragma once

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The Ming voice pack: an 8-bit model converted on this machine from the
// published checkpoint, which streams from the model hub into the
// conversion library and resumes by byte ranges after network failures.
namespace tavro::ming {

// The pack's files in its folder ("<support folder>/voices/models/ming").
class MingPackFiles {
 public:
  static constexpr std::int64_t modelBytes = 1'972'698'752;
  static constexpr std::int64_t tokenizerBytes = 11'431'389;

  explicit MingPackFiles(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  std::string modelPath() const { return folder_ + "/ming-3.0-tts-0.5b-q8_0.gguf"; }
  std::string tokenizerPath() const { return folder_ + "/tokenizer.json"; }
  // The model file has exactly its size.
  bool installed() const;
  // A conversion was left unfinished.
  bool partial() const;
  // Names the version of the checkpoint the unfinished conversion was made
  // from (its ETag or Last-Modified date), which alone it may go on with.
  std::string sourcePath() const { return modelPath() + ".source"; }
  // Whether an unfinished conversion left anything, and removing it.
  bool unfinished() const;
  void removeUnfinished() const;
  // Deletes whichever of the pack's files exist; throws
  // std::filesystem::filesystem_error when one cannot be checked or removed.
  void remove() const;

 private:
  std::string folder_;
};

// The install was cancelled. Its text names it, so the caller's side can
// tell it from other failures.
class MingPackCancelled : public std::runtime_error {
 public:
  MingPackCancelled() : std::runtime_error("MingPackCancelled") {}
};

// A failure of the network or of a file while downloading.
class MingDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A downloaded file of the right size that is not what it should be (a
// tokenizer that does not read as JSON): removed, and said to be damaged
// rather than the connection to have failed.
class MingDamagedFile : public std::runtime_error {
 public:
  explicit MingDamagedFile(const std::string& file)
      : std::runtime_error("The downloaded file " + file +
                           " is damaged, so Tavro removed it and installed nothing. Try again later.") {}
};

class MingPackInstaller {
 public:
  static constexpr const char* defaultHub = "https://huggingface.co";
  // The default hub hands its files to its delivery network under this domain.
  static constexpr const char* defaultHubFileDomain = "hf.co";

  struct Options {
    std::string hubBase = defaultHub;  // without a trailing "/"; https, or http of a loopback host
    // Besides the hub's own host, where it may send a download on to (https only).
    std::vector<std::string> fileDomains{defaultHubFileDomain};
    // A transfer that moves no byte for this long has stalled; a slow one
    // that keeps moving is never cut off.
    std::chrono::seconds stallTimeout{60};
    // Waits between retries of the checkpoint stream, on the worker.
    std::function<void(std::chrono::seconds)> wait;
  };

  MingPackInstaller(MingPackFiles files, std::string libraryPath);
  MingPackInstaller(MingPackFiles files, std::string libraryPath, Options options);

  // Makes the pack. onProgress (received, total) runs on the main loop.
  // Fails with MingPackCancelled once cancel is cancelled, else with the
  // failure of the step that failed.
  platform::Task<void> install(platform::CancellationToken cancel,
                               std::function<void(std::int64_t, std::int64_t)> onProgress);

 private:
  MingPackFiles files_;
  std::string libraryPath_;
  Options options_;
};

}  // namespace tavro::ming
