/*
 * Checks the two JSON documents a text tokenizer is read from: the vocabulary with its merges, and
 * the marker document that assigns ids to phonemes, start and pauses. The refusal tables start
 * from a valid document, damage a fresh copy for each case and compare the message in full.
 * Documents are built as JSON values and dumped, so the readers receive text. The last test gives
 * both readers deeply nested values.
 */
#include "text_tokenizer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tavro::zezuz {
namespace {

using nlohmann::json;

std::string read_json(TextTokenizer& tok, const json& doc) {
  std::string error;
  return read_tokenizer_json(tok, doc.dump(), 4, 2, 3, error) ? "" : error;
}

json bpe_doc() {
  // The merges are wrapped in json::array because the library turns a brace list of pairs that
  // start with a string into an object: the pair a, b would become a member a with the value b.
  return {{"model",
           {{"type", "BPE"},
            {"vocab", {{"a", 0}, {"b", 1}, {"ab", 2}}},
            {"merges", json::array({json::array({"a", "b"})})}}}};
}

TEST(TokenizerDocument, ReadsVocabMergesAndAddedTokens) {
  json doc = bpe_doc();
  doc["model"]["merges"] = json::array({json::array({"a", "b"}), json::array({"b", "a"}), json::array({"a", "b"})});
  doc["added_tokens"] = json::array({{{"content", "<x>"}, {"id", 7}, {"special", true}}, {{"content", ""}, {"id", 8}}});
  TextTokenizer tok;
  ASSERT_EQ(read_json(tok, doc), "");
  EXPECT_EQ(tok.vocab.at("ab"), 2);
  // A repeated pair keeps its first rank and still uses up its position.
  EXPECT_EQ(tok.merges.at(std::string("a\x01") + "b"), 0);
  // The key is left, byte 1, right. It is joined from two strings since in one literal the a would
  // be read as part of the hex escape, giving byte 0x1A.
  EXPECT_EQ(tok.merges.at(std::string("b\x01") + "a"), 1);
  // The entry with empty content is dropped, and the id stays 7 as in the document, without the
  // offset of 4.
  ASSERT_EQ(tok.added_tokens.size(), 1u);
  EXPECT_EQ(tok.added_tokens[0].content, "<x>");
  EXPECT_EQ(tok.added_tokens[0].id, 7);
}

TEST(TokenizerDocument, RefusesMalformedDocuments) {
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    const char* message;
  };
  // The real id 7.0 is refused though it is a whole number: dump() writes it as 7.0, which parses
  // back as a float.
  const Case cases[] = {
      {"not json", [](json& d) { d = "x"; }, "tokenizer: invalid JSON"},
      {"no model", [](json& d) { d.erase("model"); }, "tokenizer: model.type is not BPE"},
      {"other type", [](json& d) { d["model"]["type"] = "WordPiece"; }, "tokenizer: model.type is not BPE"},
      {"missing type", [](json& d) { d["model"].erase("type"); }, "tokenizer: model.type is not BPE"},
      {"no merges", [](json& d) { d["model"].erase("merges"); }, "tokenizer: missing vocab/merges"},
      {"real id", [](json& d) { d["model"]["vocab"]["c"] = 7.0; }, "tokenizer: non-integer vocab id"},
      {"three-part merge", [](json& d) { d["model"]["merges"][0].push_back("c"); },
       "tokenizer: merges must be [a,b] arrays"},
      {"real added id",
       [](json& d) {
         d["added_tokens"] = json::array({{{"content", "x"}, {"id", 3.5}}});
       },
       "tokenizer: malformed added_tokens"},
      {"added without content",
       [](json& d) {
         d["added_tokens"] = json::array({{{"id", 3}}});
       },
       "tokenizer: malformed added_tokens"},
      {"empty vocab", [](json& d) { d["model"]["vocab"] = json::object(); }, "tokenizer: empty vocab"},
  };
  for (const Case& c : cases) {
    json doc = bpe_doc();
    c.damage(doc);
    TextTokenizer tok;
    // A string value marks the case that needs broken text: dumped, it would be valid JSON, so
    // {bad is used instead.
    const std::string text = doc.is_string() ? "{bad" : doc.dump();
    std::string error;
    EXPECT_FALSE(read_tokenizer_json(tok, text, 4, 2, 3, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
}

// vocab_size 100 (text_vocab 104) and 12 extra rows: padding 104, one edit row
// 105, then open 106, close 107, symbols 108..110, start 111, pauses 112..116.
json valid_marker_document() {
  return {{"kind", "superbpe"},
          {"offset", 4},
          {"bos", 2},
          {"eos", 3},
          {"vocab_size", 100},
          {"phonemes",
           {{"open_marker", "\xEE\x80\x80"},
            {"close_marker", "\xEE\x80\x81"},
            {"open_id", 106},
            {"close_id", 107},
            {"symbols", {"a", "\xC9\x99", "b"}}}},
          {"start", {{"marker", "\xEE\x80\x82"}, {"id", 111}}},
          {"pauses",
           {{"ids", {112, 113, 114, 115, 116}},
            {"markers", {"\xEE\x80\x83", "\xEE\x80\x84", "\xEE\x80\x85", "\xEE\x80\x86", "\xEE\x80\x87"}},
            {"seconds", {0.1, 0.2, 0.4, 0.8, 1.6}}}}};
}

// 104 is vocab_size 100 plus offset 4; the marker ids are checked against it and the count of
// extra rows.
std::string read_markers(TextTokenizer& tok, const json& document, uint32_t extra = 12) {
  std::string error;
  return read_text_tokenizer_spec(tok, document.dump(), 104, extra, error) ? "" : error;
}

TEST(TokenizerMarkerDocument, ReadsMarkerRowsAfterThePaddingRow) {
  TextTokenizer tok;
  ASSERT_EQ(read_markers(tok, valid_marker_document()), "");
  EXPECT_TRUE(tok.has_phonemes);
  EXPECT_EQ(tok.phonemes.open_id, 106);
  EXPECT_EQ(tok.start_id, 111);
  EXPECT_EQ(tok.pause_ids, (std::vector<int32_t>{112, 113, 114, 115, 116}));
  // The edit row 105 is left out of the marker rows: they start at the open marker, and 106 to 116
  // makes 11.
  EXPECT_EQ(tok.first_extra_id, 106);
  EXPECT_EQ(tok.extra_rows, 11);
  EXPECT_FALSE(tok.spec_text.empty());
}

TEST(TokenizerMarkerDocument, AcceptsADocumentWithoutMarkerSections) {
  for (const bool with_nulls : {false, true}) {
    json document = valid_marker_document();
    document.erase("phonemes");
    document.erase("start");
    document.erase("pauses");
    if (with_nulls) document["phonemes"] = document["start"] = document["pauses"] = nullptr;
    TextTokenizer tok;
    // 77 extra rows are accepted here, since no marker ids have to end at the last row.
    EXPECT_EQ(read_markers(tok, document, 77), "");
    EXPECT_EQ(tok.extra_rows, 0);
    EXPECT_EQ(tok.first_extra_id, -1);
  }
}

TEST(TokenizerMarkerDocument, RefusesDocumentsThatBreakTheIdConvention) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"kind",
       [](json& s) {
         // The other members are gone as well, yet the mismatch is reported rather than a missing
         // member, so the kind is checked before those are needed.
         s = {{"kind", "bpe"}};
       },
       "SuperBPE ID convention mismatch"},
      {"vocab size", [](json& s) { s["vocab_size"] = 101; }, "SuperBPE ID convention mismatch"},
      {"start after", [](json& s) { s["start"]["id"] = 112; }, "Start token ID must follow the phoneme rows"},
      {"too few pauses",
       [](json& s) {
         // All three lists shrink together, so that their lengths still agree and the row count is
         // what fails: the pauses end at 115, while 104 + 12 = 116 is the last row.
         s["pauses"]["ids"] = {112, 113, 114, 115};
         s["pauses"]["markers"].erase(4);
         s["pauses"]["seconds"].erase(4);
       },
       "Phoneme / start / pause tokens do not match text_extra_tokens (they must be the last extra rows)"},
      {"open on padding",
       [](json& s) {
         // The start id 111 no longer follows the phonemes either, which now end at 105 + 3 = 108;
         // the padding error is reported first.
         s["phonemes"]["open_id"] = 104;
         s["phonemes"]["close_id"] = 105;
       },
       "Phoneme token IDs must follow the text padding row (and any edit marker rows)"},
      {"nine pauses", [](json& s) { s["pauses"]["ids"] = {1, 2, 3, 4, 5, 6, 7, 8, 9}; }, "Invalid pause markers"},
      {"pause order",
       [](json& s) {
         // These two are swapped: U+E004 comes before U+E003.
         s["pauses"] = {{"ids", {112, 113}}, {"markers", {"\xEE\x80\x84", "\xEE\x80\x83"}}, {"seconds", {1, 2}}};
       },
       "Invalid pause markers"},
      {"two-char symbol", [](json& s) { s["phonemes"]["symbols"][0] = "ab"; }, "Invalid phoneme symbols"},
      {"symbol is marker", [](json& s) { s["phonemes"]["symbols"][0] = "\xEE\x80\x80"; }, "Invalid phoneme symbols"},
      {"repeated symbol", [](json& s) { s["phonemes"]["symbols"][2] = "a"; }, "Invalid phoneme symbols"},
      {"start marker", [](json& s) { s["start"]["marker"] = "\xEE\x80\x83"; }, "Invalid start marker"},
  };
  for (const Case& c : cases) {
    json document = valid_marker_document();
    c.change(document);
    TextTokenizer tok;
    EXPECT_EQ(read_markers(tok, document), c.message) << c.name;
  }
}

TEST(TokenizerMarkerDocument, ReportsMissingMembersWithTheLibraryText) {
  json document = valid_marker_document();
  document.erase("offset");
  TextTokenizer tok;
  const std::string error = read_markers(tok, document);
  // The wording after the prefix comes from the JSON library, so the test asks for the missing
  // key's name and no more.
  EXPECT_EQ(error.rfind("text_tokenizer_spec: ", 0), 0u) << error;
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  // The literal turns into a JSON string value, so the reader gets quoted text: valid JSON, but no
  // object, and refused as invalid.
  EXPECT_EQ(read_markers(tok, "[1]"), "text_tokenizer_spec: invalid JSON");
}

// Both documents with an extra member nested to a depth: one too deep is
// refused before it is parsed; brackets inside strings are text and do not
// count, escaped quotes included.
TEST(ModelFileDocuments, NestingPastTheLimitIsRefusedBeforeParsing) {
  // An empty object inside levels - 1 arrays nests exactly levels deep. The document itself adds
  // one: 255 + 1 = 256 is the limit, 256 + 1 is refused.
  const auto nested = [](int levels) { return std::string(levels - 1, '[') + "{}" + std::string(levels - 1, ']'); };
  struct Case {
    const char* name;
    std::string extra;  // the member's value, at depth 2 inside the document
    bool refused;
  };
  const Case cases[] = {
      {"the deepest allowed", nested(255), false},
      {"one level past", nested(256), true},
      {"a hundred thousand levels", nested(100000), true},
      {"brackets inside a string", "\"" + std::string(1000, '[') + "\"", false},
      {"an escaped quote does not end the string", "\"\\\"" + std::string(1000, '{') + "\"", false},
  };
  for (const Case& c : cases) {
    std::string tokenizer = bpe_doc().dump();
    tokenizer.insert(1, "\"extra\":" + c.extra + ",");
    std::string markers = valid_marker_document().dump();
    markers.insert(1, "\"extra\":" + c.extra + ",");
    TextTokenizer tok;
    std::string error;
    EXPECT_EQ(read_tokenizer_json(tok, tokenizer, 4, 2, 3, error), !c.refused) << c.name;
    EXPECT_EQ(error, c.refused ? "tokenizer: arrays and objects nest more than 256 levels deep" : "") << c.name;
    // Cleared so that the second comparison sees what the second read wrote.
    error.clear();
    EXPECT_EQ(read_text_tokenizer_spec(tok, markers, 104, 12, error), !c.refused) << c.name;
    EXPECT_EQ(error, c.refused ? "text_tokenizer_spec: arrays and objects nest more than 256 levels deep" : "")
        << c.name;
  }
}

}  // namespace
}  // namespace tavro::zezuz
