#pragma once

#include <map>
#include <memory>
#include <string>

// Built-in instruction texts that the author may replace.
namespace tavro::ai {

struct PromptText {
  std::string id;
  std::string title;
  std::string description;
  std::string builtIn;

  // The author's replacement when it is not blank, else the built-in text.
  std::string text() const;
};

class Prompts {
 public:
  using Overrides = std::map<std::string, std::string>;

  // The author's texts by instruction id; replaced whole, never changed in place.
  static std::shared_ptr<const Overrides> overrides();
  static void setOverrides(Overrides overrides);

  // The override stored under "tool." + name when not blank, else builtIn.
  static std::string toolDescription(const std::string& name, const std::string& builtIn);

  static const PromptText& paragraph();
  static const PromptText& sceneWriter();
  static const PromptText& paragraphEditing();
  static const PromptText& placeholders();

  // The instructions of a request about a scene, a chapter or the book.
  static const PromptText& loopIntro();
  static const PromptText& loopHowTo();
  static const PromptText& loopEditing();
  static const PromptText& loopFull();
  // The fuzzing lines are fixed: the author cannot reword them.
  static const PromptText& loopFuzzOn();
  static const PromptText& loopFuzzOff();
};

// The fixed instruction that asks the scene writer for its notes.
extern const char* const kSceneNotesInstruction;

}  // namespace tavro::ai
