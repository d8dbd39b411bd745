/*
 * Checks the phone inventory from single symbols up to whole token sequences. Phone text is read
 * into groups of phones, foreign phones are mapped onto the inventory, and pieces made of groups
 * and marks become parallel lists of symbols, ids and stresses. The small builders below make
 * those pieces, and one printer turns a result back into a line of text, so that each case can be
 * written as two short strings.
 */
#include "tavro_tinyvoca/dizione/symbols.hpp"
#include "phone_text.hpp"

#include <gtest/gtest.h>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf16;
using platform::toUtf8;
using test::show;

std::string joined(const std::vector<std::u16string>& symbols) {
  std::string out;
  for (const std::u16string& s : symbols) out += (out.empty() ? "" : " ") + toUtf8(s);
  return out;
}

TEST(PhoneSymbols, TokenIdsFollowTheVocabularyOrder) {
  const struct {
    const char* symbol;
    int id;
  } cases[] = {
      {"<pad>", 0}, {"<bos>", 1}, {"<eos>", 2}, {"<sp>", 3}, {"<unk>", 4}, {",", 5},   {"\"", 11},
      {"…", 16},    {"p", 17},    {"ɡ", 22},    {"ʔ", 42},   {"ə", 43},    {"əl", 74}, {"n̩", 75},
  };
  for (const auto& c : cases) EXPECT_EQ(symbolId(toUtf16(c.symbol)), c.id) << c.symbol;
  // The first entry is the ordinary letter g, which is a different character from the phone ɡ with
  // id 22; a lone length mark is no symbol either.
  for (const char* outside : {"g", "r", "", "<s>", "ː"}) EXPECT_FALSE(symbolId(toUtf16(outside))) << outside;
  // The phones fill the ids from 17 (p) to 75 (n̩), which makes 59. A phone added or moved changes
  // the ids the tokens carry.
  EXPECT_EQ(consonantPhoneList().size() + vowelPhoneList().size(), 59u);
  // A syllabic consonant counts as a vowel, so it may carry stress; the glottal stop does not.
  EXPECT_TRUE(isVowelPhone(u"n\u0329"));
  EXPECT_FALSE(isVowelPhone(u"\u0294"));
  EXPECT_FALSE(isPhone(u"<unk>"));
}

TEST(PhoneSymbols, ReadsPhoneText) {
  const struct {
    const char* text;
    const char* phones;
  } cases[] = {
      {"ˈaɪ", "ˈaɪ"}, {"h ˌɛ l ˈoʊ", "h ˌɛ l ˈoʊ"}, {"  b\tʌ\u3000ʔ  n̩ ", "b ʌ ʔ n̩"}, {"", ""}, {" \t ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(show(fromText(toUtf16(c.text))), c.phones) << c.text;

  // One stress mark is taken off before the phone is looked up. That is why a lone mark complains
  // about an empty phone, and a doubled mark about a phone that still starts with one.
  const struct {
    const char* text;
    const char* message;
  } faults[] = {
      {"ˈt", "stress mark on the consonant 't'"},
      {"ɡ ɪ g", "'g' is not a phone of the inventory"},
      {"ˈ", "'' is not a phone of the inventory"},
      {"ˈˈə", "'ˈə' is not a phone of the inventory"},
  };
  for (const auto& f : faults) {
    try {
      fromText(toUtf16(f.text));
      ADD_FAILURE() << f.text << " was read";
    } catch (const PhonemizeError& error) {
      EXPECT_STREQ(error.what(), f.message);
    }
  }
}

// One foreign symbol may become several phones, as aʊɚ becomes aʊ and ɚ, so the result is a list.
// A symbol with no match gives no list at all, which the loop shows as empty text.
TEST(PhoneSymbols, MapsForeignPhonesOntoTheInventory) {
  const struct {
    const char* symbol;
    const char* canonical;  // "" when nothing fits
  } cases[] = {
      {"ə", "ə"},  {"aʊɚ", "aʊ ɚ"}, {"ɲ", "n j"}, {"r", "ɹ"}, {"m̩", "ə m"}, {"ẽ", "eɪ"},  // decomposes to e and a tilde
      {"æː", "æ"},                                                                        // loses its length mark
      {"ʊ̈", "ʊ"},  {"ɜ", "ɜː"},     {"q", ""},    {"ʕ", ""},
  };
  for (const auto& c : cases) {
    const auto mapped = canonical(toUtf16(c.symbol));
    EXPECT_EQ(mapped ? joined(*mapped) : "", c.canonical) << c.symbol;
  }
}

Piece words(std::initializer_list<const char*> groups) {
  Piece piece;
  for (const char* group : groups) piece.groups.push_back(fromText(toUtf16(group)));
  return piece;
}

// A piece holds either a mark or groups of phones; here the groups stay empty, and words() leaves
// the mark empty.
Piece mark(const char* text) { return Piece{toUtf16(text), {}}; }

// Also checks what must hold for any result passed in: the three lists have equal length, and each
// id is the one of its symbol. Stress is printed as a digit after the symbol and left out when it
// is 0.
std::string tokens(const Phonemized& p) {
  EXPECT_EQ(p.symbols.size(), p.ids.size());
  EXPECT_EQ(p.symbols.size(), p.stress.size());
  std::string out;
  for (std::size_t k = 0; k < p.symbols.size(); ++k) {
    out += (k ? " " : "") + toUtf8(p.symbols[k]);
    EXPECT_EQ(symbolId(p.symbols[k]), p.ids[k]) << k;
    if (p.stress[k] != 0) out += std::to_string(p.stress[k]);
  }
  return out;
}

// A break <sp> stands between two groups of the same piece, while a mark between pieces takes its
// place. A mark repeated directly is kept once, so two "!" give one, but "." followed by "," keeps
// both.
TEST(PhoneSymbols, TokenizesPiecesWithBreaksAndMarks) {
  const struct {
    std::vector<Piece> pieces;
    const char* tokens;
  } cases[] = {
      {{words({"h ˈaɪ"})}, "<bos> h aɪ1 <eos>"},
      {{words({"h ˈaɪ"}), mark(","), words({"j ˈuː"}), mark(".")}, "<bos> h aɪ1 , j uː1 . <eos>"},
      {{words({"ð ə", "k ˈæ t"})}, "<bos> ð ə <sp> k æ1 t <eos>"},
      {{words({"ˈoʊ"}), mark("!"), mark("!")}, "<bos> oʊ1 ! <eos>"},
      {{words({"ˈoʊ"}), mark("."), mark(",")}, "<bos> oʊ1 . , <eos>"},
      {{mark("("), words({"ˈoʊ"}), mark(")")}, "<bos> ( oʊ1 ) <eos>"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(tokenize(c.pieces)), c.tokens);

  // Traced: <bos> 1, ə 43, the break 3, ɡ 22, the comma 5, n̩ 75, <eos> 2.
  const Phonemized ids = tokenize(std::vector<Piece>{words({"ə", "ɡ"}), mark(","), words({"n̩"})});
  EXPECT_EQ(ids.ids, (std::vector<int>{1, 43, 3, 22, 5, 75, 2}));
}

TEST(PhoneSymbols, TokenizesPhonesOutsideTheInventory) {
  auto group = [](std::vector<Ph> phones) {
    Piece piece;
    piece.groups.push_back(std::move(phones));
    return std::vector<Piece>{std::move(piece)};
  };
  // The stress lands on the first vowel of the replacement; what cannot be
  // mapped is <unk> and keeps its stress, and a group after it is broken off.
  EXPECT_EQ(tokens(tokenize(group({{u"a\u028a\u025a", 1}}))), "<bos> aʊ1 ɚ <eos>");
  EXPECT_EQ(tokens(tokenize(group({{u"\u0272", 0}, {u"\u0294", 0}}))), "<bos> n j ʔ <eos>");
  EXPECT_EQ(tokens(tokenize(group({{u"m\u0329", 2}}))), "<bos> ə2 m <eos>");
  Piece two;
  two.groups = {{{u"q", 1}}, {{u"b", 0}}};
  EXPECT_EQ(tokens(tokenize(std::vector<Piece>{two})), "<bos> <unk>1 <sp> b <eos>");
}

TEST(PhoneSymbols, RefusesTextsWithoutPhones) {
  // No pieces, marks alone, and a piece with neither mark nor groups are refused alike, so a
  // caller does not get a sequence of just <bos> and <eos>.
  const std::vector<Piece> cases[] = {{}, {mark("."), mark("?")}, {Piece{}}};
  for (const auto& pieces : cases) {
    try {
      tokenize(pieces);
      ADD_FAILURE() << "tokens without a phone";
    } catch (const NothingToPronounce& error) {
      EXPECT_EQ(error.describe(), "NothingToPronounce: the text has nothing to pronounce");
    }
  }
  // An unknown mark is an error even beside a readable phone, unlike an unknown phone, which
  // becomes <unk>.
  EXPECT_THROW(tokenize(std::vector<Piece>{mark("~"), words({"ə"})}), PhonemizeError);
  EXPECT_EQ(PhonemizeError("x").describe(), "PhonemizeError: x");
}

}  // namespace
}  // namespace tavro::tinyvoca
