#pragma once

#include <string>

// The texts of the requests that screens start on the author's behalf: the
// author's wording of each command with its slots filled.
namespace tavro::ai {

struct AiRequests {
  // A synopsis of a chapter (a folder) and its scenes, or of one scene.
  static std::string summarise(const std::string& title, bool chapter);
};

}  // namespace tavro::ai
