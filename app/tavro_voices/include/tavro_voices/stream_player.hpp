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
// being made. The library is loaded once and never closed; its stream is
// opened again at the next write when there was no sound output, or when
// the one there stood still, so sound comes back once a sound server or
// device does. Counts are in written samples, whatever the tempo, and go on
// across streams.
namespace tavro::voices {

class StreamPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a write found nothing to play on.
inline constexpr const char* kNoSoundOutput =
    "There is no sound output: no sound server or device was found. Turn the sound on, then play again.";
// Why a wait ended while its samples stood unplayed.
inline constexpr const char* kSoundOutputStopped = "The sound output stopped.";

class StreamPlayer {
 public:
  static constexpr int sampleRate = 24000;

  // libtavro_audio.so from the folder, or found by the system's search when
  // there is none; none when it does not load. Its output opens at the
  // first write, so that a program that plays nothing neither loads the
  // sound server's libraries nor connects to it.
  static std::shared_ptr<StreamPlayer> open(const std::optional<std::string>& libDir, platform::Clock& clock);

  ~StreamPlayer();
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Whether a stream is open on a sound server or device now.
  bool hasOutput() const;
  // Queues a copy of the samples, opening the output first when there is
  // none; fails with StreamPlayerError (kNoSoundOutput) when none opens. An
  // empty list does nothing.
  void write(std::span<const float> samples);
  double tempo() const { return tempo_; }
  void setTempo(double tempo);
  // Every sample written since the stream opened, cleared ones included.
  std::int64_t written() const;
  // How many of the written samples have been played.
  std::int64_t position() const;
  // Finishes once playback has reached the target or a clear came after the
  // call, polling every 20 ms. When the position stands still for 5 s while
  // samples wait, the stream is closed, its samples count as played, and
  // the wait fails with StreamPlayerError (kSoundOutputStopped).
  platform::Task<void> reached(std::int64_t target);
  // Drops everything queued; the position moves up to the written total.
  void clear();

 private:
  struct Library;
  StreamPlayer(std::unique_ptr<Library> library, platform::Clock& clock);
  // Opens a stream when none is open; whether one is.
  bool openOutput();
  // Closes the stream; what it held counts as played.
  void dropOutput();

  std::unique_ptr<Library> library_;
  // Samples of the streams closed before the open one.
  std::int64_t before_ = 0;
  platform::Clock& clock_;
  double tempo_ = 1.0;
  std::shared_ptr<std::int64_t> generation_ = std::make_shared<std::int64_t>(0);
};

}  // namespace tavro::voices
