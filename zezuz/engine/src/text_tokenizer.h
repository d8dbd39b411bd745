// The text tokenizer of a loaded backbone model: its byte-level BPE
// vocabulary and merges, literal added tokens and the marker rows that the
// model's marker document declares. Filled once while the model loads, then
// shared read-only by every job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::zezuz {

struct AddedToken {
  std::string content;  // never empty
  int32_t id = 0;       // before the offset
};

struct PhonemeInventory {
  std::string open_marker = "\xEE\x80\x80";   // U+E000
  std::string close_marker = "\xEE\x80\x81";  // U+E001
  int32_t open_id = -1;
  int32_t close_id = -1;
  std::vector<std::string> symbols;  // symbol i has the id open_id + 2 + i
};

// Merge keys join the two symbols with this byte, which no byte symbol holds.
inline constexpr char kMergeSeparator = '\x01';

struct TextTokenizer {
  std::unordered_map<std::string, int32_t> vocab;
  std::unordered_map<std::string, int32_t> merges;  // "left\x01right" -> rank
  std::vector<AddedToken> added_tokens;
  int32_t offset = 4;
  int32_t bos = 2;
  int32_t eos = 3;
  std::string spec_text;
  bool has_phonemes = false;
  PhonemeInventory phonemes;
  int32_t start_id = -1;
  std::vector<int32_t> pause_ids;  // at most 8
  std::vector<double> pause_seconds;
  int32_t first_extra_id = -1;
  int32_t extra_rows = 0;
};

// Reads the byte-level BPE tokenizer document into a reset record.
bool read_tokenizer_json(TextTokenizer& tokenizer, std::string_view text, int32_t offset, int32_t bos, int32_t eos,
                         std::string& error);

// Reads the tokenizer's marker document (id convention and marker rows) for a backbone
// whose text embedding has text_vocab + 1 + text_extra_tokens rows.
bool read_text_tokenizer_spec(TextTokenizer& tokenizer, std::string_view text, uint32_t text_vocab,
                              uint32_t text_extra_tokens, std::string& error);

}  // namespace tavro::zezuz
