#include "tavro_ai/llm/llm_exception.hpp"

#include "tavro_ai/llm/chat_types.hpp"

#include <tavro_text/offsets.hpp>

namespace tavro::ai {
namespace {

// A detail is a reply body or the text of a reply so far, which a server
// chooses: only its start is kept, cut before a partial UTF-8 sequence.
std::optional<std::string> detailPrefix(std::optional<std::string> detail) {
  if (!detail || detail->size() <= LlmException::kDetailLimit) return detail;
  const std::size_t end = text::utf8CharacterStart(*detail, LlmException::kDetailLimit);
  return detail->substr(0, end) + "\u2026";
}

}  // namespace

LlmException::LlmException(std::string message, std::optional<int> status, std::optional<std::string> detail)
    : std::runtime_error(message),
      message_(std::move(message)),
      status_(status),
      detail_(detailPrefix(std::move(detail))) {}

std::string LlmException::toString() const {
  return "LlmException(" + (status_ ? std::to_string(*status_) : std::string("-")) + "): " + message_;
}

const ChatResponse& checkRefusal(const ChatResponse& response) {
  if (response.refusal) throw LlmRefusedException::declined(*response.refusal);
  if (response.stopReason == StopReason::contentFilter) throw LlmRefusedException(response.content);
  return response;
}

}  // namespace tavro::ai
