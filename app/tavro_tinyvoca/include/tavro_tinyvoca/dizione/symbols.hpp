#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The phones the voice speaks, the plain-text notation the asset files
// write them in, and the speech model's token vocabulary.
namespace tavro::tinyvoca {

// The front end's error; what() is the bare message.
class PhonemizeError : public std::runtime_error {
 public:
  explicit PhonemizeError(const std::string& message) : std::runtime_error(message) {}
  // "PhonemizeError: " and the message.
  virtual std::string describe() const { return "PhonemizeError: " + std::string(what()); }
};

// A text with no phone in it.
class NothingToPronounce : public PhonemizeError {
 public:
  NothingToPronounce() : PhonemizeError("the text has nothing to pronounce") {}
  std::string describe() const override { return "NothingToPronounce: " + std::string(what()); }
};

// One phone of the inventory and its stress: 0 unstressed, 1 primary,
// 2 secondary.
struct Ph {
  std::u16string phone;
  int stress = 0;
  bool operator==(const Ph&) const = default;
};
using Phones = std::vector<Ph>;

// The 26 consonants and the 33 vowels, in token order. Syllabic l and n,
// the r-coloured vowels and the triphthongs count as vowels.
std::span<const std::u16string_view> consonantPhoneList();
std::span<const std::u16string_view> vowelPhoneList();
bool isPhone(std::u16string_view symbol);
bool isVowelPhone(std::u16string_view symbol);

// The twelve marks that become tokens of their own, in token order.
std::span<const std::u16string_view> punctuationMarks();

// Phones separated by white space, each vowel optionally led by U+02C8
// (primary stress) or U+02CC (secondary). Throws PhonemizeError on a
// phone outside the inventory or a stressed consonant.
Phones fromText(std::u16string_view text);

// The inventory phones that stand for a symbol: itself, its row of the
// foreign phones, or the same after dropping marks and length; empty when
// nothing fits.
std::optional<std::vector<std::u16string>> canonical(std::u16string_view symbol);

// The token id of a symbol (0 to 75), or empty for a symbol outside the
// vocabulary.
std::optional<int> symbolId(std::u16string_view symbol);
inline constexpr int kSymbolCount = 76;

// A punctuation mark, or the stress groups of a run of words.
struct Piece {
  std::optional<std::u16string> mark;
  std::vector<Phones> groups;
  bool isPunctuation() const { return mark.has_value(); }
};

// The model input of one text: equal-length lists of token symbols, ids
// and stress values.
struct Phonemized {
  std::vector<std::u16string> symbols;
  std::vector<int> ids;
  std::vector<int> stress;
};

// "<bos>", the pieces' tokens with "<sp>" between stress groups and runs
// of one mark collapsed, then "<eos>". Throws NothingToPronounce when no
// phone results, PhonemizeError for a mark outside the vocabulary.
Phonemized tokenize(std::span<const Piece> pieces);

}  // namespace tavro::tinyvoca
