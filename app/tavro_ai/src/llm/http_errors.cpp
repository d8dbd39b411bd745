#include "tavro_ai/llm/http_errors.hpp"

#include "blanks.hpp"
#include "llm/json_read.hpp"

#include <tavro_text/offsets.hpp>

namespace tavro::ai {
namespace {

constexpr std::size_t kProviderMessageLimit = 240;

// The provider's own explanation in an error body, cut to a readable length.
std::optional<std::string> providerMessage(const std::string& body) {
  auto parsed = detail::parseJson(body);
  if (!parsed) return std::nullopt;
  const Json& error = detail::member(*parsed, "error");
  const Json* message = &error;
  if (error.is_object()) {
    message = &detail::member(error, "message");
  } else if (!error.is_string()) {
    message = &detail::member(*parsed, "message");
  }
  if (!message->is_string()) return std::nullopt;
  std::string text = trimBlanks(message->get<std::string>());
  if (text.empty()) return std::nullopt;
  if (text::utf16Length(text) > kProviderMessageLimit) {
    text = text.substr(0, text::utf8BytesOfUtf16Units(text, kProviderMessageLimit)) + "\u2026";
  }
  return text;
}

std::string withMessage(std::string sentence, const std::optional<std::string>& message) {
  if (message) sentence += " (" + *message + ")";
  return sentence;
}

}  // namespace

LlmException providerHttpError(const HttpResponse& response, const std::string& label) {
  const int s = response.status;
  const std::string& b = response.body;
  const std::optional<std::string> m = providerMessage(b);
  const bool quota = b.find("insufficient_quota") != std::string::npos || b.find("credit balance") != std::string::npos;
  std::string text;
  if (s == 401 || s == 403) {
    text = "The " + label + " key was not accepted. Check it in Settings \u25b8 AI \u25b8 Your own API keys.";
  } else if (s == 402) {
    text = withMessage("Your " + label + " account is out of credit or has no billing set up.", m);
  } else if (s == 429 && quota) {
    text = withMessage("Your " + label + " account is out of credit or over its spending limit.", m);
  } else if (s == 404) {
    text = withMessage(modelNotOfferedSentence(label), m);
  } else if (s == 413) {
    text = "That request is too large for the model. Try a smaller scope.";
  } else if (s == 429) {
    text = "Your " + label + " key is being rate-limited. Try again in a minute.";
  } else if (s == 529) {
    text = label + " is overloaded right now. Try again in a minute.";
  } else if (s < 500) {
    text = withMessage(label + " turned the request down (error " + std::to_string(s) + ").", m);
  } else {
    text = label + " is having trouble. Try again later.";
  }
  return LlmException(std::move(text), s, b);
}

LlmException ownServerHttpError(const HttpResponse& response, const std::string& authority) {
  if (response.status == 404 && !providerMessage(response.body)) {
    return LlmException(wrongAddressSentence(authority), response.status, response.body);
  }
  return providerHttpError(response, authority);
}

std::string modelNotOfferedSentence(const std::string& label) {
  return label + " does not offer that model to your key. Pick another in Settings \u25b8 AI \u25b8 Model.";
}

std::string wrongAddressSentence(const std::string& authority) {
  return authority +
         " has nothing at the server\u2019s address. Check it in Settings \u25b8 AI \u25b8 Your own API keys: "
         "it is the address the server gives, with or without \u201C/v1\u201D at its end.";
}

std::exception_ptr httpError(const HttpResponse& response) {
  const int s = response.status;
  const std::string& b = response.body;
  if (s == 402) return std::make_exception_ptr(InsufficientCreditsException(b));
  std::string text;
  if (s == 401 || s == 403) {
    text = "The AI service did not accept this app's key. Try again in a moment.";
  } else if (s == 413) {
    text = "That request is too large for the model. Try a smaller scope.";
  } else if (s == 429) {
    text = "The AI service is busy. Try again in a minute.";
  } else if (s < 500) {
    text = "The AI service turned the request down (error " + std::to_string(s) + ").";
  } else {
    text = "The AI service is having trouble. Try again later.";
  }
  return std::make_exception_ptr(LlmException(std::move(text), s, b));
}

}  // namespace tavro::ai
