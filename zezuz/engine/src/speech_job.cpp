#include "speech_job.h"

#include "cancel_flag.h"

#include <algorithm>

namespace tavro::zezuz {

bool SpeechJob::cancel_requested() const { return cancelled.load() || zezuz::cancel_requested(cancel_flag); }

void SpeechJob::fail_locked(int32_t code, std::string_view message) {
  if (error_code != 0) return;
  error_code = code;
  error_text.assign(message);
}

double SpeechJob::ms_since_start() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_time).count();
}

int32_t next_chunk_end(int32_t decoded, int32_t prefix_rows, int32_t first_chunk_frames, int32_t max_chunk_frames) {
  // The silence frames of the prefix go one at a time, each as soon as its
  // codes are complete: they are never heard, but the decoder's state needs
  // them, and decoding them while generation runs leaves only the first heard
  // chunk to decode before audio starts. That chunk ends first_chunk_frames
  // frames after the prefix; later chunks grow by that step up to
  // max_chunk_frames.
  if (decoded < prefix_rows) return decoded + 1;
  if (decoded == prefix_rows) return prefix_rows + first_chunk_frames;
  return decoded + std::min(first_chunk_frames + decoded - prefix_rows, max_chunk_frames);
}

}  // namespace tavro::zezuz
