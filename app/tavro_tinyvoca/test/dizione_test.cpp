/*
 * Loads the complete dictionary object from a small asset set held in memory and checks its
 * lookups, then spoils one part at a time and checks the message the load throws. Both tests start
 * from a set built by smallAssets, which takes some tables from the fixture folder and writes the
 * rest as short literals. These parts depend on each other, so a change to one literal can alter
 * what a test expects elsewhere.
 */
#include "tavro_tinyvoca/dizione/dizione.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::tinyvoca {
namespace {

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty text.
std::u16string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(TINYVOCA_FIXTURE_DIR) / name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text::utf8ToUtf16(bytes);
}

// A small asset set: a lexicon out of order with "bat" twice, and one row
// in each pronunciation table.
DizioneData smallAssets() {
  DizioneData data;
  // Each line is 11 UTF-16 units long with its newline, so the text ends at 33. The faulty "dog"
  // line is appended there, and its message names that offset.
  data.lexiconText = u"cat\tk \u02c8\u00e6 t\nbat\tb \u02c8\u028c t\nbat\tb \u02c8\u00e6 t\n";
  data.alignText = R"({"K": {"c": -1}})";
  data.homographsText = R"({"words": {"read": {"senses": [{"id": "past", "role": "v", "phones": "ɹ ˈɛ d"}],
                             "model": {"kind": "tense", "bias": [0], "weights": [{}]}}},
                            "pooled": {"bias": 0, "weights": {}}})";
  data.g2pText = R"({"letters": "abc", "symbols": ["AE1"], "slots": 2, "convs": 0, "layers": 0})";
  for (const char* name : {"abbreviations.txt", "units.txt", "chat.txt", "endings.txt"}) {
    data.tableTexts[name] = fixture(std::string("assets/") + name);
  }
  // A bar parts the words of a pronunciation. The longest name has three words, which is the
  // nameLength expected below, and the names of several words supply the nameStarts.
  data.tableTexts["exceptions.txt"] =
      u"quinoa\tK IY1 N W AA2\nNew York\tN UW1 | Y AO1 R K\nlos angeles alamos\tL OW1 S | AE1 N | L AH0\n";
  data.tableTexts["function_words.txt"] = u"the\tu\t\u00f0 \u0259\n";
  data.tableTexts["phrases.txt"] = u"kind of\tp\tk \u02c8a\u026a n d | \u0259 v\n";
  // The rule must name a word and sense from the homograph JSON above, or the load fails.
  data.tableTexts["homograph_rules.txt"] = u"read\tpast\tbefore: had\n";
  data.tableTexts["letters.txt"] = u"a\t\u02c8e\u026a\n";
  return data;
}

TEST(Dizione, LoadsASmallAssetSet) {
  const auto dizione = Dizione::load(smallAssets());
  // The lexicon out of order goes through its map, and the later bat wins.
  EXPECT_FALSE(dizione->lexicon().searchesInPlace());
  EXPECT_EQ(dizione->lexicon().value(u"bat"), u"b \u02c8\u00e6 t");
  for (const char16_t* word : {u"cat", u"bat", u"the", u"quinoa"}) EXPECT_TRUE(dizione->isWord(word));
  // Words only in the phrase or name tables are no words of the dictionary.
  for (const char16_t* word : {u"kind", u"new", u"york", u"Quinoa", u""}) EXPECT_FALSE(dizione->isWord(word));
  // Lengths count words in the longest entry: "kind of" gives 2.
  EXPECT_EQ(dizione->phraseLength(), 2u);
  EXPECT_EQ(dizione->nameLength(), 3u);
  // Starts are in lower case though the table has "New York", and the single word "quinoa" is not
  // among them.
  EXPECT_EQ(dizione->nameStarts(), (std::set<std::u16string>{u"new", u"los"}));
  EXPECT_EQ(dizione->g2pModel().letterId(u'c'), 3);
  // The mark ˈ in the row for "a" is read as stress 1.
  EXPECT_EQ(dizione->letters().at(u"a").front().stress, 1);
  // The normaliser asks the dictionary which words it knows.
  EXPECT_FALSE(dizione->normalizer().rewrite(u"the cat").empty());
}

TEST(Dizione, AnyFaultyPartFailsTheLoad) {
  const struct {
    // A plain function pointer will do, because the lambdas capture nothing and get the data as an
    // argument.
    void (*spoil)(DizioneData&);
    const char* message;
  } cases[] = {
      {[](DizioneData& d) { d.tableTexts.erase("phrases.txt"); }, "the table phrases.txt is missing"},
      {[](DizioneData& d) { d.tableTexts.erase("units.txt"); }, "the table units.txt is missing"},
      {[](DizioneData& d) { d.lexiconText += u"dog"; }, "lexicon line without a tab at 33"},
      {[](DizioneData& d) { d.alignText = "[1]"; }, "align.json is not shaped as expected: it is not an object"},
      {[](DizioneData& d) {
         // One local header of a deflated entry "a.npy" and nothing after it.
         d.g2pArrays = {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0, 0, 0,   0,   0,   0,   0,  0,
                        0,   0,   0, 0, 0,  0, 0, 0, 5, 0, 0, 0, 'a', '.', 'n', 'p', 'y'};
       },
       "a.npy in the .npz is compressed (method 8)"},
      {[](DizioneData& d) { d.tableTexts["homograph_rules.txt"] = u"read\tpresent\tfirst\n"; },
       "homograph rule for read names the unknown sense present"},
      {[](DizioneData& d) { d.tableTexts["exceptions.txt"] = u"lonely\n"; },
       "1: expected a word and its pronunciation, separated by a tab or two spaces"},
  };
  for (const auto& c : cases) {
    // A fresh set for each case, so that the damage of one does not reach the next.
    DizioneData data = smallAssets();
    c.spoil(data);
    try {
      Dizione::load(data);
      // Reached only if the load accepts the spoiled set. The failure is noted and the remaining
      // cases still run.
      ADD_FAILURE() << c.message;
    } catch (const FormatException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
