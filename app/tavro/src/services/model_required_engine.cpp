#include "tavro/services/model_required_engine.hpp"

namespace tavro::services {

platform::Task<void> ModelRequiredEngine::prepare() {
  throw DictationException(kMessage, false, true);
  co_return;
}

platform::Task<void> ModelRequiredEngine::start() {
  platform::Task<void> preparing = prepare();
  co_await preparing;
}

}  // namespace tavro::services
