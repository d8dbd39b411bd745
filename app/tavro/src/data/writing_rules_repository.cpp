#include "tavro/data/writing_rules_repository.hpp"

namespace tavro::data {

platform::Task<ai::Humaniser> WritingRulesRepository::defaults() {
  if (builtIn_) co_return *builtIn_;
  std::string text = co_await loader_();
  // Kept only once it parsed, so a failure is tried again next time.
  builtIn_ = ai::Humaniser::fromJson(text);
  co_return *builtIn_;
}

platform::Task<ai::Humaniser> WritingRulesRepository::load() {
  std::optional<ai::Humaniser> rules;
  if (auto stored = store_.getString(preferenceKey)) {
    try {
      rules = ai::Humaniser::fromJson(*stored);
    } catch (const ai::Humaniser::FormatError&) {
      // Unreadable rules fall back to the built-in ones, left in place.
    } catch (const ai::Humaniser::TypeError&) {
      // So do rules of another JSON shape: start-up still publishes rules.
    }
  }
  if (!rules) rules = co_await defaults();
  publish(*rules);
  co_return *rules;
}

platform::Task<void> WritingRulesRepository::save(ai::Humaniser rules) {
  co_await store_.setString(preferenceKey, rules.toJson());
  publish(std::move(rules));
}

platform::Task<ai::Humaniser> WritingRulesRepository::reset() {
  co_await store_.remove(preferenceKey);
  ai::Humaniser rules = co_await defaults();
  publish(rules);
  co_return rules;
}

void WritingRulesRepository::publish(ai::Humaniser rules) {
  current_ = rules;
  changes_.add(std::move(rules));
}

WritingRulesRepository::Loader builtInWritingRulesLoader() {
  return []() -> platform::Task<std::string> { co_return builtInWritingRulesJson(); };
}

}  // namespace tavro::data
