/*
 * Makes the voice pack on a worker thread: it downloads the tokenizer, streams the checkpoint
 * block by block through the conversion library, and checks the size of the finished model.
 * Cancellation reaches the worker as a shared atomic flag that is polled between chunks and after
 * waits, while progress travels back through the main loop. Network and file failures are retried
 * from the offset the library names, and a checkpoint that changes midway restarts the conversion
 * once. The tokenizer has to be in place first, because the conversion is started with its path.
 */
#include "ming_library.hpp"
#include "ranged_download.hpp"
#include "tavro_ming/ming_pack.hpp"

#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/http/model_files.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace tavro::ming {

namespace {

namespace fs = std::filesystem;

// The total passed with every progress report; the received part is a checkpoint offset plus the
// tokenizer's size.
constexpr std::int64_t progressTotal = 2'970'486'893;
// Chunks are gathered to at least 4 MiB before they are fed to the library.
constexpr std::size_t smallestBlock = 4'194'304;
// Five failures in a row are retried; the sixth is rethrown.
constexpr int mostFailuresInARow = 5;
// Joined between the hub's base, which has no trailing slash, and a file name, so it needs the
// slash at both ends.
constexpr const char* checkpointPlace =
    "/inclusionAI/Ming-3.0-tts-0.5B/resolve/7247f4c94a5b2e987404ed28a5cfec41b1a4ca61/";
constexpr const char* conversionOptions = "q8_0,venc=f16";

using Progress = std::function<void(std::int64_t offset)>;
using Flag = std::shared_ptr<std::atomic<std::int32_t>>;

// MingPackCancelled is not among the failures isInputOutputFailure accepts, so a cancel also ends
// the retry loop.
void throwIfCancelled(const Flag& flag) {
  if (flag->load() != 0) throw MingPackCancelled();
}

// Writes to a ".part" file and renames it only after the size and JSON checks, so an incomplete
// download never takes the final name. A tokenizer already there with the exact size is kept and
// not fetched again.
void downloadTokenizer(RangedDownload& http, const std::string& url, const MingPackFiles& files, const Flag& flag) {
  std::error_code error;
  auto size = fs::file_size(files.tokenizerPath(), error);
  if (!error && static_cast<std::int64_t>(size) == MingPackFiles::tokenizerBytes) return;
  std::string part = files.tokenizerPath() + ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) throw MingDownloadError("tokenizer.json: " + std::string(std::strerror(errno)));
  // The callback throws on cancel and on a failed write, so the file has to be closed on that path
  // too. The part file stays and is truncated by the next attempt.
  try {
    http.get(url, std::nullopt, [&](std::string_view chunk) {
      throwIfCancelled(flag);
      if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size()) {
        throw MingDownloadError("tokenizer.json: " + std::string(std::strerror(errno)));
      }
    });
  } catch (...) {
    std::fclose(file);
    throw;
  }
  // Closing flushes what is still buffered, so a full disk may only show here.
  if (std::fclose(file) != 0) throw MingDownloadError("tokenizer.json: " + std::string(std::strerror(errno)));
  if (static_cast<std::int64_t>(fs::file_size(part)) != MingPackFiles::tokenizerBytes) {
    throw MingDownloadError("tokenizer.json: wrong size");
  }
  if (platform::modelFileDamage(part, platform::ModelFileKind::json)) {
    std::error_code ignored;
    fs::remove(part, ignored);
    throw MingDamagedFile("tokenizer.json");
  }
  fs::rename(part, files.tokenizerPath());
}

// One conversion handle and the C buffer its blocks go through.
class ConvertSink {
 public:
  // Keeps a reference to the library, which must outlive the sink. When the start fails the
  // destructor does not run, but then there is no handle or buffer to free.
  ConvertSink(const MingLibrary& library, const std::string& header, std::int64_t dataStart, const MingPackFiles& files)
      : library_(library) {
    handle_ = library.convertBegin(header.c_str(), dataStart, files.tokenizerPath().c_str(), files.modelPath().c_str(),
                                   conversionOptions);
    if (handle_ == nullptr) throw std::runtime_error("Could not start the Ming conversion: " + library.error());
  }
  ~ConvertSink() {
    library_.convertFree(handle_);
    std::free(buffer_);
  }
  ConvertSink(const ConvertSink&) = delete;
  ConvertSink& operator=(const ConvertSink&) = delete;

  std::int64_t resumeAt() const { return library_.resumeAt(handle_); }
  std::int64_t endAt() const { return library_.endAt(handle_); }

  // The buffer is reused and only grows. Its old content is not needed, so it is freed before the
  // larger one is allocated; on failure the capacity returns to 0 and the pointer is null, which
  // the destructor can free.
  void feed(std::int64_t offset, const std::string& block) {
    if (block.size() > capacity_) {
      std::free(buffer_);
      buffer_ = std::malloc(block.size());
      capacity_ = buffer_ != nullptr ? block.size() : 0;
      if (buffer_ == nullptr) throw std::runtime_error("Ming conversion: out of memory");
    }
    std::memcpy(buffer_, block.data(), block.size());
    if (library_.feed(handle_, offset, buffer_, static_cast<std::int64_t>(block.size())) != 0) {
      throw std::runtime_error("Ming conversion: " + library_.error());
    }
  }
  void finish() {
    if (library_.finish(handle_) != 0) throw std::runtime_error("Ming conversion: " + library_.error());
  }

 private:
  const MingLibrary& library_;
  void* handle_ = nullptr;
  void* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

// Rethrows the stored failure to sort it by type. Only download and file system errors are worth
// another attempt; a cancel or an error of the conversion library would end the install at once.
bool isInputOutputFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const MingDownloadError&) {
    return true;
  } catch (const fs::filesystem_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Without a validator nothing ties the bytes fetched after a failure to
// those fed before it, so the conversion then starts over (resumable false).
void convertCheckpoint(const MingLibrary& library, RangedDownload& http, const std::string& url,
                       const std::string& header, std::int64_t dataStart, const MingPackFiles& files, const Flag& flag,
                       const Progress& progress, const std::function<void(std::chrono::seconds)>& wait,
                       bool resumable) {
  int failuresInARow = 0;
  for (bool retry = false;; retry = true) {
    // Has to run before the new sink is made, which then finds nothing to resume. The previous
    // turn's sink has already been destroyed at the end of its loop body.
    if (retry && !resumable) files.removeUnfinished();
    ConvertSink sink(library, header, dataStart, files);
    std::int64_t resume = sink.resumeAt();
    std::int64_t end = sink.endAt();
    if (resume < dataStart || end < dataStart) {
      throw std::runtime_error("Ming conversion: the library named offsets outside the checkpoint's data.");
    }
    progress(resume);
    // Everything was fed in an earlier run, so there is no range left to request and only the
    // finish remains.
    if (resume >= end) {
      sink.finish();
      return;
    }
    std::exception_ptr failure;
    try {
      std::int64_t offset = resume;
      std::string buffered;
      // Ranges exclude their end, so the transfer is complete when offset reaches end.
      http.get(url, ByteRange{resume, end}, [&](std::string_view chunk) {
        throwIfCancelled(flag);
        buffered.append(chunk);
        // The failure count resets only once a whole block has been fed. A connection that keeps
        // dropping before 4 MiB arrive therefore still runs into the limit. Bytes buffered at a
        // failure are dropped, and the next attempt asks the library where to go on.
        if (buffered.size() >= smallestBlock) {
          sink.feed(offset, buffered);
          offset += static_cast<std::int64_t>(buffered.size());
          buffered.clear();
          progress(offset);
          failuresInARow = 0;
        }
      });
      // The tail is usually smaller than a block, so it is fed separately.
      if (!buffered.empty()) {
        sink.feed(offset, buffered);
        offset += static_cast<std::int64_t>(buffered.size());
      }
      // Thrown as a download error so that a short answer is retried like a broken connection.
      if (offset < end) throw MingDownloadError("the download ended early");
      progress(offset);
      sink.finish();
      return;
    } catch (...) {
      failure = std::current_exception();
    }
    // The waits grow with the count: 3, 6, 9, 12 and 15 seconds, then the next failure in a row is
    // rethrown.
    if (!isInputOutputFailure(failure) || ++failuresInARow > mostFailuresInARow) std::rethrow_exception(failure);
    wait(std::chrono::seconds(3 * failuresInARow));
    throwIfCancelled(flag);
  }
}

// A missing file gives an empty string, which never equals the non-empty validator it is compared
// with.
std::string storedSource(const MingPackFiles& files) {
  std::ifstream in(files.sourcePath(), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

void convertFromCheckpoint(const std::string& libraryPath, const MingPackFiles& files, RangedDownload& http,
                           const std::string& checkpoint, const std::function<void(std::chrono::seconds)>& wait,
                           const Flag& flag, const Progress& progress) {
  // The same RangedDownload serves both attempts of installOnWorker, so the tie to the previous
  // version must be dropped before asking which one is current.
  http.tieTo("");
  std::string lengthBytes = http.bytes(checkpoint, ByteRange{0, 8});
  // Work an earlier install left goes on only from the version of the
  // checkpoint it was made from; every later range is asked for of the
  // version this first answer holds.
  const std::string validator = http.validator();
  if (files.unfinished() && (validator.empty() || storedSource(files) != validator)) files.removeUnfinished();
  // Stored before any data is converted, so an install interrupted later leaves behind the version
  // its work belongs to.
  if (!validator.empty()) {
    std::ofstream out(files.sourcePath(), std::ios::binary | std::ios::trunc);
    out << validator;
    if (!out.flush()) throw MingDownloadError("could not write " + files.sourcePath());
  }
  http.tieTo(validator);
  // The length is little-endian, so the loop starts at the highest byte: 10 01 followed by six
  // zero bytes (hex) gives 272, and the data then starts at 280.
  std::uint64_t headerLength = 0;
  for (int i = 7; i >= 0; --i) headerLength = (headerLength << 8) | static_cast<unsigned char>(lengthBytes[i]);
  // The header of a checkpoint is a few megabytes at most; more is no header.
  if (headerLength == 0 || headerLength > (std::uint64_t{100} << 20)) {
    throw MingDownloadError("the checkpoint's header has an impossible length");
  }
  auto dataStart = static_cast<std::int64_t>(headerLength) + 8;
  std::string header = http.bytes(checkpoint, ByteRange{8, dataStart});
  MingLibrary library(libraryPath);
  convertCheckpoint(library, http, checkpoint, header, dataStart, files, flag, progress, wait, !validator.empty());
  // The note only matters while a conversion is unfinished. Failing to delete it does not undo a
  // finished model.
  std::error_code ignored;
  fs::remove(files.sourcePath(), ignored);
}

void installOnWorker(const std::string& libraryPath, const MingPackFiles& files,
                     const MingPackInstaller::Options& options, const Flag& flag, const Progress& progress) {
  RangedDownload http(options.stallTimeout, options.fileDomains);
  std::string place = options.hubBase + checkpointPlace;
  downloadTokenizer(http, place + "tokenizer.json", files, flag);
  // A changed checkpoint gets one fresh start. A second change is passed on, after the work made
  // from it has been removed too.
  for (int attempt = 1;; ++attempt) {
    try {
      convertFromCheckpoint(libraryPath, files, http, place + "model.safetensors", options.wait, flag, progress);
      break;
    } catch (const MingSourceChanged&) {
      // What was made from the old version is of no use with the new one.
      files.removeUnfinished();
      if (attempt == 2) throw;
    }
  }
  std::error_code error;
  auto size = fs::file_size(files.modelPath(), error);
  // A model file that is missing or cannot be checked counts as 0 bytes and fails the comparison.
  std::int64_t length = error ? 0 : static_cast<std::int64_t>(size);
  if (length != MingPackFiles::modelBytes) {
    throw std::runtime_error("The converted model has the wrong size (" + std::to_string(length) + " bytes).");
  }
}

}  // namespace

MingPackInstaller::MingPackInstaller(MingPackFiles files, std::string libraryPath)
    : MingPackInstaller(std::move(files), std::move(libraryPath), Options{}) {}

MingPackInstaller::MingPackInstaller(MingPackFiles files, std::string libraryPath, Options options)
    : files_(std::move(files)), libraryPath_(std::move(libraryPath)), options_(std::move(options)) {
  // Filled in here so that convertCheckpoint can call it without a check. The default blocks the
  // worker thread, not the main loop.
  if (!options_.wait) options_.wait = [](std::chrono::seconds pause) { std::this_thread::sleep_for(pause); };
}

// Copies the members into the worker's job, so the job itself does not refer to the installer.
// Failing to create the folder ends the install before a worker exists.
platform::Task<void> MingPackInstaller::install(platform::CancellationToken cancel,
                                                std::function<void(std::int64_t, std::int64_t)> onProgress) {
  fs::create_directories(files_.folder());
  auto flag = std::make_shared<std::atomic<std::int32_t>>(0);
  // Reports still queued on the loop when the install ends find this false and are dropped, so
  // onProgress is not called after that point.
  auto listening = std::make_shared<std::atomic<bool>>(true);
  auto registration = cancel.onCancel([flag] { flag->store(1); });
  Progress progress = [listening, onProgress](std::int64_t offset) {
    platform::postToLoop([listening, onProgress, offset] {
      // The tokenizer counts as received from the first report on: offset 1,000 is reported as
      // 11,432,389.
      if (*listening) onProgress(offset + MingPackFiles::tokenizerBytes, progressTotal);
    });
  };
  auto worker = std::make_shared<platform::Worker>("tavro-ming");
  platform::Task<void> installed = worker->run(
      [libraryPath = libraryPath_, files = files_, options = options_, flag,
       progress](const platform::CancellationToken&) { installOnWorker(libraryPath, files, options, flag, progress); });
  std::exception_ptr failure;
  try {
    co_await installed;
  } catch (...) {
    // Kept for later, because a coroutine cannot await inside a catch handler and the worker has
    // to be closed on failure as well.
    failure = std::current_exception();
  }
  *listening = false;
  // The worker is closed and awaited before the failure is passed on, so the caller hears of the
  // result only after its thread has been wound up.
  platform::Task<> ended = worker->close();
  co_await ended;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tavro::ming
