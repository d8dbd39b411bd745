/*
 * Turns the JSON object of project.json into a ProjectMeta and back, and supplies the starting
 * values of a new project. Reading goes from ProjectMeta::fromJson down to the label and status
 * readers, which throw on a colour that does not parse; toJson takes the same path the other way.
 * Everything that depends on the project type comes from one constant table, used in both
 * directions. Titles pass through the same cleaning on reading and on writing, and equality is
 * judged on the written form.
 */
#include "tavro_format/project_meta.hpp"

#include "json_fields.hpp"

#include <tavro_platform/text/hidden_characters.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <array>
#include <cstdio>

namespace tavro::format {
namespace {

using nlohmann::json;
namespace fields = json_fields;

struct TypeInfo {
  std::string_view wire, label, unit, extension;
};

// The position of a row is the numeric value of its ProjectType, and both infoOf and
// projectTypeFromWire cast between the two without a check. A type added or moved in the enum
// needs the same change here, or projects take on the wire name, unit and extension of another
// type.
constexpr std::array<TypeInfo, 5> types = {{
    {"novel", "Novel", "words", "md"},
    {"short_story", "Short story", "words", "md"},
    {"nonfiction", "Non-fiction", "words", "md"},
    {"screenplay", "Screenplay", "pages", "fountain"},
    {"stage_play", "Stage play", "pages", "fountain"},
}};

const TypeInfo& infoOf(ProjectType type) { return types[static_cast<std::size_t>(type)]; }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string_view projectTypeWire(ProjectType type) { return infoOf(type).wire; }
std::string_view projectTypeLabel(ProjectType type) { return infoOf(type).label; }
std::string_view targetUnit(ProjectType type) { return infoOf(type).unit; }
std::string_view textExtension(ProjectType type) { return infoOf(type).extension; }

// An unknown name reads as a novel instead of failing, so a project read that way is also written
// back with the type "novel".
ProjectType projectTypeFromWire(std::string_view wire) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i].wire == wire) return static_cast<ProjectType>(i);
  }
  return ProjectType::novel;
}

std::string colorToHex(Argb color) {
  // Holds exactly '#', six digits and the closing null. The mask below drops the alpha byte, which
  // keeps the number to six digits: 0xFF2B4C7E becomes "#2b4c7e".
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(color & 0xFFFFFF));
  return text;
}

Argb colorFromHex(std::string_view text) {
  // substr(1) on an empty view would throw std::out_of_range; the test lets empty text reach the
  // FormatException below instead.
  std::string_view digits = text.empty() ? text : text.substr(1);
  if (digits.empty() || digits.size() > 8) throw FormatException("Not a colour: " + quotedPart(text));
  Argb value = 0;
  for (char c : digits) {
    if (!isHexDigit(c)) throw FormatException("Not a colour: " + quotedPart(text));
    // Each digit shifts the earlier ones up by four bits. Setting bit 0x20 turns a capital into
    // its small letter, so 'B' and 'b' both give 11. This relies on isHexDigit having refused
    // everything else.
    value = (value << 4) | static_cast<Argb>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  // The result is opaque whatever was written: with eight digits, the first two are overwritten by
  // FF.
  return value | 0xFF000000u;
}

LabelDef LabelDef::fromJson(const json& object) {
  fields::requireObject(object, "a label");
  return {fields::requiredString(object, "id"), fields::requiredString(object, "name"),
          colorFromHex(fields::requiredString(object, "color"))};
}

json LabelDef::toJson() const { return {{"id", id}, {"name", name}, {"color", colorToHex(color)}}; }

StatusDef StatusDef::fromJson(const json& object) {
  fields::requireObject(object, "a status");
  return {fields::requiredString(object, "id"), fields::requiredString(object, "name")};
}

json StatusDef::toJson() const { return {{"id", id}, {"name", name}}; }

namespace {

// A title written by hand as the author can read it on one line: controls
// as spaces, no marks of direction, at most maxTitleLength code units and
// no spaces at its ends. One of a million characters once took the window
// seconds to lay out, printed over the rail.
std::string readableTitle(const std::string& written) {
  const std::u16string line = platform::readableLine(platform::toUtf16(written));
  const std::size_t start = line.find_first_not_of(u' ');
  if (start == std::u16string::npos) return "";
  // A view into line, not a copy, so line must live until the conversion at the end. For "  Ab "
  // the start is 2 and the last letter is at 3, giving a length of 3 + 1 - 2 = 2.
  std::u16string_view title = std::u16string_view(line).substr(start, line.find_last_not_of(u' ') + 1 - start);
  if (title.size() > ProjectMeta::maxTitleLength) {
    title = title.substr(0, ProjectMeta::maxTitleLength);
    // The cut counts UTF-16 units and can fall inside a surrogate pair. The orphaned first half is
    // dropped, leaving the title one unit under the limit. The cut can also expose a space at the
    // end, hence the second trim.
    if (platform::isHighSurrogate(title.back())) title.remove_suffix(1);
    while (!title.empty() && title.back() == u' ') title.remove_suffix(1);
  }
  return platform::toUtf8(title);
}

}  // namespace

ProjectMeta ProjectMeta::fromJson(const json& object) {
  fields::requireObject(object, "project.json");
  ProjectMeta meta;
  meta.id = fields::requiredString(object, "id");
  meta.title = readableTitle(fields::requiredString(object, "title"));
  meta.type = projectTypeFromWire(fields::stringOr(object, "type", "novel"));
  meta.createdAt = parseUtcTime(fields::requiredString(object, "createdAt"));
  meta.formatVersion = static_cast<int>(fields::optionalInteger(object, "formatVersion").value_or(1));
  // A file without labels or statuses does not get the default ones; those are given out only by
  // createNew.
  if (const json* labels = fields::optionalArray(object, "labels")) {
    for (const json& label : *labels) meta.labels.push_back(LabelDef::fromJson(label));
  }
  if (const json* statuses = fields::optionalArray(object, "statuses")) {
    for (const json& status : *statuses) meta.statuses.push_back(StatusDef::fromJson(status));
  }
  if (const json* targets = fields::find(object, "targets")) {
    fields::requireObject(*targets, "targets");
    meta.projectTarget = fields::optionalInteger(*targets, "project");
    meta.sessionTarget = fields::optionalInteger(*targets, "session");
  }
  meta.sceneSeparator = fields::stringOr(object, "sceneSeparator", "\u2042");
  meta.author = fields::optionalString(object, "author");
  if (const json* sheets = fields::find(object, "sheets")) {
    fields::requireObject(*sheets, "sheets");
    for (const auto& [kind, headings] : sheets->items()) {
      if (!headings.is_array()) fields::wrongType("sheets", "lists of strings");
      meta.sheets[kind] = fields::stringList(*sheets, kind.c_str());
    }
  }
  meta.narratedBy = fields::optionalString(object, "narratedBy");
  meta.narratorEngine = fields::optionalString(object, "narratorEngine");
  meta.narratorVoice = fields::optionalString(object, "narratorVoice");
  return meta;
}

json ProjectMeta::toJson() const {
  // Made as arrays from the start, because a plain json value is null and an empty list would be
  // written as null instead of [].
  json labelList = json::array(), statusList = json::array();
  for (const LabelDef& label : labels) labelList.push_back(label.toJson());
  for (const StatusDef& status : statuses) statusList.push_back(status.toJson());
  // The unit is written for whoever reads the file; fromJson ignores it and derives it from the
  // type again.
  json targets = {{"unit", targetUnit(type)}};
  if (projectTarget) targets["project"] = *projectTarget;
  if (sessionTarget) targets["session"] = *sessionTarget;
  json object = {
      {"formatVersion", formatVersion},
      {"id", id},
      // Written as it reads back, so that a write checked by reading it
      // back holds the title it wrote.
      {"title", readableTitle(title)},
      {"type", projectTypeWire(type)},
      {"createdAt", formatUtcTime(createdAt)},
      {"labels", std::move(labelList)},
      {"statuses", std::move(statusList)},
      {"targets", std::move(targets)},
      {"sceneSeparator", sceneSeparator},
  };
  // Values that are not set leave their key out instead of writing null.
  if (author) object["author"] = *author;
  if (!sheets.empty()) object["sheets"] = sheets;
  if (narratedBy) object["narratedBy"] = *narratedBy;
  if (narratorEngine) object["narratorEngine"] = *narratorEngine;
  if (narratorVoice) object["narratorVoice"] = *narratorVoice;
  return object;
}

// Compares what would be saved, so differences that writing removes do not count: the colours
// 0x802B4C7E and 0xFF2B4C7E are equal here. A new field takes part only once toJson writes it.
bool ProjectMeta::operator==(const ProjectMeta& other) const { return toJson() == other.toJson(); }

std::vector<LabelDef> ProjectMeta::defaultLabels() {
  // Alpha has to be FF, since it is lost on writing and read back as FF.
  return {{"red", "Red", 0xFFA33B2B},
          {"blue", "Blue", 0xFF2B4C7E},
          {"green", "Green", 0xFF2F6B4F},
          {"amber", "Amber", 0xFFB7791F}};
}

std::vector<StatusDef> ProjectMeta::defaultStatuses() {
  return {{"todo", "To do"}, {"draft", "First draft"}, {"revised", "Revised"}, {"final", "Final"}};
}

Sheets ProjectMeta::defaultSheets(ProjectType type) {
  if (type == ProjectType::nonfiction) return {};
  return {
      {"character", {"Role", "Goal", "Appearance", "Personality", "Background", "Voice"}},
      {"place", {"Description", "Sights, sounds and smells", "Role in the story"}},
  };
}

ProjectMeta ProjectMeta::createNew(std::string id, std::string title, ProjectType type, UtcTime createdAt) {
  ProjectMeta meta;
  meta.id = std::move(id);
  // Kept as given; the cleaning happens when toJson writes it, so the title in memory can differ
  // from the one in the file.
  meta.title = std::move(title);
  meta.type = type;
  meta.createdAt = createdAt;
  meta.labels = defaultLabels();
  meta.statuses = defaultStatuses();
  meta.sheets = defaultSheets(type);
  return meta;
}

}  // namespace tavro::format
