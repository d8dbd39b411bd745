#include "tavro/ai/ai_command.hpp"

#include "ai_text.hpp"

#include <tavro_ai/prompts.hpp>

#include <stdexcept>

namespace tavro::ai {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string AiCommand::text() const {
  const auto overrides = Prompts::overrides();
  if (overrides) {
    auto found = overrides->find(id);
    if (found != overrides->end() && !detail::isBlank(found->second)) return found->second;
  }
  return builtIn;
}

std::string AiCommand::fill(const std::map<std::string, std::string>& values) const {
  std::string filled = text();
  for (const auto& [name, meaning] : slots) {
    auto value = values.find(name);
    if (value != values.end()) replaceAll(filled, "{" + name + "}", value->second);
  }
  return filled;
}

std::vector<std::string> AiCommand::missingSlots(std::string_view text) const {
  std::vector<std::string> missing;
  for (const auto& [name, meaning] : slots) {
    const std::string placeholder = "{" + name + "}";
    if (text.find(placeholder) == std::string_view::npos) missing.push_back(placeholder);
  }
  return missing;
}

const std::vector<AiCommand>& builtInAiCommands() {
  static const std::vector<AiCommand> commands{
      AiCommand{"tagSpeakers",
                AiCommandGroup::write,
                "Tag speakers with AI",
                "tag every passage of dialogue in this scene with its speaker, every one",
                "Write ▸ ⋮. Sent with the scene and your characters.",
                {},
                false,
                false,
                false},
      AiCommand{"writeScene",
                AiCommandGroup::write,
                "Write or continue a scene from its synopsis",
                "Write this scene from its synopsis.",
                "Write ▸ ⋮, Contents and Steps (Write the scenes, Draft all scenes). Sent to the scene writer with the "
                "scene, its synopsis, the scenes around it and the Plan.",
                {},
                true,
                true},
      AiCommand{"fuzz",
                AiCommandGroup::write,
                "Fuzzing instructions",
                "Capitalize the text",
                "Instructions for your Fuzzer model, sent with the text to fuzz: Write ▸ Fuzz this scene, or “fuzz "
                "this” in the assistant.",
                {},
                false,
                false,
                false},
      AiCommand{"summariseScene",
                AiCommandGroup::contents,
                "Summarise into synopsis (a scene)",
                "write a synopsis for {title} from its own text",
                "Contents ▸ ⋮ on a scene, and the inspector’s Suggest.",
                {{"title", "its title, in quotes"}},
                false,
                false,
                false},
      AiCommand{"summariseChapter",
                AiCommandGroup::contents,
                "Summarise into synopsis (a chapter)",
                "write a synopsis for {title}, and synopses for its scenes that have none",
                "Contents ▸ ⋮ on a chapter, and the inspector’s Suggest.",
                {{"title", "its title, in quotes"}},
                false,
                false,
                false},
      AiCommand{"continuity",
                AiCommandGroup::contents,
                "Check continuity",
                "check that names and details are consistent in {title}",
                "Contents ▸ ⋮. Answers with what it finds; changes nothing.",
                {{"title", "its title, in quotes"}},
                false,
                false,
                false},
      AiCommand{"continuityFix",
                AiCommandGroup::contents,
                "Check continuity: Propose a fix",
                "fix the continuity slips in {title} so names are consistent. The check found: {report}",
                "The button on a continuity check’s answer.",
                {{"title", "its title, in quotes"}, {"report", "what the check found"}},
                false,
                false,
                false},
      AiCommand{"fleshOutBranch",
                AiCommandGroup::plan,
                "Flesh out this branch",
                "flesh out the mind-map branch {branch} with a few child ideas",
                "Plan ▸ mind map ▸ an idea’s menu.",
                {{"branch", "the idea, in quotes, and its id"}},
                true,
                false},
      AiCommand{"fleshOutEntry",
                AiCommandGroup::plan,
                "Flesh out a character or place",
                "flesh out the description of {name} from what the whole book says",
                "Plan ▸ a character or place ▸ menu.",
                {{"name", "the name, in quotes, and its id"}},
                true,
                false,
                false},
      AiCommand{"voiceDescription",
                AiCommandGroup::plan,
                "Make a voice with AI",
                "You write voice descriptions for a voice designer that turns a description into a speaking voice. "
                "description: one or two sentences, under 45 words, covering sex, age, pitch, pace, accent (name a "
                "specific region or country, and how strong it is), timbre and manner, in the plain terms a voice "
                "designer understands; no names and no story. line: one short line of dialogue, under 20 words, that "
                "this character might say, in their own manner, in the language the description is written in (a word "
                "or two of their own dialect at most), so the voice can be heard speaking it.",
                "Plan ▸ a character ▸ Make a voice with AI, and Placeholder voices. Sent with the character’s entry; "
                "the reply format (JSON with description and line) is always asked for after it.",
                {},
                false,
                false},
      AiCommand{"stepSynopsis",
                AiCommandGroup::steps,
                "Synopsis",
                "Expand the Plan note \"Synopsis\" into a fuller synopsis: the beginning, middle and end, the main "
                "characters and what they want, and how it ends. Keep everything the author wrote. Replace that note's "
                "text; change nothing else.",
                "",
                {},
                true,
                false,
                false},
      AiCommand{"stepOutline",
                AiCommandGroup::steps,
                "Plot outline",
                "From the Plan note \"Synopsis\" and the Style note, if there is one, write a detailed plot outline: "
                "the turns of the story in order, act by act, with the ending (and any twist) made explicit and set up "
                "earlier. Put it in the Plan note \"Plot outline\": replace that note if it exists, otherwise create "
                "it. Do not create scenes, characters or places yet.",
                "",
                {},
                true,
                false,
                false},
      AiCommand{"stepCast",
                AiCommandGroup::steps,
                "Characters and places",
                "From the Plan notes \"Plot outline\" and \"Synopsis\", create the characters, places, important items "
                "and story threads the story needs, as real people and real places, not roles. Give every character a "
                "proper name that fits the setting (never \"the detective\" or \"the victim\") and write their "
                "description as labelled lines, using exactly these labels, in this order, every one, each followed by "
                "a sentence or two: Role:, Age and look:, Dress:, Personality:, Voice: (how they talk, favourite "
                "words), Tics and habits:, Back story:, Wants:, Fears:, Hides:, Arc: (how they change). Give every "
                "place a name and these lines: Look, sound and smell:, History:, What happens here:. Give items and "
                "threads what they are and why they matter. Make the cast distinct from one another in voice and "
                "manner. Update ones that already exist instead of duplicating them, filling in what they lack. Then, "
                "as a second change, rewrite the \"Plot outline\" note so it calls everyone by their new name instead "
                "of a role, changing nothing else in it. Change nothing else in the project.",
                "",
                {},
                true,
                false,
                false},
      AiCommand{"stepChapters",
                AiCommandGroup::steps,
                "Chapters and scenes",
                "From the Plan note \"Plot outline\", create the chapters and their scenes, at the chapter length the "
                "Style note asks for, if it gives one. Give every scene a detailed synopsis of what happens in it: who "
                "is there (by name), what they want, what happens, and how it ends, so the scene can be written from "
                "it alone. Chapters need no synopsis of their own. If chapters already exist, give every scene without "
                "a synopsis one, add the scenes and chapters that are missing, and update synopses only where they "
                "contradict the outline. Write no prose.",
                "",
                {},
                true,
                false,
                false},
      AiCommand{"stepChaptersRedo",
                AiCommandGroup::steps,
                "Chapters and scenes: Rewrite all synopses",
                "From the Plan note \"Plot outline\" and the characters and places, rewrite the synopsis of every "
                "scene, in book order, so that each fits the outline and the scenes around it: who is there (by name), "
                "what they want, what happens, and how it ends, so the scene can be written from it alone. Replace "
                "every synopsis, including ones that already look right. Add any scenes or chapters the outline needs "
                "that are missing. Do not delete, move or rename scenes, and write no prose.",
                "",
                {},
                true,
                false,
                false},
      AiCommand{
          "autoSynopsis",
          AiCommandGroup::steps,
          "Synopsis (Auto-book)",
          "Write the synopsis for a new {kind}: the beginning, middle and end, the main characters and what they want, "
          "and how it ends, in a few paragraphs. {thoughts} Put it in the Plan note \"Synopsis\": replace that note if "
          "it exists (it may be empty), otherwise create it. This is a change to propose, not a question: write the "
          "synopsis into the note, do not give it as an answer, and do not ask anything. Change nothing else.",
          "Plan ▸ AI workflows ▸ Auto-book, when the book has no Synopsis yet.",
          {{"kind", "what the project is (novel, short story…)"},
           {"thoughts", "the author’s thoughts on the story, or that there are none and it is to be invented"}},
          true,
          false,
          false},
      AiCommand{"checkContinuity",
                AiCommandGroup::steps,
                "Checks: Continuity",
                "Check the written scenes for consistency: names and descriptions against the characters and places, "
                "the timeline, who knows what and when, and objects or injuries that appear or vanish. Answer with "
                "what you find, each with a reference. Change nothing.",
                "",
                {},
                false,
                false,
                false},
      AiCommand{"checkStyle",
                AiCommandGroup::steps,
                "Checks: Style",
                "Check the written scenes against the Style note: point of view, tense, how dialogue is attributed, "
                "voice. Where dialogue is untagged, list lines whose speaker is unclear. Answer with each problem and "
                "a reference. Change nothing.",
                "",
                {},
                false,
                false,
                false},
      AiCommand{"checkPlan",
                AiCommandGroup::steps,
                "Checks: Against the plan",
                "Compare each written scene with its synopsis. List scenes that dropped a planned event, added an "
                "unplanned one, or ended differently, and say whether the synopsis or the scene should change. Answer "
                "only. Change nothing.",
                "",
                {},
                false,
                false,
                false},
      AiCommand{"checkThreads",
                AiCommandGroup::steps,
                "Checks: Loose threads",
                "List set-ups, promises and questions that are never paid off, and pay-offs that are never set up, "
                "each with a reference. Change nothing.",
                "",
                {},
                false,
                false,
                false},
  };
  return commands;
}

const AiCommand& aiCommand(std::string_view id) {
  for (const AiCommand& command : builtInAiCommands()) {
    if (command.id == id) return command;
  }
  throw std::out_of_range("No AI command " + std::string(id));
}

}  // namespace tavro::ai
