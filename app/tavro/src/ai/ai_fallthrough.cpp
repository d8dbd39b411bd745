#include "tavro/ai/ai_fallthrough.hpp"

namespace tavro::ai {

FallthroughOutcome ChipFallthroughHandler::handle(const std::string& phrase, bool) const {
  return FallthroughOutcome{"Not a command: '" + phrase + "'", true};
}

FallthroughOutcome AiFallthroughHandler::handle(const std::string& phrase, bool aiEnabled) const {
  if (!aiEnabled) return ChipFallthroughHandler().handle(phrase, aiEnabled);
  start_(phrase);
  return FallthroughOutcome{"AI request: '" + phrase + "' \u00b7 say \"edit send\" or \"edit cancel\"", false};
}

}  // namespace tavro::ai
