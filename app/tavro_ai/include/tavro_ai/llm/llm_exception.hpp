#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

// Every failure of an AI operation: a full sentence for the author, the HTTP
// status when there was one, and a detail for the run log only.
namespace tavro::ai {

class LlmException : public std::runtime_error {
 public:
  // The longest detail kept, in bytes; a longer one keeps its start and "…".
  static constexpr std::size_t kDetailLimit = 4096;

  explicit LlmException(std::string message, std::optional<int> status = std::nullopt,
                        std::optional<std::string> detail = std::nullopt);

  const std::string& message() const noexcept { return message_; }
  const std::optional<int>& status() const noexcept { return status_; }
  const std::optional<std::string>& detail() const noexcept { return detail_; }
  std::string toString() const;

 private:
  std::string message_;
  std::optional<int> status_;
  std::optional<std::string> detail_;
};

// The provider's safety filter stopped the reply; the detail is the text so
// far, and a reply stopped before any of it came is said so.
class LlmRefusedException : public LlmException {
 public:
  static constexpr const char* kMessage =
      "The model\u2019s safety filter stopped the reply partway, so nothing from it was kept. With fiction this is "
      "often a false alarm (weapons, drugs, disease, violence). Try again, reword what it was asked (a synopsis, "
      "say), or pick another model for this in Settings \u25b8 AI.";
  static constexpr const char* kNothingCameMessage =
      "The model\u2019s safety filter stopped the reply before any of it came. With fiction this is often a false "
      "alarm (weapons, drugs, disease, violence). Try again, reword what it was asked (a synopsis, say), or pick "
      "another model for this in Settings \u25b8 AI.";
  static constexpr const char* kDeclinedMessage =
      "The model declined the request, so no reply came. With fiction this is often a false alarm (weapons, drugs, "
      "disease, violence). Try again, reword what it was asked (a synopsis, say), or pick another model for this in "
      "Settings \u25b8 AI.";
  explicit LlmRefusedException(const std::string& partialText)
      : LlmException(partialText.empty() ? kNothingCameMessage : kMessage, std::nullopt,
                     partialText.empty() ? std::nullopt : std::optional<std::string>(partialText)) {}
  // A model that said, in place of a reply, why it would not answer: its
  // words are the detail.
  static LlmRefusedException declined(const std::string& words) { return LlmRefusedException(words, Declined{}); }

 private:
  struct Declined {};
  LlmRefusedException(const std::string& words, Declined) : LlmException(kDeclinedMessage, std::nullopt, words) {}
};

class LlmCancelledException : public LlmException {
 public:
  LlmCancelledException() : LlmException("Cancelled.") {}
};

class InsufficientCreditsException : public LlmException {
 public:
  static constexpr const char* kMessage =
      "You are out of AI credits, and Tavro can\u2019t sell more yet. To go on, add your own key in Settings \u25b8 AI "
      "\u25b8 Your own API keys.";
  explicit InsufficientCreditsException(std::string body) : LlmException(kMessage, 402, std::move(body)) {}
};

// Even the smallest useful reply would pass the author's cost cap: refused
// before sending, and already when the request is estimated.
class CostCapException : public LlmException {
 public:
  explicit CostCapException(std::string message) : LlmException(std::move(message)) {}
};

class ToolsUnsupportedException : public LlmException {
 public:
  explicit ToolsUnsupportedException(std::string message) : LlmException(std::move(message)) {}
};

class NeedsFullAiException : public LlmException {
 public:
  static constexpr const char* kMessage = "That needs Full AI. Switch in Manage?";
  NeedsFullAiException() : LlmException(kMessage) {}
};

struct ChatResponse;

// Passes a reply on unless the safety filter stopped it.
const ChatResponse& checkRefusal(const ChatResponse& response);

}  // namespace tavro::ai
