#include "tavro_ai/llm/openai_chat_format.hpp"

#include "blanks.hpp"
#include "llm/json_read.hpp"
#include "tavro_ai/para_id.hpp"

#include <tavro_platform/json/bounded_json.hpp>

namespace tavro::ai {
namespace {

StopReason stopReasonOf(const Json& finishReason, bool hasToolCalls) {
  if (finishReason.is_string()) {
    const std::string& reason = finishReason.get_ref<const std::string&>();
    if (reason == "stop") return StopReason::endTurn;
    if (reason == "tool_calls" || reason == "function_call") return StopReason::toolUse;
    if (reason == "length") return StopReason::maxTokens;
    if (reason == "content_filter") return StopReason::contentFilter;
  }
  return hasToolCalls ? StopReason::toolUse : StopReason::other;
}

// Text, or parts of which at least one holds text; none only beside tool
// calls. Anything else would pass for an empty reply.
std::string contentOf(const Json& content, bool hasToolCalls) {
  if (content.is_string()) return content.get<std::string>();
  if (content.is_null()) {
    if (hasToolCalls) return {};
    throw UnreadableReply("the reply holds neither content nor tool calls");
  }
  if (!content.is_array()) throw UnreadableReply("the content is no text");
  std::string text;
  bool anyText = false;
  for (const Json& part : content) {
    if (!part.is_object()) continue;
    const Json& partText = detail::member(part, "text");
    if (partText.is_null()) {
      if (detail::member(part, "type") == "text") throw UnreadableReply("a text part holds no text");
      continue;
    }
    if (!partText.is_string()) throw UnreadableReply("a part's text is no text");
    text += partText.get<std::string>();
    anyText = true;
  }
  if (!anyText && !hasToolCalls) throw UnreadableReply("no part of the content holds text");
  return text;
}

std::int64_t countOf(const Json& value) { return detail::integerOf(value).value_or(0); }

}  // namespace

std::string madeUpToolCallId(std::size_t position, const std::string& name, const Json& arguments) {
  std::string hashed = name;
  hashed += '\0';
  hashed += arguments.is_string() ? arguments.get<std::string>() : jsonText(arguments);
  return "call_" + std::to_string(position) + "_" + fnv1a32Hex(hashed);
}

ToolCall decodeArguments(std::string id, std::string name, const Json& arguments) {
  ToolCall call;
  call.id = std::move(id);
  call.name = std::move(name);
  if (arguments.is_null()) return call;
  if (arguments.is_object()) {
    call.input = arguments;
    return call;
  }
  if (arguments.is_string()) {
    const std::string& text = arguments.get_ref<const std::string&>();
    if (trimBlanks(text).empty()) return call;
    call.rawArguments = text;
    try {
      Json parsed = platform::readOrderedJson(text);
      if (parsed.is_object()) {
        call.input = std::move(parsed);
      } else {
        call.error = "arguments must be a JSON object";
      }
    } catch (const platform::JsonReadError& error) {
      call.error = std::string("arguments are not valid JSON (") + error.what() + ")";
    }
    return call;
  }
  call.error = "arguments must be a JSON object";
  return call;
}

Json OpenAiChatFormat::encodeMessage(const ChatMessage& message) {
  Json json = Json::object();
  switch (message.role) {
    case ChatRole::system:
    case ChatRole::user:
      json["role"] = chatRoleName(message.role);
      json["content"] = message.content;
      break;
    case ChatRole::assistant:
      json["role"] = "assistant";
      json["content"] = message.content;
      if (!message.toolCalls.empty()) {
        Json calls = Json::array();
        for (const ToolCall& call : message.toolCalls) {
          Json function = Json::object();
          function["name"] = call.name;
          function["arguments"] = call.rawArguments ? *call.rawArguments : jsonText(call.input);
          Json entry = Json::object();
          entry["id"] = call.id;
          entry["type"] = "function";
          entry["function"] = std::move(function);
          calls.push_back(std::move(entry));
        }
        json["tool_calls"] = std::move(calls);
      }
      break;
    case ChatRole::tool:
      json["role"] = "tool";
      json["tool_call_id"] = message.toolCallId.value_or("");
      json["content"] = message.content;
      break;
  }
  return json;
}

Json OpenAiChatFormat::encodeRequest(const ChatRequest& request, const Json& extra) {
  Json body = Json::object();
  body["model"] = request.model;
  Json messages = Json::array();
  for (const ChatMessage& message : request.messages) messages.push_back(encodeMessage(message));
  body["messages"] = std::move(messages);
  body["max_tokens"] = request.maxTokens;
  if (extra.is_object()) {
    for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  }
  return body;
}

ChatResponse OpenAiChatFormat::decodeResponse(const Json& json) {
  const Json& choices = detail::member(json, "choices");
  const Json& choice = detail::firstElement(choices);
  const Json& message = detail::member(choice, "message");
  if (!message.is_object()) throw UnreadableReply("the reply holds no message");

  ChatResponse response;
  const Json& calls = detail::member(message, "tool_calls");
  if (calls.is_array()) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (!calls[i].is_object()) continue;
      const Json& function = detail::member(calls[i], "function");
      const Json& nameJson = detail::member(function, "name");
      std::string name = nameJson.is_null() ? std::string() : detail::textOf(nameJson);
      const Json& arguments = detail::member(function, "arguments");
      const Json& idJson = detail::member(calls[i], "id");
      std::string id = idJson.is_string() && !idJson.get_ref<const std::string&>().empty()
                           ? idJson.get<std::string>()
                           : madeUpToolCallId(i, name, arguments);
      response.toolCalls.push_back(decodeArguments(std::move(id), std::move(name), arguments));
    }
  }
  const Json& content = detail::member(message, "content");
  const Json& refusal = detail::member(message, "refusal");
  // A model that declines says so in a member of its own, the content null.
  const bool refused = content.is_null() && refusal.is_string();
  if (refused) {
    std::string words = plainReplyText(refusal.get<std::string>());
    if (!words.empty()) response.refusal = std::move(words);
  } else {
    response.content = plainReplyText(contentOf(content, !response.toolCalls.empty()));
  }
  const Json& usage = detail::member(json, "usage");
  response.usage.inputTokens = countOf(detail::member(usage, "prompt_tokens"));
  response.usage.outputTokens = countOf(detail::member(usage, "completion_tokens"));
  response.usage.cachedInputTokens =
      countOf(detail::member(detail::member(usage, "prompt_tokens_details"), "cached_tokens"));
  response.stopReason = refused ? StopReason::contentFilter
                                : stopReasonOf(detail::member(choice, "finish_reason"), !response.toolCalls.empty());
  const Json& relay = detail::member(json, "tesseline");
  if (relay.is_object()) response.balance = detail::integerOf(detail::member(relay, "balance"));
  return response;
}

}  // namespace tavro::ai
