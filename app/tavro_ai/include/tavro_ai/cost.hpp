#pragma once

#include "tavro_ai/llm/chat_types.hpp"
#include "tavro_ai/llm/model_info.hpp"
#include "tavro_ai/scope.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rough token counts, cost estimates and the per-request cost cap.
namespace tavro::ai {

struct CostEstimate {
  double low = 0;
  double high = 0;
  std::string toString() const;
};

// What a project request of one scope is expected to read and how many calls it makes.
struct ScopeAllowance {
  std::int64_t readLow, readHigh, roundsLow, roundsHigh;
};
const ScopeAllowance& scopeAllowance(ScopeKind scope);

// Four characters a token (UTF-16 code units, rounded up), four more a message.
std::int64_t estimateMessagesTokens(const std::vector<ChatMessage>& messages, const std::vector<ToolDefinition>& tools);
// The request's messages only; its own tool list is not counted.
std::int64_t estimateRequestTokens(const ChatRequest& request);

CostEstimate estimateCost(std::int64_t inputTokens, std::int64_t maxOutputTokens, const ModelInfo& model,
                          std::int64_t expectedOutputTokens = 400, std::optional<ScopeKind> scope = std::nullopt);

inline constexpr double kMaxCostCapUsd = 5.0;

// Cost control of one request: fits the reply budget under the cap before
// sending and adds up what the replies cost.
class CostGuard {
 public:
  CostGuard(double capUsd, double warnUsd);

  double capUsd() const { return capUsd_; }
  double warnUsd() const { return warnUsd_; }
  double spentUsd() const { return spentUsd_; }
  const Usage& usage() const { return usage_; }

  // The US$ cost of one reply, added to the guard.
  double record(const Usage& usage, const ModelInfo& model);
  // The reply budget to send, or none when even the smallest useful reply
  // would pass the cap.
  std::optional<std::int64_t> fitOutput(const ModelInfo& model, const ChatRequest& request,
                                        std::int64_t minTokens = 1024) const;

 private:
  double capUsd_;
  double warnUsd_;
  double spentUsd_ = 0;
  Usage usage_;
};

}  // namespace tavro::ai
