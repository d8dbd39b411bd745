#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Words written alike and said differently by sense: their readings and a
// small linear model per word ("homographs.json"), and hand-written rules
// ("homograph_rules.txt") that pick a sense from the words around it.
namespace tavro::tinyvoca {

struct Sense {
  std::u16string id;
  std::u16string role;    // "v" for the verb reading, "n" for the noun
  std::u16string phones;  // phone text
};

// "noun-verb": one bias and one weight map scoring the verb senses against
// the others; any other kind: one bias and one weight map per sense.
struct SenseModel {
  std::string kind;
  std::vector<double> biases;
  std::vector<std::unordered_map<std::string, double>> weightMaps;
};

struct Homograph {
  std::vector<Sense> senses;
  SenseModel model;
};

// A rule's condition: "first", or "joined", "aux", "before", "next" or
// "near" with the words it accepts.
struct RuleCondition {
  std::u16string name;
  std::set<std::u16string> values;
};

struct HomographRule {
  std::u16string sense;
  std::vector<RuleCondition> conditions;
};

// Word to its rules, in file order.
using HomographRules = std::map<std::u16string, std::vector<HomographRule>>;

// Throws FormatException for a row without three columns or a malformed
// condition, naming its line.
HomographRules readRules(std::u16string_view text);

// A word's sentence within the token texts of a whole text: from after the
// last ".", "?" or "!" before it to its own closing mark, and where the
// word stands in it.
struct SentenceSlice {
  std::vector<std::u16string> tokens;
  std::size_t position = 0;
};
SentenceSlice sentenceOf(std::span<const std::u16string> tokens, std::size_t index);

// The coarse class of a context token: closed-class words by table, then
// endings ("POS", "LY", "ING", "ED", "S"), "NUM", "PUNCT", "CAP" or "W".
std::string homographTag(std::u16string_view token);

// The context features of the word at position in its sentence, in the
// order the models were trained on.
std::vector<std::string> homographFeatures(const SentenceSlice& sentence);

// The sense's phone text, and whether the -s ending is to be added.
struct ChosenReading {
  std::u16string phones;
  bool plural = false;
};

class Homographs {
 public:
  // jsonText is "homographs.json"; throws FormatException when it is not
  // shaped as the format says, or when a rule names a sense its word lacks.
  Homographs(std::string_view jsonText, HomographRules rules);

  const std::map<std::u16string, Homograph>& words() const { return words_; }
  double pooledBias() const { return pooledBias_; }
  const std::unordered_map<std::string, double>& pooledWeights() const { return pooledWeights_; }
  const std::set<std::u16string>& pluralBases() const { return pluralBases_; }
  const HomographRules& rules() const { return rules_; }

  // A homograph word, or a plural base and "s".
  bool reads(std::u16string_view word) const;
  // The reading of such a word at index of the text's token texts; joined
  // tells that it is glued to the word before. Data that breaks the
  // model's conditions throws PhonemizeError.
  ChosenReading pronounce(std::u16string_view word, std::span<const std::u16string> tokens, std::size_t index,
                          bool joined) const;
  // The first rule that holds names the sense, else the model's best score.
  const Sense& choose(std::u16string_view word, std::span<const std::u16string> tokens, std::size_t index,
                      bool joined) const;
  // One score per sense.
  std::vector<double> scores(std::u16string_view word, std::span<const std::u16string> tokens, std::size_t index) const;

 private:
  std::map<std::u16string, Homograph> words_;
  double pooledBias_ = 0;
  std::unordered_map<std::string, double> pooledWeights_;
  std::set<std::u16string> pluralBases_;
  HomographRules rules_;
};

}  // namespace tavro::tinyvoca
