#include "tavro_ai/llm/llm_exception.hpp"

#include "tavro_ai/llm/chat_types.hpp"

namespace tavro::ai {

LlmException::LlmException(std::string message, std::optional<int> status, std::optional<std::string> detail)
    : std::runtime_error(message), message_(std::move(message)), status_(status), detail_(std::move(detail)) {}

std::string LlmException::toString() const {
  return "LlmException(" + (status_ ? std::to_string(*status_) : std::string("-")) + "): " + message_;
}

const ChatResponse& checkRefusal(const ChatResponse& response) {
  if (response.stopReason == StopReason::contentFilter) throw LlmRefusedException(response.content);
  return response;
}

}  // namespace tavro::ai
