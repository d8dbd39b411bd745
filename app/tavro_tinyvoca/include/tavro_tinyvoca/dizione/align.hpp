#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which letters of a written word spell each ARPAbet symbol, by scores
// counted over the dictionary.
namespace tavro::tinyvoca {

// Symbol without stress digit ("AH") to letter chunk to score; higher is
// more likely.
using AlignScores = std::unordered_map<std::u16string, std::unordered_map<std::u16string, double>>;

class Aligner {
 public:
  explicit Aligner(AlignScores scores) : scores_(std::move(scores)) {}
  // "align.json": an object of symbols, each an object of letters and their
  // scores. Throws FormatException for any other shape.
  static Aligner fromJson(std::string_view jsonText);

  // One chunk of zero to four characters per symbol, the chunks making up
  // the whole word; empty when no symbols were given or the word is too
  // long for them. Among equal scores a symbol takes the fewest letters.
  std::optional<std::vector<std::u16string>> align(std::u16string_view word,
                                                   std::span<const std::u16string> arpabet) const;

 private:
  double score(std::u16string_view base, const std::u16string& chunk, std::size_t letters) const;

  AlignScores scores_;
};

}  // namespace tavro::tinyvoca
