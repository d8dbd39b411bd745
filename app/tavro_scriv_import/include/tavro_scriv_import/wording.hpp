#pragma once

#include "tavro_scriv/preflight.hpp"

#include <optional>
#include <string>
#include <vector>

// The sentences the import screen shows for what the package opener found.
namespace tavro::scriv {

// The import's sentence for one issue, or nothing when its code has none.
std::optional<std::string> importWording(const PreflightIssue& issue);
// The wording of every warning, in order, leaving out those without one.
std::vector<std::string> importWarnings(const PreflightReport& report);
// One sentence per blocker: its wording, else the issue's own message.
std::vector<std::string> importBlockers(const PreflightReport& report);

}  // namespace tavro::scriv
