// A synthesis job: the generation thread turns the text into codec codes, the
// decoder thread turns them into 24,000 Hz samples that the caller reads.
#pragma once

#include "speech_engine.h"
#include "tavro_zezuz/tavro_zezuz.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavro::zezuz {

inline constexpr int32_t kOutputRate = 24000;

struct SpeechJob {
  explicit SpeechJob(SpeechEngine& owner) : engine(owner) {}

  SpeechEngine& engine;
  std::string text;
  std::string language;
  std::vector<float> speaker_embedding;
  int32_t seed = 0;
  float cfg_scale = 1.0f;
  int32_t frame_limit = 0;
  int32_t first_chunk_frames = 1;
  int32_t max_chunk_frames = 15;
  int32_t* cancel_flag = nullptr;  // the caller's; written by the caller only
  std::thread generation;
  std::thread decoder;

  std::mutex mutex;  // guards everything below but cancelled
  std::condition_variable frames_ready;
  std::condition_variable samples_ready;
  std::vector<int32_t> codes;  // rows of K codes
  int32_t prefix_rows = 0;
  int32_t end_frame = -1;
  bool prefix_ready = false;
  bool generation_done = false;
  std::deque<std::vector<float>> chunks;
  size_t read_pos = 0;
  bool done = false;
  int32_t error_code = 0;
  std::string error_text;
  std::atomic<bool> cancelled{false};
  std::chrono::steady_clock::time_point start_time = std::chrono::steady_clock::now();
  TzStats stats{};

  // cancelled, or the caller's flag is set.
  bool cancel_requested() const;
  // The first failure wins; call with the mutex held.
  void fail_locked(int32_t code, std::string_view text);
  double ms_since_start() const;
};

void run_generation(SpeechJob& job);
void run_decoder(SpeechJob& job);

// Where the decoder's next chunk ends, in frames, after `decoded` frames.
// Chunks follow this schedule whatever the timing of generation, so a seed
// always meets the same chunk sizes and so the same rounding: the same
// samples, bit for bit.
int32_t next_chunk_end(int32_t decoded, int32_t prefix_rows, int32_t first_chunk_frames, int32_t max_chunk_frames);

}  // namespace tavro::zezuz

struct TzJob final : tavro::zezuz::SpeechJob {
  using SpeechJob::SpeechJob;
};
