/*
 * Compares the regex engine with node's by running the same patterns over the same texts in both
 * and requiring equal match spans. nodeSpans passes patterns and texts to a node script through a
 * temporary JSON file and reads the spans back from its output, indexed by pattern and then by
 * text. The second test uses the same route to hold the hand-written paragraph id parser to one
 * expression. Without a working node both tests fail at their first assertion.
 */
#include "fixed_patterns.hpp"
#include "tavro_ai/para_id.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// Every expression the AI library uses, run by our engine and by node's
// ECMAScript engine over one corpus: the match spans must be identical.
namespace tavro::ai {
namespace {

namespace patterns = detail::patterns;

// The fixed expressions, and the whole-word patterns around names and
// phrases that the search for whole words finds as.
std::vector<detail::FixedPattern> patternsInUse() {
  // The lookarounds refuse a letter or digit on either side, so Anna is found in "Anna's" but not
  // in "Annabel". Being static, the strings live on after the function returns, so patterns that
  // merely refer to them would stay valid.
  static const std::u16string names[] = {u"(?<![\\p{L}\\p{N}])\u00c9lodie(?![\\p{L}\\p{N}])",
                                         u"(?<![\\p{L}\\p{N}])Anna(?![\\p{L}\\p{N}])",
                                         u"(?<![\\p{L}\\p{N}])it['\u2019]s worth noting(?![\\p{L}\\p{N}])"};
  std::vector<detail::FixedPattern> all(std::begin(patterns::kAll), std::end(patterns::kAll));
  all.push_back({names[0], true});
  all.push_back({names[1], false});
  all.push_back({names[2], true});
  return all;
}

// Besides text meant to match, the corpus holds characters on which engines can differ: no-break
// and ideographic spaces, U+2028 and U+2029 as line ends, letters with unusual case mappings, and
// emoji, which take two UTF-16 units and so shift the spans after them.
const char16_t* const kCorpus[] = {
    u"claude-sonnet-4-5, xclaude, vendor/opus and o3, o4-mini, chatgpt-4o, gpt-5, gemini-2.0-flash, gemini-1.5",
    u"gpt-4o-audio-preview text-embedding-3 omni-moderation gemini-live aqa",
    u"```markdown\nThe body\u00a0here.\n```",
    u"Here's the new paragraph:\n\nSure: nothing.\nOKAY then:\n",
    u"One.\n \t\n\nTwo.\u2028Three.\u2029\n\n",
    u"\u00c9lodie met \u00e9lodie and \u00c9LODIE; X\u00c9lodie, \u00c9lodie2, Anna, Annabel, Anna\u2019s, Anna's.",
    u"\u201cQuill went,\u201d said Maud. Maud\u2019s hat? \"Bob came.\" Then Bob\u2026 Bob and Zo\u00eb and "
    u"\u00d8ystein.",
    u"She ran \u2014 fast -- then\u2013slowly. 1914\u20131918 and 1914 \u2013 1918.\u00a0\u2014\u00a0end",
    u"It\u2019s worth noting; IT'S WORTH NOTING; it's worth notings.",
    u"It was not anger, it was fear. It wasn\u2019t a cat; but was a dog. Not just a house but a home.",
    u"write a synopsis of this scene; Draft notes; rewrite it; fuzzing; fuzzy; edit  split chapters 1 to 3",
    u"rename Tom to Jim; change the doctor to Ann; add a new scene; make it sound better; flesh this out",
    u"\U0001F600 emoji \U0001F600Bob \u00a0 spaced\u3000wide\ufeff \u2028line",
    u"  p12#A1B2C3 ",
    u"p7",
    u"\u2014Start, \"quoted\" 12 \u0130stanbul \u1E9E",
};

// The spans of every match of each pattern in each text, as node finds them.
nlohmann::json nodeSpans(const std::vector<detail::FixedPattern>& patterns, const std::vector<std::u16string>& corpus) {
  nlohmann::json input = {{"patterns", nlohmann::json::array()}, {"corpus", nlohmann::json::array()}};
  for (const detail::FixedPattern& pattern : patterns) {
    input["patterns"].push_back({{"source", platform::toUtf8(pattern.source)}, {"ignoreCase", pattern.ignoreCase}});
  }
  for (const std::u16string& text : corpus) input["corpus"].push_back(platform::toUtf8(text));
  // A file of this process's own: the tests of this program run side by side.
  const std::string path = ::testing::TempDir() + "ecmascript_input_" + std::to_string(::getpid()) + ".json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before node is started to read it.
  std::ofstream(path) << input.dump();
  const std::string command = std::string(TAVRO_NODE) + " " + TAVRO_AI_TEST_DIR + "/ecmascript/spans.js " + path;
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Closing the pipe waits for node to exit, so the input file is removed only once nothing
    // reads it any more.
    pclose(pipe);
  }
  std::remove(path.c_str());
  // With exceptions turned off, empty or broken output gives a discarded value, which is not an
  // array; callers must test is_array() before indexing.
  return nlohmann::json::parse(output, nullptr, false);
}

TEST(EcmaScriptRegex, OurEngineFindsTheSameSpansAsNode) {
  const std::vector<detail::FixedPattern> inUse = patternsInUse();
  const std::vector<std::u16string> corpus(std::begin(kCorpus), std::end(kCorpus));
  const nlohmann::json expected = nodeSpans(inUse, corpus);
  ASSERT_TRUE(expected.is_array()) << "node gave no spans";
  ASSERT_EQ(expected.size(), inUse.size());

  std::size_t matchesSeen = 0;
  for (std::size_t p = 0; p < inUse.size(); ++p) {
    const platform::Regex regex(inUse[p].source, {.caseInsensitive = inUse[p].ignoreCase});
    for (std::size_t t = 0; t < corpus.size(); ++t) {
      // Starts as an explicit empty array, because a default value would be null and differ from
      // node's empty list when nothing matches.
      nlohmann::json ours = nlohmann::json::array();
      for (const auto& match : regex.allMatches(corpus[t])) ours.push_back({match.span.start, match.span.end});
      matchesSeen += ours.size();
      EXPECT_EQ(ours, expected[p][t]) << "pattern " << p << " on text " << t;
    }
  }
  // Two empty lists are equal too, so this makes sure that the comparison rested on real matches.
  EXPECT_GT(matchesSeen, 100u);
}

// Paragraph ids are read by hand-written code; it must accept exactly what
// this expression matches.
TEST(EcmaScriptRegex, ParagraphIdsAreReadAsTheirExpressionMatches) {
  const detail::FixedPattern paraId{u"^\\s*p?(\\d+)(?:#([0-9a-fA-F]{6}))?\\s*$"};
  // The first six are the ones that match: the p and the six hex digits are optional, and the
  // space around may be U+00A0, U+2028 or U+FEFF. Among the rest, capital P fails because the
  // pattern respects case, and U+0663 fails because \d in ECMAScript means 0 to 9 only.
  const std::vector<std::u16string> ids = {u"p12",
                                           u"  p12#A1B2C3 ",
                                           u"12",
                                           u"p7#abcdef",
                                           u"\u00a0p3\u2028",
                                           u"\ufeffp4\t",
                                           u"p",
                                           u"",
                                           u"P3",
                                           u"pp1",
                                           u"p1 2",
                                           u"p3#",
                                           u"p3#abc",
                                           u"p3#abcdefa",
                                           u"p3#GGGGGG",
                                           u"p12 #abcdef",
                                           u"#abcdef",
                                           u"p\u0663",
                                           u"p-1"};
  const nlohmann::json expected = nodeSpans({paraId}, ids);
  ASSERT_TRUE(expected.is_array()) << "node gave no spans";
  ASSERT_EQ(expected.size(), 1u);
  std::size_t accepted = 0;
  for (std::size_t t = 0; t < ids.size(); ++t) {
    // The expression is anchored at both ends, so a text has one match or none, and a non-empty
    // list means that it was accepted.
    const bool nodeMatches = !expected[0][t].empty();
    accepted += nodeMatches;
    EXPECT_EQ(ParaId::tryParse(platform::toUtf8(ids[t])).has_value(), nodeMatches) << platform::toUtf8(ids[t]);
  }
  // A fixed count keeps the test from passing when node and the parser merely agree on rejecting
  // everything.
  EXPECT_EQ(accepted, 6u);
}

}  // namespace
}  // namespace tavro::ai
