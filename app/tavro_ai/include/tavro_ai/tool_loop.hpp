#pragma once

#include "tavro_ai/ai_mode.hpp"
#include "tavro_ai/cost.hpp"
#include "tavro_ai/humaniser.hpp"
#include "tavro_ai/llm/llm_client.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/model_info.hpp"
#include "tavro_ai/scope.hpp"
#include "tavro_ai/tools/proposal.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A request about a scene, a chapter or the book: its instructions and the
// loop that would run its tools.
namespace tavro::ai {

// The author's second model for fuzzing.
struct Fuzzer {
  std::shared_ptr<LlmClient> client;
  ModelInfo model;
  std::string instructions;
  std::int64_t maxTokens = 0;  // the reply budget of one fuzzing call
};

// How a loop ended; its name goes to the run log.
enum class LoopStop { finished, modelEnded, costCap, maxTurns, error, cancelled, cutOff };
const char* loopStopName(LoopStop stop);

struct LoopProgress {
  int step = 0;
  std::string activity;
  double spent = 0;  // US$ so far
};

struct LoopResult {
  std::vector<Proposal> proposals;
  std::optional<std::string> summary;
  LoopStop stop = LoopStop::finished;
  double spent = 0;  // US$
  std::vector<ChatMessage> trace;
  int turns = 0;  // model calls
  std::optional<LlmException> error;

  // The line that says why the result is incomplete, or none when it is not.
  std::optional<std::string> incompleteMessage() const;
};

class ToolLoop {
 public:
  // humaniser: the writing rules, or null when there are none.
  static std::string systemPrompt(ModelFamily family, bool hasFuzzer, const Humaniser* humaniser, AiModePolicy mode,
                                  Scope scope);

  // Project requests cannot run yet: this fails before anything is sent,
  // with "AI is off." in the off mode and a ToolsUnsupportedException otherwise.
  static platform::Task<LoopResult> run(CancelToken cancel, std::shared_ptr<LlmClient> client,
                                        std::optional<Fuzzer> fuzzer, std::shared_ptr<CostGuard> guard,
                                        AiModePolicy mode, std::function<void(const LoopProgress&)> onProgress);
};

}  // namespace tavro::ai
