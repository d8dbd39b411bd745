// Turns a request text into the ids of the backbone's text embedding rows:
// marker characters, literal added tokens, then byte-level BPE on pieces.
#pragma once

#include "text_tokenizer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::zezuz {

// Replaces ids with bos, the ids of the text and eos; false with the message
// when the text's markers do not suit the tokenizer (ids then hold a prefix).
bool tokenizer_encode(const TextTokenizer& tokenizer, std::string_view text, std::vector<int32_t>& ids,
                      std::string& error);

// Empty when the markers of the text suit the loaded model, else the message.
std::string check_text_markers(const TextTokenizer& tokenizer, std::string_view text);

// The pieces [begin, end) byte ranges that BPE merges stay inside of.
std::vector<std::pair<size_t, size_t>> split_pieces(std::string_view text, size_t begin, size_t end);

// The byte-to-character mapping of byte-level BPE, as UTF-8 texts.
const std::array<std::string, 256>& byte_symbols();

}  // namespace tavro::zezuz
