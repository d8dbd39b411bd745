/*
 * Builds clauses from tables of short phone texts and checks what happens to their phones: stress
 * settled by word kind, one vowel raised, sounds changed between neighbours, and joined words
 * merged into groups. Rows become Unit lists, which stressClause and joinClause change in place,
 * and the result is turned back into text so that a failure prints readable phones. Each step is
 * tested alone, and no test passes one step's result to the next.
 */
#include "tavro_tinyvoca/dizione/clause.hpp"
#include "phone_text.hpp"

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

using test::show;

// Spaces part the phones, so "k ˈɑːɹ" is two phones and "k ˈɑː ɹ" is three. Several joining cases
// differ in nothing else.
Phones ph(std::string_view text) { return fromText(platform::toUtf16(text)); }

// One word of a table row. The defaults let most rows give text and phones alone: kind "c" is left
// as it is by the stress step, a null finalForm means the word has no special form for the end of
// a clause, and joined puts it into the group before.
struct U {
  const char* text;
  const char* phones;
  const char* kind = "c";
  const char* finalForm = nullptr;
  bool joined = false;
};

std::vector<Unit> units(std::initializer_list<U> list) {
  std::vector<Unit> out;
  for (const U& u : list) {
    Unit unit{platform::toUtf16(u.text), ph(u.phones), platform::toUtf16(u.kind), std::nullopt, u.joined};
    // The form stays nullopt when the row has none, which keeps "no final form" apart from a final
    // form without phones.
    if (u.finalForm) unit.finalForm = ph(u.finalForm);
    out.push_back(std::move(unit));
  }
  return out;
}

std::vector<std::string> shown(const std::vector<Unit>& list) {
  std::vector<std::string> out;
  for (const Unit& unit : list) out.push_back(show(unit.phones));
  return out;
}

// Each expected list has one entry per word. In "of them of" the first word's final form ˈɑː v
// must not appear: inside the clause it comes out as ʌ v, and only the last word takes its final
// form. In "in sh" the promotion passes over "sh", which has no vowel, and lands on "in".
TEST(ClauseStress, FunctionWordsAnswerToTheStressAfterThem) {
  const struct {
    const char* what;
    std::vector<Unit> clause;
    std::vector<std::string> expected;
  } cases[] = {
      {"a lone u word is promoted so the clause has a stress", units({{"the", "ð ə", "u"}}), {"ð ˈə"}},
      {"u words always lose their stress", units({{"a", "ˈə", "u"}, {"cat", "k ˈæ t"}}), {"ə", "k ˈæ t"}},
      {"ur at the end takes its final form",
       units({{"look", "l ˈʊ k"}, {"up", "ʌ p", "ur", "ˈʌ p"}}),
       {"l ˈʊ k", "ˈʌ p"}},
      {"ur before a stressed word loses its stress",
       units({{"up", "ˈʌ p", "ur"}, {"here", "h ˈɪɹ"}}),
       {"ʌ p", "h ˈɪɹ"}},
      {"si opening a clause keeps its stress",
       units({{"some", "s ˌʌ m", "si"}, {"men", "m ˈɛ n"}}),
       {"s ˌʌ m", "m ˈɛ n"}},
      {"si later before a stress loses it",
       units({{"take", "t ˈeɪ k"}, {"some", "s ˌʌ m", "si"}, {"men", "m ˈɛ n"}}),
       {"t ˈeɪ k", "s ʌ m", "m ˈɛ n"}},
      {"si with no stress after is promoted",
       units({{"take", "t ˈeɪ k"}, {"some", "s ˌʌ m", "si"}}),
       {"t ˈeɪ k", "s ˈʌ m"}},
      {"s keeps its stress before a primary", units({{"his", "h ˌɪ z", "s"}, {"cat", "k ˈæ t"}}), {"h ˌɪ z", "k ˈæ t"}},
      // A secondary after it is no primary: the s word is promoted.
      {"s with only a secondary after is promoted",
       units({{"his", "h ˌɪ z", "s"}, {"own", "ˌoʊ n"}}),
       {"h ˈɪ z", "ˌoʊ n"}},
      {"uf is promoted only at the end",
       units({{"of", "ˈʌ v", "uf", "ˈɑː v"}, {"them", "ð ɛ m"}, {"of", "ə v", "uf", "ˈʌ v"}}),
       {"ʌ v", "ð ɛ m", "ˈʌ v"}},
      {"pf keeps its form inside and is promoted at the end",
       units({{"hello", "h ə l ˌoʊ", "pf"}, {"there", "ð ɛɹ", "pf", "ð ˈɛɹ"}}),
       {"h ə l ˌoʊ", "ð ˈɛɹ"}},
      {"ss, p and c are left alone",
       units({{"oh", "ˌoʊ", "ss"}, {"x", "ˈɛ k s", "p"}, {"no", "n oʊ"}}),
       {"ˌoʊ", "ˈɛ k s", "n oʊ"}},
      {"the last vowel-bearing unit takes the stress", units({{"in", "ɪ n", "u"}, {"sh", "ʃ", "u"}}), {"ˈɪ n", "ʃ"}},
      {"a clause without vowels stays unstressed", units({{"sh", "ʃ", "u"}}), {"ʃ"}},
  };
  // A copy, not a reference: stressClause changes the clause in place and the table is const.
  for (auto c : cases) {
    stressClause(c.clause);
    EXPECT_EQ(shown(c.clause), c.expected) << c.what;
  }
}

TEST(ClauseStress, PromoteRaisesOneVowel) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"k ˈæ t ˌɪ", "k ˈæ t ˌɪ"},  // already has a primary
      {"ˌæ n ˌɪ", "ˌæ n ˈɪ"},      // the last secondary
      {"k æ t ɪ", "k ˈæ t ɪ"},     // else the first vowel
      {"s t", "s t"},
      {"", ""},
  };
  // Raising the last secondary leaves an earlier one as it was: ˌæ n ˌɪ becomes ˌæ n ˈɪ. Without a
  // vowel there is nothing to raise, and the phones come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(show(promote(ph(c.in))), c.out) << c.in;
}

TEST(ClauseJoining, SoundChangesAtTheSeams) {
  // The expected text is that of the first word alone. Before a vowel, ˈɑːɹ splits into ˈɑː and ɹ,
  // while ɚ stays whole and gains a separate ɹ. "out of the" is one unit of three words, and its
  // end changes just as "the" does.
  const struct {
    U a, b;
    const char* expected;
  } cases[] = {
      {{"the", "ð ə"}, {"apple", "ˈæ p əl"}, "ð ɪ"},
      {{"the", "ð ə"}, {"and", "æ n d"}, "ð ɪ"},  // still changes before "and"
      {{"to", "t ə"}, {"eat", "ˈiː t"}, "t ʊ"},
      {{"out of the", "aʊ t ə v ð ə"}, {"end", "ˈɛ n d"}, "aʊ t ə v ð ɪ"},
      {{"car", "k ˈɑːɹ"}, {"is", "ɪ z"}, "k ˈɑː ɹ"},
      {{"near", "n ˈɪɹ"}, {"it", "ɪ t"}, "n ˈɪ ɹ"},
      {{"car", "k ˈɑːɹ"}, {"and", "ˈæ n d"}, "k ˈɑːɹ"},  // no linking r before and, or, if
      {{"her", "h ɚ"}, {"or", "ɔːɹ"}, "h ɚ"},
      {{"her", "h ɚ"}, {"own", "ˈoʊ n"}, "h ɚ ɹ"},
      {{"fire", "f ˈaɪɚ"}, {"escape", "ɪ s k ˈeɪ p"}, "f ˈaɪɚ ɹ"},
      {{"it", "ˈɪ t"}, {"is", "ɪ z"}, "ˈɪ ɾ"},
      {{"at", "æ t"}, {"all", "ˈɔː l"}, "æ ɾ"},
      {{"it", "ɪ t"}, {"was", "w ʌ z"}, "ɪ t"},       // a consonant follows
      {{"sit", "s ˈɪ t"}, {"on", "ɑː n"}, "s ˈɪ t"},  // only it and at flap
      {{"it", "t"}, {"is", "ɪ z"}, "t"},              // no vowel before its t
      {{"the", ""}, {"apple", "ˈæ p əl"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<Unit> pair = units({c.a, c.b});
    // Taken before the call, because joinClause works on this same list.
    const std::string second = show(pair[1].phones);
    joinClause(pair);
    EXPECT_EQ(show(pair[0].phones), c.expected) << c.a.text << " " << c.b.text;
    // A seam changes only the word before it; the second word must keep its phones.
    EXPECT_EQ(show(pair[1].phones), second);
  }
}

TEST(ClauseJoining, GroupsMergeJoinedUnits) {
  // A silent word is one without phones. It gives no entry of its own, so there can be fewer
  // groups than words: "#" followed by a joined "b" gives the single group b ˈiː.
  const struct {
    const char* what;
    std::vector<Unit> clause;
    std::vector<std::string> expected;
  } cases[] = {
      {"one group per word", units({{"a", "ˈeɪ"}, {"b", "b ˈiː"}}), {"ˈeɪ", "b ˈiː"}},
      {"a joined word goes into the group before",
       units({{"well", "w ˈɛ l"}, {"known", "n ˈoʊ n", "c", nullptr, true}}),
       {"w ˈɛ l n ˈoʊ n"}},
      {"a silent word's group is dropped", units({{"#", ""}, {"b", "b ˈiː"}}), {"b ˈiː"}},
      {"a joined word after a silent one keeps that group",
       units({{"#", ""}, {"b", "b ˈiː", "c", nullptr, true}}),
       {"b ˈiː"}},
      {"a first word marked joined starts a group", units({{"b", "b ˈiː", "c", nullptr, true}}), {"b ˈiː"}},
  };
  // A const reference is enough here, since groups returns new lists and leaves the clause alone.
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const Phones& group : groups(c.clause)) got.push_back(show(group));
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
