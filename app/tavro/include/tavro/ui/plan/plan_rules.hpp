#pragma once

#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/services/app_settings.hpp>

#include <optional>
#include <string>
#include <vector>

// What the plan screen decides from its state holders alone: whether the
// plan is empty, which mind-map view shows, the menus of notes and codex
// entries and the lines under codex names.
namespace tavro::ui::plan {

// The narrowest window that shows the bubbles when no view was chosen.
constexpr int kBubblesMinWidth = 700;

// "Characters" gives "character", "Settings" gives "setting".
std::string singularOf(const std::string& label);

bool planIsEmpty(const bloc::PlanNotesState& notes, const bloc::MindMapState& map);

bool showsBubbles(const std::optional<services::MindMapView>& chosen, int windowWidth);

struct PlanMenuItem {
  std::string value;
  std::string label;
  std::string key;  // the menu hands it back when the entry is chosen
  bool operator==(const PlanMenuItem&) const = default;
};

// The menu of the note at index among count notes.
std::vector<PlanMenuItem> noteMenuItems(const format::PlanNoteRef& note, std::size_t index, std::size_t count,
                                        bool voiceOn);
std::vector<PlanMenuItem> codexMenuItems(const format::CodexEntry& entry);

// Aliases, the voice's name and the narrator mark, joined with " · ".
std::string codexSubtitle(const format::CodexEntry& entry, const std::optional<std::string>& narratorId,
                          const std::optional<std::string>& voiceName);

// "colour.ffa33b2b": the ARGB value in lower-case hexadecimal.
std::string swatchKey(format::Argb argb);
// What a screen reader says for a swatch: the palette colour's name
// ("Red", "Teal"), or "#a33b2b" for a colour outside the palette.
std::string swatchName(format::Argb argb);

}  // namespace tavro::ui::plan
