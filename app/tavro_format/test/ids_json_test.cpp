#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/ids.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tavro::format {
namespace {

using nlohmann::json;

TEST(NewId, HasTheAskedLengthOfLowerCaseHexDigits) {
  EXPECT_EQ(newId(0), "");
  for (std::size_t length : {4u, 6u, 8u, 12u}) {
    std::string id = newId(length);
    EXPECT_EQ(id.size(), length);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  }
}

TEST(NewId, UsesEveryDigit) {
  std::string many = newId(4096);
  for (char digit : std::string("0123456789abcdef")) EXPECT_NE(many.find(digit), std::string::npos) << digit;
}

// Ids come from secure random bytes drawn ahead: a forked child must not
// go on with the bytes its parent drew.
TEST(NewId, AForkedChildDrawsOtherIdsThanItsParent) {
  newId(1);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string drawn = newId(64);
    const bool written = ::write(pipeEnds[1], drawn.data(), drawn.size()) == static_cast<ssize_t>(drawn.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string fromChild(64, ' ');
  const ssize_t read = ::read(pipeEnds[0], fromChild.data(), fromChild.size());
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(read, 64);
  EXPECT_NE(fromChild, newId(64));
}

TEST(NewParagraphId, AvoidsTakenIds) {
  // With all but one six-digit id out of reach it must find the free one;
  // a smaller stand-in: take every id drawn so far and keep drawing, in
  // both forms of the taken set.
  std::set<std::string> taken;
  std::unordered_set<std::string> hashed;
  for (int i = 0; i < 2000; ++i) {
    std::string id = newParagraphId(taken);
    ASSERT_EQ(id.size(), 6u);
    ASSERT_FALSE(taken.contains(id));
    taken.insert(id);
    std::string other = newParagraphId(hashed);
    ASSERT_EQ(other.size(), 6u);
    ASSERT_FALSE(hashed.contains(other));
    hashed.insert(other);
  }
}

// A long document's ids move from the hash set to one bit each: every id
// taken on either side of the move stays taken, and ids of other shapes
// (read from files: 4 to 12 of 0-9 and a-z) stay apart from the six-digit ones.
TEST(ParagraphIds, KeepsEveryIdTakenAcrossTheMoveToBits) {
  ParagraphIds ids;
  const std::vector<std::string> early = {"00000a", "fffff0", "abcd", "00000g", "0000000a", "ffffff"};
  for (const std::string& id : early) EXPECT_TRUE(ids.insert(id)) << id;
  std::set<std::string> drawn(early.begin(), early.end());
  while (drawn.size() < 3 * ParagraphIds::kSetLimit) {
    const std::string id = ids.fresh();
    ASSERT_EQ(id.size(), 6u);
    ASSERT_TRUE(drawn.insert(id).second) << id;
  }
  for (const std::string& id : drawn) {
    EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_FALSE(ids.insert(id)) << id;
  }
  for (const std::string id : {"00000b", "0000000b", "abce", "00000h", "zzzzzz"}) {
    if (drawn.contains(id)) continue;
    EXPECT_FALSE(ids.contains(id)) << id;
    EXPECT_TRUE(ids.insert(id)) << id;
    EXPECT_TRUE(ids.contains(id)) << id;
  }
}

std::string golden(const std::string& name) {
  std::ifstream in(std::string(TAVRO_FORMAT_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(DeterministicJson, WritesTheDocumentedExampleByteForByte) {
  json value = {{"b", 1}, {"a", json::array({true, json::object()})}};
  EXPECT_EQ(encodeDeterministicJson(value), golden("deterministic_example.json"));
}

TEST(DeterministicJson, WritesEmptyContainersInline) {
  EXPECT_EQ(encodeDeterministicJson(json::object()), "{}\n");
  EXPECT_EQ(encodeDeterministicJson(json{{"k", json::array()}}), "{\n  \"k\": []\n}\n");
}

TEST(DeterministicJson, SortsKeysByUtf16CodeUnits) {
  // U+FF21 sorts after U+10000 in UTF-8 bytes but before it in UTF-16.
  json value = {{"a", 1}, {"aa", 2}, {"Z", 3}, {"title", 4}, {"id", 5}, {"\U00010000", 6}, {"\uFF21", 7}};
  EXPECT_EQ(encodeDeterministicJson(value),
            "{\n  \"Z\": 3,\n  \"a\": 1,\n  \"aa\": 2,\n  \"id\": 5,\n  \"title\": 4,\n"
            "  \"\U00010000\": 6,\n  \"\uFF21\": 7\n}\n");
}

TEST(DeterministicJson, IsIndependentOfInsertionOrder) {
  json first = json::object(), second = json::object();
  first["x"] = 1, first["y"] = json{{"q", 1}, {"p", 2}};
  second["y"] = json{{"p", 2}, {"q", 1}}, second["x"] = 1;
  EXPECT_EQ(encodeDeterministicJson(first), encodeDeterministicJson(second));
}

TEST(DeterministicJson, WritesScalarsAsTheStandardWriterDoes) {
  struct Case {
    json value;
    std::string text;
  };
  const Case cases[] = {
      {nullptr, "null"},
      {false, "false"},
      {-42, "-42"},
      {2.0, "2.0"},
      {0.1, "0.1"},
      {"quote \" backslash \\ slash /", "\"quote \\\" backslash \\\\ slash /\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"caf\u00e9 \u2042 \U0001F600", "\"caf\u00e9 \u2042 \U0001F600\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeDeterministicJson(json{{"v", c.value}}), "{\n  \"v\": " + c.text + "\n}\n") << c.text;
  }
}

TEST(DeterministicJson, RefusesValuesWithoutJsonForm) {
  EXPECT_THROW(encodeDeterministicJson(json{{"v", std::nan("")}}), std::invalid_argument);
  EXPECT_THROW(encodeDeterministicJson(json{{"v", INFINITY}}), std::invalid_argument);
  EXPECT_THROW(encodeDeterministicJson(json{{"v", std::string("\xff")}}), std::invalid_argument);
}

TEST(ParseJsonObject, NamesTheFileOfBadInput) {
  for (const std::string& text :
       std::vector<std::string>{"[1]", "{", "\"x\"", "{\"a\": \"\xff\"}", std::string(1000, '[')}) {
    try {
      parseJsonObject(text, "meta/x.json");
      ADD_FAILURE() << text;
    } catch (const FormatException& e) {
      EXPECT_NE(std::string(e.what()).find("meta/x.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tavro::format
