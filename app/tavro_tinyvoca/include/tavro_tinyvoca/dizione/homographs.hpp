#pragma once

#include <map>
#include <set>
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

 private:
  std::map<std::u16string, Homograph> words_;
  double pooledBias_ = 0;
  std::unordered_map<std::string, double> pooledWeights_;
  std::set<std::u16string> pluralBases_;
  HomographRules rules_;
};

}  // namespace tavro::tinyvoca
