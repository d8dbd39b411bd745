/*
 * Supplies the fixed names, titles and descriptions of the story steps and step notes, and turns
 * answers about style into the text of a style note. The questions and their options live in one
 * static table; a StyleChoices holds just a question key and an option index per answer, plus free
 * text, so the table gives those numbers their meaning. fromJson and toJson carry the choices in
 * and out of storage, and noteText looks each answer up in the table to build the prose. The
 * editing methods return changed copies and leave the original as it was.
 */
#include "tavro/data/story_steps.hpp"

#include "white_space.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tavro::data {

std::string_view storyStepName(StoryStep step) {
  switch (step) {
    case StoryStep::style: return "style";
    case StoryStep::synopsis: return "synopsis";
    case StoryStep::outline: return "outline";
    case StoryStep::cast: return "cast";
    case StoryStep::chapters: return "chapters";
    case StoryStep::scenes: return "scenes";
    case StoryStep::checks: return "checks";
  }
  // Reached by a value that matches no case above, such as one cast from an integer; without it
  // control would run off the end of the function.
  return "style";
}

std::string_view storyStepTitle(StoryStep step) {
  switch (step) {
    case StoryStep::style: return "Style";
    case StoryStep::synopsis: return "Synopsis";
    case StoryStep::outline: return "Plot outline";
    case StoryStep::cast: return "Characters and places";
    case StoryStep::chapters: return "Chapters and scenes";
    case StoryStep::scenes: return "Write the scenes";
    case StoryStep::checks: return "Checks";
  }
  // Unlike storyStepName, an unmatched value gives empty text here, not the text of the first
  // step.
  return "";
}

std::string_view storyStepDescription(StoryStep step) {
  switch (step) {
    case StoryStep::style:
      return "How the book is told: point of view, tense, dialogue, voice. Read by every AI request.";
    case StoryStep::synopsis: return "What the book is about, start to finish, in your words.";
    case StoryStep::outline: return "The synopsis turned into the story’s turns, in order, with the ending set up.";
    case StoryStep::cast: return "Who and where the story needs, from the outline.";
    case StoryStep::chapters: return "The outline as chapters and scenes, each with what happens in it.";
    case StoryStep::scenes: return "Each scene drafted from its synopsis, when you are ready for it.";
    case StoryStep::checks: return "Read-only passes over what is written: continuity, style, the plan, loose threads.";
  }
  return "";
}

std::string_view stepNoteName(StepNote note) {
  switch (note) {
    case StepNote::synopsis: return "synopsis";
    case StepNote::outline: return "outline";
    case StepNote::style: return "style";
  }
  return "synopsis";
}

std::string_view stepNoteTitle(StepNote note) {
  switch (note) {
    case StepNote::synopsis: return "Synopsis";
    case StepNote::outline: return "Plot outline";
    case StepNote::style: return "Style";
  }
  return "Synopsis";
}

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// of the options is part of the data: a pick stores the position, so {"pov", 1} means "Close
// third", and an option inserted before it would change what stored picks mean. The keys are also
// spelled out in standardFor and must match there.
const std::vector<StyleQuestion>& styleQuestions() {
  static const std::vector<StyleQuestion> questions{
      StyleQuestion{
          "dialogue",
          "Dialogue",
          {{"Tagged: John replied, “…”",
            "Dialogue: attribute speech with a tag (John said, Mara asked) whenever a new speaker talks. Prefer "
            "“said”."},
           {"Light tags: only where it could be unclear",
            "Dialogue: tag a line only when the speaker would otherwise be unclear; let action beats carry the rest."},
           {"Untagged: the conversation alone",
            "Dialogue: no speech tags; who speaks must be clear from voice, turn order and context. Keep exchanges to "
            "two speakers where possible and re-anchor with an action beat after a few lines."}}},
      StyleQuestion{"pov",
                    "Point of view",
                    {{"First person", "Point of view: first person, the narrator is a character in the story."},
                     {"Close third", "Point of view: close third person, one viewpoint character per scene."},
                     {"Rotating close third",
                      "Point of view: close third person, rotating between viewpoint characters by scene or chapter."},
                     {"Omniscient", "Point of view: omniscient third person; the narrator may know any mind."},
                     {"Second person", "Point of view: second person (“you”)."}}},
      StyleQuestion{"tense", "Tense", {{"Past", "Tense: past tense."}, {"Present", "Tense: present tense."}}},
      StyleQuestion{"voice",
                    "Voice",
                    {{"Plain and spare", "Voice: plain, spare prose; short sentences; no ornament."},
                     {"Rich and lyrical", "Voice: rich, lyrical prose with imagery, without purple patches."},
                     {"Wry and conversational", "Voice: wry, conversational narration with dry humour."},
                     {"Formal", "Voice: formal and measured."}}},
      StyleQuestion{"length",
                    "Chapters",
                    {{"Short (1,000–2,000 words)", "Chapters: short, about 1,000–2,000 words, two or three scenes."},
                     {"Medium (3,000–4,000 words)", "Chapters: about 3,000–4,000 words, three to five scenes."},
                     {"Long (5,000+ words)", "Chapters: long, 5,000 words or more."}}},
      StyleQuestion{"content",
                    "Language and content",
                    {{"Clean", "Content: no profanity; violence and intimacy off the page."},
                     {"Moderate", "Content: occasional mild profanity; violence and intimacy brief and not graphic."},
                     {"Unrestricted", "Content: whatever the story needs."}}}};
  return questions;
}

// Takes what it can use and drops the rest without an error: {"picks": {"pov": 1, "tense":
// "past"}} gives one pick, pov 1. Keys and indexes are not compared with the question table here;
// noteText does that when it looks them up.
StyleChoices StyleChoices::fromJson(const nlohmann::json& value) {
  StyleChoices choices;
  if (!value.is_object()) return choices;
  if (auto picks = value.find("picks"); picks != value.end() && picks->is_object()) {
    for (const auto& [key, index] : picks->items()) {
      // Whole and fractional JSON numbers both pass is_number; reading a double and cutting toward
      // zero turns 1.0 and 1.9 alike into 1.
      if (index.is_number()) choices.picks.emplace_back(key, static_cast<int>(std::trunc(index.get<double>())));
    }
  }
  if (auto extra = value.find("extra"); extra != value.end() && extra->is_string()) {
    choices.extra = extra->get<std::string>();
  }
  return choices;
}

nlohmann::json StyleChoices::toJson() const {
  // Starts as an object so that no picks are written as {} and not as null.
  nlohmann::json picked = nlohmann::json::object();
  for (const auto& [key, index] : picks) picked[key] = index;
  return nlohmann::json{{"picks", picked}, {"extra", extra}};
}

// Walks the questions, not the picks, so the note follows the table's order whatever order the
// answers were given in. Picks of tense 0 and then pov 1 give the point of view paragraph first
// and "Tense: past tense." second, with the extra text last. A pick with an unknown key is never
// looked up.
std::string StyleChoices::noteText() const {
  std::vector<std::string> parts;
  for (const StyleQuestion& question : styleQuestions()) {
    auto picked = std::find_if(picks.begin(), picks.end(), [&](const auto& p) { return p.first == question.key; });
    if (picked == picks.end()) continue;
    // An index that does not fit the table adds no paragraph: tense has two options, so 0 and 1
    // pass while -1 and 2 are skipped.
    if (picked->second >= 0 && static_cast<std::size_t>(picked->second) < question.options.size()) {
      parts.emplace_back(question.options[picked->second].note);
    }
  }
  // isWhiteSpace judges UTF-16 units, so the text is converted for the trim and back again; a
  // no-break space is one unit there but two bytes in UTF-8.
  const std::u16string extraText = platform::toUtf16(extra);
  const std::string trimmed = platform::toUtf8(trimWhiteSpace(extraText));
  if (!trimmed.empty()) parts.push_back(trimmed);
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "\n\n") + part;
  return text;
}

// Erasing before appending keeps at most one pick per key. No index clears the answer, so the
// question then adds nothing to the note.
StyleChoices StyleChoices::pick(const std::string& key, std::optional<int> index) const {
  StyleChoices next = *this;
  std::erase_if(next.picks, [&key](const auto& p) { return p.first == key; });
  if (index) next.picks.emplace_back(key, *index);
  return next;
}

StyleChoices StyleChoices::withExtra(std::string text) const {
  StyleChoices next = *this;
  next.extra = std::move(text);
  return next;
}

// The numbers are option positions in styleQuestions: for a novel, dialogue 1 is light tags, pov 1
// close third and tense 0 past. A question left out gets no paragraph, as with chapter length for
// a short story.
StyleChoices StyleChoices::standardFor(format::ProjectType type) {
  using P = std::vector<std::pair<std::string, int>>;
  switch (type) {
    case format::ProjectType::novel:
      return {P{{"dialogue", 1}, {"pov", 1}, {"tense", 0}, {"voice", 0}, {"length", 1}, {"content", 1}}, ""};
    case format::ProjectType::shortStory:
      return {P{{"dialogue", 1}, {"pov", 1}, {"tense", 0}, {"voice", 0}, {"content", 1}}, ""};
    case format::ProjectType::nonfiction: return {P{{"voice", 0}, {"length", 1}, {"content", 1}}, ""};
    // Both script types take tense 1, the present, where the prose types above that set a tense
    // take 0.
    case format::ProjectType::screenplay:
    case format::ProjectType::stagePlay: return {P{{"tense", 1}, {"voice", 0}, {"content", 1}}, ""};
  }
  return {};
}

}  // namespace tavro::data
