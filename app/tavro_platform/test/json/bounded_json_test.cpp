#include "tavro_platform/json/bounded_json.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Arrays nested depth deep around one number.
std::string nestedArrays(std::size_t depth) { return repeated("[", depth) + "1" + repeated("]", depth); }

// Texts whose values the library's own reader gives as well: every kind of
// value, repeated keys (the last value counts, at the place of the first)
// and members in an order that is not sorted.
const std::vector<std::string> kAgreeingTexts = {
    "null",
    " true ",
    "-12",
    "18446744073709551615",
    "-9223372036854775808",
    "1.5e300",
    R"("caf\u00e9 \ud83d\ude00 \"quoted\"")",
    "[]",
    "{}",
    R"({"z": 1, "a": [true, null, {"m": {}}], "k": "v"})",
    R"({"a": 1, "b": 2, "a": 3})",
    R"({"a": {"x": 1}, "b": [], "a": [2]})",
    R"([{"k": 1, "k": {"k": [1, 2, {"k": null}]}}, [[], [{}]]])",
};

TEST(BoundedJson, GivesTheValuesTheLibraryReaderGives) {
  for (const std::string& text : kAgreeingTexts) {
    EXPECT_EQ(readJson(text), nlohmann::json::parse(text)) << text;
    // dump() shows the member order, which operator== ignores.
    EXPECT_EQ(readOrderedJson(text).dump(), nlohmann::ordered_json::parse(text).dump()) << text;
  }
}

TEST(BoundedJson, FindsRepeatedKeysAmongManyMembers) {
  std::string text = "{";
  for (int i = 0; i < 2000; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  text += R"("k7": "again", "k1999": "last"})";
  const nlohmann::ordered_json value = readOrderedJson(text);
  ASSERT_EQ(value.size(), 2000u);
  EXPECT_EQ(value.begin().key(), "k0");
  EXPECT_EQ(value.at("k7"), "again");
  EXPECT_EQ(std::next(value.begin(), 7).key(), "k7");
  EXPECT_EQ(value.at("k1999"), "last");
  EXPECT_EQ(value.at("k8"), 8);
}

struct Refused {
  std::string name;
  std::string text;
  std::string reason;  // a part of the error's message
};

TEST(BoundedJson, RefusesBadAndTooDeepTextsSayingWhy) {
  const std::string tooDeep = "nest more than 256 levels deep";
  const std::vector<Refused> cases = {
      {"empty", "", "syntax error"},
      {"unclosed", "{\"a\": [1, 2", "syntax error"},
      {"trailing text", "{} {}", "syntax error"},
      {"bad escape", R"("\x")", "syntax error"},
      {"half a pair cut short", R"("\ud83d\ude0")", "syntax error"},
      {"half a pair before a bad escape", R"("\ud83d\uzzzz")", "syntax error"},
      {"one level too deep", nestedArrays(kJsonDepthLimit + 1), tooDeep},
      {"400 KB of open arrays", repeated("[", 400'000), tooDeep},
      {"400 KB of nested members", repeated(R"({"a":)", 80'000), tooDeep},
      {"deep but balanced", nestedArrays(100'000), tooDeep},
      {"deep under many siblings", "[" + repeated("{},", 1000) + nestedArrays(300) + "]", tooDeep},
  };
  for (const Refused& c : cases) {
    EXPECT_FALSE(tryReadJson(c.text)) << c.name;
    EXPECT_FALSE(tryReadOrderedJson(c.text)) << c.name;
    try {
      readOrderedJson(c.text);
      ADD_FAILURE() << c.name;
    } catch (const JsonReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

// A \u escape of half a surrogate pair with no other half beside it, as a
// text cut inside a character has, reads as U+FFFD, where the whole text
// was refused; pairs and escapes that are not of halves are read as ever.
TEST(BoundedJson, ReadsAHalfPairAloneAsTheReplacementCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string same;  // the text with U+FFFD escaped in place of each half alone
  };
  const std::vector<Case> cases = {
      {"high alone", R"("A\ud800B")", R"("A\ufffdB")"},
      {"low alone", R"("A\udc00B")", R"("A\ufffdB")"},
      {"high in capitals", R"("\uD83D.")", R"("\ufffd.")"},
      {"high at the string's end", R"("A\ud83d")", R"("A\ufffd")"},
      {"high then the escape of a letter", R"("\ud800\u0041")", R"("\ufffdA")"},
      {"high then another escape", R"("\ud83d\n")", R"("\ufffd\n")"},
      {"two highs then a low", R"("\ud800\ud83d\ude00")", R"("\ufffd\ud83d\ude00")"},
      {"low then high", R"("\ude00\ud83d")", R"("\ufffd\ufffd")"},
      {"a pair split by a letter", R"("\ud83dx\ude00")", R"("\ufffdx\ufffd")"},
      {"a pair split across two strings", R"(["\ud83d","\ude00"])", R"(["\ufffd","\ufffd"])"},
      {"in a key", R"({"\udc00": 1})", R"({"\ufffd": 1})"},
      {"an escaped backslash, then letters", R"("\\ud800")", R"("\\ud800")"},
      {"an escaped backslash, then a high alone", R"("\\\ud800")", R"("\\\ufffd")"},
      {"a reply's content", R"({"choices":[{"message":{"content":"A\ud800B\ud83d\ude00"}}]})",
       R"({"choices":[{"message":{"content":"A\ufffdB\ud83d\ude00"}}]})"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(readOrderedJson(c.text).dump(), nlohmann::ordered_json::parse(c.same).dump()) << c.name;
    } catch (const JsonReadError& error) {
      ADD_FAILURE() << c.name << ": " << error.what();
    }
    EXPECT_EQ(tryReadJson(c.text), nlohmann::json::parse(c.same)) << c.name;
  }
}

TEST(BoundedJson, ReadsTextsExactlyAtTheDepthLimit) {
  const std::string deepest = nestedArrays(kJsonDepthLimit);
  const nlohmann::json value = readJson(deepest);
  EXPECT_EQ(value.dump(), deepest);
  std::string members = repeated(R"({"a":)", kJsonDepthLimit - 1) + "[]" + repeated("}", kJsonDepthLimit - 1);
  EXPECT_EQ(readOrderedJson(members).dump(), members);
}

}  // namespace
}  // namespace tavro::platform
