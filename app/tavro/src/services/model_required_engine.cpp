#include "tavro/services/model_required_engine.hpp"

namespace tavro::services {

ModelRequiredEngine::ModelRequiredEngine(platform::StreamController<DictationSegment> segments,
                                         platform::StreamController<DictationEngineState> states)
    : segments_(std::move(segments)), states_(std::move(states)) {}

platform::Task<void> ModelRequiredEngine::prepare() {
  throw DictationException(kMessage, false, true);
  co_return;
}

platform::Task<void> ModelRequiredEngine::start() { co_await prepare(); }

}  // namespace tavro::services
