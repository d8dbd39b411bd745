// Replies of servers and models reach these readers unchecked; none may
// crash or throw anything but its documented errors.
#include "tavro_ai/humaniser.hpp"
#include "tavro_ai/llm/anthropic_messages_format.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"
#include "tavro_ai/llm/provider_models.hpp"
#include "tavro_ai/para_id.hpp"
#include "tavro_ai/paragraph_request.hpp"

#include <tavro_platform/json/bounded_json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::ai;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParagraphRequest::splitSceneNotes(text);
  ParagraphRequest::cleanReply(text, text.substr(0, size / 2));
  // A paragraph address the model wrote reads back the same once written out.
  if (auto address = ParaId::tryParse(text); address && ParaId::tryParse(address->toString()) != address) std::abort();
  try {
    Humaniser::fromJson(text).lint(u"A test \u2014 not just this but that.");
  } catch (const Humaniser::FormatError&) {
  } catch (const Humaniser::TypeError&) {
  }
  // Read as the clients read a reply.
  std::optional<Json> json = tavro::platform::tryReadOrderedJson(text);
  if (!json || !json->is_object()) return 0;
  // A reply of a shape no reply has is told as unreadable, each decoder on its own.
  try {
    OpenAiChatFormat::decodeResponse(*json);
  } catch (const UnreadableReply&) {
  }
  for (ApiProvider provider : kApiProviders) parseProviderModel(provider, *json);
  try {
    AnthropicMessagesFormat::decodeResponse(std::move(*json));
  } catch (const UnreadableReply&) {
  }
  return 0;
}
