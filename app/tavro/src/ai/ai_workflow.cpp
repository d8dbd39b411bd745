#include "tavro/ai/ai_workflow.hpp"

namespace tavro::ai {

std::string_view workflowTitle(AiWorkflow workflow) {
  switch (workflow) {
    case AiWorkflow::voices: return "Placeholder voices";
    case AiWorkflow::draftScenes: return "Draft all scenes";
    case AiWorkflow::tagSpeakers: return "Tag speakers in all scenes";
    case AiWorkflow::autoBook: return "Auto-book";
  }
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
    case AiWorkflow::tagSpeakers:
      return "Goes through the scenes in reading order and tags who says each line, in every scene that has dialogue "
             "and no speakers tagged yet. Scenes already tagged, and scenes with no quotation marks, are left alone.";
    case AiWorkflow::autoBook:
      return "The Steps on autopilot. Where you have no Style, the usual choices for this kind of project; where you "
             "have no Synopsis, one written from your thoughts, or invented if you give none. Then the plot outline, "
             "characters and places, chapters and scenes, and every scene written, then the checks, saved to a Plan "
             "note. With voices on, for read aloud and audiobooks, every character also gets a placeholder voice and "
             "each scene has its speakers tagged. Steps already done are kept as they are.";
  }
  return "";
}

}  // namespace tavro::ai
