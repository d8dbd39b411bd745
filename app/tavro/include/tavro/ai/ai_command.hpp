#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fixed requests the application sends on the author's behalf. Each has
// a built-in text with "{slot}" placeholders; the author may reword it, and
// the rewording (the instruction overrides) is what is sent.
namespace tavro::ai {

enum class AiCommandGroup { write, contents, plan, steps, model, tools };

struct AiCommand {
  std::string id;
  AiCommandGroup group = AiCommandGroup::write;
  std::string title;
  std::string builtIn;
  std::string description;
  std::vector<std::pair<std::string, std::string>> slots;  // name, meaning; in order
  bool needsFullAi = false;
  bool sceneWriter = false;
  // Whether the program offers the command anywhere; one it no longer
  // offers keeps its text but is not listed for rewording.
  bool offered = true;

  // The author's rewording when it is not blank, else the built-in text.
  std::string text() const;
  // text() with every "{name}" replaced by its value.
  std::string fill(const std::map<std::string, std::string>& values) const;
  // "{name}" of each slot that text lacks, in slot order.
  std::vector<std::string> missingSlots(std::string_view text) const;

  bool operator==(const AiCommand&) const = default;
};

// The built-in commands, by the catalogue's order.
const std::vector<AiCommand>& builtInAiCommands();
// The built-in command with that id; throws std::out_of_range for others.
const AiCommand& aiCommand(std::string_view id);

}  // namespace tavro::ai
