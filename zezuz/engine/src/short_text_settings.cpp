/*
 * Parses the JSON settings document into a ShortTextSettings and keeps one copy for the whole
 * process. The silence weights arrive as base64 text, are decoded to signed bytes, checked against
 * the stated table size and widened to 32 bits. Bad input is reported by exception, so a caller
 * never receives half-filled settings.
 */
#include "short_text_settings.h"

#include "embedded_documents.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace tavro::zezuz {
namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64 up to the first "=" or the end; leftover bits are dropped.
std::vector<int8_t> decode_weights(std::string_view text) {
  std::vector<int8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int pending = 0;
  for (const char c : text) {
    if (c == '=') break;
    const int v = base64_value(c);
    // Line breaks and spaces are rejected too, so the weights must be one unbroken string.
    if (v < 0) throw std::runtime_error("short_text.json: invalid base64 in silence.weights");
    bits = (bits << 6) | static_cast<uint32_t>(v);
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      // Takes the oldest eight unread bits; the narrowing drops bits already used, which stay
      // above them in the accumulator. "/w==" reads 63 and 48, twelve bits in all, and yields
      // 0xFF, stored as -1, with four bits left over.
      bytes.push_back(static_cast<int8_t>(static_cast<uint8_t>(bits >> pending)));
    }
  }
  return bytes;
}

}  // namespace

ShortTextSettings parse_short_text_settings(std::string_view document) {
  // Throws on malformed JSON, as at() does below for a missing key, so every setting read here is
  // mandatory.
  const auto doc = nlohmann::json::parse(document.begin(), document.end());
  const auto& silence = doc.at("silence");
  const auto& cut = doc.at("cut");
  ShortTextSettings s;
  s.pause_marker = doc.at("pause_marker").get<std::string>();
  s.max_words = doc.at("max_words").get<int32_t>();
  s.max_ratio[0] = doc.at("max_ratio").at(0).get<int32_t>();
  s.max_ratio[1] = doc.at("max_ratio").at(1).get<int32_t>();
  s.cut_lookback = cut.at("lookback").get<int32_t>();
  s.cut_min_voiced = cut.at("min_voiced").get<int32_t>();
  s.cut_max_frames = cut.at("max_frames").get<int32_t>();
  s.cut_max_retries = cut.at("max_retries").get<int32_t>();
  s.silence_codebooks = silence.at("n_codebooks").get<int32_t>();
  s.silence_codebook_size = silence.at("codebook_size").get<int32_t>();
  s.silence_threshold = silence.at("threshold").get<int32_t>();
  const std::vector<int8_t> weights = decode_weights(silence.at("weights").get<std::string>());
  // is_silent_frame indexes the table by codebook and code without checking its size, so it relies
  // on this match. Two codebooks of 1024 codes need exactly 2048 weights; the 64-bit product
  // cannot overflow.
  if (static_cast<int64_t>(weights.size()) != int64_t{s.silence_codebooks} * int64_t{s.silence_codebook_size}) {
    throw std::runtime_error("short_text.json: silence.weights is not n_codebooks x codebook_size int8");
  }
  s.silence_weights.assign(weights.begin(), weights.end());
  for (const auto& [code, filler] : doc.at("fillers").items()) {
    s.fillers[code] = filler.get<std::string>();
  }
  return s;
}

const ShortTextSettings& short_text_settings() {
  static std::once_flag once;
  static std::optional<ShortTextSettings> settings;
  // If parsing throws, the flag stays unset and the next call tries again, so the dereference
  // below is reached only with settings in place. Concurrent first callers wait for the one that
  // parses.
  std::call_once(once, [] { settings = parse_short_text_settings(short_text_document()); });
  return *settings;
}

}  // namespace tavro::zezuz
