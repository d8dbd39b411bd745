/*
 * Holds the built-in prompt texts and lets a process-wide table of overrides replace them by id.
 * Each accessor returns a static PromptText; its text() looks up the override at the time of the
 * call, so a changed override takes effect the next time a prompt is built. The table is never
 * edited in place: setOverrides swaps in a new one under a mutex, and readers keep a shared
 * pointer to the one they fetched.
 */
#include "tavro_ai/prompts.hpp"

#include "blanks.hpp"

#include <mutex>

namespace tavro::ai {
namespace {

// Guards the shared pointer, not the map behind it. The map is const, so it can be read after the
// lock is released.
std::mutex overridesMutex;
// Call only with overridesMutex held, because it returns a reference to the shared pointer itself.
// It starts as an empty table rather than null, so overrideOf can use it before setOverrides has
// ever run.
std::shared_ptr<const Prompts::Overrides>& currentOverrides() {
  static std::shared_ptr<const Prompts::Overrides> current = std::make_shared<const Prompts::Overrides>();
  return current;
}

// A blank override counts as none, so clearing a prompt brings back the built-in text rather than
// sending an empty instruction. Otherwise the text is returned as stored, untrimmed.
std::optional<std::string> overrideOf(const std::string& id) {
  // Holding the pointer here keeps the table, and the iterator into it, alive if another thread
  // replaces the overrides meanwhile.
  auto overrides = Prompts::overrides();
  auto it = overrides->find(id);
  if (it == overrides->end() || trimBlanks(it->second).empty()) return std::nullopt;
  return it->second;
}

}  // namespace

// ParagraphRequest::splitSceneNotes reads the reply shape described here. The marker line and the
// keys new, kind, name, description and details must stay in step with that parser. The text is a
// plain constant, so overrides do not reach it.
const char* const kSceneNotesInstruction =
    "If the scene brings in a character or place that is not among those you were given, or shows something new "
    "about one that is (a trait, a habit, a fact about them) that later scenes should keep to, end your reply with a "
    "line holding only ---NOTES--- and after it a JSON array with one item for each: {\"new\": true, \"kind\": "
    "\"character\" or \"place\", \"name\": \"\u2026\", \"description\": \"\u2026\"} for a new one, its description a "
    "few labelled lines (for a character Role:, Age and look:, Personality:, Voice:; for a place Look, sound and "
    "smell:, What happens here:); or {\"name\": \"\u2026\", \"details\": \"\u2026\"} for what the scene showed about "
    "one you were given, only what is new. Every person or place you name in the prose who is not among those you "
    "were given must have a \"new\" item. Leave the notes out when there is nothing to note.";

std::string PromptText::text() const { return overrideOf(id).value_or(builtIn); }

std::shared_ptr<const Prompts::Overrides> Prompts::overrides() {
  std::lock_guard lock(overridesMutex);
  return currentOverrides();
}

// Replaces the whole table: ids absent from the new one return to their built-in text. The copy is
// built before the lock is taken, which keeps the locked part to a pointer move.
void Prompts::setOverrides(Overrides overrides) {
  auto replacement = std::make_shared<const Overrides>(std::move(overrides));
  std::lock_guard lock(overridesMutex);
  currentOverrides() = std::move(replacement);
}

std::string Prompts::toolDescription(const std::string& name, const std::string& builtIn) {
  // The prefix keeps tool names apart from prompt ids: a tool called "finish" is looked up as
  // "tool.finish".
  return overrideOf("tool." + name).value_or(builtIn);
}

const PromptText& Prompts::paragraph() {
  // The first string is the id that overrides are keyed by, so renaming it would cut off overrides
  // stored under the old one.
  static const PromptText text{
      "paragraph", "One paragraph",
      "Requests about the paragraph at the cursor: one call, the reply replaces the paragraph.",
      "You are an assistant editor helping an author with one paragraph of their own book. Reply with only the new "
      "text of the target paragraph: no quotes around it, no commentary, no markdown."};
  return text;
}

const PromptText& Prompts::sceneWriter() {
  static const PromptText text{
      "sceneWriter", "The scene writer",
      "Write or continue a scene from its synopsis: one call, the reply is added to the scene. New characters and "
      "places it reports are created, and what it notes about existing ones is added to their descriptions, in the "
      "same review (how it reports them is fixed).",
      "You are helping an author write a scene of their own book. Reply with only the new paragraphs to add at the "
      "end of the scene so far, one paragraph per line: no title, no quotes around it, no commentary, no markdown. "
      "Do not repeat what is already written. When the scene has a synopsis (the \u2192 line in the outline), write "
      "what it describes, from where the scene so far stops to the end it gives. You may bring in a new character or "
      "place when the scene needs one to work; give them a proper name that fits the setting, never a role (\"the "
      "officer\"). Note what the scene shows about the characters and places so later scenes keep to it."};
  return text;
}

const PromptText& Prompts::paragraphEditing() {
  static const PromptText text{"paragraph.editing", "One paragraph: AI editing mode", "",
                               "Mode: AI editing. Do not write new prose. Only substitute names, pronouns and "
                               "agreement words, or fix spelling and punctuation. Add no new words."};
  return text;
}

const PromptText& Prompts::placeholders() {
  static const PromptText text{"placeholders", "One paragraph: protected placeholders", "",
                               "Keep every \u27e6kind:n\u27e7 placeholder exactly where it is."};
  return text;
}

}  // namespace tavro::ai
