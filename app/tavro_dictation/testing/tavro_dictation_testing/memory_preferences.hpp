/*
 * Implements ModelPreferences on a plain map, so tests need no real preference store and can read
 * or seed the values directly.
 */
#pragma once

#include <tavro_dictation/voice_models_repository.hpp>

#include <map>
#include <variant>

namespace tavro::dictation::testing {

// Preferences held in memory.
class MemoryPreferences final : public ModelPreferences {
 public:
  // A key holds one value of either type, so setting a bool replaces a string stored under the
  // same key.
  std::map<std::string, std::variant<std::string, bool>> values;

  std::optional<std::string> getString(const std::string& key) const override {
    auto found = values.find(key);
    // A value of the other type reads as absent; std::get alone would throw.
    if (found == values.end() || !std::holds_alternative<std::string>(found->second)) return std::nullopt;
    return std::get<std::string>(found->second);
  }
  std::optional<bool> getBool(const std::string& key) const override {
    auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<bool>(found->second)) return std::nullopt;
    return std::get<bool>(found->second);
  }
  platform::Task<void> setString(std::string key, std::string value) override {
    values[key] = value;
    co_return;
  }
  platform::Task<void> setBool(std::string key, bool value) override {
    values[key] = value;
    co_return;
  }
  platform::Task<void> remove(std::string key) override {
    values.erase(key);
    co_return;
  }
};

}  // namespace tavro::dictation::testing
