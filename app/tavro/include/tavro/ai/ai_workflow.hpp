#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

// The AI workflows: longer jobs the AI does on its own, one request after
// another, each result accepted as it lands.
namespace tavro::ai {

enum class AiWorkflow { voices, draftScenes, tagSpeakers, autoBook };
inline constexpr std::array<AiWorkflow, 4> kAiWorkflows{AiWorkflow::voices, AiWorkflow::draftScenes,
                                                        AiWorkflow::tagSpeakers, AiWorkflow::autoBook};
// The workflows the author is offered: those whose every step is a request
// the AI service carries out. Tagging speakers and Auto-book need requests
// about the project (tags, the plan, chapters), which it does not run yet.
inline constexpr std::array<AiWorkflow, 2> kOfferedWorkflows{AiWorkflow::voices, AiWorkflow::draftScenes};

std::string_view workflowTitle(AiWorkflow workflow);
std::string_view workflowDescription(AiWorkflow workflow);

// A piece of work of a workflow that cannot be done; the message is for the author.
class WorkflowFailure : public std::runtime_error {
 public:
  explicit WorkflowFailure(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tavro::ai
