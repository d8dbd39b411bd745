#pragma once

#include <tavro/data/project_session.hpp>
#include <tavro_format/codex_entry.hpp>

#include <optional>
#include <string>
#include <vector>

// What the inspector's narrator row shows of one binder node, and how its
// stored value maps to the narrator picker's choices and back.
namespace tavro::bloc {

inline constexpr const char* kUnsetChoice = "(unset)";
inline constexpr const char* kOutsideChoice = "(outside)";
inline constexpr const char* kOutsideNarrator = "An outside narrator";

// Only nodes of the draft and the front and back matter are narrated.
bool hasNarratorRow(const data::OpenProject& project, const std::string& nodeId);

// "Same as “Chapter” (Mara)": the nearest setting above the node and who
// it makes the narrator; "the book" when nothing above is set.
std::string inheritedNarratorText(const data::OpenProject& project, const std::vector<format::CodexEntry>& characters,
                                  const std::string& nodeId);

// The row's value for the node's own setting.
std::string narratorRowValue(const std::optional<std::string>& narratedBy,
                             const std::vector<format::CodexEntry>& characters, const std::string& inherited);

std::string pickerChoiceOf(const std::optional<std::string>& narratedBy);
std::optional<std::string> narratedByOf(const std::string& choice);

}  // namespace tavro::bloc
