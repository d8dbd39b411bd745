#include "tavro_ai/llm/reasoning_effort.hpp"

#include <iterator>

namespace tavro::ai {
namespace {

struct EffortRow {
  ReasoningEffort effort;
  const char* name;
  const char* label;
  std::int64_t extraTokens;
};

constexpr EffortRow kEfforts[] = {
    {ReasoningEffort::none, "none", "Off", 0},
    {ReasoningEffort::low, "low", "Low", 2048},
    {ReasoningEffort::medium, "medium", "Medium", 8192},
    {ReasoningEffort::high, "high", "High", 16384},
};
constexpr bool rowsFollowTheEnum() {
  for (std::size_t i = 0; i < std::size(kEfforts); ++i) {
    if (kEfforts[i].effort != static_cast<ReasoningEffort>(i)) return false;
  }
  return true;
}
static_assert(std::size(kEfforts) == kReasoningEffortCount, "a row for every effort");
static_assert(rowsFollowTheEnum());

const EffortRow& rowOf(ReasoningEffort effort) { return kEfforts[static_cast<int>(effort)]; }

}  // namespace

const char* reasoningEffortName(ReasoningEffort effort) { return rowOf(effort).name; }
const char* reasoningEffortLabel(ReasoningEffort effort) { return rowOf(effort).label; }
std::int64_t reasoningExtraTokens(ReasoningEffort effort) { return rowOf(effort).extraTokens; }

ReasoningEffort reasoningEffortFromName(std::optional<std::string_view> name) {
  if (name) {
    for (const EffortRow& row : kEfforts) {
      if (*name == row.name) return row.effort;
    }
  }
  return ReasoningEffort::low;
}

}  // namespace tavro::ai
