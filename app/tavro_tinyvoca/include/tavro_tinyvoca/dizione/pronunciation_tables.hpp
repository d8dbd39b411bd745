#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The hand-written pronunciation tables: exceptions (single words and
// several-word names), function words, phrases and letter names. A
// malformed row throws FormatException with its line; a bad pronunciation
// throws PhonemizeError.
namespace tavro::tinyvoca {

// The words of a several-word entry, hashed once.
class WordsKey {
 public:
  explicit WordsKey(std::vector<std::u16string> words);
  const std::vector<std::u16string>& words() const { return words_; }
  std::size_t hash() const { return hash_; }
  bool operator==(const WordsKey& other) const { return words_ == other.words_; }

 private:
  std::vector<std::u16string> words_;
  std::size_t hash_;
};

struct WordsKeyHash {
  std::size_t operator()(const WordsKey& key) const { return key.hash(); }
};

// One pronunciation: ARPAbet still to be converted with the word's letters,
// or phones.
struct Entry {
  std::optional<std::vector<std::u16string>> arpabetSymbols;
  std::optional<Phones> phones;
};

// How a word or phrase takes stress in its clause: one of "u", "uf", "ur",
// "s", "ss", "si", "pf", "p", its form and the form it takes when promoted.
struct FunctionWord {
  std::u16string stressClass;
  Phones form;
  std::optional<Phones> finalForm;
};

// One form for the whole phrase, or (class "p") one per word.
struct Phrase {
  std::u16string stressClass;
  std::vector<Phones> forms;
  std::optional<Phones> finalForm;
};

// One-word rows of "exceptions.txt", keyed by the lower-case word.
std::unordered_map<std::u16string, Entry> pronunciations(std::u16string_view text);
// Rows of "exceptions.txt" with several words, one entry per word.
std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash> names(std::u16string_view text);
std::unordered_map<std::u16string, FunctionWord> functionWords(std::u16string_view text);
std::unordered_map<WordsKey, Phrase, WordsKeyHash> phrases(std::u16string_view text);
// "letters.txt": a letter to the phones of its name (empty when not given).
std::map<std::u16string, Phones> letterNames(std::u16string_view text);

}  // namespace tavro::tinyvoca
