#include "tavro_ai/cost.hpp"

#include <tavro_text/offsets.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace tavro::ai {
namespace {

std::int64_t quarterRoundedUp(std::int64_t units) { return (units + 3) / 4; }
std::int64_t tokensOf(const std::string& text) {
  return quarterRoundedUp(static_cast<std::int64_t>(text::utf16Length(text)));
}

constexpr ScopeAllowance kAllowances[] = {
    {1500, 6000, 2, 6},
    {5000, 25000, 3, 10},
    {15000, 90000, 4, 20},
};
static_assert(std::size(kAllowances) == kScopeKindCount, "an allowance for every scope");

}  // namespace

std::string CostEstimate::toString() const {
  char text[96];
  std::snprintf(text, sizeof text, "CostEstimate($%.4f-$%.4f)", low, high);
  return text;
}

const ScopeAllowance& scopeAllowance(ScopeKind scope) { return kAllowances[static_cast<int>(scope)]; }

std::int64_t estimateMessagesTokens(const std::vector<ChatMessage>& messages,
                                    const std::vector<ToolDefinition>& tools) {
  std::int64_t total = 0;
  for (const ChatMessage& message : messages) {
    total += tokensOf(message.content) + 4;
    for (const ToolCall& call : message.toolCalls) {
      total += tokensOf(call.name) + tokensOf(call.rawArguments ? *call.rawArguments : jsonText(call.input));
    }
  }
  for (const ToolDefinition& tool : tools) {
    Json definition = Json::object();
    definition["name"] = tool.name;
    definition["description"] = tool.description;
    definition["parameters"] = tool.parameters;
    total += tokensOf(jsonText(definition));
  }
  return total;
}

std::int64_t estimateRequestTokens(const ChatRequest& request) { return estimateMessagesTokens(request.messages, {}); }

CostEstimate estimateCost(std::int64_t inputTokens, std::int64_t maxOutputTokens, const ModelInfo& model,
                          std::int64_t expectedOutputTokens, std::optional<ScopeKind> scope) {
  const std::int64_t i = inputTokens, m = maxOutputTokens, e = expectedOutputTokens;
  if (!scope) return {model.usdFor(i, e), model.usdFor(i, std::max(e, m))};
  const ScopeAllowance& a = scopeAllowance(*scope);
  // The prompt is re-sent each round and what was read accumulates: on
  // average half of it rides along in every call.
  const std::int64_t lowInput = i * a.roundsLow + (a.readLow * (a.roundsLow + 1) + 1) / 2;
  const std::int64_t highInput = i * a.roundsHigh + (a.readHigh * (a.roundsHigh + 1) + 1) / 2;
  return {model.usdFor(lowInput, e * a.roundsLow, i + a.readLow),
          model.usdFor(highInput, a.roundsHigh * std::max(e, m / 4), i + a.readHigh)};
}

CostGuard::CostGuard(double capUsd, double warnUsd)
    : capUsd_(std::clamp(std::isnan(capUsd) ? 0.0 : capUsd, 0.0, kMaxCostCapUsd)), warnUsd_(warnUsd) {}

double CostGuard::record(const Usage& usage, const ModelInfo& model) {
  usage_ = usage_ + usage;
  auto [input, output] = model.pricesFor(usage.inputTokens);
  // Cached input tokens are charged at the full input price.
  const double cost =
      (static_cast<double>(usage.inputTokens - usage.cachedInputTokens) * input +
       static_cast<double>(usage.cachedInputTokens) * input + static_cast<double>(usage.outputTokens) * output) /
      1'000'000.0;
  spentUsd_ += cost;
  return cost;
}

std::optional<std::int64_t> CostGuard::fitOutput(const ModelInfo& model, const ChatRequest& request,
                                                 std::int64_t minTokens) const {
  const std::int64_t budget = std::min(request.maxTokens, model.output);
  const std::int64_t prompt = std::max<std::int64_t>(0, estimateRequestTokens(request));
  auto [input, output] = model.pricesFor(prompt);
  const double inputCost = static_cast<double>(prompt) * input / 1'000'000.0;
  if (output > 0) {
    const double room = std::floor((capUsd_ - spentUsd_ - inputCost) / output * 1'000'000.0);
    if (room < static_cast<double>(std::min(minTokens, budget))) return std::nullopt;
    return std::min(budget, static_cast<std::int64_t>(room));
  }
  if (capUsd_ < spentUsd_ + inputCost) return std::nullopt;
  return budget;
}

}  // namespace tavro::ai
