#pragma once

#include "tavro_voices/native_libraries.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

// The binding of libtavro_audio: one mono float stream at 24 kHz with a
// tempo changer, into which speech is queued part by part while it is still
// being made. Opened once and never closed. Counts are in written samples,
// whatever the tempo.
namespace tavro::voices {

class StreamPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StreamPlayer {
 public:
  static constexpr int sampleRate = 24000;

  // libtavro_audio.so from the folder, or found by the system's search when
  // there is none; none when it does not load or its output does not open.
  static std::shared_ptr<StreamPlayer> open(const std::optional<std::string>& libDir, platform::Clock& clock);

  ~StreamPlayer();
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Queues a copy of the samples; an empty list does nothing.
  void write(std::span<const float> samples);
  double tempo() const { return tempo_; }
  void setTempo(double tempo);
  // Every sample written since the stream opened, cleared ones included.
  std::int64_t written() const;
  // How many of the written samples have been played.
  std::int64_t position() const;
  // Finishes once playback has reached the target or a clear came after the
  // call, polling every 20 ms. Fails with StreamPlayerError ("The sound
  // output stopped.") when the position stands still for 5 s while samples
  // wait.
  platform::Task<void> reached(std::int64_t target);
  // Drops everything queued; the position moves up to the written total.
  void clear();

 private:
  struct Library;
  StreamPlayer(std::unique_ptr<Library> library, platform::Clock& clock);

  std::unique_ptr<Library> library_;
  platform::Clock& clock_;
  double tempo_ = 1.0;
  std::shared_ptr<std::int64_t> generation_ = std::make_shared<std::int64_t>(0);
};

}  // namespace tavro::voices
