#include "tavro_ai/llm/cancel_token.hpp"

#include "tavro_platform/async/completer.hpp"

namespace tavro::ai {

platform::Task<void> CancelToken::whenCancelled() const {
  platform::Completer<void> fired;
  platform::CancelRegistration registration = source_.token().onCancel([fired] { fired.complete(); });
  co_await fired.task();
}

}  // namespace tavro::ai
