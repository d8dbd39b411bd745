/*
 * Rules for the plan's screens that need no widgets: wording, menu entries, colour names, and the
 * choice between list and bubbles. Each function works only from its arguments and fixed tables,
 * and none changes anything it is given.
 */
#include "tavro/ui/plan/plan_rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace tavro::ui::plan {

// Turns "Characters" into "character"; a label without a final s is only put in lower case. The
// unsigned char parameter matters, because tolower is undefined for negative values.
std::string singularOf(const std::string& label) {
  std::string word = label;
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!word.empty() && word.back() == 's') word.pop_back();
  return word;
}

// Not empty while either part is loading, nor when notes were skipped or the map has an error,
// since there may then be content that is not shown.
bool planIsEmpty(const bloc::PlanNotesState& notes, const bloc::MindMapState& map) {
  return !notes.loading && !map.loading && notes.notes.empty() && notes.codex.empty() && !notes.skipped && !map.root &&
         !map.error;
}

bool showsBubbles(const std::optional<services::MindMapView>& chosen, int windowWidth) {
  if (chosen) return *chosen == services::MindMapView::bubbles;
  return windowWidth >= kBubblesMinWidth;
}

// With three notes, index 0 gets no "Move up" and index 2 no "Move down". Adding 1 to the index,
// instead of taking 1 from the count, avoids wrapping round when the count is 0.
std::vector<PlanMenuItem> noteMenuItems(const format::PlanNoteRef& note, std::size_t index, std::size_t count,
                                        bool voiceOn) {
  const std::string& id = note.id;
  std::vector<PlanMenuItem> items{{"rename", "Rename", "note.rename." + id}};
  if (index > 0) items.push_back({"up", "Move up", "note.up." + id});
  if (index + 1 < count) items.push_back({"down", "Move down", "note.down." + id});
  items.push_back(
      {"style", note.styleReference ? "Not a style reference" : "Use as style reference", "note.style." + id});
  if (voiceOn) items.push_back({"dictate", "Dictate into this note", "note.dictate." + id});
  items.push_back({"delete", "Delete", "note.delete." + id});
  return items;
}

std::vector<PlanMenuItem> codexMenuItems(const format::CodexEntry& entry) {
  const std::string& id = entry.id;
  std::vector<PlanMenuItem> items{{"rename", "Rename", "codex.rename." + id}};
  if (entry.kind == "character") {
    items.push_back({"colour", "Colour…", "codex.colour." + id});
    items.push_back({"voice", "Voice…", "codex.voice." + id});
  }
  items.push_back({"delete", "Delete", "codex.delete." + id});
  return items;
}

// Joins only the parts that exist, for example "Red, Scarlet · Voice: Alto · Narrator of this
// book". Without a narrator the comparison with the entry's id is false, so that part drops out.
std::string codexSubtitle(const format::CodexEntry& entry, const std::optional<std::string>& narratorId,
                          const std::optional<std::string>& voiceName) {
  std::vector<std::string> parts;
  if (!entry.aliases.empty()) {
    std::string aliases;
    for (const std::string& alias : entry.aliases) aliases += (aliases.empty() ? "" : ", ") + alias;
    parts.push_back(aliases);
  }
  if (voiceName) parts.push_back("Voice: " + *voiceName);
  if (narratorId == entry.id) parts.push_back("Narrator of this book");
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : " · ") + part;
  return joined;
}

std::string swatchKey(format::Argb argb) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(argb));
  return std::string("colour.") + hex;
}

std::string swatchName(format::Argb argb) {
  // In the character palette's order; the first three are those of the
  // default labels.
  static constexpr std::array<const char*, 12> kNames{"Red",  "Blue",  "Green",  "Purple", "Ochre", "Teal",
                                                      "Rose", "Olive", "Orange", "Azure",  "Brown", "Wine"};
  // Names are matched to colours by position, so a palette of another length must not compile.
  static_assert(kNames.size() == std::tuple_size_v<decltype(format::characterPalette)>);
  const auto* found = std::find(format::characterPalette.begin(), format::characterPalette.end(), argb);
  if (found != format::characterPalette.end()) return kNames[found - format::characterPalette.begin()];
  // Exactly enough for the hash sign, six digits and the closing null. The mask drops the alpha
  // byte, so 0xff336699 outside the palette gives "#336699".
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(argb) & 0xffffffu);
  return hex;
}

}  // namespace tavro::ui::plan
