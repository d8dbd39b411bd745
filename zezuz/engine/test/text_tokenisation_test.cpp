/*
 * Checks how text becomes token ids: first the cut into pieces, then the whole encoding with
 * merges, added tokens and private-use marker characters. The encoding tests share a small
 * tokenizer from make_tokenizer, with ids simple enough for the expected sequences to be written
 * out by hand. Marker errors are compared with their full text, both from the encoder and from the
 * separate marker check.
 */
#include "text_tokenisation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tavro::zezuz {
namespace {

using Pieces = std::vector<std::string>;

Pieces pieces_of(std::string_view text) {
  Pieces out;
  for (const auto& [a, b] : split_pieces(text, 0, text.size())) out.emplace_back(text.substr(a, b - a));
  return out;
}

TEST(PreSplit, SplitsAsTheTokenizerExpects) {
  struct Case {
    std::string text;
    Pieces pieces;
  };
  // A run of digits is cut after three, so 12345 gives 123 and 45. In a run of spaces before a
  // word the last one goes with the word, while words with single spaces between them stay in one
  // piece.
  const Case cases[] = {
      {"Hi  there", {"Hi", " ", " there"}},
      {"a12345b", {"a", "123", "45", "b"}},
      {"Wait... ok", {"Wait", "...", " ok"}},
      {"Wait, ok", {"Wait, ok"}},
      {"x?!\n\ny", {"x", "?!\n\n", "y"}},
      {"end  ", {"end", "  "}},
      {"end ", {"end", " "}},
      {"a\xFF"
       "b",
       {"a\xFF"
        "b"}},
      {"two words here", {"two words here"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.text;
}

// A tokenizer whose vocabulary holds every byte symbol, a few merges and
// added tokens, with six pause buckets, a start token and three phonemes.
TextTokenizer make_tokenizer() {
  nlohmann::json vocab = nlohmann::json::object();
  int id = 0;
  for (const std::string& s : byte_symbols()) vocab[s] = id++;
  for (const char* merged : {"On", "One", "One.", "Tw", "Two",
                             "\xC4\xA0"
                             "t"})
    vocab[merged] = id++;
  nlohmann::json merges = nlohmann::json::array();
  // The order of the merges is their rank, and later pairs build on earlier results: O n, then On
  // e, then One and the full stop.
  for (const auto& [left, right] :
       {std::pair{"O", "n"}, {"On", "e"}, {"One", "."}, {"T", "w"}, {"Tw", "o"}, {"\xC4\xA0", "t"}}) {
    merges.push_back(nlohmann::json::array({left, right}));
  }
  const nlohmann::json doc = {{"model", {{"type", "BPE"}, {"vocab", vocab}, {"merges", merges}}},
                              {"added_tokens", {{{"content", "ab"}, {"id", 900}}, {{"content", "abc"}, {"id", 901}}}}};
  TextTokenizer tok;
  std::string error;
  // EXPECT rather than ASSERT, which needs a function returning void.
  EXPECT_TRUE(read_tokenizer_json(tok, doc.dump(), 4, 2, 3, error)) << error;
  tok.has_phonemes = true;
  // The ids run on without gaps: open 1000, close 1001, the three symbols 1002 to 1004, start
  // 1005, pauses 1006 to 1011.
  tok.phonemes.open_id = 1000;
  tok.phonemes.close_id = 1001;
  tok.phonemes.symbols = {"a", "b", "\xC9\x99"};
  tok.start_id = 1005;
  tok.pause_ids = {1006, 1007, 1008, 1009, 1010, 1011};
  return tok;
}

// The vocabulary keeps the document's ids; encoded ids are 4 higher, the offset given to
// read_tokenizer_json.
int32_t id_of(const TextTokenizer& tok, const std::string& symbol) { return tok.vocab.at(symbol) + 4; }

struct Encoded {
  bool ok;
  std::vector<int32_t> ids;
  std::string error;
};

Encoded encode(const TextTokenizer& tok, std::string_view text) {
  Encoded e;
  e.ok = tokenizer_encode(tok, text, e.ids, e.error);
  return e;
}

TEST(Tokenisation, EncodesTextBetweenBeginAndEnd) {
  const TextTokenizer tok = make_tokenizer();
  EXPECT_EQ(encode(tok, "").ids, (std::vector<int32_t>{2, 3}));
  // Merges within a piece, none across the piece boundary before " t".
  EXPECT_EQ(encode(tok, "One.").ids, (std::vector<int32_t>{2, id_of(tok, "One."), 3}));
  // A byte that is no character still encodes through its own symbol.
  EXPECT_EQ(encode(tok, "\xFF").ids, (std::vector<int32_t>{2, id_of(tok, byte_symbols()[0xFF]), 3}));
}

TEST(Tokenisation, PrefersTheEarliestThenLongestAddedToken) {
  const TextTokenizer tok = make_tokenizer();
  const int32_t x = id_of(tok, "x");
  // Both added tokens match at the first a; abc wins although ab is listed first. Their ids are
  // shifted by 4 too, so 901 comes out as 905.
  EXPECT_EQ(encode(tok, "xabcx").ids, (std::vector<int32_t>{2, x, 901 + 4, x, 3}));
  EXPECT_EQ(encode(tok, "xxab abc").ids,
            (std::vector<int32_t>{2, x, x, 900 + 4, id_of(tok, byte_symbols()[' ']), 901 + 4, 3}));
}

TEST(Tokenisation, EmitsStartPauseAndGroupIds) {
  const TextTokenizer tok = make_tokenizer();
  // U+E003 is the first pause bucket, so U+E004 gives 1006 + 1 = 1007.
  EXPECT_EQ(encode(tok, "One.\xEE\x80\x84Two").ids,
            (std::vector<int32_t>{2, id_of(tok, "One."), 1007, id_of(tok, "Two"), 3}));
  EXPECT_EQ(encode(tok, "\xEE\x80\x82Two").ids, (std::vector<int32_t>{2, 1005, id_of(tok, "Two"), 3}));
  // Inside a group the characters are looked up as phonemes: ab gives 1002 and 1003, not the added
  // token 900.
  EXPECT_EQ(encode(tok,
                   "x\xEE\x80\x80"
                   "ab\xC9\x99\xEE\x80\x81")
                .ids,
            (std::vector<int32_t>{2, id_of(tok, "x"), 1000, 1002, 1003, 1004, 1001, 3}));
}

TEST(Tokenisation, RefusesMarkersTheModelCannotSpeak) {
  const TextTokenizer tok = make_tokenizer();
  struct Case {
    std::string text;
    std::string message;
  };
  // Six buckets cover U+E003 to U+E008, so U+E00A is out. The last case lists unknown phones
  // without repeats and in code point order: z'z and U+200B are reported as ', z and U+200B.
  const Case cases[] = {
      {"\xEE\x80\x8Ax", "Pause marker U+E00A outside the 6 pause buckets"},
      {"x\xEE\x80\x82y", "The start marker (U+E002) must be the first character of the text, once"},
      {"\xEE\x80\x82\xEE\x80\x82y", "The start marker (U+E002) must be the first character of the text, once"},
      {"\xEE\x80\x80"
       "ab",
       "Unbalanced or empty phoneme group"},
      {"\xEE\x80\x80\xEE\x80\x81", "Unbalanced or empty phoneme group"},
      {"\xEE\x80\x80"
       "a\xEE\x80\x80"
       "b\xEE\x80\x81",
       "Unbalanced or empty phoneme group"},
      {"a\xEE\x80\x81", "Unbalanced phoneme group markers"},
      {"\xEE\x80\x80z'z\xE2\x80\x8B\xEE\x80\x81", "Phones outside the inventory: [\"'\", 'z', '\\u200b']"},
  };
  for (const Case& c : cases) {
    const Encoded e = encode(tok, c.text);
    EXPECT_FALSE(e.ok) << c.text;
    EXPECT_EQ(e.error, c.message) << c.text;
    const std::string check = check_text_markers(tok, c.text);
    EXPECT_TRUE(check == c.message || check == "Pronunciation groups: " + c.message) << check;
  }
  EXPECT_EQ(check_text_markers(tok, "\xEE\x80\x82One.\xEE\x80\x83 ok"), "");
}

TEST(Tokenisation, ChecksMarkersAgainstAModelWithoutMarkerRows) {
  TextTokenizer tok = make_tokenizer();
  tok.has_phonemes = false;
  tok.start_id = -1;
  tok.pause_ids.clear();
  // The group is also left open, yet the message is about the absent tokens: that check comes
  // first.
  EXPECT_EQ(check_text_markers(tok,
                               "a\xEE\x80\x80"
                               "b"),
            "This checkpoint has no phoneme tokens: remove the U+E000 / U+E001 pronunciation groups");
  EXPECT_EQ(check_text_markers(tok,
                               "\xEE\x80\x82"
                               "b"),
            "This checkpoint has no start token: remove the U+E002 start marker");
  EXPECT_EQ(check_text_markers(tok, "a\xEE\x80\x83"),
            "This checkpoint has no pause tokens: remove the U+E003-U+E00A pause markers");
  // Encoded directly, group markers are ordinary characters.
  EXPECT_TRUE(encode(tok,
                     "a\xEE\x80\x80"
                     "b")
                  .ok);
}

}  // namespace
}  // namespace tavro::zezuz
