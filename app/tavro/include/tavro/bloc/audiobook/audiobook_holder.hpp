#pragma once

#include "tavro/audio/audiobook/audiobook_format.hpp"
#include "tavro/audio/audiobook/audiobook_renderer.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

// The audiobook's run as its screen and the running-audiobook bar take it.
namespace tavro::bloc {

struct AudiobookState {
  bool running = false;
  bool stopping = false;
  std::optional<std::string> step;  // what the run is doing now
  int done = 0;                     // lines
  int total = 0;                    // 0 while not yet counted
  std::optional<platform::TimePoint> startedAt;
  int doneBefore = 0;  // lines already done at startedAt
  std::optional<audio::AudiobookResult> result;
  std::optional<std::string> error;

  bool operator==(const AudiobookState&) const = default;

  // The time still to go at the pace since startedAt; none before more than
  // four lines were done since then, and none once all are done.
  std::optional<platform::Duration> left(platform::TimePoint now) const;
};

// Why a book cannot be made while no voice engine reads: the screen offers
// the way to the voice engines beside it.
inline constexpr const char* kAudiobookNoEngine =
    "Download a voice engine first, in Settings \u25B8 Speech \u25B8 Voice engines.";

// A duration for the screen: "1 h 02 min", "2 min 05 s", "42 s".
std::string clockOf(platform::Duration duration);

class AudiobookHolder {
 public:
  virtual ~AudiobookHolder() = default;

  virtual const AudiobookState& state() const = 0;
  virtual platform::Stream<AudiobookState> states() const = 0;
  // Why no audiobook in the format can be made now, or none.
  virtual std::optional<std::string> whyNot(audio::AudiobookFormat format) const = 0;
  // Completes when the run ended; does nothing while one is in progress.
  virtual platform::Task<void> start(std::string folder, audio::AudiobookFormat format,
                                     audio::AudiobookLayout layout) = 0;
  virtual void stop() = 0;
  // Back to the plain idle state after an outcome; nothing during a run.
  virtual void dismiss() = 0;
};

}  // namespace tavro::bloc
