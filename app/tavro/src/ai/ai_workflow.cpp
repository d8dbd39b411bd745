/*
 * Gives each workflow the title and the explanation shown for it. The views point at string
 * literals, so callers may keep them.
 */
#include "tavro/ai/ai_workflow.hpp"

namespace tavro::ai {

std::string_view workflowTitle(AiWorkflow workflow) {
  switch (workflow) {
    case AiWorkflow::voices: return "Placeholder voices";
    case AiWorkflow::draftScenes: return "Draft all scenes";
  }
  // Reached only by a value outside the cases. With no default label, compilers can warn when a
  // new workflow lacks its text.
  return "";
}

std::string_view workflowDescription(AiWorkflow workflow) {
  switch (workflow) {
    case AiWorkflow::voices:
      return "Every character still read in the narrator\u2019s voice gets a voice of their own: described by AI from "
             "their entry, made, and kept for them. Change any of them later from the character\u2019s menu \u25b8 "
             "Voice\u2026.";
    case AiWorkflow::draftScenes:
      return "Writes every scene that has a synopsis and no text yet, in reading order, one at a time, as Write the "
             "scenes does.";
  }
  return "";
}

}  // namespace tavro::ai
