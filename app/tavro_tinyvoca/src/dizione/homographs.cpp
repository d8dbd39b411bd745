/*
 * Loads the homograph data that the choice code works from. readRules turns the rule table into
 * conditions grouped by word; the Homographs constructor takes those rules, reads senses, models,
 * plural bases and pooled weights from JSON, and then checks the rules against the senses. The
 * rules therefore have to be read first. Errors in either source are thrown as FormatException
 * during loading, so no half-filled object is left behind.
 */
#include "tavro_tinyvoca/dizione/homographs.hpp"

#include "json_shape.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/tables.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>

namespace tavro::tinyvoca {
namespace {

using Json = nlohmann::json;
using platform::toUtf16;
using platform::toUtf8;

// These names must agree with the branches of holds. A name added here without a branch there
// would be accepted and then act as "near".
constexpr std::array<std::u16string_view, 6> kConditions = {u"aux", u"before", u"next", u"near", u"first", u"joined"};

const detail::JsonShape kShape("homographs.json");

// Reads one word's senses and its model. Senses keep their order in the data, which matters
// because weights are matched to them by index and ties go to the earlier one.
Homograph homograph(const Json& entry) {
  Homograph word;
  for (const Json& sense : kShape.list(kShape.member(entry, "senses"), "\"senses\"")) {
    word.senses.push_back(Sense{kShape.text(kShape.member(sense, "id"), "\"id\""),
                                kShape.text(kShape.member(sense, "role"), "\"role\""),
                                kShape.text(kShape.member(sense, "phones"), "\"phones\"")});
  }
  const Json& model = kShape.member(entry, "model");
  word.model.kind = toUtf8(kShape.text(kShape.member(model, "kind"), "\"kind\""));
  // This kind has a single number and a single map, stored as lists of one so that both kinds
  // share a structure. Other kinds give lists with one item per sense; their lengths are compared
  // only when scoring.
  if (word.model.kind == "noun-verb") {
    word.model.biases.push_back(kShape.number(kShape.member(model, "bias"), "\"bias\""));
    word.model.weightMaps.push_back(kShape.numbers(kShape.member(model, "weights"), "\"weights\""));
  } else {
    for (const Json& bias : kShape.list(kShape.member(model, "bias"), "\"bias\"")) {
      word.model.biases.push_back(kShape.number(bias, "a bias"));
    }
    for (const Json& map : kShape.list(kShape.member(model, "weights"), "\"weights\"")) {
      word.model.weightMaps.push_back(kShape.numbers(map, "\"weights\""));
    }
  }
  return word;
}

}  // namespace

// Splits the third column at semicolons. "aux:have has; first" gives "aux" with the values "have"
// and "has", then "first" with none. Several conditions in a row must all hold; alternatives go in
// separate rows.
HomographRules readRules(std::u16string_view table) {
  HomographRules rules;
  for (const TableRow& row : rows(table)) {
    const std::string line = "homograph_rules.txt line " + std::to_string(row.line);
    if (row.columns.size() != 3) {
      throw FormatException(line + ": expected word, sense, conditions", std::u16string(table));
    }
    HomographRule rule{row.columns[1], {}};
    std::u16string_view rest = row.columns[2];
    while (true) {
      const std::size_t semicolon = rest.find(u';');
      // Without a semicolon find gives npos, and substr(0, npos) takes all that is left. The same
      // holds for the colon below.
      const std::u16string_view part = pyStrip(rest.substr(0, semicolon));
      const std::size_t colon = part.find(u':');
      const std::u16string_view name = part.substr(0, colon);
      const std::u16string_view values = colon == std::u16string_view::npos ? u"" : part.substr(colon + 1);
      const bool known = std::find(kConditions.begin(), kConditions.end(), name) != kConditions.end();
      const bool wantsValues = name != u"first";
      // "first" must have no values and the other names need at least one. An empty part, as after
      // a trailing semicolon, has an unknown name and fails too.
      if (!known || pyStrip(values).empty() == wantsValues) {
        throw FormatException(line + ": bad condition " + toUtf8(part), std::u16string(table));
      }
      RuleCondition condition{std::u16string(name), {}};
      for (std::u16string& value : pySplit(values)) condition.values.insert(std::move(value));
      rule.conditions.push_back(std::move(condition));
      if (semicolon == std::u16string_view::npos) break;
      rest = rest.substr(semicolon + 1);
    }
    // Appending keeps the table order within a word, and choose depends on that order.
    rules[row.columns[0]].push_back(std::move(rule));
  }
  return rules;
}

// The parameter has been moved from once the body runs, so the check at the end has to read
// rules_.
Homographs::Homographs(std::string_view jsonText, HomographRules rules) : rules_(std::move(rules)) {
  const Json json = kShape.object(jsonText);
  // "plural_bases" may be absent; "words" and "pooled" are required.
  if (json.contains("plural_bases")) {
    for (const Json& base : kShape.list(json.at("plural_bases"), "\"plural_bases\"")) {
      pluralBases_.insert(kShape.text(base, "a plural base"));
    }
  }
  const Json& words = kShape.member(json, "words");
  if (!words.is_object()) kShape.fault("\"words\" is not an object");
  for (const auto& [word, entry] : words.items()) words_.insert_or_assign(toUtf16(word), homograph(entry));
  const Json& pooled = kShape.member(json, "pooled");
  pooledBias_ = kShape.number(kShape.member(pooled, "bias"), "\"bias\"");
  pooledWeights_ = kShape.numbers(kShape.member(pooled, "weights"), "\"weights\"");

  // Catches a misspelt sense at load time. A rule for a word that has no entry ends in the same
  // error, since found is then at the end.
  for (const auto& [word, wordRules] : rules_) {
    auto found = words_.find(word);
    for (const HomographRule& rule : wordRules) {
      const bool known =
          found != words_.end() && std::any_of(found->second.senses.begin(), found->second.senses.end(),
                                               [&](const Sense& sense) { return sense.id == rule.sense; });
      if (!known) {
        const std::string message =
            "homograph rule for " + toUtf8(word) + " names the unknown sense " + toUtf8(rule.sense);
        throw FormatException(message, toUtf16(message));
      }
    }
  }
}

}  // namespace tavro::tinyvoca
