/*
 * Feeds short JSON and rule texts to the readers of the homographs, the alignment scores and the
 * network configuration, and checks both the values they give and the exact wording of their
 * errors. The homograph tests share one JSON constant. A rule text goes through readRules first
 * and then, together with the JSON, into Homographs, where each rule's word and sense must match
 * one the JSON lists. Faulty inputs all run through one helper that turns the exception into its
 * message, so a case is no more than an input and a text.
 */
#include "tavro_tinyvoca/dizione/align.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"
#include "tavro_tinyvoca/dizione/homographs.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf8;

// Two words: "read" chosen by a model per sense, "record" a noun-verb word.
constexpr std::string_view kHomographs = R"({
  "words": {
    "read": {"senses": [{"id": "present", "role": "v", "phones": "ɹ ˈiː d"},
                        {"id": "past", "role": "v", "phones": "ɹ ˈɛ d"}],
             "model": {"kind": "tense", "bias": [0.5, -1], "weights": [{"had": -2}, {"will": 2.25}]}},
    "record": {"senses": [{"id": "noun", "role": "n", "phones": "ɹ ˈɛ k ɚ d"},
                          {"id": "verb", "role": "v", "phones": "ɹ ᵻ k ˈɔːɹ d"}],
               "model": {"kind": "noun-verb", "bias": 1, "weights": {"to": 3}}}
  },
  "pooled": {"bias": -0.5, "weights": {"the": -1.5}},
  "plural_bases": ["record"]
})";

// A reader that accepts its input gives "(read)", which then shows up as a mismatch with the
// expected message. Exceptions of other types are not caught here and end the test as failed.
std::string failure(const std::function<void()>& read) {
  try {
    read();
  } catch (const FormatException& error) {
    // The message is copied into the returned string, because the pointer from what() is good only
    // while the exception lives.
    return error.what();
  }
  return "(read)";
}

TEST(Homographs, ReadsSensesModelsAndRules) {
  // Tabs part the three fields, semicolons the conditions, and spaces the values after a colon.
  // The # line gives no rule; read as one, it would fail for want of its three fields.
  const HomographRules rules = readRules(
      u"# word  sense  conditions\n"
      u"read\tpast\tbefore: had has have; next: it\n"
      u"read\tpresent\tfirst\n"
      u"record\tverb\taux: will to\n");
  const Homographs homographs(kHomographs, rules);
  const Homograph& read = homographs.words().at(u"read");
  // ASSERT, not EXPECT: the next line indexes the second sense, and that must not run on a shorter
  // list.
  ASSERT_EQ(read.senses.size(), 2u);
  EXPECT_EQ(toUtf8(read.senses[1].phones), "ɹ ˈɛ d");
  // Biases and weight maps keep their JSON order, so index 1 below is the map with "will". The
  // numbers used here are exact in binary, which lets EXPECT_EQ compare doubles.
  EXPECT_EQ(read.model.biases, (std::vector<double>{0.5, -1.0}));
  EXPECT_EQ(read.model.weightMaps[1].at("will"), 2.25);
  const Homograph& record = homographs.words().at(u"record");
  // An integer bias reads as a double.
  EXPECT_EQ(record.model.biases, (std::vector<double>{1.0}));
  // The noun-verb model writes one bias and one plain weight object instead of lists. Both land in
  // the same vectors that the tense model uses, at index 0.
  EXPECT_EQ(record.model.weightMaps.at(0).at("to"), 3.0);
  EXPECT_EQ(homographs.pooledBias(), -0.5);
  EXPECT_EQ(homographs.pooledWeights().at("the"), -1.5);
  EXPECT_EQ(homographs.pluralBases(), (std::set<std::u16string>{u"record"}));

  // Two rules for one word keep their file order.
  const auto& readRulesInOrder = homographs.rules().at(u"read");
  ASSERT_EQ(readRulesInOrder.size(), 2u);
  EXPECT_EQ(toUtf8(readRulesInOrder[0].sense), "past");
  ASSERT_EQ(readRulesInOrder[0].conditions.size(), 2u);
  EXPECT_EQ(toUtf8(readRulesInOrder[0].conditions[0].name), "before");
  // Values are held as a set, so their order in the rule is lost, while the conditions themselves
  // stay in order.
  EXPECT_EQ(readRulesInOrder[0].conditions[0].values, (std::set<std::u16string>{u"had", u"has", u"have"}));
  EXPECT_EQ(toUtf8(readRulesInOrder[1].conditions[0].name), "first");
  // "first" is a condition without values; the case "first:x" below shows that giving it one is an
  // error.
  EXPECT_TRUE(readRulesInOrder[1].conditions[0].values.empty());

  // Cuts the last member and the comma before it, so the rest is still valid JSON. The text
  // searched for repeats the constant's line break and indent. If that layout changes, find gives
  // npos and erase throws out_of_range.
  std::string withoutBases(kHomographs);
  withoutBases.erase(withoutBases.find(",\n  \"plural_bases\""),
                     std::string_view(",\n  \"plural_bases\": [\"record\"]").size());
  // A missing plural_bases reads as an empty set, whereas a missing "words" or "pooled" is an
  // error.
  EXPECT_TRUE(Homographs(withoutBases, {}).pluralBases().empty());
}

TEST(Homographs, NamesEachFault) {
  // Both helpers return a closure that owns a copy of its text. The parsing therefore runs later,
  // inside failure(), where the exception is caught, and not while the table is being built.
  auto load = [](std::u16string rules) { return [rules] { Homographs(kHomographs, readRules(rules)); }; };
  auto json = [](std::string text) { return [text] { Homographs(text, {}); }; };
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {load(u"read\tpast\tfirst:x\n"), "homograph_rules.txt line 1: bad condition first:x"},
      {load(u"\nread\tpast\tnear: a; next\n"), "homograph_rules.txt line 2: bad condition next"},
      {load(u"read\tpast\tafter: a\n"), "homograph_rules.txt line 1: bad condition after: a"},
      {load(u"read\tpast\tnext: a;\n"), "homograph_rules.txt line 1: bad condition "},
      {load(u"read\tpast\n"), "homograph_rules.txt line 1: expected word, sense, conditions"},
      {load(u"read\tfuture\tfirst\n"), "homograph rule for read names the unknown sense future"},
      {load(u"lead\tmetal\tfirst\n"), "homograph rule for lead names the unknown sense metal"},
      {json("[]"), "homographs.json is not shaped as expected: it is not an object"},
      {json(R"({"pooled": {"bias": 0, "weights": {}}})"),
       "homographs.json is not shaped as expected: \"words\" is missing"},
      {json(R"({"words": {}})"), "homographs.json is not shaped as expected: \"pooled\" is missing"},
      {json(R"({"words": {}, "pooled": {"bias": "1", "weights": {}}})"),
       "homographs.json is not shaped as expected: \"bias\" is not a number"},
      {json(R"({"words": {"a": {"senses": [{"id": "x", "role": "n"}], "model": {}}}, "pooled": {}})"),
       "homographs.json is not shaped as expected: \"phones\" is missing"},
      {json(R"({"words": {}, "pooled": {"bias": true, "weights": {}}})"),
       "homographs.json is not shaped as expected: \"bias\" is not a number"},
  };
  // The case with "phones" missing also has an empty "pooled", so its message holds only as long
  // as words are read before the pooled part.
  for (const auto& c : cases) EXPECT_EQ(failure(c.read), c.message);
  EXPECT_TRUE(failure(json("{\"words\": ")).starts_with("homographs.json is not shaped as expected: "));
}

TEST(AssetJson, ReadsAlignmentScores) {
  // Only one split into listed chunks covers "cks": K takes "ck" (-0.5) and S takes "s" (0). With
  // K as "c", no chunk of S begins with the k left over.
  const Aligner aligner = Aligner::fromJson(R"({"K": {"c": -1, "ck": -0.5}, "S": {"": -3, "s": 0}})");
  const std::vector<std::u16string> symbols{u"K", u"S"};
  const auto chunks = aligner.align(u"cks", symbols);
  ASSERT_TRUE(chunks);
  EXPECT_EQ(*chunks, (std::vector<std::u16string>{u"ck", u"s"}));
  // The texts go wrong at different depths: the top level, a symbol's table, a single score and
  // the JSON syntax. Only the common start of the message is fixed.
  for (const char* bad : {"[]", R"({"K": [1]})", R"({"K": {"c": "high"}})", "{"}) {
    EXPECT_TRUE(failure([&] { Aligner::fromJson(bad); }).starts_with("align.json is not shaped as expected: ")) << bad;
  }
}

TEST(AssetJson, ReadsTheNetworkConfiguration) {
  const G2pModel model =
      G2pModel::load(R"({"letters": "ab'a", "symbols": ["AH0", "B"], "slots": 2, "convs": 1, "layers": 1})", {});
  // A letter listed twice keeps its last place.
  EXPECT_EQ(model.letterId(u'a'), 4);
  // Ids are places in "ab'a" counted from 1: b is 2 and the apostrophe 3, while a stands at 1 and
  // 4 and gets 4.
  EXPECT_EQ(model.letterId(u'b'), 2);
  EXPECT_EQ(model.letterId(u'\''), 3);
  EXPECT_FALSE(model.letterId(u'c'));
  EXPECT_EQ(model.outputSymbols(), (std::vector<std::u16string>{u"AH0", u"B"}));
  EXPECT_EQ(model.slots(), 2);
  EXPECT_TRUE(model.arrays().empty());
  // A fraction such as 2.5 is refused for an integer field, not cut down to 2.
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"symbols": [], "slots": 2, "convs": 1, "layers": 1})",
       "g2p.json is not shaped as expected: \"letters\" is missing"},
      {R"({"letters": "a", "symbols": [1], "slots": 2, "convs": 1, "layers": 1})",
       "g2p.json is not shaped as expected: a symbol is not a string"},
      {R"({"letters": "a", "symbols": [], "slots": 2.5, "convs": 1, "layers": 1})",
       "g2p.json is not shaped as expected: \"slots\" is not an integer"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure([&] { G2pModel::load(c.json, {}); }), c.message);
}

}  // namespace
}  // namespace tavro::tinyvoca
