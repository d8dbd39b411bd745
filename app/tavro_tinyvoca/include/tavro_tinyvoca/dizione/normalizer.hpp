#pragma once

#include "tavro_tinyvoca/dizione/tokens.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The text normaliser of the small voice: rewrites English as an author
// wrote it into the words the voice says (figures, dates, money, signs,
// abbreviations, letter names). Spelled runs are left between U+E000 and
// U+E001 for the tokenizer.
namespace tavro::tinyvoca {

namespace detail {
class Rules;
}

// Whether the voice's dictionary knows a lower-case word.
using WordTest = std::function<bool(std::u16string_view)>;
// Table file name ("units.txt" …) to its text.
using TableTexts = std::map<std::string, std::u16string>;

class Normalizer {
 public:
  // Reads "abbreviations.txt", "units.txt", "chat.txt" and "endings.txt";
  // a missing table or a malformed row throws FormatException.
  Normalizer(WordTest isWord, const TableTexts& tables);
  ~Normalizer();
  Normalizer(Normalizer&&) noexcept;
  Normalizer& operator=(Normalizer&&) noexcept;

  // Never throws on any text: a pass that fails (a match beyond the
  // engine's limits) leaves its text as it was. One text at a time.
  std::u16string rewrite(std::u16string_view text);
  // The rewritten text cut into words and punctuation marks: spelled runs,
  // inline pronunciations, hyphen joins, hisses and chat replies decided.
  std::vector<Token> tokens(std::u16string_view text);

 private:
  std::unique_ptr<detail::Rules> rules_;
};

}  // namespace tavro::tinyvoca
