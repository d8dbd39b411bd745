/*
 * Encodes blocks of float samples into one audiobook file on a worker thread, so the caller never
 * waits for the codec or the disk while sending. Every step runs as a job on that worker against
 * one shared session, and a failure inside a job is kept as text and thrown to the caller from
 * start or finish. Encoded audio gathers in a ".part" file beside the target. Finishing writes the
 * header and then that audio into a ".new" file and renames it over the target. The order is
 * start, any number of sends, then either finish or abandon, after which the encoder takes no more
 * blocks.
 */
#include "tavro/audio/audiobook/audiobook_encoder.hpp"

#include <tavro_platform/async/worker.hpp>
#include <tavro_voices/flac_stream.hpp>
#include <tavro_voices/mp3_stream.hpp>
#include <tavro_voices/opus_stream.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>

namespace tavro::audio {

namespace {

// Copying in pieces of 1,048,576 bytes keeps memory use flat however long the book is.
constexpr std::size_t kEncoderCopyPiece = 1 << 20;

// A file descriptor whose failures say which file and why.
class EncoderFile {
 public:
  // A failed open throws from here, so an EncoderFile that exists holds an open descriptor until
  // close() gives it up.
  EncoderFile(std::string path, int flags) : path_(std::move(path)) {
    // O_CLOEXEC keeps the descriptor out of programs this process may start, and 0644 counts only
    // when O_CREAT makes a new file.
    fd_ = ::open(path_.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) fail("could not be opened");
  }
  // Closes quietly, since a destructor must not throw. Call close() first where a late write error
  // matters.
  ~EncoderFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  EncoderFile(const EncoderFile&) = delete;
  EncoderFile& operator=(const EncoderFile&) = delete;

  void write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const auto written = ::write(fd_, bytes.data(), bytes.size());
      // A signal can interrupt the call before anything is written, so it is simply tried again.
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) fail("could not be written");
      // The system may take fewer bytes than offered: if 600 of 1000 go out, the loop comes round
      // with the remaining 400. An empty span writes nothing.
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
  }
  // The bytes read into the buffer; 0 at the end.
  std::size_t read(std::span<std::uint8_t> buffer) {
    for (;;) {
      const auto got = ::read(fd_, buffer.data(), buffer.size());
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) fail("could not be read");
    }
  }
  void sync() {
    if (::fsync(fd_) != 0) fail("could not be saved");
  }
  void close() {
    if (fd_ < 0) return;
    // The descriptor is given up before closing, so the destructor can't close the same number
    // again if fail() throws. An interrupted close counts as done, because retrying could hit a
    // descriptor that another thread has since been given.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) fail("could not be closed");
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error("“" + path_ + "” " + what + " (" + std::strerror(errno) + ").");
  }

  std::string path_;
  int fd_ = -1;
};

// The one shape the thread drives every format's stream through.
class EncoderStream {
 public:
  virtual ~EncoderStream() = default;
  virtual void add(std::span<const float> samples) = 0;
  virtual std::vector<std::uint8_t> takeBody() = 0;
  virtual std::vector<std::uint8_t> finish() = 0;
  virtual std::vector<std::uint8_t> header(const voices::AudioTags& tags) const = 0;
};

// Gives an unrelated stream class the common interface. Stream needs matching add, takeBody,
// finish and const header members, and is built in place from the forwarded arguments, so it need
// not be movable.
template <typename Stream>
class EncoderStreamOf final : public EncoderStream {
 public:
  template <typename... Args>
  explicit EncoderStreamOf(Args&&... args) : stream_(std::forward<Args>(args)...) {}
  void add(std::span<const float> samples) override { stream_.add(samples); }
  std::vector<std::uint8_t> takeBody() override { return stream_.takeBody(); }
  std::vector<std::uint8_t> finish() override { return stream_.finish(); }
  std::vector<std::uint8_t> header(const voices::AudioTags& tags) const override { return stream_.header(tags); }

 private:
  Stream stream_;
};

// Turns a missing folder into a readable start failure, because open() catches the exception and
// returns its text.
const voices::LibraryFolder& requiredFolder(const std::optional<voices::LibraryFolder>& libDir) {
  if (!libDir) throw std::runtime_error("No folder of native libraries was given.");
  return *libDir;
}

// Only FLAC can be made without a library folder. A value outside the three cases falls through to
// the throw.
std::unique_ptr<EncoderStream> streamFor(AudiobookFormat format, const std::optional<voices::LibraryFolder>& libDir,
                                         int sampleRate) {
  switch (format) {
    case AudiobookFormat::flac: return std::make_unique<EncoderStreamOf<voices::FlacStream>>(sampleRate);
    case AudiobookFormat::opus:
      return std::make_unique<EncoderStreamOf<voices::OpusStream>>(requiredFolder(libDir), sampleRate);
    case AudiobookFormat::mp3:
      return std::make_unique<EncoderStreamOf<voices::Mp3Stream>>(requiredFolder(libDir), sampleRate);
  }
  throw std::logic_error("unknown audiobook format");
}

// "/books/Moon.mp3" gives "Moon.mp3", and a path without a slash comes back whole.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// What the thread owns: touched only by the jobs, which run on it in turn.
struct AudiobookEncoder::Session {
  std::string outputPath;
  std::string partPath;
  // Both pointers are null until open() succeeds and again after a failure or abandon(), so
  // failure has to be checked before they are used.
  std::unique_ptr<EncoderStream> stream;
  std::unique_ptr<EncoderFile> part;
  // Holds the first failure of add() or finish(). It stays set, and finish() hands it to the
  // caller.
  std::optional<std::string> failure;

  // The start-failure text, or nothing when the encoder and part file are ready.
  std::optional<std::string> open(AudiobookFormat format, const std::optional<voices::LibraryFolder>& libDir,
                                  int sampleRate) {
    try {
      stream = streamFor(format, libDir, sampleRate);
      part = std::make_unique<EncoderFile>(partPath, O_WRONLY | O_CREAT | O_TRUNC);
      return std::nullopt;
    } catch (const std::exception& error) {
      // Both are dropped whichever step threw, so a half-started session keeps neither a codec nor
      // an open file.
      stream.reset();
      part.reset();
      return "The " + audiobookFormatLabel(format) + " encoder would not start: " + error.what();
    }
  }

  void add(std::span<const float> samples) {
    if (failure) return;
    try {
      stream->add(samples);
      // The encoded bytes go to disk after each block instead of piling up in memory. A block that
      // yields no bytes yet writes nothing.
      part->write(stream->takeBody());
    } catch (const std::exception& error) {
      failWith(error);
    }
  }

  // The write-failure text, or nothing when the file is complete.
  std::optional<std::string> finish(const voices::AudioTags& tags) {
    // A block that failed earlier surfaces here, as send() doesn't wait for its job.
    if (failure) return failure;
    try {
      part->write(stream->finish());
      // Closing explicitly reports a late write error before the file is read back.
      part->close();
      // The whole file is made beside its final name and then put in
      // place, so a failure never leaves half a file there or loses the
      // one it was to replace.
      EncoderFile output(newPath(), O_WRONLY | O_CREAT | O_TRUNC);
      // The header comes first in the file but is made last, since the tags arrive only now and
      // the stream has already ended.
      output.write(stream->header(tags));
      EncoderFile body(partPath, O_RDONLY);
      std::vector<std::uint8_t> piece(kEncoderCopyPiece);
      while (const auto got = body.read(piece)) output.write(std::span(piece).first(got));
      body.close();
      // The contents must reach the disk before the rename, or a power loss could leave the final
      // name on an incomplete file.
      output.sync();
      output.close();
      // Both names are in the same folder, so the rename swaps the file in one step. Nothing after
      // it throws, so the handler below runs only while the target is still untouched.
      if (::rename(newPath().c_str(), outputPath.c_str()) != 0) {
        throw std::runtime_error("“" + outputPath + "” could not be replaced (" + std::strerror(errno) + ").");
      }
      ::unlink(partPath.c_str());
      return std::nullopt;
    } catch (const std::exception& error) {
      ::unlink(newPath().c_str());
      failWith(error);
      return failure;
    }
  }

  std::string newPath() const { return outputPath + ".new"; }

  // Also clears away the part file that an earlier failure left behind. The target itself is not
  // touched.
  void abandon() {
    part.reset();
    stream.reset();
    ::unlink(partPath.c_str());
  }

  // Later messages are dropped; the part file stays for a look at what was written.
  void failWith(const std::exception& error) {
    failure = "Writing " + fileNameOf(outputPath) + " failed: " + error.what();
    stream.reset();
    part.reset();
  }
};

AudiobookEncoder::AudiobookEncoder(std::string outputPath, std::unique_ptr<platform::Worker> worker,
                                   std::shared_ptr<Session> session)
    : outputPath_(std::move(outputPath)), worker_(std::move(worker)), session_(std::move(session)) {}

AudiobookEncoder::~AudiobookEncoder() = default;

platform::Task<std::unique_ptr<AudiobookEncoder>> AudiobookEncoder::start(AudiobookFormat format,
                                                                          std::optional<voices::LibraryFolder> libDir,
                                                                          int sampleRate, std::string outputPath) {
  // Shared, because each queued job holds its own reference and may still need the session while
  // the encoder object is elsewhere.
  auto session = std::make_shared<Session>();
  session->outputPath = outputPath;
  session->partPath = outputPath + ".part";
  auto worker = std::make_unique<platform::Worker>("audiobook encoder");
  auto opening = worker->run([session, format, libDir, sampleRate](const platform::CancellationToken&) {
    return session->open(format, libDir, sampleRate);
  });
  const auto failure = co_await opening;
  if (failure) {
    // The worker is closed before the exception leaves, as no encoder exists yet that could close
    // it later.
    auto closing = worker->close();
    co_await closing;
    throw AudiobookException(*failure);
  }
  co_return std::unique_ptr<AudiobookEncoder>(
      new AudiobookEncoder(std::move(outputPath), std::move(worker), std::move(session)));
}

void AudiobookEncoder::send(std::vector<float> block) {
  // Blocks that arrive after finish or abandon has begun are dropped without an error.
  if (ended_ || block.empty()) return;
  // Counted when queued, so the total includes blocks that the thread has not encoded yet or
  // failed to write.
  samples_ += static_cast<std::int64_t>(block.size());
  // Not awaited: the job never throws, and the thread keeps the order.
  auto sent = worker_->run(
      [session = session_, block = std::move(block)](const platform::CancellationToken&) { session->add(block); });
}

platform::Task<void> AudiobookEncoder::finish(voices::AudioTags tags) {
  if (ended_) throw std::logic_error("the audiobook encoder has already ended");
  // Set before the first wait, so a send or abandon arriving while the file is being completed
  // does nothing.
  ended_ = true;
  auto finishing = worker_->run([session = session_, tags = std::move(tags)](const platform::CancellationToken&) {
    return session->finish(tags);
  });
  const auto failure = co_await finishing;
  // The worker is shut down before the failure is thrown, so both outcomes leave it closed.
  auto ending = end();
  co_await ending;
  if (failure) throw AudiobookException(*failure);
}

platform::Task<void> AudiobookEncoder::abandon() {
  if (ended_) co_return;
  ended_ = true;
  auto abandoning = worker_->run([session = session_](const platform::CancellationToken&) { session->abandon(); });
  co_await abandoning;
  auto ending = end();
  co_await ending;
}

platform::Task<void> AudiobookEncoder::end() {
  auto closing = worker_->close();
  co_await closing;
}

}  // namespace tavro::audio
