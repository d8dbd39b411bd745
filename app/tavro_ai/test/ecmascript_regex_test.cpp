#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

// Every expression the AI library uses, run by our engine and by node's
// ECMAScript engine over one corpus: the match spans must be identical.
namespace tavro::ai {
namespace {

struct Pattern {
  const char16_t* source;
  bool ignoreCase;
};

const Pattern kPatterns[] = {
    // Model families and model lists.
    {u"(^|[^a-z])(claude|opus|sonnet|haiku|fable)", false},
    {u"(^|[^a-z])(gpt|chatgpt)|^o\\d", false},
    {u"^(gpt-|o\\d|chatgpt-)", false},
    {u"audio|realtime|tts|transcribe|image|search|embedding|instruct|moderation|codex", false},
    {u"embedding|image|tts|live|audio|aqa", false},
    {u"gemini-(1\\.|2\\.0)", false},
    // Paragraph replies.
    {u"^```[\\w-]*\\s*\\n([\\s\\S]*?)\\n?```$", false},
    {u"^(?:here(?:'s| is)|sure|certainly|okay|ok)\\b[^\\n]*:\\s*\\n+", true},
    {u"[ \\t]*\\n(?:[ \\t]*\\n)+", false},
    // Names.
    {u"(?<![\\p{L}\\p{N}])\u00c9lodie(?![\\p{L}\\p{N}])", true},
    {u"(?<![\\p{L}\\p{N}])Anna(?![\\p{L}\\p{N}])", false},
    {u"(?:^|[.?!\u2026]\\s+|[\u201c\\x22]\\s*)(\\p{Lu}[\\p{Ll}\u2019']+)", false},
    {u"\\b\\p{Lu}[\\p{Ll}\u2019']{2,}\\b", false},
    {u"^\\p{Lu}", false},
    {u"\\s+", false},
    // Writing rules.
    {u"[ \\t]*(?:\u2014|\u2013|--)[ \\t]*", false},
    {u"(?<![\\p{L}\\p{N}])it['\u2019]s worth noting(?![\\p{L}\\p{N}])", true},
    {u"\\b(?:was|is|were|are)\\s+not\\b[^.!?;\\n]{1,60}?[,;.\u2014\u2013]\\s*(?:it|he|she|they|this|that|but)?\\s*"
     u"(?:was|is|were|are)\\b|\\b(?:wasn['\u2019]t|isn['\u2019]t|weren['\u2019]t|aren['\u2019]t)\\b[^.!?;\\n]{1,60}?"
     u"[,;.\u2014\u2013]\\s*(?:it|he|she|they|this|that|but)?\\s*(?:was|is|were|are)\\b",
     true},
    {u"\\bnot\\s+(?:just|only|merely|simply)\\b[^.!?;\\n]{1,60}?\\bbut\\b", true},
    {u"^[\\p{L}\\p{N}]", false},
    // Request intent and mechanical edits.
    {u"\\b(?:write|draft)\\s+(?:a\\s+|the\\s+)?(?:synops[ie]s|summar\\w+|notes?|keywords?)\\b", true},
    {u"\\bfuzz(?:ing|ed|es)?\\b", true},
    {u"^edit\\s+", true},
    {u"\\b(flesh(?:es|ed|ing)?\\s+(?:\\w+\\s+)?out|re-?writ\\w*|re-?phras\\w*|rework\\w*|expand\\w*|elaborat\\w*|"
     u"extend\\w*|continu(?:e|ing)|carry\\s+on|draft\\s+(?:a|an|the|some|me|more)|revis(?:e|ing)|punch\\s+up|"
     u"make\\s+(?:it|this|that|the\\s+\\w+)\\s+(?:more|less|better|sound|read)|"
     u"add\\s+(?:a|an|some|more)\\s+(?:\\w+\\s+)?(?:scene|paragraph|dialogue|description|line|lines|beat|sentence|"
     u"detail|details)|(?:write|compose|generate)\\s+(?:a|an|the|some|more|another|me)?\\s*(?:new\\s+)?(?:\\w+\\s+)?"
     u"(?:scene|chapter|paragraph|dialogue|ending|opening|story|prose|passage|description|line|lines|sentence|poem|"
     u"draft|version))\\b",
     true},
    {u"\\b(split|merge|move|reorder|re-?order|mark\\s+(?:chapters?|scenes?|all|every|them|these|those)|label|status|"
     u"keywords?|tag\\s+(?:each|every|all)|(?:find|list|show)\\s+(?:every|all|each|the\\s+scenes?|scenes?|chapters?|"
     u"where)|search|consisten\\w*|check\\s+that|every\\s+(?:chapter|scene|document)|each\\s+(?:chapter|scene|"
     u"document)|all\\s+(?:the\\s+)?(?:chapters|scenes|documents)|chapters?\\s+\\d+\\s+(?:to|-|through)\\s+\\d+|"
     u"throughout|whole\\s+book|the\\s+book|across|mind[- ]?map|codex|re-?gender\\w*|(?:change|rename)\\s+(?:the\\s+)?"
     u"\\w+\\s+(?:character\\s+)?to\\b|character\\s+to\\b|synops[ie]s\\s+for|(?:create|add|insert|make|start|set\\s+up|"
     u"outline|plan)\\s+(?:\\w+\\s+){0,3}?(?:new\\s+)?(?:chapters?|scenes?|parts?|acts?|sections?|folders?)|"
     u"(?:delete|remove)\\s+(?:the\\s+|this\\s+|that\\s+)?(?:\\w+\\s+)?(?:chapters?|scenes?)|restructur\\w*|"
     u"re-?organi[sz]\\w*|outline)\\b",
     true},
    {u"[^\\p{L}\\p{N}]", false},
    {u"^[^\\p{L}]+", false},
    {u"^\\s*p?(\\d+)(?:#([0-9a-fA-F]{6}))?\\s*$", false},
};

const char16_t* const kCorpus[] = {
    u"claude-sonnet-4-5, xclaude, vendor/opus and o3, o4-mini, chatgpt-4o, gpt-5, gemini-2.0-flash, gemini-1.5",
    u"gpt-4o-audio-preview text-embedding-3 omni-moderation gemini-live aqa",
    u"```markdown\nThe body\u00a0here.\n```",
    u"Here's the new paragraph:\n\nSure: nothing.\nOKAY then:\n",
    u"One.\n \t\n\nTwo.\u2028Three.\u2029\n\n",
    u"\u00c9lodie met \u00e9lodie and \u00c9LODIE; X\u00c9lodie, \u00c9lodie2, Anna, Annabel, Anna\u2019s, Anna's.",
    u"\u201cQuill went,\u201d said Maud. Maud\u2019s hat? \"Bob came.\" Then Bob\u2026 Bob and Zo\u00eb and \u00d8ystein.",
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

std::string runNode(const nlohmann::json& input) {
  const std::string path = ::testing::TempDir() + "ecmascript_input.json";
  std::ofstream(path) << input.dump();
  const std::string command = std::string(TAVRO_NODE) + " " + TAVRO_AI_TEST_DIR + "/ecmascript/spans.js " + path;
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

TEST(EcmaScriptRegex, OurEngineFindsTheSameSpansAsNode) {
  nlohmann::json input = {{"patterns", nlohmann::json::array()}, {"corpus", nlohmann::json::array()}};
  for (const Pattern& pattern : kPatterns) {
    input["patterns"].push_back({{"source", platform::toUtf8(pattern.source)}, {"ignoreCase", pattern.ignoreCase}});
  }
  for (const char16_t* text : kCorpus) input["corpus"].push_back(platform::toUtf8(text));
  const nlohmann::json expected = nlohmann::json::parse(runNode(input), nullptr, false);
  ASSERT_TRUE(expected.is_array()) << "node gave no spans";
  ASSERT_EQ(expected.size(), std::size(kPatterns));

  std::size_t matchesSeen = 0;
  for (std::size_t p = 0; p < std::size(kPatterns); ++p) {
    const platform::Regex regex(kPatterns[p].source, {.caseInsensitive = kPatterns[p].ignoreCase});
    for (std::size_t t = 0; t < std::size(kCorpus); ++t) {
      nlohmann::json ours = nlohmann::json::array();
      for (const auto& match : regex.allMatches(kCorpus[t])) ours.push_back({match.span.start, match.span.end});
      matchesSeen += ours.size();
      EXPECT_EQ(ours, expected[p][t]) << "pattern " << p << " on text " << t;
    }
  }
  EXPECT_GT(matchesSeen, 100u);
}

}  // namespace
}  // namespace tavro::ai
