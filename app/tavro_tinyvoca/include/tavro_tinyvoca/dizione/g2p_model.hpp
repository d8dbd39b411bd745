#pragma once

#include "tavro_tinyvoca/dizione/npz.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The letter-to-sound network's files: "g2p.json" (the letters it reads,
// the symbols it writes and its sizes) and "g2p.npz" (its weights).
namespace tavro::tinyvoca {

class G2pModel {
 public:
  // Throws FormatException for a configuration of another shape or a
  // malformed archive.
  static G2pModel load(std::string_view jsonText, std::span<const std::uint8_t> npzBytes);

  const std::map<std::string, NpArray>& arrays() const { return arrays_; }
  // The input id of a UTF-16 code unit (from 1), or empty.
  std::optional<int> letterId(char16_t letter) const;
  // Output class k (from 1) is symbol k - 1 here; class 0 is the blank.
  const std::vector<std::u16string>& outputSymbols() const { return outputSymbols_; }
  std::int64_t slots() const { return slots_; }
  std::int64_t convs() const { return convs_; }
  std::int64_t layers() const { return layers_; }

  // The word lower-cased and decomposed, without the characters the
  // network has no id for and without apostrophes at either end.
  std::u16string spellable(std::u16string_view word) const;
  // The network's ARPAbet guess (vowels with a stress digit); empty for a
  // word with nothing spellable. Throws FormatException when an array the
  // network needs is missing or of another shape.
  std::vector<std::u16string> predict(std::u16string_view word) const;
  // One row of log-probabilities (blank first) per frame of a spellable
  // text; throws std::out_of_range for a character without an id.
  std::vector<std::vector<float>> logProbabilities(std::u16string_view text) const;

 private:
  std::map<std::string, NpArray> arrays_;
  std::unordered_map<char16_t, int> letterIds_;
  std::vector<std::u16string> outputSymbols_;
  std::int64_t slots_ = 0;
  std::int64_t convs_ = 0;
  std::int64_t layers_ = 0;
};

}  // namespace tavro::tinyvoca
