#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the speech recogniser library and its worker hand back: transcript
// lines, updates of them, and the one error type of every library call.
namespace tavro::moonshine {

// The model architecture, passed to the library as its number.
enum class MoonshineArch : std::uint32_t {
  tiny = 0,
  base = 1,
  tinyStreaming = 2,
  baseStreaming = 3,
  smallStreaming = 4,
  mediumStreaming = 5,
};

// The architecture of that number; none for a number the library lacks.
std::optional<MoonshineArch> moonshineArchOf(std::uint32_t number);

// One line of a transcript, copied out of the library's memory.
struct MoonshineLine {
  std::int64_t id = 0;
  std::string text;
  double startTime = 0;
  double duration = 0;
  bool isComplete = false;
  bool operator==(const MoonshineLine&) const = default;
};

// "[1.5s …] text" while the line may still change, "[1.5s] text" after.
std::string toString(const MoonshineLine& line);

// Changed lines only while partial; every line of the stream when final.
struct MoonshineUpdate {
  std::vector<MoonshineLine> lines;
  bool isFinal = false;
  bool operator==(const MoonshineUpdate&) const = default;
};

class MoonshineException : public std::runtime_error {
 public:
  explicit MoonshineException(const std::string& message)
      : std::runtime_error("MoonshineException: " + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace tavro::moonshine
