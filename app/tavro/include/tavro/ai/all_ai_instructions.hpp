#pragma once

#include "tavro/ai/ai_command.hpp"

#include <vector>

namespace tavro::ai {

// Everything the author may reword, in the catalogue's order: the built-in
// commands the program offers, the standing prompt texts, then one entry per tool description
// ("tool." + the tool's name).
std::vector<AiCommand> allAiInstructions();

// The heading of a group in the catalogue ("Write", "Tool descriptions").
const char* aiCommandGroupLabel(AiCommandGroup group);

}  // namespace tavro::ai
