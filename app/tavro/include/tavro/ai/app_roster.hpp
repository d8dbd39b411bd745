#pragma once

#include <tavro_ai/llm/model_info.hpp>

#include <vector>

namespace tavro::ai {

// The models the relay offers for credits, in the order they are listed.
// Each call gives a fresh list the caller may change.
std::vector<ModelInfo> appRoster();

}  // namespace tavro::ai
