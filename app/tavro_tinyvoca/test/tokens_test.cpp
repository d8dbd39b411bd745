/*
 * Follows text through the normalizer, which rewrites addresses, inline pronunciations and the
 * like, then gives words and marks. A small fixed dictionary and the tables from the fixture
 * folder stand behind it, so whether a word is read, spelled or shortened depends on the list
 * below. Results are printed in a compact notation, which lets most cases be pairs of strings.
 * Changing the word list can change the expected tokens of cases that seem unrelated.
 */
#include "phone_text.hpp"
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/visible_marks.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace tavro::tinyvoca {
namespace {

// Keys each table by its bare file name. The files are read in binary, so their UTF-8 bytes reach
// the conversion unchanged.
TableTexts tables() {
  TableTexts out;
  for (const char* name : {"abbreviations.txt", "units.txt", "chat.txt", "endings.txt"}) {
    std::ifstream in(std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets" / name, std::ios::binary);
    out[name] = text::utf8ToUtf16(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  return out;
}

// The words this dictionary knows.
WordTest knownWords() {
  auto known = std::make_shared<std::set<std::u16string>>();
  for (std::u16string& word : pySplit(
           u"the a an dog man by plan grade students chapter henry phone us is be quiet well known hello best one so "
           u"too to yes mm we love read this now here fine example smith john path ok don't report final notes site")) {
    known->insert(std::move(word));
  }
  // The lambda holds the shared pointer by value, which keeps the set alive after this function
  // returns and lets copies of the test share it.
  return [known](std::u16string_view word) { return known->contains(std::u16string(word)); };
}

// Words as their text ([spelled], +joined, {phones}), marks as themselves.
std::string shown(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& token : tokens) {
    if (!out.empty()) out += ' ';
    if (const auto* mark = std::get_if<Punct>(&token)) {
      out += text::utf16ToUtf8(mark->mark);
      continue;
    }
    const Word& word = std::get<Word>(token);
    // The plus sign marks a word written together with the one before it, so "well-known" prints
    // as "well +known" and stays distinct from two separate words.
    if (word.joined) out += '+';
    out += word.spelled ? "[" + text::utf16ToUtf8(word.text) + "]" : text::utf16ToUtf8(word.text);
    if (word.phones) out += "{" + test::show(*word.phones) + "}";
  }
  return out;
}

struct TokenCase {
  const char* text;
  const char* tokens;
};

// Many rows come in pairs that differ in one condition. "Chapter IV" is a number but "chapter IV"
// is spelled, as the word before must have a capital; "Henry V" is spelled too, being a single
// letter. "US" alone is spelled, but inside a text all in capitals it is read as the known word,
// since capitals mark nothing there. "k" is expanded only when no other word shares its text:
// quotes around it do no harm, while "a, k." has it spelled.
TEST(WordTokens, WordsAsTheVoiceSaysThem) {
  Normalizer normalizer(knownWords(), tables());
  const TokenCase cases[] = {
      // Roman numerals after a capitalised word.
      {"Chapter IV", "chapter four"},
      {"Henry VIII", "henry the eighth"},
      {"chapter IV", "chapter [iv]"},
      {"Henry V", "henry [v]"},
      // A capital A as a label or as the article.
      {"Plan A", "plan [a]"},
      {"a dog", "a dog"},
      {"grade A students", "grade [a] students"},
      {"by plan. A man", "by plan . a man"},
      {"I", "i"},
      {"X's", "[x's]"},
      // Hisses and capitals.
      {"Sssss", "sssss{s}"},
      {"SSSS", "[ssss]"},
      {"SSSS IS HERE NOW", "ssss{s} is here now"},
      {"US", "[us]"},
      {"WE LOVE THE US", "we love the us"},
      {"NASA is here", "[nasa] is here"},
      {"READ THIS NOW", "read this now"},
      // Camel case, run-together words and stretches.
      {"iPhoneXS", "[i] +phone +[xs]"},
      {"McDonalds", "mc +donalds"},
      {"sooo", "so"},
      {"tooo", "too"},
      {"yesss", "yes"},
      {"mmmm", "mm"},
      // Chat words: expanded, spelled, or only when they stand alone.
      {"lol", "laughing out loud"},
      {"omg", "[omg]"},
      {"k.", "okay ."},
      {"yes, k, fine", "yes , [k] , fine"},
      {"ok k", "ok [k]"},
      {"a, k.", "a , [k] ."},
      {"\"k\"", "\" okay \""},
      // Hyphens, apostrophes and marks.
      {"well-known", "well +known"},
      {"well - known", "well \xe2\x80\x94 known"},
      {"well-", "well"},
      {"'hello", "' hello"},
      {"'tis", "tis"},
      {"the 'best' one", "the ' best ' one"},
      {"don't", "don't"},
      {"Ss, be quiet.", "ss{s} , be quiet ."},
      {"Ss be quiet.", "ss be quiet ."},
      {"Hi!! Yes?.", "hi ! ! yes ? ."},
      {"", ""},
      {"   ", ""},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(shown(normalizer.tokens(text::utf8ToUtf16(c.text))), c.tokens) << c.text;
}

// The order matters, because the first form the dictionary knows is taken: "too" and "to" are both
// known, and "tooo" is read as "too" since that comes first. Two stretches are combined, so
// "aaabbb" has 2 * 2 = 4 forms. A word without a stretch has none.
TEST(WordTokens, StretchedWordsTryTheirShorterForms) {
  const struct {
    const char16_t* word;
    std::vector<std::u16string> candidates;
  } cases[] = {
      {u"sooo", {u"so", u"soo"}},
      {u"tooo", {u"too", u"to"}},
      {u"yesss", {u"yess", u"yes"}},
      {u"mmmm", {u"mm", u"m"}},
      {u"wooow", {u"woow", u"wow"}},
      {u"heyyy", {u"hey", u"heyy"}},
      {u"aaabbb", {u"aab", u"aabb", u"ab", u"abb"}},
      {u"ab", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::Rules::unstretched(c.word), c.candidates) << text::utf16ToUtf8(c.word);
  }
}

TEST(WordTokens, InlinePronunciationsBecomeWordsWithPhones) {
  Normalizer normalizer(knownWords(), tables());
  // Braces directly after a word give that word its phones; braces standing alone become a word
  // without text. Both notations are accepted, the first here in capitals with stress digits, the
  // second in phone symbols with a stress mark.
  const auto quinoa = normalizer.tokens(u"quinoa{K IY1 N W AA2} and {h \u02c8\u025b l o\u028a}");
  ASSERT_EQ(quinoa.size(), 3u);
  const std::vector<std::u16string> arpabet = {u"K", u"IY1", u"N", u"W", u"AA2"};
  EXPECT_EQ(std::get<Word>(quinoa[0]), (Word{u"quinoa", false, u"quinoa", false, convert(u"", arpabet)}));
  EXPECT_EQ(std::get<Word>(quinoa[2]), (Word{u"", false, u"", false, fromText(u"h \u02c8\u025b l o\u028a")}));
  // An accented word the rewriting knows takes its pronunciation the same way.
  const auto resumes = normalizer.tokens(u"r\u00e9sum\u00e9s");
  // The accented plural has to come out as one word, its ending already part of the phones.
  ASSERT_EQ(resumes.size(), 1u);
  const std::vector<std::u16string> resume = {u"R", u"EH1", u"Z", u"AH0", u"M", u"EY2", u"Z"};
  EXPECT_EQ(std::get<Word>(resumes[0]).phones, convert(u"", resume));
  // What is no pronunciation stays, in round brackets.
  const TokenCase kept[] = {
      {"{\xcb\x88h\xc9\x9bl\x6f\xca\x8a}", "(\xcb\x88h\xc9\x9bl\x6f\xca\x8a)"},
      {"{x}", "(x)"},
      {"{a b}", "(a b)"},
      {"{}", "()"},
      {"{eh xx}", "(eh xx)"},
  };
  // Phones must be parted by blanks: the first row has the sounds of the accepted example above
  // but written together, so it is not read. One unknown phone is enough to refuse the whole
  // group, as in "{eh xx}".
  for (const TokenCase& c : kept) {
    EXPECT_EQ(text::utf16ToUtf8(normalizer.rewrite(text::utf8ToUtf16(c.text))), c.tokens) << c.text;
  }
  // Each text numbers its items afresh.
  EXPECT_EQ(text::utf16ToUtf8(visibleMarks(normalizer.rewrite(u"{AH0}"))), " |#0| ");
}

// Rewriting may set blanks around what it inserts. Leading blanks and repeats are dropped here and
// trailing ones removed, so the cases compare words and not spacing. Going byte by byte is fine,
// as a blank never occurs inside a longer UTF-8 character.
std::string collapsed(const std::u16string& text) {
  std::string out;
  for (char c : text::utf16ToUtf8(visibleMarks(text))) {
    if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(Addresses, ReadPieceByPiece) {
  Normalizer normalizer(knownWords(), tables());
  const TokenCase cases[] = {
      {"john.smith@example.com", "john dot smith at example dot com"},
      {"ab.cd@ex.org", "[ab] dot [cd] at [ex] dot org"},
      {"https://www.example.com/path/to?q=1", "example dot com slash path slash to [q] equals one"},
      {"(see www.example.com).", "(see example dot com )."},
      {"report_final.xq", "report underscore final dot [xq]"},
      {"notes.txt", "notes dot [txt]"},
      {"notes.xyz", "notes.xyz"},
      {"e.g. this", "for example this"},  // left to the abbreviations
      {"www.iPhone.com", "[i] Phone dot com"},
      {"www.ABCDef.com", "[ABCDef] dot com"},
      {"site2024.com", "site twenty twenty four dot com"},
      {"site10.org", "site ten dot org"},
      {"site123.org", "site one two three dot org"},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(collapsed(normalizer.rewrite(text::utf8ToUtf16(c.text))), c.tokens) << c.text;
}

}  // namespace
}  // namespace tavro::tinyvoca
