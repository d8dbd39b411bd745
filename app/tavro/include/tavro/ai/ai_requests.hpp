#pragma once

#include <string>

// The request texts the screens start AI commands with: each fills one
// command's slots.
namespace tavro::ai {

struct AiRequests {
  static std::string summariseScene(const std::string& title);
  static std::string summariseChapter(const std::string& title);
  static std::string summarise(const std::string& title, bool chapter);
  static std::string continuity(const std::string& title);
  // "{report}" stays for the check's findings.
  static std::string continuityFix(const std::string& title);
  static std::string fleshOutBranch(const std::string& text, const std::string& id);
};

}  // namespace tavro::ai
