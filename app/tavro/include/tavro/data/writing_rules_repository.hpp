#pragma once

#include "tavro/services/preferences_store.hpp"

#include <tavro_ai/humaniser.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <optional>
#include <string>

// The writing rules every writing request carries: the author's version in
// the preference "writingRules", else the built-in rules. Each new value is
// published to the listeners of changes() (the AI service takes it over).
namespace tavro::data {

class WritingRulesRepository {
 public:
  static constexpr const char* preferenceKey = "writingRules";
  // Gives the built-in rules as JSON text.
  using Loader = std::function<platform::Task<std::string>()>;

  WritingRulesRepository(services::PreferencesStore& store, Loader loader)
      : store_(store), loader_(std::move(loader)) {}

  // The author's rules, or the built-in ones when none are stored or the
  // stored text is not JSON. Published.
  platform::Task<ai::Humaniser> load();
  // Stores the author's rules, then publishes them.
  platform::Task<void> save(ai::Humaniser rules);
  // Drops the author's rules and publishes the built-in ones.
  platform::Task<ai::Humaniser> reset();
  // The built-in rules, parsed once for the life of the repository.
  platform::Task<ai::Humaniser> defaults();

  bool isCustom() const { return store_.contains(preferenceKey); }
  // None until the first load.
  const std::optional<ai::Humaniser>& current() const { return current_; }
  platform::Stream<ai::Humaniser> changes() const { return changes_.stream(); }

 private:
  void publish(ai::Humaniser rules);

  services::PreferencesStore& store_;
  Loader loader_;
  std::optional<ai::Humaniser> builtIn_;
  std::optional<ai::Humaniser> current_;
  platform::StreamController<ai::Humaniser> changes_;
};

// The rules the application ships with, as JSON text.
const std::string& builtInWritingRulesJson();
// A loader of the shipped rules.
WritingRulesRepository::Loader builtInWritingRulesLoader();

}  // namespace tavro::data
