#include "tavro_tinyvoca/dizione/homographs.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

std::vector<std::u16string> tokensOf(std::u16string_view text) { return pySplit(text); }

// record: a noun-verb model leaning to the noun, and a rule for the verb
// after "to" or "will"; live: an adjective and a verb; bow: a model with one
// class per sense; "records" and "lives" through their plural bases.
constexpr std::string_view kData = R"({
  "words": {
    "record": {"senses": [{"id": "noun", "role": "n", "phones": "ɹ ˈɛ k ɚ d"},
                          {"id": "verb", "role": "v", "phones": "ɹ ᵻ k ˈɔːɹ d"}],
               "model": {"kind": "noun-verb", "bias": -0.5, "weights": {"tp1=TO": 3, "n1=it": 2}}},
    "live": {"senses": [{"id": "adj", "role": "n", "phones": "l ˈaɪ v"},
                        {"id": "verb", "role": "v", "phones": "l ˈɪ v"}],
             "model": {"kind": "noun-verb", "bias": 0, "weights": {}}},
    "bow": {"senses": [{"id": "bend", "role": "v", "phones": "b ˈaʊ"},
                       {"id": "knot", "role": "n", "phones": "b ˈoʊ"}],
            "model": {"kind": "sense", "bias": [0, 0.5], "weights": [{"w=head": 2}, {}]}}
  },
  "plural_bases": ["record", "live"],
  "pooled": {"bias": 0, "weights": {"first": 0}}
})";

Homographs data() { return Homographs(kData, readRules(u"record\tverb\taux: to will\n")); }

std::string chosen(const Homographs& h, std::u16string_view text, std::u16string_view word, bool joined = false) {
  const auto tokens = tokensOf(text);
  const auto at = std::find(tokens.begin(), tokens.end(), word) - tokens.begin();
  return text::utf16ToUtf8(h.choose(pyLower(word), tokens, static_cast<std::size_t>(at), joined).id);
}

TEST(HomographChoice, RulesLookPastAdverbsAndPronounsToTheAuxiliary) {
  const Homographs h = data();
  const struct {
    const char16_t* text;
    const char* sense;
  } cases[] = {
      {u"I want to not record this .", "verb"},
      {u"we will really record this .", "verb"},
      {u"we'll record this .", "verb"},           // "'ll" counts as "will"
      {u"to him , the record stands .", "noun"},  // "," is no skipped tag
      {u"a record !", "noun"},
      // Five tokens back at most: "to" is six back.
      {u"to not never not never not record .", "noun"},
      // The sentence starts after a full stop: "to" belongs to the last one.
      {u"go to . record", "noun"},
  };
  for (const auto& c : cases) EXPECT_EQ(chosen(h, c.text, u"record"), c.sense) << text::utf16ToUtf8(c.text);
}

TEST(HomographChoice, ModelsScoreTheContextFeatures) {
  const Homographs h = data();
  // The noun-verb model: "to" gives the tag TO on the left, "it" next.
  EXPECT_EQ(chosen(h, u"they record it .", u"record"), "verb");
  EXPECT_EQ(chosen(h, u"the record was long .", u"record"), "noun");
  const auto tokens = tokensOf(u"they record it .");
  EXPECT_EQ(h.scores(u"record", tokens, 1), (std::vector<double>{-1.5, 1.5}));
  // A tie of the senses (z = 0) picks the first of the list.
  EXPECT_EQ(chosen(h, u"live", u"live"), "adj");
  // One class per sense: "head" anywhere within six tokens.
  EXPECT_EQ(chosen(h, u"tie a bow .", u"bow"), "knot");
  EXPECT_EQ(chosen(h, u"bow your head .", u"bow"), "bend");
}

TEST(HomographChoice, PluralFormsReadThroughTheirBase) {
  const Homographs h = data();
  const struct {
    const char16_t* text;
    const char16_t* word;
    const char16_t* phones;
  } cases[] = {
      {u"he records it", u"records", u"ɹ ᵻ k ˈɔːɹ d"},
      {u"old records", u"records", u"ɹ ˈɛ k ɚ d"},
      // The -s form of a word whose other reading is an adjective is the verb.
      {u"she lives here", u"lives", u"l ˈɪ v"},
  };
  for (const auto& c : cases) {
    const auto tokens = tokensOf(c.text);
    const auto at = static_cast<std::size_t>(std::find(tokens.begin(), tokens.end(), c.word) - tokens.begin());
    ASSERT_TRUE(h.reads(c.word));
    const ChosenReading reading = h.pronounce(c.word, tokens, at, false);
    EXPECT_EQ(reading.phones, c.phones) << text::utf16ToUtf8(c.text);
    EXPECT_TRUE(reading.plural);
  }
  EXPECT_FALSE(h.pronounce(u"record", tokensOf(u"record"), 0, false).plural);
  for (const char16_t* word : {u"bows", u"recordss", u"cats", u"s"}) EXPECT_FALSE(h.reads(word));
}

TEST(HomographChoice, TagsAndFeaturesOfTheContext) {
  const struct {
    const char16_t* token;
    const char* tag;
  } tags[] = {
      {u"to", "TO"},      {u"The", "DET"}, {u"we", "SUBJ"},     {u"won't", "MODAL"},    {u"John's", "POS"},
      {u"quickly", "LY"}, {u"ly", "W"},    {u"running", "ING"}, {u"wanted", "ED"},      {u"cats", "S"},
      {u"glass", "W"},    {u"bus", "W"},   {u"Paris", "S"},     {u"London", "CAP"},     {u"42", "NUM"},
      {u",", "PUNCT"},    {u"<s>", "<s>"}, {u"</s>", "</s>"},   {u"\u00c9mile", "CAP"},
  };
  for (const auto& c : tags) EXPECT_EQ(homographTag(c.token), c.tag) << text::utf16ToUtf8(c.token);

  const auto tokens = tokensOf(u"No . We read Books .");
  const SentenceSlice sentence = sentenceOf(tokens, 3);
  EXPECT_EQ(sentence.tokens, tokensOf(u"We read Books ."));
  EXPECT_EQ(sentence.position, 1u);
  EXPECT_EQ(homographFeatures(sentence),
            (std::vector<std::string>{"tp1=SUBJ", "tp2=<s>", "tn1=S", "tn2=PUNCT", "tp2p1=<s>+SUBJ", "tp1n1=SUBJ+S",
                                      "tn1n2=S+PUNCT", "p1=we", "p2=<s>", "n1=books", "n2=.", "w=books", "w=we"}));
  // At the start of a sentence: "first" and "<s>"; before the closing mark
  // the mark is R1 and "</s>" R2; a capital elsewhere gives "cap".
  const auto start = homographFeatures(sentenceOf(tokensOf(u"Record it ."), 0));
  EXPECT_EQ(start[0], "tp1=<s>");
  EXPECT_EQ(start[7], "first");
  const auto end = homographFeatures(sentenceOf(tokensOf(u"a Record ."), 1));
  EXPECT_EQ(end[2], "tn1=PUNCT");
  EXPECT_EQ(end[3], "tn2=</s>");
  EXPECT_EQ(end[7], "cap");
  // The words nearby do not depend on their order.
  auto nearby = [](std::u16string_view text, std::size_t at) {
    auto all = homographFeatures(sentenceOf(tokensOf(text), at));
    return std::vector<std::string>(all.end() - 3, all.end());
  };
  EXPECT_EQ(nearby(u"zeta alpha read mid", 2), nearby(u"mid zeta read alpha", 2));
}

TEST(HomographChoice, BrokenDataFailsTheTextNotTheProgram) {
  const struct {
    std::string_view json;
    const char16_t* word;
    const char* message;
  } cases[] = {
      {R"({"words": {}, "plural_bases": ["wind"], "pooled": {"bias": 0, "weights": {}}})", u"winds",
       "the homograph data for wind lists it as a plural base but not as a homograph"},
      {R"({"words": {"live": {"senses": [{"id": "adj", "role": "n", "phones": "l ˈaɪ v"}],
          "model": {"kind": "noun-verb", "bias": 0, "weights": {}}}}, "plural_bases": ["live"],
          "pooled": {"bias": 0, "weights": {}}})",
       u"lives", "the homograph data for live has an adjective sense but no verb sense"},
      {R"({"words": {"bow": {"senses": [{"id": "a", "role": "v", "phones": "b ˈaʊ"}, {"id": "b", "role": "n", "phones": "b ˈoʊ"}],
          "model": {"kind": "sense", "bias": [0], "weights": [{}]}}}, "pooled": {"bias": 0, "weights": {}}})",
       u"bow", "the homograph data for bow does not give one bias and one weight map per sense"},
      {R"({"words": {"bow": {"senses": [], "model": {"kind": "noun-verb", "bias": 0, "weights": {}}}},
          "pooled": {"bias": 0, "weights": {}}})",
       u"bow", "the homograph data for bow has no senses"},
  };
  for (const auto& c : cases) {
    const Homographs h(c.json, {});
    try {
      h.pronounce(c.word, tokensOf(c.word), 0, false);
      ADD_FAILURE() << "read " << text::utf16ToUtf8(c.word);
    } catch (const PhonemizeError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
