#pragma once

#include "tavro_ai/ai_mode.hpp"
#include "tavro_ai/llm/chat_types.hpp"

#include <string_view>
#include <vector>

// The tools of a project request: what each one is, and which ones a model
// is offered for a mode, a Plan scope and a fuzzer.
namespace tavro::ai {

// What a tool's proposals change; it decides which tools a mode may use.
enum class ProposalKind {
  answer,  // read tools, answer, finish and any tool not listed elsewhere
  mechanicalTextEdit,
  insertProse,
  synopsisFromAuthor,
  newDocumentWithText,
  structure,
  mindMapFromNotes,
  rewriteProse,
};

ProposalKind proposalKindOf(std::string_view toolName);

// Every tool with its built-in description, in the order they are offered.
const std::vector<ToolDefinition>& allTools();
// The tool of that name, or null.
const ToolDefinition* findTool(std::string_view name);

// The tools offered to the model, with the author's descriptions where set.
std::vector<ToolDefinition> toolsFor(AiModePolicy mode, bool hasFuzzer, bool includePlan);

}  // namespace tavro::ai
