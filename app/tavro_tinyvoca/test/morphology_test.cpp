#include "tavro_tinyvoca/dizione/morphology.hpp"
#include "phone_text.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf16;
using test::show;

// A dictionary of a few stems, in phone text.
PhoneLookup lookupOf(std::map<std::u16string, std::string> entries) {
  return [entries = std::move(entries)](std::u16string_view word) {
    auto found = entries.find(std::u16string(word));
    return found == entries.end() ? Phones{} : fromText(toUtf16(found->second));
  };
}

const PhoneLookup& stems() {
  static const PhoneLookup lookup = lookupOf({
      {u"wolf", "w ˈʊ l f"},  {u"hope", "h ˈoʊ p"},   {u"hop", "h ˈɑː p"},       {u"stop", "s t ˈɑː p"},
      {u"happy", "h ˈæ p i"}, {u"kind", "k ˈaɪ n d"}, {u"able", "ˈeɪ b əl"},     {u"color", "k ˈʌ l ɚ"},
      {u"cat", "k ˈæ t"},     {u"box", "b ˈɑː k s"},  {u"roof", "ɹ ˈuː f"},      {u"fire", "f ˈaɪɚ"},
      {u"want", "w ˈɑː n t"}, {u"carry", "k ˈæ ɹ i"}, {u"quick", "k w ˈɪ k"},    {u"simple", "s ˈɪ m p əl"},
      {u"star", "s t ˈɑːɹ"},  {u"wait", "w ˈeɪ t"},   {u"centre", "s ˈɛ n t ɚ"},
  });
  return lookup;
}

const PhoneLookup& everyday() {
  static const PhoneLookup lookup = lookupOf({{u"fire", "f ˈaɪɚ"},
                                              {u"work", "w ˈɜː k"},
                                              {u"sand", "s ˈæ n d"},
                                              {u"stone", "s t ˈoʊ n"},
                                              {u"sands", "s ˈæ n d z"},
                                              {u"tone", "t ˈoʊ n"}});
  return lookup;
}

TEST(Morphology, BuildsUnknownWordsFromKnownStems) {
  const struct {
    const char* word;
    const char* phones;  // "" when nothing is derived
  } cases[] = {
      // The f of the stem becomes v before z.
      {"wolves", "w ˈʊ l v z"},
      {"rooves", "ɹ ˈuː v z"},
      // hope is tried before hop.
      {"hoped", "h ˈoʊ p t"},
      // stopp derives to nothing, so stop is used.
      {"stopped", "s t ˈɑː p t"},
      // happy before happi, and its final i goes lax before n.
      {"happiness", "h ˈæ p ɪ n ə s"},
      // A stem stressed first takes the unstressed prefix; n goes to ŋ before k.
      {"unkind", "ʌ ŋ k ˈaɪ n d"},
      {"unable", "ʌ n ˈeɪ b əl"},
      // ful first, then colour derives one level deeper through color.
      {"colourful", "k ˈʌ l ɚ f əl"},
      {"centres", "s ˈɛ n t ɚ z"},
      {"cat's", "k ˈæ t s"},
      {"cats'", "k ˈæ t s"},
      {"boxes", "b ˈɑː k s ᵻ z"},
      {"carried", "k ˈæ ɹ i d"},
      {"wanted", "w ˈɑː n t ᵻ d"},
      {"waiting", "w ˈeɪ ɾ ɪ ŋ"},
      {"quickly", "k w ˈɪ k l i"},
      {"simply", "s ˈɪ m p əl i"},
      // The r of star links to the vowel that follows.
      {"starry", "s t ˈɑː ɹ i"},
      {"firework", "f ˈaɪɚ w ˌɜː k"},
      {"zzzz", ""},
      {"x's", ""},
      // A possessive whose stem is unknown tries nothing else.
      {"fireworks's", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(show(derive(toUtf16(c.word), stems(), everyday())), c.phones) << c.word;
}

TEST(Morphology, CompoundsSplitAtTheMostEvenPoint) {
  // Eight letters split only in the middle. sandstone splits evenly as
  // sand|stone and as sands|tone: the earlier split wins.
  const struct {
    const char* word;
    const char* phones;
  } cases[] = {
      {"firework", "f ˈaɪɚ w ˌɜː k"},
      {"sandstone", "s ˈæ n d s t ˌoʊ n"},
      {"sandstones", ""},  // no split gives two everyday words
      {"fire", ""},
  };
  const PhoneLookup nothing = lookupOf({});
  for (const auto& c : cases) EXPECT_EQ(show(derive(toUtf16(c.word), nothing, everyday())), c.phones) << c.word;
  // Below the top level no compound is tried.
  EXPECT_TRUE(derive(u"firework", nothing, everyday(), 1).empty());
}

TEST(Morphology, JoinsAtTheSeam) {
  const struct {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {
      {"s t ˈɑːɹ", "i", "s t ˈɑː ɹ i"},
      {"f ˈaɪɚ", "ɪ ŋ", "f ˈaɪɚ ɹ ɪ ŋ"},
      {"w ˈeɪ t", "ɚ", "w ˈeɪ ɾ ɚ"},
      // No flap before a stressed vowel, nor before ə n.
      {"w ˈeɪ t", "ˈɪ ŋ", "w ˈeɪ t ˈɪ ŋ"},
      {"w ˈeɪ t", "ə n", "w ˈeɪ t ə n"},
      {"t", "ɚ", "t ɚ"},
      {"h ˈæ p i", "ɪ ŋ", "h ˈæ p i ɪ ŋ"},
      {"h ˈæ p i", "ɚ", "h ˈæ p ɪ ɚ"},
      {"h ˈæ p i", "l i", "h ˈæ p ɪ l i"},
      {"h ˈæ p i", "s t", "h ˈæ p i s t"},
      {"ʌ n", "ɡ ˈɑː t", "ʌ ŋ ɡ ˈɑː t"},
      {"", "ə", "ə"},
      {"ə", "", "ə"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(show(join(fromText(toUtf16(c.a)), fromText(toUtf16(c.b)))), c.joined) << c.a << " + " << c.b;
  }
}

TEST(Morphology, PicksTheEndingBySound) {
  const struct {
    const char* phones;
    const char* plural;
    const char* past;
    const char* adverb;
  } cases[] = {
      {"b ˈʌ s", "b ˈʌ s ᵻ z", "b ˈʌ s t", "b ˈʌ s l i"},
      {"w ˈeɪ t", "w ˈeɪ t s", "w ˈeɪ ɾ ᵻ d", "w ˈeɪ t l i"},
      {"d ˈɔː ɡ", "d ˈɔː ɡ z", "d ˈɔː ɡ d", "d ˈɔː ɡ l i"},
      {"w ˈɪ tʃ", "w ˈɪ tʃ ᵻ z", "w ˈɪ tʃ t", "w ˈɪ tʃ l i"},
      {"s ˈɪ m p əl", "s ˈɪ m p əl z", "s ˈɪ m p əl d", "s ˈɪ m p əl i"},
      {"s t ˈɑːɹ", "s t ˈɑːɹ z", "s t ˈɑːɹ d", "s t ˈɑːɹ l i"},
  };
  for (const auto& c : cases) {
    const Phones phones = fromText(toUtf16(c.phones));
    EXPECT_EQ(show(plural(phones)), c.plural) << c.phones;
    EXPECT_EQ(show(past(phones)), c.past) << c.phones;
    EXPECT_EQ(show(adverb(phones)), c.adverb) << c.phones;
  }
  EXPECT_EQ(show(compound(fromText(u"f \u02c8a\u026a\u025a"), fromText(u"\u02c8\u025b ɡ"))), "f ˈaɪɚ ɹ ˌɛ ɡ");
}

}  // namespace
}  // namespace tavro::tinyvoca
