#pragma once

#include "tavro_ai/json.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The provider-neutral chat request and reply that every client speaks.
namespace tavro::ai {

// The order is fixed: the wire encoders switch on it.
enum class ChatRole { system, user, assistant, tool };
const char* chatRoleName(ChatRole role);

enum class StopReason { endTurn, toolUse, maxTokens, contentFilter, other };

struct ToolCall {
  std::string id;
  std::string name;
  Json input = Json::object();
  std::optional<std::string> rawArguments;
  std::optional<std::string> error;

  std::string toString() const;
};

struct ToolDefinition {
  std::string name;
  std::string description;
  Json parameters = Json::object();
};

struct Usage {
  std::int64_t inputTokens = 0;
  std::int64_t outputTokens = 0;
  std::int64_t cachedInputTokens = 0;

  Usage operator+(const Usage& other) const;
  bool operator==(const Usage&) const = default;
  std::string toString() const;
};

struct ChatMessage {
  ChatRole role = ChatRole::user;
  std::string content;
  std::vector<ToolCall> toolCalls;
  std::optional<std::string> toolCallId;
  // An Anthropic reply's raw content blocks, replayed verbatim.
  std::optional<std::vector<Json>> providerBlocks;

  // A message of plain text.
  static ChatMessage of(ChatRole role, std::string content);

  std::string toString() const;
};

struct ChatRequest {
  std::string model;
  std::vector<ChatMessage> messages;
  std::vector<ToolDefinition> tools;
  std::int64_t maxTokens = 0;
};

struct ChatResponse {
  std::string content;
  std::vector<ToolCall> toolCalls;
  StopReason stopReason = StopReason::other;
  Usage usage;
  std::optional<std::int64_t> balance;
  std::optional<std::vector<Json>> providerBlocks;
  // The reply's token limit as sent, where the client sent more than the
  // request's own (a thinking model's budget on top); none: the request's.
  std::optional<std::int64_t> replyLimit;
  // The model's own words declining the request, which came in place of a reply.
  std::optional<std::string> refusal;

  ChatMessage asMessage() const;
};

// A reply whose text is a value of a kind no reply's text is (a number where
// the content goes): the decoders throw it, and the clients tell the reply
// as one they could not read.
class UnreadableReply : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A model's text as it may become the author's: the C0 and C1 control
// characters and DEL removed except tab and line feed (a carriage return,
// alone or before a line feed, becomes one line feed), and the
// bidirectional embeddings, overrides and isolates removed, and so are the
// invisible format characters (tags, zero-width spaces, word joiners, the
// byte-order mark; a zero-width joiner or non-joiner stays only between two
// characters it can join, as inside an emoji sequence), and so are
// variation selectors except one right after a character it can vary (an
// emoji's presentation, a keycap, an ideograph's variant) and Hangul
// fillers except where they stand in a syllable, so that no reply rings,
// hides or reorders what the author reads. Valid UTF-8 in, valid UTF-8 out.
std::string plainReplyText(std::string_view text);

}  // namespace tavro::ai

template <>
struct std::hash<tavro::ai::Usage> {
  std::size_t operator()(const tavro::ai::Usage& usage) const noexcept;
};
