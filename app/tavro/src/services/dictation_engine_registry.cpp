#include "tavro/services/dictation_engine.hpp"

namespace tavro::services {

DictationEngineRegistry::DictationEngineRegistry(std::vector<std::shared_ptr<DictationEngine>> engines) {
  for (auto& engine : engines) {
    std::string id = engine->id();
    engines_.emplace(std::move(id), std::move(engine));
  }
}

std::string DictationEngineRegistry::choose(const std::string& chosenId) const {
  if (engines_.count(chosenId) > 0) return chosenId;
  for (const auto& id : preferenceOrder) {
    if (engines_.count(id) > 0) return id;
  }
  return kDefaultId;
}

std::shared_ptr<DictationEngine> DictationEngineRegistry::engine(const std::string& id) const {
  auto found = engines_.find(id);
  return found == engines_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<DictationEngine>> DictationEngineRegistry::engines() const {
  std::vector<std::shared_ptr<DictationEngine>> all;
  for (const auto& [id, engine] : engines_) all.push_back(engine);
  return all;
}

}  // namespace tavro::services
