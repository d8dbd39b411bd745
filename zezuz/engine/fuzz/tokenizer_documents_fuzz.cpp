// Reads arbitrary bytes as the two JSON documents a model file carries: each
// reader either fills the tokenizer or gives an error, however deep or
// malformed the text.
#include "text_tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavro::zezuz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TextTokenizer tok;
  std::string error;
  if (!read_tokenizer_json(tok, text, 4, 2, 3, error) && error.empty()) std::abort();
  error.clear();
  if (!read_text_tokenizer_spec(tok, text, 104, 12, error) && error.empty()) std::abort();
  return 0;
}
