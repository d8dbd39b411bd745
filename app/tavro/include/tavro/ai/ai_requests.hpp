#pragma once

#include <string>

// The request texts the screens start AI commands with: each fills one
// command's slots.
namespace tavro::ai {

struct AiRequests {
  static std::string fleshOutBranch(const std::string& text, const std::string& id);
};

}  // namespace tavro::ai
