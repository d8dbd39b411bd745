#include "tavro_dictation/dictation_engine.hpp"

#include <algorithm>

namespace tavro::dictation {

std::string toString(EngineState state) {
  static const char* const names[] = {"idle",  "preparing",        "ready",      "listening",
                                      "error", "permissionDenied", "unavailable"};
  return std::string("EngineState.") + names[static_cast<int>(state)];
}

std::string toString(const DictationSegment& segment) {
  return "DictationSegment(" + segment.id + ", " + (segment.isFinal ? "final" : "partial") + ", \"" + segment.text +
         "\")";
}

DictationEngineRegistry::DictationEngineRegistry(std::vector<std::shared_ptr<DictationEngine>> engines) {
  for (auto& engine : engines) {
    auto same = std::find_if(engines_.begin(), engines_.end(),
                             [&](const auto& registered) { return registered->id() == engine->id(); });
    if (same != engines_.end()) {
      *same = std::move(engine);
    } else {
      engines_.push_back(std::move(engine));
    }
  }
  system_ = find(kSystemId);
  if (!system_) throw std::logic_error("the dictation engine \"system\" must be registered");
}

DictationEngine& DictationEngineRegistry::system() const { return *system_; }

std::shared_ptr<DictationEngine> DictationEngineRegistry::find(const std::string& id) const {
  for (const auto& engine : engines_) {
    if (engine->id() == id) return engine;
  }
  return nullptr;
}

std::shared_ptr<DictationEngine> DictationEngineRegistry::choose() const {
  if (chosen) {
    if (auto engine = find(*chosen)) return engine;
  }
  for (const auto& id : preferred) {
    if (auto engine = find(id)) return engine;
  }
  return system_;
}

std::shared_ptr<DictationEngine> DictationEngineRegistry::fallbackFor(const DictationEngine& engine) const {
  if (engine.id() != kSystemId && system_->state() != EngineState::unavailable) return system_;
  return nullptr;
}

}  // namespace tavro::dictation
