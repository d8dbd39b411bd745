#pragma once

#include <tavro_platform/async/clock.hpp>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The AI features' diagnostic log: one JSON object a line in the support
// folder ("ai-log.jsonl"), never shown and never sent anywhere. Writing it
// never fails the feature that writes: a file-system error loses the event.
namespace tavro::services {

class AiRunLog {
 public:
  static constexpr const char* kFileName = "ai-log.jsonl";
  static constexpr std::uintmax_t kCap = 524288;

  // No file: nothing is written.
  explicit AiRunLog(std::optional<std::string> file, std::uintmax_t cap = kCap,
                    platform::Clock& clock = platform::systemClock());

  const std::optional<std::string>& file() const { return file_; }

  // Appends {"at", "event", fields...} and flushes. Once the file is longer
  // than the cap, its older half of lines goes first. A value that cannot be
  // written as JSON throws.
  void add(const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

  // The innermost five frames of the application's own code outside the
  // log, for the field "from".
  static std::vector<std::string> caller();

  // Local time as 2025-03-07T14:05:09.123, with microseconds when not zero.
  static std::string timestamp(std::chrono::system_clock::time_point at);

 private:
  void halveIfOverCap();

  std::optional<std::string> file_;
  std::uintmax_t cap_;
  platform::Clock& clock_;
};

}  // namespace tavro::services
