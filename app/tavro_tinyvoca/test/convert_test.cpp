#include "tavro_tinyvoca/dizione/convert.hpp"
#include "phone_text.hpp"

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

using test::show;
using test::words;

struct Case {
  const char* word;
  const char* symbols;
  const char* letters;  // one chunk per symbol, "-" for a silent one; "" when unknown
  const char* phones;
};

std::vector<std::u16string> chunks(const char* letters) {
  std::vector<std::u16string> out = words(letters);
  for (std::u16string& chunk : out) {
    if (chunk == u"-") chunk.clear();
  }
  return out;
}

void expectCases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const auto symbols = words(c.symbols);
    const auto letters = chunks(c.letters);
    EXPECT_EQ(show(convert(platform::toUtf16(c.word), symbols, letters)), c.phones)
        << c.word << " " << c.symbols << " [" << c.letters << "]";
  }
}

TEST(Convert, GlottalStopsFlapsAndNasals) {
  const Case cases[] = {
      {"button", "B AH1 T AH0 N", "", "b ˈʌ ʔ n̩"},
      // A T after the N keeps the t, and no flap comes before ə followed by n.
      {"potent", "P OW1 T AH0 N T", "", "p ˈoʊ t ə n t"},
      // The glottal stop needs a stressed vowel before the t.
      {"", "AH0 T AH0 N", "", "ə t ə n"},
      {"butter", "B AH1 T ER0", "", "b ˈʌ ɾ ɚ"},
      {"city", "S IH1 T IY0", "s i t y", "s ˈɪ ɾ i"},
      // A stressed vowel after the t keeps it, unless it is a final oʊ.
      {"attack", "AH0 T AE1 K", "", "ɐ t ˈæ k"},
      {"potato", "P AH0 T EY1 T OW2", "", "p ə t ˈeɪ ɾ oʊ"},
      {"bank", "B AE1 N K", "", "b ˈæ ŋ k"},
      {"finger", "F IH1 N G ER0", "", "f ˈɪ ŋ ɡ ɚ"},
  };
  expectCases(cases);
}

TEST(Convert, RColouredVowelsAndLinkingR) {
  const Case cases[] = {
      {"fire", "F AY1 ER0", "", "f ˈaɪɚ"},
      {"flyer", "F L AY1 ER0", "f l y er", "f l ˈaɪ ɚ"},
      {"hero", "HH IY1 R OW0", "h e r o", "h ˈiə ɹ oʊ"},
      {"here", "HH IY1 R", "h e re", "h ˈɪɹ"},
      // Without letters the iə choice cannot be made.
      {"", "HH IY1 R OW0", "", "h ˈɪ ɹ oʊ"},
      {"carry", "K EH1 R IY0", "c a rr y", "k ˈæ ɹ i"},
      {"merry", "M EH1 R IY0", "m e rr y", "m ˈɛ ɹ i"},
      {"force", "F AO1 R S", "f o r ce", "f ˈoːɹ s"},
      {"north", "N AO1 R TH", "n o r th", "n ˈɔːɹ θ"},
      {"story", "S T AO1 R IY0", "s t o r y", "s t ˈoː ɹ i"},
      {"car", "K AA1 R", "", "k ˈɑːɹ"},
      {"hour", "AW1 ER0", "", "ˈaʊ ɚ"},
      {"bird", "B ER1 D", "", "b ˈɜː d"},
      {"very", "V EH1 R IY0", "", "v ˈɛ ɹ i"},
  };
  expectCases(cases);
}

TEST(Convert, ReducedAndSyllabicVowels) {
  const Case cases[] = {
      {"million", "M IH1 L Y AH0 N", "m i ll i o n", "m ˈɪ l iə n"},
      {"apple", "AE1 P AH0 L", "", "ˈæ p əl"},
      {"family", "F AE1 M AH0 L IY0", "f a m i l y", "f ˈæ m ɪ l i"},
      {"want", "W AA1 N T", "w a n t", "w ˈɔ n t"},
      {"watch", "W AA1 CH", "w a tch", "w ˈɑː tʃ"},
      {"wanted", "W AA1 N T IH0 D", "w a n t e d", "w ˈɔ n t ᵻ d"},
      {"horses", "HH AO1 R S IH0 Z", "h o r s e s", "h ˈɔːɹ s ᵻ z"},
      {"about", "AH0 B AW1 T", "a b ou t", "ɐ b ˈaʊ t"},
      {"return", "R IH0 T ER1 N", "r e t ur n", "ɹ ᵻ t ˈɜː n"},
      {"coffee", "K AA1 F IY2", "", "k ˈɑː f i"},
      // A vowel without a digit is unstressed.
      {"", "B AH", "", "b ə"},
  };
  expectCases(cases);
}

TEST(Convert, SettlesOnePrimaryStress) {
  const Case cases[] = {
      {"", "M AE1 S AH0 M AE1 S", "", "m ˌæ s ə m ˈæ s"},
      {"", "M AE1 M AE1", "", "m æ m ˈæ"},
      {"", "M AE2 M AE1", "", "m æ m ˈæ"},
      {"", "M AE2 S AH0 M AE1 S", "", "m ˌæ s ə m ˈæ s"},
  };
  expectCases(cases);
}

TEST(Convert, RejectsWhatItCannotRead) {
  const auto unknown = words("B XX1 T");
  try {
    convert(u"", unknown);
    FAIL() << "XX1 was read";
  } catch (const PhonemizeError& error) {
    EXPECT_STREQ(error.what(), "'XX1' is not an ARPABET symbol");
  }
  // Letters that do not cover the symbols one by one are refused, not read past.
  const auto symbols = words("B AH1 T");
  const auto tooFew = words("b u");
  EXPECT_THROW(convert(u"but", symbols, tooFew), PhonemizeError);
  EXPECT_TRUE(convert(u"", {}).empty());
}

TEST(Convert, TellsArpabetFromPhoneText) {
  const struct {
    const char* symbols;
    bool arpabet;
  } cases[] = {
      {"B AH1 T", true}, {"ZH ER0", true}, {"AH", false},  {"AH3", false}, {"AH12", false},
      {"b ʌ", false},    {"", false},      {"XX1", false}, {"NG", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isArpabet(words(c.symbols)), c.arpabet) << c.symbols;
  EXPECT_EQ(platform::toUtf8(vowelLetters(u"rhythmic queue")), "yiueue");
}

}  // namespace
}  // namespace tavro::tinyvoca
