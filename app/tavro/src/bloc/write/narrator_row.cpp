/*
 * Supplies what a narrator setting needs on screen: whether a node has one, the text for an
 * inherited narrator, and the conversion between stored value and picker choice. A stored narrator
 * takes three forms: no value means inherited, "outside" means the outside narrator, and other
 * text is a character's id.
 */
#include "tavro/bloc/write/narrator_row.hpp"

#include "tavro/bloc/shared/narrator_of.hpp"

namespace tavro::bloc {

namespace {

std::optional<std::string> nameOf(const std::vector<format::CodexEntry>& characters, const std::string& id) {
  for (const auto& character : characters) {
    if (character.id == id) return character.name;
  }
  return std::nullopt;
}

}  // namespace

bool hasNarratorRow(const data::OpenProject& project, const std::string& nodeId) {
  const format::Structure& structure = project.structure;
  const format::BinderNode* node = structure.find(nodeId);
  if (!node || format::isRoot(node->kind)) return false;
  return structure.isInDraft(nodeId) || structure.isInMatter(nodeId);
}

// The first listed ancestor with a narrator of its own names the source, else it is the book. If
// that is "Part One" and the narrator resolves to Ana, the text is: Same as “Part One” (Ana).
std::string inheritedNarratorText(const data::OpenProject& project, const std::vector<format::CodexEntry>& characters,
                                  const std::string& nodeId) {
  const format::Structure& structure = project.structure;
  std::string source = "the book";
  for (const std::string& ancestor : structure.ancestorsOf(nodeId)) {
    const format::BinderNode* node = structure.find(ancestor);
    if (node && node->narratedBy) {
      source = "“" + node->title + "”";
      break;
    }
  }
  // Asks from the parent, so the node's own setting does not affect what it would inherit.
  const auto narrator = narratorOf(project.meta, structure, characters, structure.parentOf(nodeId));
  const auto name = narrator ? nameOf(characters, *narrator) : std::nullopt;
  return "Same as " + source + " (" + name.value_or(kOutsideNarrator) + ")";
}

std::string narratorRowValue(const std::optional<std::string>& narratedBy,
                             const std::vector<format::CodexEntry>& characters, const std::string& inherited) {
  if (!narratedBy) return inherited;
  if (*narratedBy == "outside") return kOutsideNarrator;
  // An id that matches no character in the list reads as the outside narrator.
  return nameOf(characters, *narratedBy).value_or(kOutsideNarrator);
}

std::string pickerChoiceOf(const std::optional<std::string>& narratedBy) {
  if (!narratedBy) return kUnsetChoice;
  if (*narratedBy == "outside") return kOutsideChoice;
  return *narratedBy;
}

// The reverse of pickerChoiceOf; the two must change together.
std::optional<std::string> narratedByOf(const std::string& choice) {
  if (choice == kUnsetChoice) return std::nullopt;
  if (choice == kOutsideChoice) return "outside";
  return choice;
}

}  // namespace tavro::bloc
