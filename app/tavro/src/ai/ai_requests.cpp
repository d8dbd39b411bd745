#include "tavro/ai/ai_requests.hpp"

#include "tavro/ai/ai_command.hpp"

namespace tavro::ai {

namespace {

std::string quoted(const std::string& text) { return "\u201c" + text + "\u201d"; }

std::string filled(const char* command, const char* slot, const std::string& value) {
  return aiCommand(command).fill({{slot, value}});
}

}  // namespace

std::string AiRequests::summariseScene(const std::string& title) { return filled("summariseScene", "title", quoted(title)); }
std::string AiRequests::summariseChapter(const std::string& title) {
  return filled("summariseChapter", "title", quoted(title));
}
std::string AiRequests::summarise(const std::string& title, bool chapter) {
  return chapter ? summariseChapter(title) : summariseScene(title);
}
std::string AiRequests::continuity(const std::string& title) { return filled("continuity", "title", quoted(title)); }
std::string AiRequests::continuityFix(const std::string& title) {
  return filled("continuityFix", "title", quoted(title));
}
std::string AiRequests::fleshOutBranch(const std::string& text, const std::string& id) {
  return filled("fleshOutBranch", "branch", quoted(text) + " [" + id + "]");
}

}  // namespace tavro::ai
