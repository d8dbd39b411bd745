#pragma once

#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

// The request texts the author sent, newest first, offered again by the
// request sheet: at most 15, no two equal, kept in the preference "aiHistory".
namespace tavro::data {

class AiHistory {
 public:
  static constexpr const char* kPreference = "aiHistory";
  static constexpr std::size_t kLimit = 15;

  explicit AiHistory(services::PreferencesStore& store) : store_(store) {}

  std::vector<std::string> all() const;
  platform::Task<void> add(std::string text);
  platform::Task<void> remove(std::string text);

 private:
  platform::Task<void> save(std::vector<std::string> texts);

  services::PreferencesStore& store_;
  std::vector<std::string> saved_;
};

}  // namespace tavro::data
