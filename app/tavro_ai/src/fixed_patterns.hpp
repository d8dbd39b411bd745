#pragma once

#include <string>
#include <string_view>

// Every fixed regular expression of the library, in ECMAScript syntax. They
// live together so that the test comparing our engine with node's runs
// exactly the expressions the code compiles: a new one goes into kAll too.
namespace tavro::ai::detail {

struct FixedPattern {
  std::u16string_view source;
  bool ignoreCase = false;
};

namespace patterns {

// Model families, over the lower-cased model id.
inline constexpr FixedPattern kClaudeFamily{u"(^|[^a-z])(claude|opus|sonnet|haiku|fable)"};
inline constexpr FixedPattern kGptFamily{u"(^|[^a-z])(gpt|chatgpt)|^o\\d"};

// Which listed models are chat models, and which reason. Models of a kind
// that answers no chat, whatever the server that lists them: embeddings,
// speech, pictures, rankings and moderation.
inline constexpr FixedPattern kNotAChatModel{u"audio|realtime|tts|transcribe|whisper|image|embed|rerank|moderation",
                                             true};
inline constexpr FixedPattern kOpenAiChatModel{u"^(gpt-|o\\d|chatgpt-)"};
// OpenAI's own that its chat replies do not serve.
inline constexpr FixedPattern kOpenAiOtherModel{u"search|instruct|codex"};
inline constexpr FixedPattern kGeminiOtherModel{u"embedding|image|tts|live|audio|aqa"};
inline constexpr FixedPattern kGeminiWithoutReasoning{u"gemini-(1\\.|2\\.0)"};

// Paragraph replies.
inline constexpr FixedPattern kFencedReply{u"^```[\\w-]*\\s*\\n([\\s\\S]*?)\\n?```$"};
inline constexpr FixedPattern kReplyPreamble{u"^(?:here(?:'s| is)|sure|certainly|okay|ok)\\b[^\\n]*:\\s*\\n+", true};
inline constexpr FixedPattern kBlankLines{u"[ \\t]*\\n(?:[ \\t]*\\n)+"};

// Names, and words in general.
inline constexpr FixedPattern kNameAtSentenceStart{
    u"(?:^|[.?!\u2026]\\s+|[\u201c\\x22]\\s*)(\\p{Lu}[\\p{Ll}\u2019']+)"};
inline constexpr FixedPattern kCapitalisedWord{u"\\b\\p{Lu}[\\p{Ll}\u2019']{2,}\\b"};
inline constexpr FixedPattern kStartsUpperCase{u"^\\p{Lu}"};
inline constexpr FixedPattern kBlanks{u"\\s+"};
inline constexpr FixedPattern kBlanksAround{u"^\\s+|\\s+$"};
inline constexpr FixedPattern kNotLetterOrDigit{u"[^\\p{L}\\p{N}]"};
inline constexpr FixedPattern kLeadingNonLetters{u"^[^\\p{L}]+"};
inline constexpr FixedPattern kStartsWithLetterOrDigit{u"^[\\p{L}\\p{N}]"};

// Writing rules.
inline constexpr FixedPattern kDash{u"[ \\t]*(?:\u2014|\u2013|--)[ \\t]*"};
inline constexpr FixedPattern kWasNotXWasY{
    u"\\b(?:was|is|were|are)\\s+not\\b[^.!?;\\n]{1,60}?[,;.\u2014\u2013]\\s*(?:it|he|she|they|this|that|but)?\\s*"
    u"(?:was|is|were|are)\\b|\\b(?:wasn['\u2019]t|isn['\u2019]t|weren['\u2019]t|aren['\u2019]t)\\b[^.!?;\\n]{1,60}?"
    u"[,;.\u2014\u2013]\\s*(?:it|he|she|they|this|that|but)?\\s*(?:was|is|were|are)\\b",
    true};
inline constexpr FixedPattern kNotJustXButY{u"\\bnot\\s+(?:just|only|merely|simply)\\b[^.!?;\\n]{1,60}?\\bbut\\b",
                                            true};

// What a request asks for.
inline constexpr FixedPattern kNotesRequest{
    u"\\b(?:write|draft)\\s+(?:a\\s+|the\\s+)?(?:synops[ie]s|summar\\w+|notes?|keywords?)\\b", true};
inline constexpr FixedPattern kGenerativeRequest{
    u"\\b(flesh(?:es|ed|ing)?\\s+(?:\\w+\\s+)?out|re-?writ\\w*|re-?phras\\w*|rework\\w*|expand\\w*|elaborat\\w*|"
    u"extend\\w*|continu(?:e|ing)|carry\\s+on|draft\\s+(?:a|an|the|some|me|more)|revis(?:e|ing)|punch\\s+up|"
    u"make\\s+(?:it|this|that|the\\s+\\w+)\\s+(?:more|less|better|sound|read)|"
    u"add\\s+(?:a|an|some|more)\\s+(?:\\w+\\s+)?(?:scene|paragraph|dialogue|description|line|lines|beat|sentence|"
    u"detail|details)|(?:write|compose|generate)\\s+(?:a|an|the|some|more|another|me)?\\s*(?:new\\s+)?(?:\\w+\\s+)?"
    u"(?:scene|chapter|paragraph|dialogue|ending|opening|story|prose|passage|description|line|lines|sentence|poem|"
    u"draft|version))\\b",
    true};
inline constexpr FixedPattern kFuzzRequest{u"\\bfuzz(?:ing|ed|es)?\\b", true};
inline constexpr FixedPattern kProjectWideRequest{
    u"\\b(split|merge|move|reorder|re-?order|mark\\s+(?:chapters?|scenes?|all|every|them|these|those)|label|status|"
    u"keywords?|tag\\s+(?:each|every|all)|(?:find|list|show)\\s+(?:every|all|each|the\\s+scenes?|scenes?|chapters?|"
    u"where)|search|consisten\\w*|check\\s+that|every\\s+(?:chapter|scene|document)|each\\s+(?:chapter|scene|"
    u"document)|all\\s+(?:the\\s+)?(?:chapters|scenes|documents)|chapters?\\s+\\d+\\s+(?:to|-|through)\\s+\\d+|"
    u"throughout|whole\\s+book|the\\s+book|across|mind[- ]?map|codex|re-?gender\\w*|(?:change|rename)\\s+(?:the\\s+)?"
    u"\\w+\\s+(?:character\\s+)?to\\b|character\\s+to\\b|synops[ie]s\\s+for|(?:create|add|insert|make|start|set\\s+up|"
    u"outline|plan)\\s+(?:\\w+\\s+){0,3}?(?:new\\s+)?(?:chapters?|scenes?|parts?|acts?|sections?|folders?)|"
    u"(?:delete|remove)\\s+(?:the\\s+|this\\s+|that\\s+)?(?:\\w+\\s+)?(?:chapters?|scenes?)|restructur\\w*|"
    u"re-?organi[sz]\\w*|outline)\\b",
    true};
inline constexpr FixedPattern kLeadingEdit{u"^edit\\s+", true};

inline constexpr FixedPattern kAll[] = {
    kClaudeFamily,
    kGptFamily,
    kNotAChatModel,
    kOpenAiChatModel,
    kOpenAiOtherModel,
    kGeminiOtherModel,
    kGeminiWithoutReasoning,
    kFencedReply,
    kReplyPreamble,
    kBlankLines,
    kNameAtSentenceStart,
    kCapitalisedWord,
    kStartsUpperCase,
    kBlanks,
    kBlanksAround,
    kNotLetterOrDigit,
    kLeadingNonLetters,
    kStartsWithLetterOrDigit,
    kDash,
    kWasNotXWasY,
    kNotJustXButY,
    kNotesRequest,
    kGenerativeRequest,
    kFuzzRequest,
    kProjectWideRequest,
    kLeadingEdit,
};

}  // namespace patterns
}  // namespace tavro::ai::detail
