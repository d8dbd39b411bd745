// Settings for speaking a text of only a word or two, read once from the
// short-text settings document.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

struct ShortTextSettings {
  std::string pause_marker;
  int32_t max_words = 0;
  int32_t max_ratio[2] = {0, 0};
  int32_t cut_lookback = 0, cut_min_voiced = 0, cut_max_frames = 0, cut_max_retries = 0;
  int32_t silence_codebooks = 0, silence_codebook_size = 0, silence_threshold = 0;
  std::vector<int32_t> silence_weights;  // row-major, one row per codebook
  std::map<std::string, std::string> fillers;
};

// Parses a short-text settings document; throws on a bad one.
ShortTextSettings parse_short_text_settings(std::string_view document);

// The process's settings, read from the compiled-in document on first use.
const ShortTextSettings& short_text_settings();

}  // namespace tavro::zezuz
