#include "tavro/ai/ai_requests.hpp"

#include "tavro/ai/ai_command.hpp"

namespace tavro::ai {

namespace {

std::string curlyQuoted(const std::string& text) { return "“" + text + "”"; }

}  // namespace

std::string AiRequests::summarise(const std::string& title, bool chapter) {
  return aiCommand(chapter ? "summariseChapter" : "summariseScene").fill({{"title", curlyQuoted(title)}});
}

}  // namespace tavro::ai
