/*
 * Fixes how an utterance is split into tokens, how command phrases are reduced to comparable words
 * and which spoken names stand for punctuation marks. The token test goes through lexed, which
 * flattens each token into a short string so that whole lists compare in one step.
 */
#include <tavro_voice_grammar/lexer.hpp>
#include <tavro_voice_grammar/marks.hpp>

#include "describe.hpp"

#include <gtest/gtest.h>

namespace tavro::voice {
namespace {

using test::u16;
using test::u8;

// Tokens as "word:text/norm@start-end" or "punct:text@start-end".
std::vector<std::string> lexed(std::string_view utterance) {
  std::vector<std::string> out;
  for (const auto& tok : lex(u16(utterance))) {
    // Words are written as "w:" with text and normalised form, punctuation as "p:" with its text
    // alone. Offsets are UTF-16 code units with an exclusive end, so "𝒜b" spans 11 to 14.
    out.push_back((tok.isWord ? "w:" + u8(tok.text) + "/" + u8(tok.norm) : "p:" + u8(tok.text)) + "@" +
                  std::to_string(tok.start) + "-" + std::to_string(tok.end));
  }
  return out;
}

TEST(Lexer, SplitsWordsPunctuationAndSplittersKeepingOffsets) {
  struct Case {
    std::string utterance;
    std::vector<std::string> tokens;
  };
  // Offsets refer to the utterance even where the token text differs from it: "--" becomes a
  // single dash but still covers 0 to 2.
  const std::vector<Case> cases{
      {"Hello, world.", {"w:Hello/hello@0-5", "p:,@5-6", "w:world/world@7-12", "p:.@12-13"}},
      {"“Stop”", {"p:“@0-1", "w:Stop/stop@1-5", "p:”@5-6"}},
      {"well—known", {"w:well/well@0-4", "p:—@4-5", "w:known/known@5-10"}},
      {"--", {"p:—@0-2"}},
      {"-", {"p:-@0-1"}},
      {"?!", {"p:?@0-1", "p:!@1-2"}},
      {"…", {"p:…@0-1"}},
      {"O’Brien", {"w:O’Brien/o'brien@0-7"}},
      {"don't e.g. well-known", {"w:don't/don't@0-5", "w:e.g/e.g@6-9", "p:.@9-10", "w:well-known/well-known@11-21"}},
      {"& #2", {"w:&/&@0-1", "w:#2/#2@2-4"}},
      {"(Ünïcode) “𝒜b”", {"p:(@0-1", "w:Ünïcode/ünïcode@1-8", "p:)@8-9", "p:“@10-11", "w:𝒜b/𝒜b@11-14", "p:”@14-15"}},
      {"", {}},
      {"   \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(lexed(c.utterance), c.tokens) << c.utterance;
}

TEST(Lexer, PhraseWordsNormaliseAndKeepSlots) {
  const auto words = [](std::string_view phrase) {
    std::vector<std::string> out;
    for (const auto& w : phraseWords(u16(phrase))) out.push_back(u8(w));
    return out;
  };
  // Slots keep their braces, which tells them apart from literal words, while ordinary punctuation
  // is dropped.
  EXPECT_EQ(words("Replace {x} with {y}"), (std::vector<std::string>{"replace", "{x}", "with", "{y}"}));
  EXPECT_EQ(words("What can I say?"), (std::vector<std::string>{"what", "can", "i", "say"}));
  EXPECT_EQ(words("  Don’t  stop-now ! "), (std::vector<std::string>{"don't", "stop-now"}));
  EXPECT_TRUE(words("   ").empty());
}

TEST(Marks, SpokenNamesWithLongerNamesFirst) {
  const auto mark = [](std::vector<std::u16string> words) { return markForPhrase(words); };
  EXPECT_EQ(mark({u"semi", u"colon"}), Mark::semicolon);
  EXPECT_EQ(mark({u"full", u"stop"}), Mark::period);
  // The first word of a longer name is not a mark by itself.
  EXPECT_EQ(mark({u"question"}), std::nullopt);
  EXPECT_EQ(mark({u"quote"}), Mark::quoteToggle);
  EXPECT_EQ(mark({u"unquote"}), Mark::closeQuote);
  // Fails when a spoken mark is added or removed, so this count has to change with the list.
  EXPECT_EQ(spokenMarks().size(), 21u);
}

}  // namespace
}  // namespace tavro::voice
