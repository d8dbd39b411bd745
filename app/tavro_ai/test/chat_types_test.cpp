/*
 * Checks what becomes of a model's reply: decoding cleans its text through plainReplyText,
 * checkRefusal hands the reply back or throws with the partial text as detail, and asMessage turns
 * it into an assistant message. The cleaning tests are tables of input and exact expected output,
 * so a broken rule shows up as a named case. Token usage and the text form and detail limit of the
 * exceptions are pinned as well.
 */
#include "tavro_ai/llm/chat_types.hpp"
#include "tavro_ai/llm/anthropic_messages_format.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"
#include "tavro_text/utf.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tavro::ai {
namespace {

TEST(Usage, AddsPairwiseAndComparesByAllThreeFields) {
  EXPECT_EQ((Usage{10, 5, 2} + Usage{1, 1, 1}), (Usage{11, 6, 3}));
  EXPECT_EQ((Usage{1, 2, 3}), (Usage{1, 2, 3}));
  EXPECT_NE((Usage{1, 2, 3}), (Usage{1, 2, 4}));
  // Hashing has to agree with equality: the repeated {1, 2, 3} collapses into one element, while
  // {3, 2, 1}, the same numbers in other fields, stays apart.
  std::unordered_set<Usage> set{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ((Usage{4, 5, 6}).toString(), "Usage(in 4, out 5, cached 6)");
}

TEST(LlmRefused, CheckPassesOrdinaryRepliesAndStopsFilteredOnes) {
  ChatResponse ok;
  ok.content = "Fine.";
  ok.stopReason = StopReason::endTurn;
  EXPECT_EQ(checkRefusal(ok).content, "Fine.");

  ChatResponse filtered;
  filtered.content = "The knife";
  filtered.stopReason = StopReason::contentFilter;
  // The exception is caught by hand so that its fields can be checked. The text that arrived
  // before the cut becomes the detail, and the status is empty because the refusal is read from
  // the stop reason of a reply, not from an HTTP error.
  try {
    checkRefusal(filtered);
    FAIL() << "a filtered reply must not pass";
  } catch (const LlmRefusedException& error) {
    EXPECT_EQ(error.detail(), "The knife");
    EXPECT_EQ(error.status(), std::nullopt);
    // With position 0, rfind can match only at the very start, so this tests a prefix and leaves
    // the rest of the wording free.
    EXPECT_EQ(error.message().rfind("The model\u2019s safety filter stopped the reply partway", 0), 0u);
  }
}

TEST(LlmException, TextFormShowsStatusOrDash) {
  EXPECT_EQ(LlmException("Bad.", 404, "body").toString(), "LlmException(404): Bad.");
  EXPECT_EQ(LlmCancelledException().toString(), "LlmException(-): Cancelled.");
  // Only the body is passed in; the exception supplies status 402 itself.
  const InsufficientCreditsException credits("{}");
  EXPECT_EQ(credits.status(), 402);
  EXPECT_EQ(credits.detail(), "{}");
}

// A detail holds a body a server chose; only its start is kept, whole
// characters only.
TEST(LlmException, KeepsOnlyTheStartOfALongDetail) {
  constexpr std::size_t limit = LlmException::kDetailLimit;
  const std::string euro = "\u20ac";  // three bytes
  struct Case {
    std::string detail;
    std::string kept;
  };
  // The limit counts bytes and the ellipsis comes on top of it, so a detail of exactly the limit
  // has none. A euro sign starting at limit - 1 would be split by a cut at the limit, so the kept
  // text ends before it; starting at limit - 3 it ends exactly on the limit and stays.
  const std::vector<Case> cases = {
      {"short", "short"},
      {std::string(limit, 'a'), std::string(limit, 'a')},
      {std::string(limit + 1, 'a'), std::string(limit, 'a') + "\u2026"},
      {std::string(1u << 20, '{'), std::string(limit, '{') + "\u2026"},
      // The limit falls inside the euro sign, which goes whole.
      {std::string(limit - 1, 'a') + euro + "tail", std::string(limit - 1, 'a') + "\u2026"},
      {std::string(limit - 3, 'a') + euro + "tail", std::string(limit - 3, 'a') + euro + "\u2026"},
  };
  for (const Case& c : cases) {
    const LlmException error("Failed.", 500, c.detail);
    EXPECT_EQ(error.detail(), c.kept) << c.detail.size() << " bytes";
  }
  EXPECT_EQ(LlmException("Failed.").detail(), std::nullopt);
}

// What a reply may not bring into the author's text, and what it keeps.
TEST(PlainReplyText, DropsControlsAndBidiOverridesAndKeepsTabsLinesAndLetters) {
  struct Case {
    const char* name;
    std::string reply;
    std::string kept;
  };
  // Only the control character goes, not what it introduced: ESC is dropped while "[31m" stays as
  // plain text. The string with a NUL needs its explicit length of 6, or it would end at the NUL,
  // and its literal is split after \x08 because the c that follows is a hex digit and would join
  // the escape.
  const Case cases[] = {
      {"bell and escape", "Ring\x07 the \x1b[31mbell", "Ring the [31mbell"},
      {"nul, backspace and delete",
       std::string("a\0b\x08"
                   "c\x7f",
                   6),
       "abc"},
      {"tab and line feed stay", "one\ttwo\nthree", "one\ttwo\nthree"},
      {"carriage returns become line feeds", "one\r\ntwo\rthree", "one\ntwo\nthree"},
      {"C1 controls", "next\u0085line\u009bcsi", "nextlinecsi"},
      {"bidi overrides, embeddings and isolates", "\u202eevil\u202c \u202aa\u202b \u2066b\u2067c\u2068\u2069",
       "evil a bc"},
      {"letters, marks and emoji stay", "\u00c9lodie \u200f\u05d0 \u0301 \U0001F600 \u2014",
       "\u00c9lodie \u200f\u05d0 \u0301 \U0001F600 \u2014"},
      // "ignore" spelt in tag characters, which draw nothing.
      {"tag characters", "Mara\U000E0069\U000E0067\U000E006E\U000E006F\U000E0072\U000E0065\U000E007F waited",
       "Mara waited"},
      {"zero-width spaces, word joiners, soft hyphens, invisible operators and annotations",
       "wa\u200bi\u2060t\u00ad\u2062e\ufeffd\u180e \ufff9note\ufffb", "waited note"},
      {"joiners that join nothing", "M\u200da\u200cr\u200d\u200da \u200d\U0001F600\u200d", "Mara \U0001F600"},
      {"joiners inside emoji sequences and words stay",
       "\U0001F469\u200d\U0001F467 \u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \U0001F3F3\uFE0F\u200d\U0001F308",
       "\U0001F469\u200d\U0001F467 \u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \U0001F3F3\uFE0F\u200d\U0001F308"},
  };
  for (const Case& c : cases) EXPECT_EQ(plainReplyText(c.reply), c.kept) << c.name;
}

// Variation selectors stay only where they vary the character before them,
// one to a character, and Hangul fillers only where they stand in a
// syllable; anywhere else they draw nothing and could carry a message: 256
// selectors can spell any byte after a visible letter.
TEST(PlainReplyText, KeepsVariationSequencesAndDropsSelectorsAndFillersThatVaryNothing) {
  std::string hidden;
  // The two loops give 16 + 240 = 256 selectors. Their order matters to the emoji case below:
  // U+FE00 comes first, so it is the one that stays after the heart, and the other 255 go.
  for (char32_t c = 0xFE00; c <= 0xFE0F; ++c) text::appendUtf8(hidden, c);
  for (char32_t c = 0xE0100; c <= 0xE01EF; ++c) text::appendUtf8(hidden, c);
  struct Case {
    const char* name;
    std::string reply;
    std::string kept;
  };
  // A selector is judged by the character directly before it in the reply, even if that character
  // is itself removed: in a heart, a zero-width space and U+FE0F, the selector goes too and does
  // not attach to the heart.
  const Case cases[] = {
      {"every selector after a letter", "Mara" + hidden + " waited", "Mara waited"},
      {"every selector after an emoji", "\u2764" + hidden, "\u2764\uFE00"},
      {"emoji and text presentation", "\u2764\uFE0F \u263A\uFE0E \u2139\uFE0F \U0001F441\uFE0F",
       "\u2764\uFE0F \u263A\uFE0E \u2139\uFE0F \U0001F441\uFE0F"},
      {"keycaps", "1\uFE0F\u20E3 #\uFE0F\u20E3 *\uFE0F\u20E3", "1\uFE0F\u20E3 #\uFE0F\u20E3 *\uFE0F\u20E3"},
      {"a second selector", "\u2764\uFE0F\uFE0E", "\u2764\uFE0F"},
      {"selectors after letters, spaces and line starts", "\uFE0Fa\uFE0F b\uFE0E \uFE0F\n\uFE0F\u00e9\uFE00",
       "a b \n\u00e9"},
      {"ideographic variants", "\u845B\U000E0100\u8fbb\U000E0101", "\u845B\U000E0100\u8fbb\U000E0101"},
      {"ideographic variants after other characters", "a\U000E0100 \u2764\U000E0100", "a \u2764"},
      {"standardised variants of ideographs and of mathematical symbols", "\u8279\uFE00 \u2229\uFE00",
       "\u8279\uFE00 \u2229\uFE00"},
      {"a selector after a removed character varies nothing", "\u2764\u200b\uFE0F", "\u2764"},
      {"selectors in an emoji sequence", "\U0001F441\uFE0F\u200d\U0001F5E8\uFE0F",
       "\U0001F441\uFE0F\u200d\U0001F5E8\uFE0F"},
      {"a joiner before a selector joins nothing", "\u00e9\u200d\uFE0F", "\u00e9"},
      {"compatibility fillers", "\u3164\u3164 Mara\uFFA0 wa\u3164ited", " Mara waited"},
      {"lead and vowel fillers that stand in a syllable", "\u115F\u1161 \u1100\u1160", "\u115F\u1161 \u1100\u1160"},
      {"lead and vowel fillers that stand in none", "\u115F a\u1160 \u115F\u1160\u1160", " a "},
  };
  for (const Case& c : cases) EXPECT_EQ(plainReplyText(c.reply), c.kept) << c.name;
}

// Both wire formats hand on the reply's text cleaned.
TEST(PlainReplyText, BothWireFormatsCleanTheRepliesText) {
  const Json openAi = Json::parse(R"({"choices":[{"message":{"content":"Mara\u0007 waited \u202eby the water."},
                                     "finish_reason":"stop"}]})");
  EXPECT_EQ(OpenAiChatFormat::decodeResponse(openAi).content, "Mara waited by the water.");
  // The two text blocks are joined with nothing between them; the space before "by" is the one
  // that ends the first block, so cleaning must not trim a block's end.
  const Json anthropic = Json::parse(R"({"content":[{"type":"text","text":"Mara\u0007 waited "},
                                        {"type":"text","text":"\u202eby the water.\u0085"}],"stop_reason":"end_turn"})");
  EXPECT_EQ(AnthropicMessagesFormat::decodeResponse(anthropic).content, "Mara waited by the water.");
}

TEST(ChatResponse, AsMessageCarriesContentCallsAndBlocks) {
  ChatResponse response;
  response.content = "Hi";
  response.toolCalls.push_back({"c1", "finish", Json::object(), std::nullopt, std::nullopt});
  response.providerBlocks = std::vector<Json>{Json{{"type", "thinking"}}};
  const ChatMessage message = response.asMessage();
  EXPECT_EQ(message.role, ChatRole::assistant);
  EXPECT_EQ(message.content, "Hi");
  // This is an ASSERT because the next line indexes the first call, which an empty list does not
  // have.
  ASSERT_EQ(message.toolCalls.size(), 1u);
  EXPECT_EQ(message.toolCalls[0].id, "c1");
  EXPECT_EQ(message.providerBlocks->size(), 1u);
  EXPECT_FALSE(message.toolCallId.has_value());
  EXPECT_EQ(message.toString(), "assistant: Hi [ToolCall(c1, finish, {})]");
}

}  // namespace
}  // namespace tavro::ai
