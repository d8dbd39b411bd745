// Restricting which experts each mixture-of-experts layer may route to.
#pragma once

#include "zezuz3/model.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tavro::zezuz {

// Replaces the router masks: each listed layer may route only to its listed
// experts. False, with no masks left, when their memory cannot be had.
bool zezuz3_set_expert_mask(Zezuz3Model& model, const std::map<int32_t, std::vector<int32_t>>& allowed);

}  // namespace tavro::zezuz
