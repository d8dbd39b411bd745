#pragma once

#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_exception.hpp"

#include <exception>
#include <string>

// The messages for a reply with a status other than 200.
namespace tavro::ai {

// A provider's error; label is the provider's label or, for the author's own
// server, its host and port. The raw body goes only into the detail.
LlmException providerHttpError(const HttpResponse& response, const std::string& label);

// The author's own server's error, told as providerHttpError tells it but
// for a 404 that names no model of its own, which is an address with
// nothing behind it rather than a model missing.
LlmException ownServerHttpError(const HttpResponse& response, const std::string& authority);

// What is told of a model the provider does not serve: the 404 a request
// for it brings, or a model list that lacks it.
std::string modelNotOfferedSentence(const std::string& label);

// What is told where nothing answers at an own server's address.
std::string wrongAddressSentence(const std::string& authority);

// The relay's error.
std::exception_ptr httpError(const HttpResponse& response);

}  // namespace tavro::ai
