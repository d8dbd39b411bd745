#include "tavro_ai/llm/anthropic_messages_format.hpp"

#include "llm/json_read.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"

namespace tavro::ai {
namespace {

// Consecutive blocks of one role travel as one message.
void addBlock(Json& messages, const char* role, Json block) {
  if (!messages.empty() && messages.back()["role"] == role) {
    messages.back()["content"].push_back(std::move(block));
    return;
  }
  Json message = Json::object();
  message["role"] = role;
  message["content"] = Json::array({std::move(block)});
  messages.push_back(std::move(message));
}

Json textBlock(const std::string& text) {
  Json block = Json::object();
  block["type"] = "text";
  block["text"] = text;
  return block;
}

void addAssistant(Json& messages, const ChatMessage& message) {
  if (message.providerBlocks) {
    for (const Json& block : *message.providerBlocks) {
      if (!block.is_object()) throw std::invalid_argument("A provider block of a replayed message is not an object.");
      addBlock(messages, "assistant", block);
    }
    return;
  }
  if (!message.content.empty()) addBlock(messages, "assistant", textBlock(message.content));
  for (const ToolCall& call : message.toolCalls) {
    Json block = Json::object();
    block["type"] = "tool_use";
    block["id"] = call.id;
    block["name"] = call.name;
    block["input"] = call.input;
    addBlock(messages, "assistant", std::move(block));
  }
  if (message.content.empty() && message.toolCalls.empty()) addBlock(messages, "assistant", textBlock(""));
}

StopReason stopReasonOf(const Json& reason, bool hasToolCalls) {
  if (reason.is_string()) {
    const std::string& text = reason.get_ref<const std::string&>();
    if (text == "end_turn" || text == "stop_sequence") return StopReason::endTurn;
    if (text == "tool_use") return StopReason::toolUse;
    if (text == "max_tokens") return StopReason::maxTokens;
    if (text == "refusal") return StopReason::contentFilter;
  }
  return hasToolCalls ? StopReason::toolUse : StopReason::other;
}

std::int64_t countOf(const Json& usage, const char* name) {
  return detail::integerOf(detail::member(usage, name)).value_or(0);
}

}  // namespace

Json AnthropicMessagesFormat::encodeRequest(const ChatRequest& request) {
  std::string system;
  Json messages = Json::array();
  for (const ChatMessage& message : request.messages) {
    switch (message.role) {
      case ChatRole::system:
        if (!system.empty()) system += "\n\n";
        system += message.content;
        break;
      case ChatRole::user: addBlock(messages, "user", textBlock(message.content)); break;
      case ChatRole::assistant: addAssistant(messages, message); break;
      case ChatRole::tool: {
        Json block = Json::object();
        block["type"] = "tool_result";
        block["tool_use_id"] = message.toolCallId.value_or("");
        block["content"] = message.content;
        addBlock(messages, "user", std::move(block));
        break;
      }
    }
  }
  Json body = Json::object();
  body["model"] = request.model;
  if (!system.empty()) body["system"] = system;
  body["messages"] = std::move(messages);
  body["max_tokens"] = request.maxTokens;
  return body;
}

ChatResponse AnthropicMessagesFormat::decodeResponse(Json json) {
  ChatResponse response;
  Json* content = detail::ownedMember(json, "content");
  if (content && !content->is_null() && !content->is_array()) throw UnreadableReply("the content is no list of blocks");
  if (content && content->is_array()) {
    std::vector<Json> blocks;
    for (Json& block : *content) {
      if (!block.is_object()) continue;
      const Json& type = detail::member(block, "type");
      if (type == "text") {
        const Json& text = detail::member(block, "text");
        // A text block without its text is unreadable, as an OpenAI-compatible text part is.
        if (!text.is_string()) throw UnreadableReply("a text block holds no text");
        response.content += text.get<std::string>();
      } else if (type == "tool_use") {
        const Json& nameJson = detail::member(block, "name");
        std::string name = nameJson.is_null() ? std::string() : detail::textOf(nameJson);
        const Json& input = detail::member(block, "input");
        const Json& idJson = detail::member(block, "id");
        std::string id = idJson.is_string() && !idJson.get_ref<const std::string&>().empty()
                             ? idJson.get<std::string>()
                             : madeUpToolCallId(response.toolCalls.size(), name, input);
        response.toolCalls.push_back(decodeArguments(std::move(id), std::move(name), input));
      }
      // Kept to be replayed exactly; the reply is ours to take it from.
      blocks.push_back(std::move(block));
    }
    response.providerBlocks = std::move(blocks);
  }
  response.content = plainReplyText(response.content);
  response.stopReason = stopReasonOf(detail::member(json, "stop_reason"), !response.toolCalls.empty());
  // A reply without a block that ended of itself holds nothing to read, as
  // an OpenAI-compatible one without content is; one cut at its budget or
  // stopped by the filter says so.
  if ((!response.providerBlocks || response.providerBlocks->empty()) && response.stopReason != StopReason::maxTokens &&
      response.stopReason != StopReason::contentFilter) {
    throw UnreadableReply("the reply holds neither content nor tool calls");
  }
  const Json& usage = detail::member(json, "usage");
  const std::int64_t cacheRead = countOf(usage, "cache_read_input_tokens");
  response.usage.inputTokens =
      countOf(usage, "input_tokens") + cacheRead + countOf(usage, "cache_creation_input_tokens");
  response.usage.outputTokens = countOf(usage, "output_tokens");
  response.usage.cachedInputTokens = cacheRead;
  return response;
}

}  // namespace tavro::ai
