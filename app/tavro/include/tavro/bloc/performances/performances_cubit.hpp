#pragma once

#include <tavro/bloc/performances/performance_takes.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The takes of one segment of prepared audio: heard in turn, three more
// made at a time (twelve at most), and the one that reading aloud and the
// audiobook use chosen. Playing and making run side by side; closing ends
// both, and answers that arrive later change nothing.
//
// Always shared-owned (std::make_shared): work still running after the
// dialog lets go keeps the holder alive until it ends.
namespace tavro::bloc {

class PerformancesCubit final : public platform::Cubit<PerformancesState>,
                                public PerformancesHolder,
                                public std::enable_shared_from_this<PerformancesCubit> {
 public:
  PerformancesCubit(std::shared_ptr<PerformanceTakes> takes, SegmentAt segment);

  const PerformancesState& performancesState() const override { return state(); }
  platform::Stream<PerformancesState> performancesStates() const override { return stream(); }

  // Loads the stored takes, selects the chosen one, and makes takes until
  // there are three.
  platform::Task<void> start() override;
  platform::Task<void> more() override;
  platform::Task<void> use(std::size_t index) override;
  // Plays the take, or pauses it when it is the one playing; a take chosen
  // while another plays starts at the same fraction of its length.
  void play(std::size_t index) override;
  platform::Task<void> pause();
  // Clamped to the selected take's length.
  void seek(std::chrono::milliseconds to) override;
  platform::Task<void> close() override;

 private:
  platform::Task<void> playTake(std::size_t index);
  platform::Task<void> playFrom(std::size_t index, std::chrono::milliseconds from);
  platform::Task<void> make(std::size_t count);
  platform::Task<void> makeHeld(std::size_t count);
  // The state with the takes as they now stand.
  PerformancesState withTakes(PerformancesState next) const;
  bool made(std::size_t index) const { return index < audios_.size() && audios_[index].has_value(); }

  std::shared_ptr<PerformanceTakes> takes_;
  SegmentAt segment_;
  std::vector<std::optional<voices::VoiceAudio>> audios_;
  // Every play, pause and close takes the next number; a playback whose
  // number has passed changes nothing.
  int playToken_ = 0;
  // The flag of the take being made.
  std::optional<voices::VoiceCancel> cancel_;
};

}  // namespace tavro::bloc
