#pragma once

#include "tavro_format/document_text.hpp"
#include "tavro_format/structure.hpp"
#include "tavro_format/utc_time.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "project.json": the project as a whole, and the template of a new project.
namespace tavro::format {

enum class ProjectType { novel, shortStory, nonfiction, screenplay, stagePlay };

// "novel", "short_story", "nonfiction", "screenplay", "stage_play".
std::string_view projectTypeWire(ProjectType type);
// Unknown names read as novel.
ProjectType projectTypeFromWire(std::string_view wire);
std::string_view projectTypeLabel(ProjectType type);
// "words", or "pages" for the script types.
std::string_view targetUnit(ProjectType type);
// "md", or "fountain" for the script types.
std::string_view textExtension(ProjectType type);

// 32-bit ARGB.
using Argb = std::uint32_t;
// "#rrggbb", lower case, alpha dropped.
std::string colorToHex(Argb color);
// "#rrggbb" (or "rrggbb" after the first character) to an opaque colour;
// throws FormatException when the digits are not hexadecimal.
Argb colorFromHex(std::string_view text);

struct LabelDef {
  std::string id;
  std::string name;
  Argb color = 0;

  static LabelDef fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const LabelDef&) const = default;
};

struct StatusDef {
  std::string id;
  std::string name;

  static StatusDef fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const StatusDef&) const = default;
};

using Sheets = std::map<std::string, std::vector<std::string>>;

struct ProjectMeta {
  std::string id;
  std::string title;
  ProjectType type = ProjectType::novel;
  UtcTime createdAt{};
  int formatVersion = 1;
  std::vector<LabelDef> labels;
  std::vector<StatusDef> statuses;
  std::optional<long long> projectTarget;
  std::optional<long long> sessionTarget;
  std::string sceneSeparator = "\u2042";
  std::optional<std::string> author;
  Sheets sheets;
  std::optional<std::string> narratedBy;
  std::optional<std::string> narratorEngine;
  std::optional<std::string> narratorVoice;

  // The longest title read from a file: past it, the rest is left out.
  static constexpr std::size_t maxTitleLength = 500;
  // The title is read and written as a line an author can read (controls
  // as spaces, no marks of direction, no spaces at its ends, at most
  // maxTitleLength).
  static ProjectMeta fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  // Equal JSON forms.
  bool operator==(const ProjectMeta& other) const;

  // A new project's meta: format version 1, the default labels, statuses
  // and sheets of its type, "⁂" between scenes.
  static ProjectMeta createNew(std::string id, std::string title, ProjectType type, UtcTime createdAt);
  static Sheets defaultSheets(ProjectType type);
  static std::vector<LabelDef> defaultLabels();
  static std::vector<StatusDef> defaultStatuses();
};

struct ProjectTemplate {
  Structure structure;
  // Text file path to its starting document, in writing order.
  std::vector<std::pair<std::string, DocumentText>> texts;
  std::string firstTextId;

  static ProjectTemplate build(ProjectType type);
  // "text/" + id + "." + the type's text extension.
  static std::string textPath(const std::string& id, ProjectType type);
};

}  // namespace tavro::format
