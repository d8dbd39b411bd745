/*
 * Plays samples through a native audio library loaded at run time. The output is opened by the
 * first write and may be dropped after a stall; before_ then carries the totals over, so written
 * and position keep counting across outputs. reached polls position until a target is met, and
 * clear ends such waits by raising the shared generation number.
 */
#include "tavro_voices/stream_player.hpp"

#include "c_buffer.hpp"

#include <tavro_platform/async/completer.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <type_traits>

namespace tavro::voices {

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 20ms;
// Measured from the last movement, not from the start of the wait, so a long wait that keeps
// advancing does not fail.
constexpr auto stallLimit = 5s;

// Turns a timer into something a coroutine can await, with the time taken from the given clock.
platform::Task<void> after(platform::Clock& clock, platform::Duration delay) {
  platform::Completer<void> done;
  platform::Task<void> waited = done.task();
  auto timer = clock.startTimer(delay, [done] { done.complete(); });
  co_await waited;
}

}  // namespace

// The library's exports; the handle is opened once and never closed.
struct StreamPlayer::Library {
  // Null while no output is open. The function pointers below are all set before a player exists.
  void* stream = nullptr;
  void* (*open)(std::uint32_t, std::int32_t) = nullptr;
  void (*close)(void*) = nullptr;
  void (*write)(void*, const float*, std::int32_t) = nullptr;
  void (*setTempo)(void*, double) = nullptr;
  std::int64_t (*written)(void*) = nullptr;
  std::int64_t (*position)(void*) = nullptr;
  void (*clear)(void*) = nullptr;
};

// Returns null if the library cannot be loaded or lacks one of the exports, so the other methods
// call the pointers unchecked. Without libDir the bare file name leaves the search to the dynamic
// loader.
std::shared_ptr<StreamPlayer> StreamPlayer::open(const std::optional<std::string>& libDir, platform::Clock& clock) {
  const std::string file = libDir ? nativeLibPath(*libDir, "tavro_audio") : "libtavro_audio.so";
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  // The cast takes its type from the field, so each field's signature must match the export bound
  // to it.
  const auto bind = [handle](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
    return function != nullptr;
  };
  auto library = std::make_unique<Library>();
  const bool bound = bind(library->open, "tao_open") && bind(library->close, "tao_close") &&
                     bind(library->write, "tao_write") && bind(library->setTempo, "tao_set_tempo") &&
                     bind(library->written, "tao_written") && bind(library->position, "tao_position") &&
                     bind(library->clear, "tao_clear");
  if (!bound) {
    ::dlclose(handle);
    return nullptr;
  }
  return std::shared_ptr<StreamPlayer>(new StreamPlayer(std::move(library), clock));
}

StreamPlayer::StreamPlayer(std::unique_ptr<Library> library, platform::Clock& clock)
    : library_(std::move(library)), clock_(clock) {}

StreamPlayer::~StreamPlayer() = default;

bool StreamPlayer::hasOutput() const { return library_->stream != nullptr; }

bool StreamPlayer::openOutput() {
  if (library_->stream) return true;
  library_->stream = library_->open(sampleRate, 0);
  // setTempo reaches only an open stream, so a remembered tempo has to be applied to each new one.
  if (library_->stream && tempo_ != 1.0) library_->setTempo(library_->stream, tempo_);
  return library_->stream != nullptr;
}

void StreamPlayer::dropOutput() {
  if (!library_->stream) return;
  // Must be read before the close, while the stream can still report. Taking written rather than
  // position counts unplayed sound as done: with before_ at 0, 4800 written and 3000 played, both
  // totals become 4800.
  before_ = written();
  library_->close(library_->stream);
  library_->stream = nullptr;
}

void StreamPlayer::write(std::span<const float> samples) {
  if (samples.empty()) return;
  if (!openOutput()) throw StreamPlayerError(kNoSoundOutput);
  CBuffer<float> buffer(samples.size());
  std::copy(samples.begin(), samples.end(), buffer.data());
  library_->write(library_->stream, buffer.data(), static_cast<std::int32_t>(samples.size()));
}

void StreamPlayer::setTempo(double tempo) {
  if (tempo == tempo_) return;
  tempo_ = tempo;
  if (library_->stream) library_->setTempo(library_->stream, tempo);
}

std::int64_t StreamPlayer::written() const {
  return before_ + (library_->stream ? library_->written(library_->stream) : 0);
}

std::int64_t StreamPlayer::position() const {
  return before_ + (library_->stream ? library_->position(library_->stream) : 0);
}

// Returns normally both on reaching the target and after clear, so the return alone does not tell
// which happened.
platform::Task<void> StreamPlayer::reached(std::int64_t target) {
  const std::int64_t generation = *generation_;
  const auto generationNow = generation_;  // outlives a wait that ends after the player
  std::int64_t lastPosition = -1;
  platform::TimePoint movedAt = clock_.now();
  while (*generationNow == generation) {
    const std::int64_t now = position();
    if (now >= target) co_return;
    // The starting value of -1 makes the first pass count as movement. Standing still is a stall
    // only while written sound remains unplayed; with nothing left to play, the wait goes on for
    // further writes.
    if (now != lastPosition) {
      lastPosition = now;
      movedAt = clock_.now();
    } else if (written() > now && clock_.now() - movedAt >= stallLimit) {
      // The next write opens the output afresh, on whatever is there by then.
      dropOutput();
      throw StreamPlayerError(kSoundOutputStopped);
    }
    platform::Task<void> waited = after(clock_, pollInterval);
    co_await waited;
  }
}

void StreamPlayer::clear() {
  // Waits notice the new number at their next poll, so they end up to one interval later.
  ++*generation_;
  if (library_->stream) library_->clear(library_->stream);
}

}  // namespace tavro::voices
