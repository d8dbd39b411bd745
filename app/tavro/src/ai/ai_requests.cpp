#include "tavro/ai/ai_requests.hpp"

#include "tavro/ai/ai_command.hpp"

namespace tavro::ai {

namespace {

std::string quoted(const std::string& text) { return "\u201c" + text + "\u201d"; }

std::string filled(const char* command, const char* slot, const std::string& value) {
  return aiCommand(command).fill({{slot, value}});
}

}  // namespace

std::string AiRequests::fleshOutBranch(const std::string& text, const std::string& id) {
  return filled("fleshOutBranch", "branch", quoted(text) + " [" + id + "]");
}

}  // namespace tavro::ai
