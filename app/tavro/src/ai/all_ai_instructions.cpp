/*
 * Builds one flat list of the instructions the model can be given: the offered built-in commands
 * first, then the prompts, then a description for each tool. Prompts and tools are recast as
 * AiCommand values, so a reader handles a single type and tells them apart by group.
 */
#include "tavro/ai/all_ai_instructions.hpp"

#include <tavro_ai/prompts.hpp>
#include <tavro_ai/tools/tool_definitions.hpp>

namespace tavro::ai {

namespace {

AiCommand promptEntry(const PromptText& prompt) {
  return AiCommand{prompt.id, AiCommandGroup::model, prompt.title, prompt.builtIn, prompt.description, {}, false,
                   false};
}

}  // namespace

std::vector<AiCommand> allAiInstructions() {
  std::vector<AiCommand> all;
  for (const AiCommand& command : builtInAiCommands()) {
    if (command.offered) all.push_back(command);
  }
  // The two fuzzing lines of the project prompt are fixed, so not listed.
  for (const PromptText* prompt :
       {&Prompts::loopIntro(), &Prompts::loopHowTo(), &Prompts::loopEditing(), &Prompts::loopFull(),
        &Prompts::paragraph(), &Prompts::paragraphEditing(), &Prompts::placeholders(), &Prompts::sceneWriter()}) {
    all.push_back(promptEntry(*prompt));
  }
  for (const ToolDefinition& tool : allTools()) {
    // The id gets a prefix while the title stays bare: a tool named "read" becomes "tool.read",
    // titled "read". The tool's own description fills the place where a prompt has its built-in
    // text.
    all.push_back(AiCommand{"tool." + tool.name,
                            AiCommandGroup::tools,
                            tool.name,
                            tool.description,
                            "What the model is told this tool does, and how to use it.",
                            {},
                            false,
                            false});
  }
  return all;
}

const char* aiCommandGroupLabel(AiCommandGroup group) {
  switch (group) {
    case AiCommandGroup::write: return "Write";
    case AiCommandGroup::contents: return "Contents";
    case AiCommandGroup::plan: return "Plan";
    case AiCommandGroup::steps: return "Steps";
    case AiCommandGroup::model: return "Instructions to the model";
    case AiCommandGroup::tools: return "Tool descriptions";
  }
  return "";
}

}  // namespace tavro::ai
