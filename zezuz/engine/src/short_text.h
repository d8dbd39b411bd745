// Speaking a text of a word or two: deciding that a text is short, adding the
// pause and filler sentence, and finding where to cut the generated frames.
#pragma once

#include "short_text_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::zezuz {

// Maximal runs of bytes other than ASCII white space.
int32_t count_words(std::string_view text);

// Appends the pause marker (when the model has that pause bucket) or a
// sentence end, then the filler sentence.
std::string extend_short_text(std::string text, const ShortTextSettings& settings, std::string_view filler,
                              size_t pause_buckets);

// Silent when every code is in range and the weight sum is above the threshold.
bool is_silent_frame(const ShortTextSettings& settings, const int32_t* codes, int32_t codebooks);

// Watches the frames of a short text in order and says where its speech ends:
// at the first of three silent frames after enough voiced ones, or after the
// 60th frame.
class ShortTextCut {
 public:
  explicit ShortTextCut(const ShortTextSettings& settings) : settings_(settings) {}
  // Frame j (from 0) with one code per codebook; the cut's end frame relative
  // to the first generated frame once it is made.
  std::optional<int32_t> add_frame(int32_t j, const int32_t* codes, int32_t codebooks);

 private:
  const ShortTextSettings& settings_;
  int32_t voiced_ = 0;
  int32_t silent_run_ = 0;
};

// The number of generation steps a job may take; below 16 the text is too long.
int32_t frame_budget(int32_t frame_limit, size_t text_bytes, bool short_text, int32_t codebooks, int32_t context_length,
                     int32_t prompt_length);

}  // namespace tavro::zezuz
