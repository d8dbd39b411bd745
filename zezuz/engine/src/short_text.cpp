/*
 * Lengthens a very short text before speech and judges the frames generated from it.
 * extend_short_text joins the filler to the text with a pause or a sentence end; ShortTextCut then
 * takes the frames in order, asks is_silent_frame about each and reports where to cut.
 * frame_budget bounds the generation steps separately.
 */
#include "short_text.h"

#include <zezuz_utf8/utf8.h>

#include <algorithm>

namespace tavro::zezuz {
namespace {

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

int32_t count_words(std::string_view text) {
  int32_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool space = is_ascii_space(c);
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

std::string extend_short_text(std::string text, const ShortTextSettings& settings, std::string_view filler,
                              size_t pause_buckets) {
  const std::string& marker = settings.pause_marker;
  bool marker_fits = false;
  if (marker.size() == 3) {
    // A three-byte character whose low twelve bits, less three, name its bucket.
    const utf8::Read read = utf8::read_at(marker, 0);
    // U+E005 gives 5 - 3 = 2, which needs at least three pause buckets; a negative result never
    // fits.
    const int p = static_cast<int>(read.code_point & 0xFFF) - 3;
    marker_fits = read.well_formed && read.length == 3 && p >= 0 && static_cast<size_t>(p) < pause_buckets;
  }
  if (marker_fits) {
    text += marker;
  } else {
    // "Hello, " becomes "Hello." and "Hi!" keeps its mark. A text stripped to nothing gets no full
    // stop, just the line break.
    while (!text.empty() &&
           (is_ascii_space(text.back()) || std::string_view(",;:").find(text.back()) != std::string_view::npos)) {
      text.pop_back();
    }
    if (!text.empty() && std::string_view(".!?").find(text.back()) == std::string_view::npos) {
      text += '.';
    }
    text += '\n';
  }
  text.append(filler);
  return text;
}

bool is_silent_frame(const ShortTextSettings& settings, const int32_t* codes, int32_t codebooks) {
  // Fewer codebooks than the table has are fine, as the sum then uses its first rows.
  if (codebooks > settings.silence_codebooks) return false;  // the weights do not cover it
  int64_t sum = 0;
  for (int32_t k = 0; k < codebooks; ++k) {
    if (codes[k] < 0 || codes[k] >= settings.silence_codebook_size) return false;
    sum += settings.silence_weights[static_cast<size_t>(k) * settings.silence_codebook_size + codes[k]];
  }
  return sum > settings.silence_threshold;
}

// Voiced frames count in total, not in a row, and silence before cut_min_voiced of them is
// ignored. The result is an exclusive end: with frames 20, 21 and 22 silent, j = 22 returns 21, so
// frame 20 is the last one kept.
std::optional<int32_t> ShortTextCut::add_frame(int32_t j, const int32_t* codes, int32_t codebooks) {
  if (!is_silent_frame(settings_, codes, codebooks)) {
    ++voiced_;
    silent_run_ = 0;
  } else if (voiced_ >= settings_.cut_min_voiced) {
    // Keep the first silent frame of a run of three, drop the others.
    if (++silent_run_ == 3) return j + 2 - silent_run_;
  }
  if (j >= 59) return j + 1;
  return std::nullopt;
}

int32_t frame_budget(int32_t frame_limit, size_t text_bytes, bool short_text, int32_t codebooks, int32_t context_length,
                     int32_t prompt_length) {
  int64_t n = frame_limit;
  // Without a limit from the caller, 100 bytes give 210 steps, and 40 bytes give 120, raised to
  // 150.
  if (n <= 0) n = std::clamp<int64_t>(static_cast<int64_t>(3 * text_bytes / 2 + 60), 150, 1500);
  if (short_text) n = std::min<int64_t>(n, int64_t{codebooks} + 61);
  // Applied last so that the context bounds even an explicit limit; a long prompt can make the
  // result zero or negative.
  n = std::min<int64_t>(n, int64_t{context_length} - prompt_length - 1);
  return static_cast<int32_t>(n);
}

}  // namespace tavro::zezuz
