/*
 * Supplies the texts around a project-wide request: the system prompt, the names of the reasons
 * for stopping and the message shown when a result is incomplete. The run itself ends in an
 * exception in every mode.
 */
#include "tavro_ai/tool_loop.hpp"

#include "blanks.hpp"
#include "tavro_ai/prompts.hpp"

namespace tavro::ai {
namespace {

std::string scopeLine(Scope scope) {
  const char* where = scope.kind == ScopeKind::scene     ? "this scene"
                      : scope.kind == ScopeKind::chapter ? "this chapter"
                                                         : "the whole book";
  return std::string("Scope: ") + where +
         (scope.includePlan ? ", with the Plan (notes, mind map, characters and places)" : ", manuscript only") + ".";
}

}  // namespace

// The names equal the enumerator names. The return after the switch covers a value outside the
// enum.
const char* loopStopName(LoopStop stop) {
  switch (stop) {
    case LoopStop::finished: return "finished";
    case LoopStop::modelEnded: return "modelEnded";
    case LoopStop::costCap: return "costCap";
    case LoopStop::maxTurns: return "maxTurns";
    case LoopStop::error: return "error";
    case LoopStop::cancelled: return "cancelled";
    case LoopStop::cutOff: return "cutOff";
  }
  return "error";
}

// Gives no message for finished and modelEnded, the two stops that count as complete. For an
// error, the stored error's message is used if there is one, and a general phrase otherwise.
std::optional<std::string> LoopResult::incompleteMessage() const {
  switch (stop) {
    case LoopStop::costCap: return "Incomplete: stopped at your cost cap";
    case LoopStop::maxTurns: return "Incomplete: stopped after too many steps";
    case LoopStop::cancelled: return "Incomplete: cancelled";
    case LoopStop::error: return "Incomplete: " + (error ? error->message() : std::string("the request failed"));
    case LoopStop::cutOff: return "Incomplete: a reply reached its length limit";
    case LoopStop::finished:
    case LoopStop::modelEnded: return std::nullopt;
  }
  return std::nullopt;
}

// Puts the prompt together in a fixed order: introduction, working rules, scope, then the text for
// the mode. Only full mode adds the humaniser's rules, and only when one is given; off adds no
// mode text.
std::string ToolLoop::systemPrompt(ModelFamily family, bool hasFuzzer, const Humaniser* humaniser, AiModePolicy mode,
                                   Scope scope) {
  std::string prompt;
  const auto line = [&prompt](const std::string& text) { prompt += text + "\n"; };
  line(trimBlanks(Prompts::loopIntro().text()));
  line("");
  line("How to work:");
  line(trimBlanks(Prompts::loopHowTo().text()));
  // Reads builtIn rather than text(), so overrides do not change the fuzzer line. It is also not
  // trimmed, unlike the parts around it.
  line(hasFuzzer ? Prompts::loopFuzzOn().builtIn : Prompts::loopFuzzOff().builtIn);
  // Fixed here rather than kept as a prompt, so replacing the other texts cannot remove the
  // instruction to call finish.
  line("- When done, call finish(summary). Always end with finish.");
  line("");
  line(scopeLine(scope));
  line("");
  if (mode == AiModePolicy::full) {
    line(trimBlanks(Prompts::loopFull().text()));
    if (humaniser) {
      line("");
      line(humaniser->systemBlock(family));
    }
  } else if (mode == AiModePolicy::editing) {
    line(trimBlanks(Prompts::loopEditing().text()));
  }
  return trimBlanksEnd(prompt);
}

// The loop is declared but does not run: a project request fails here,
// before anything is sent or spent.
platform::Task<LoopResult> ToolLoop::run(CancelToken, std::shared_ptr<LlmClient>, std::optional<Fuzzer>,
                                         std::shared_ptr<CostGuard>, AiModePolicy mode,
                                         std::function<void(const LoopProgress&)>) {
  // Off is tested first, so a user who has turned AI off is told that rather than that tools are
  // unsupported.
  if (mode == AiModePolicy::off) throw LlmException("AI is off.");
  throw ToolsUnsupportedException(
      "Project-wide requests are not available yet: the AI service does not support tools. Paragraph requests still "
      "work.");
  co_return LoopResult{};  // never reached; being a coroutine hands the failure to the awaiter
}

}  // namespace tavro::ai
