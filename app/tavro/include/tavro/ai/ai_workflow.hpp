#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

// The AI workflows: longer jobs the AI does on its own, one request after
// another, each result accepted as it lands.
namespace tavro::ai {

// Each step of a workflow is a request the AI service carries out: a voice
// for one character, or one scene written.
enum class AiWorkflow { voices, draftScenes };
inline constexpr std::array<AiWorkflow, 2> kAiWorkflows{AiWorkflow::voices, AiWorkflow::draftScenes};

std::string_view workflowTitle(AiWorkflow workflow);
std::string_view workflowDescription(AiWorkflow workflow);

// A piece of work of a workflow that cannot be done; the message is for the author.
class WorkflowFailure : public std::runtime_error {
 public:
  explicit WorkflowFailure(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tavro::ai
