#include "llm/guarded_post.hpp"
#include "llm/uri.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"
#include "tavro_ai/llm/tesseline.hpp"

namespace tavro::ai {

int fundingSourceNumber(FundingSource source) {
  switch (source) {
    case FundingSource::google: return 2;
  }
  return 2;
}

TesselineClient::TesselineClient(std::shared_ptr<TesselineAuth> auth, std::shared_ptr<HttpTransport> transport,
                                 std::string baseUri, FundingSource fundingSource)
    : auth_(std::move(auth)),
      transport_(std::move(transport)),
      baseUri_(std::move(baseUri)),
      fundingSource_(fundingSource) {}

platform::Task<ChatResponse> TesselineClient::send(ChatRequest request, std::optional<CancelToken> cancel) {
  if (cancel && cancel->isCancelled()) throw LlmCancelledException();
  Json extra = Json::object();
  extra["funding_source"] = fundingSourceNumber(fundingSource_);
  Json body = OpenAiChatFormat::encodeRequest(request, extra);
  const detail::UriParts base = detail::splitUri(baseUri_);
  std::string address = base.prefix + base.path + "/v1/chat/completions" + base.suffix;

  // Getting the headers may register the account: a failure there is a
  // failure to send.
  Headers headers;
  try {
    headers = co_await auth_->headers();
  } catch (const LlmException&) {
    throw;
  } catch (const std::exception& error) {
    throw LlmException(kTesselineUnreachable, std::nullopt, std::string(error.what()));
  }
  platform::Task<HttpResponse> sending = detail::guardedPost(*transport_, std::move(address), std::move(headers),
                                                             std::move(body), std::move(cancel), kTesselineUnreachable);
  HttpResponse response = co_await sending;
  if (response.status != 200) std::rethrow_exception(httpError(response));
  co_return checkRefusal(detail::decodedReply(response, "The AI service sent a reply Tavro could not read.",
                                              OpenAiChatFormat::decodeResponse));
}

}  // namespace tavro::ai
