#pragma once

#include "tavro/ai/ai_command.hpp"
#include "tavro/services/preferences_store.hpp"

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The author's rewordings of the AI instructions, kept in the preference
// "aiCommands" (a compact JSON object, entries in the order first stored).
// Every load and save replaces the instruction overrides as a whole and
// raises the change counter the AI commands screens redraw on.
namespace tavro::data {

class AiCommandsRepository {
 public:
  static constexpr const char* preferenceKey = "aiCommands";

  explicit AiCommandsRepository(services::PreferencesStore& store) : store_(store) {}

  // Reads the stored rewordings. olderFuzzing is the fuzzing text of the
  // author's older writing rules; it becomes the "fuzz" rewording once,
  // unless that is already set or the text is the old default.
  platform::Task<void> load(std::optional<std::string> olderFuzzing);
  // A blank text or the built-in text drops the rewording.
  platform::Task<void> save(const ai::AiCommand& command, std::string text);

  std::int64_t changeCount() const { return changeCount_; }
  platform::Stream<std::int64_t> changes() const { return changes_.stream(); }

 private:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  void set(Entries entries);

  services::PreferencesStore& store_;
  Entries entries_;
  std::int64_t changeCount_ = 0;
  platform::StreamController<std::int64_t> changes_;
};

}  // namespace tavro::data
