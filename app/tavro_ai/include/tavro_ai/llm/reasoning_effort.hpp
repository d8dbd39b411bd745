#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::ai {

// The thinking setting, in this order; `count` stays last.
enum class ReasoningEffort { none, low, medium, high, count };
inline constexpr std::size_t kReasoningEffortCount = static_cast<std::size_t>(ReasoningEffort::count);

const char* reasoningEffortName(ReasoningEffort effort);
const char* reasoningEffortLabel(ReasoningEffort effort);
// Reply tokens that thinking takes on top of the budget.
std::int64_t reasoningExtraTokens(ReasoningEffort effort);
// The effort of that name; low for any other text or none.
ReasoningEffort reasoningEffortFromName(std::optional<std::string_view> name);

}  // namespace tavro::ai
