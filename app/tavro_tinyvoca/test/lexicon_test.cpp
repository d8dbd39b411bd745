/*
 * Checks how dictionary text becomes entries and how faulty text is reported. Lexicon objects are
 * built straight from strings and queried word by word, while the pronunciation readers get small
 * tables and their returned maps are compared. Helpers turn entries and errors into plain strings,
 * so an expectation can be written as phone text or as a message.
 */
#include "tavro_tinyvoca/dizione/lexicon.hpp"
#include "phone_text.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pronunciation_tables.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf16;
using platform::toUtf8;
using test::show;

// An absent word gives the text "(none)", so a failed lookup shows as a readable mismatch and the
// empty optional is not dereferenced.
std::string valueOf(const Lexicon& lexicon, const char* word) {
  auto value = lexicon.value(toUtf16(word));
  return value ? toUtf8(*value) : "(none)";
}

// Lookups must answer alike whether or not the text can be searched in place. The third text has
// five lines but size 4, because its two rows for b count as one entry.
TEST(Lexicon, SearchesSortedTextsAndMapsTheOthers) {
  const struct {
    const char* text;
    bool inPlace;
    std::size_t size;
  } cases[] = {
      {"a\tə\nab\tæ b\nb\tb iː\nc\ts iː\n", true, 4},
      {"c\ts iː\na\tə\nab\tæ b\nb\tb iː", false, 4},
      {"a\tə\nb\tb ʌ\nb\tb iː\nab\tæ b\nc\ts iː\n", false, 4},
  };
  for (const auto& c : cases) {
    const Lexicon lexicon(toUtf16(c.text));
    EXPECT_EQ(lexicon.searchesInPlace(), c.inPlace) << c.text;
    EXPECT_EQ(lexicon.size(), c.size) << c.text;
    EXPECT_EQ(valueOf(lexicon, "a"), "ə");
    EXPECT_EQ(valueOf(lexicon, "ab"), "æ b");
    // The later of two entries for one word wins.
    EXPECT_EQ(valueOf(lexicon, "b"), "b iː");
    EXPECT_EQ(valueOf(lexicon, "c"), "s iː");
    // These probe the gaps around the keys: before a, between a and ab, just after ab and past c.
    // The capital A checks that case is not folded.
    for (const char* absent : {"", "aa", "abc", "d", "A"}) EXPECT_FALSE(lexicon.contains(toUtf16(absent))) << absent;
  }
}

TEST(Lexicon, ReadsLineEndingsAndBlankLines) {
  // CR LF reads as LF; an empty line between entries is skipped; code units
  // order the keys (é after z).
  const Lexicon crlf(u"bat\tb \u00e6 t\r\ncat\tk \u00e6 t\r\n\nz\tz i\u02d0\n\u00e9\te\u026a\r\n");
  EXPECT_TRUE(crlf.searchesInPlace());
  EXPECT_EQ(valueOf(crlf, "bat"), "b æ t");
  EXPECT_EQ(valueOf(crlf, "cat"), "k æ t");
  EXPECT_EQ(valueOf(crlf, "é"), "eɪ");
  // The key runs to the first tab; the value keeps the rest of the line.
  const Lexicon tabs(u"x\ty\tz\n");
  EXPECT_EQ(valueOf(tabs, "x"), "y\tz");
  EXPECT_EQ(Lexicon(u"").size(), 0u);

  // The number in a message is the offset of the faulty line's start in UTF-16 code units. In the
  // second text the line for a takes 0 to 3 and the line for b 4 to 7, so "word only" starts at 8;
  // in UTF-8 bytes it would be 9, as ə takes two.
  const struct {
    const char* text;
    const char* message;
  } faults[] = {
      {"notab", "lexicon line without a tab at 0"},
      {"a\tə\nb\tb\nword only\nc\ts", "lexicon line without a tab at 8"},
      {"a\tə\n\nlast", "lexicon line without a tab at 5"},
      // A tab on a later line does not belong to this one.
      {"a\tə\nb\nc\ts", "lexicon line without a tab at 4"},
      // A blank line of CR LF is a carriage return, not an empty line.
      {"a\tə\r\n\r\nb\tb", "lexicon line without a tab at 5"},
  };
  for (const auto& f : faults) {
    try {
      Lexicon lexicon(toUtf16(f.text));
      ADD_FAILURE() << f.text;
    } catch (const FormatException& error) {
      EXPECT_STREQ(error.what(), f.message);
    }
  }
}

// A FormatException yields its bare text and a PhonemizeError its description, which starts with
// the type's name, so an expected string also tells which kind was thrown. "(read)" means nothing
// was thrown and equals none of the expected messages.
std::string formatFailure(const std::function<void()>& read) {
  try {
    read();
  } catch (const FormatException& error) {
    return error.what();
  } catch (const PhonemizeError& error) {
    return error.describe();
  }
  return "(read)";
}

// Without phones the symbols are dereferenced, so an entry must hold one of the two. The leading
// "arpabet" keeps the two notations apart in an expectation.
std::string shownEntry(const Entry& entry) {
  if (entry.phones) return show(*entry.phones);
  std::string out = "arpabet";
  for (const auto& symbol : *entry.arpabetSymbols) out += " " + toUtf8(symbol);
  return out;
}

// Both readers get the same text and each takes its own rows: pronunciations() the single words,
// names() the row of several words.
TEST(PronunciationTables, ReadsExceptionsAndNames) {
  const std::u16string text = toUtf16(
      "# comment\n"
      "  # a comment after two spaces\n"
      "Quinoa\tK IY1 N W AA2\n"
      "tomato  t ə m ˈɑː t oʊ\n"
      "\n"
      "New York\tN UW1 | j ˈɔːɹ k\n"
      "tomato\tt ə m ˈeɪ ɾ oʊ\n");
  const auto words = pronunciations(text);
  ASSERT_EQ(words.size(), 2u);
  // The key is lower case although the row has "Quinoa".
  EXPECT_EQ(shownEntry(words.at(u"quinoa")), "arpabet K IY1 N W AA2");
  EXPECT_EQ(shownEntry(words.at(u"tomato")), "t ə m ˈeɪ ɾ oʊ");
  const auto several = names(text);
  ASSERT_EQ(several.size(), 1u);
  const auto& newYork = several.at(WordsKey({u"new", u"york"}));
  // The bar splits the row into one pronunciation per word, and each part may use its own
  // notation.
  ASSERT_EQ(newYork.size(), 2u);
  EXPECT_EQ(shownEntry(newYork[0]), "arpabet N UW1");
  EXPECT_EQ(shownEntry(newYork[1]), "j ˈɔːɹ k");
  EXPECT_TRUE(WordsKey({u"a", u"b"}) == WordsKey({u"a", u"b"}));
  // Keys compare word by word, so a plus b differs from ab though the letters are the same.
  EXPECT_FALSE(WordsKey({u"a", u"b"}) == WordsKey({u"ab"}));
}

TEST(PronunciationTables, NameEachFaultyRow) {
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[] { pronunciations(u"ok\t\u0259\n\nlonely\n"); },
       "3: expected a word and its pronunciation, separated by a tab or two spaces"},
      {[] { names(u"New York\tN UW1\n"); }, "1: New York has 2 words and 1 pronunciations"},
      {[] { names(u"a b c\tə | ə | ə | ə\n"); }, "1: a b c has 3 words and 4 pronunciations"},
      {[] { pronunciations(u"odd\tg\n"); }, "PhonemizeError: 'g' is not a phone of the inventory"},
      {[] { functionWords(u"the\tu\tð ə\nof\tx\tə v\n"); },
       "function_words.txt line 2: expected word, class, form[, final form]"},
      {[] { functionWords(u"the\tu\n"); }, "function_words.txt line 1: expected word, class, form[, final form]"},
      {[] { phrases(u"\n\nkind of\ts\tk ˈaɪ n d | ə v\n"); },
       "phrases.txt line 3: a form with boundaries needs class p and one part per word"},
      {[] { phrases(u"kind of\tp\tk ˈaɪ n d | ə | v\n"); },
       "phrases.txt line 1: a form with boundaries needs class p and one part per word"},
      {[] { phrases(u"kind of\tp\n"); }, "phrases.txt line 1: expected words, class, form[, final form]"},
      {[] { phrases(u"kind of\tp\tə\tə\tə\n"); }, "phrases.txt line 1: expected words, class, form[, final form]"},
      {[] { letterNames(u"a\tˈt\n"); }, "PhonemizeError: stress mark on the consonant 't'"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFailure(c.read), c.message);
}

TEST(PronunciationTables, ReadsClassesFormsAndLetters) {
  const auto words = functionWords(u"the\tu\tð ə\tð ˈiː\nof\tuf\tə v\nOf\tp\tˈʌ v\n");
  // "of" and "Of" are separate entries, which makes three.
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(toUtf8(words.at(u"the").stressClass), "u");
  EXPECT_EQ(show(words.at(u"the").form), "ð ə");
  EXPECT_EQ(show(*words.at(u"the").finalForm), "ð ˈiː");
  // The row for "of" stops after its form, so the optional final form stays unset.
  EXPECT_FALSE(words.at(u"of").finalForm);
  // Keys are taken as written.
  EXPECT_EQ(show(words.at(u"Of").form), "ˈʌ v");

  const auto table = phrases(u"kind of\tp\tk ˈaɪ n d | ə v\nat all\ts\tə ɾ ˈɔː l\tæ t ˈɔː l\n");
  const Phrase& kindOf = table.at(WordsKey({u"kind", u"of"}));
  ASSERT_EQ(kindOf.forms.size(), 2u);
  EXPECT_EQ(show(kindOf.forms[1]), "ə v");
  const Phrase& atAll = table.at(WordsKey({u"at", u"all"}));
  // A form without a bar stays one piece for the whole phrase, even though the phrase has two
  // words.
  ASSERT_EQ(atAll.forms.size(), 1u);
  EXPECT_EQ(show(*atAll.finalForm), "æ t ˈɔː l");

  const auto letters = letterNames(u"a\tˈeɪ\nb\n\nc\ts ˈiː\textra\n");
  // The blank line adds no entry, but a letter with no second column does, with empty phones. The
  // third column after c is ignored.
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(show(letters.at(u"a")), "ˈeɪ");
  EXPECT_TRUE(letters.at(u"b").empty());
  EXPECT_EQ(show(letters.at(u"c")), "s ˈiː");
}

}  // namespace
}  // namespace tavro::tinyvoca
