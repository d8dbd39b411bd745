#pragma once

#include <functional>
#include <string>

// What dictation does with a phrase that starts like a command and matches
// none: with the AI on it becomes an AI request taken by voice; otherwise
// dictation only says it is not a command.
namespace tavro::ai {

struct FallthroughOutcome {
  std::string message;
  bool offerCommands = false;  // the chip offers the list of spoken commands
  bool operator==(const FallthroughOutcome&) const = default;
};

class FallthroughHandler {
 public:
  virtual ~FallthroughHandler() = default;
  virtual FallthroughOutcome handle(const std::string& phrase, bool aiEnabled) const = 0;
};

class ChipFallthroughHandler final : public FallthroughHandler {
 public:
  FallthroughOutcome handle(const std::string& phrase, bool aiEnabled) const override;
};

class AiFallthroughHandler final : public FallthroughHandler {
 public:
  // Starts an AI request taken by voice with the phrase as its text.
  using StartRequest = std::function<void(const std::string& phrase)>;

  explicit AiFallthroughHandler(StartRequest start) : start_(std::move(start)) {}
  FallthroughOutcome handle(const std::string& phrase, bool aiEnabled) const override;

 private:
  StartRequest start_;
};

}  // namespace tavro::ai
