#pragma once

#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The voices and performances state holders as the write, contents and plan
// screens use them. They come with the voice and speech screens; these
// screens code against this interface, and none is provided until then.
namespace tavro::bloc {

class VoicesHolder {
 public:
  virtual ~VoicesHolder() = default;
  virtual platform::Task<void> load() = 0;
  // Reads the voices unless they have been read already: for a view that
  // names a saved voice before any voice screen read them.
  virtual platform::Task<void> loadOnce() = 0;
  // The shown name of a built-in or saved voice; none for no or an unknown id.
  virtual std::optional<std::string> nameOf(const std::optional<std::string>& voiceId) const = 0;
  // Calls the listener after each change of the voices, while the
  // subscription lives.
  virtual platform::Subscription watch(std::function<void()> listener) const = 0;
};

// One take of a segment; empty while it is being made.
struct PerformanceTake {
  std::optional<std::string> audioKey;
  std::chrono::milliseconds length{0};

  bool operator==(const PerformanceTake&) const = default;
};

struct PerformancesState {
  std::vector<PerformanceTake> audios;
  std::size_t chosen = 0;
  std::size_t selected = 0;
  bool playing = false;
  std::chrono::milliseconds position{0};
  bool making = false;
  bool loaded = false;
  std::optional<std::string> error;

  // The selected take's length; zero without one.
  std::chrono::milliseconds duration() const {
    return selected < audios.size() ? audios[selected].length : std::chrono::milliseconds(0);
  }
  // Three more fit while nothing is being made and there would be at most twelve.
  bool canMakeMore() const { return !making && audios.size() + 3 <= 12; }

  bool operator==(const PerformancesState&) const = default;
};

// Made for one segment.
class PerformancesHolder {
 public:
  virtual ~PerformancesHolder() = default;
  virtual const PerformancesState& performancesState() const = 0;
  virtual platform::Stream<PerformancesState> performancesStates() const = 0;

  virtual platform::Task<void> start() = 0;
  virtual platform::Task<void> more() = 0;
  virtual void play(std::size_t index) = 0;
  virtual platform::Task<void> use(std::size_t index) = 0;
  virtual void seek(std::chrono::milliseconds to) = 0;
  virtual platform::Task<void> close() = 0;
};

// Makes the holder of one segment's takes, started by whoever shows them.
using PerformancesFactory = std::function<std::shared_ptr<PerformancesHolder>(const SegmentAt&)>;

}  // namespace tavro::bloc
