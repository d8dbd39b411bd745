/*
 * Shares out the letters of a word among its ARPABET symbols, so that the chunks put end to end
 * give the word again. fromJson loads the scores for pairs of symbol and letters, and score
 * supplies a fallback for unseen pairs. align fills a table of best sums symbol by symbol, then
 * walks back through the recorded choices to recover the chunks.
 */
#include "tavro_tinyvoca/dizione/align.hpp"

#include "json_shape.hpp"

#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::tinyvoca {
namespace {

constexpr double kUnreached = -1e18;
// This also bounds what can be aligned: three symbols cover at most twelve letters, so a word of
// thirteen is refused at once.
constexpr std::size_t kMostLetters = 4;

}  // namespace

// Symbols and chunks are converted to UTF-16 because align looks them up in that form.
Aligner Aligner::fromJson(std::string_view jsonText) {
  const detail::JsonShape shape("align.json");
  const nlohmann::json json = shape.object(jsonText);
  AlignScores scores;
  for (const auto& [symbol, letters] : json.items()) {
    std::unordered_map<std::u16string, double> byLetters;
    for (const auto& [chunk, score] : shape.numbers(letters, "a symbol's scores")) {
      byLetters.insert_or_assign(platform::toUtf16(chunk), score);
    }
    scores.insert_or_assign(platform::toUtf16(symbol), std::move(byLetters));
  }
  return Aligner(std::move(scores));
}

double Aligner::score(std::u16string_view base, const std::u16string& chunk, std::size_t letters) const {
  auto symbol = scores_.find(std::u16string(base));
  if (symbol != scores_.end()) {
    auto found = symbol->second.find(chunk);
    if (found != symbol->second.end()) return found->second;
  }
  // Unseen pairs: one letter is the likeliest, each letter more or fewer costs 2.
  return -14.0 - 2.0 * std::abs(static_cast<double>(letters) - 1.0);
}

std::optional<std::vector<std::u16string>> Aligner::align(std::u16string_view word,
                                                          std::span<const std::u16string> arpabet) const {
  // Counting in code points keeps a surrogate pair from being split between two symbols.
  const std::u32string letters = codePoints(word);
  const std::size_t symbols = arpabet.size();
  const std::size_t n = letters.size();
  if (symbols == 0 || kMostLetters * symbols < n) return std::nullopt;

  // best[j][l] is the highest sum for giving the first l letters to the first j symbols, and
  // back[j][l] is how many letters symbol j took in that split.
  std::vector<std::vector<double>> best(symbols + 1, std::vector<double>(n + 1, kUnreached));
  std::vector<std::vector<std::size_t>> back(symbols + 1, std::vector<std::size_t>(n + 1, 0));
  best[0][0] = 0;
  for (std::size_t j = 1; j <= symbols; ++j) {
    const std::u16string_view base = arpaBase(arpabet[j - 1]);
    for (std::size_t l = 0; l <= n; ++l) {
      for (std::size_t m = 0; m <= std::min(l, kMostLetters); ++m) {
        const double before = best[j - 1][l - m];
        // A cell that no split reaches must not be built on, or its marker value would pass for a
        // score.
        if (!(before > kUnreached)) continue;
        const std::u16string chunk = fromCodePoints(std::u32string_view(letters).substr(l - m, m));
        const double candidate = before + score(base, chunk, m);
        // The strict comparison settles ties in favour of the smaller chunk, since m counts
        // upward.
        if (candidate > best[j][l]) {
          best[j][l] = candidate;
          back[j][l] = m;
        }
      }
    }
  }
  if (best[symbols][n] <= kUnreached) return std::nullopt;

  std::vector<std::u16string> chunks(symbols);
  std::size_t l = n;
  // Only best[0][0] was reachable at the start, so this walk ends with l at 0 and no letter left
  // over.
  for (std::size_t j = symbols; j >= 1; --j) {
    const std::size_t m = back[j][l];
    chunks[j - 1] = fromCodePoints(std::u32string_view(letters).substr(l - m, m));
    l -= m;
  }
  return chunks;
}

}  // namespace tavro::tinyvoca
