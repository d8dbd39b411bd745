#pragma once

#include "tavro/data/db_rows.hpp"

#include <tavro_format/project_meta.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A project of the library as the rest of the application sees it.
namespace tavro::data {

// How the author last worked in a project; stored by its name.
enum class InputMode { typed, dictated };

std::string_view inputModeName(InputMode mode);
// "dictated" reads as dictated, every other text as typed.
InputMode inputModeFromName(std::string_view name);

// A saved caret: the paragraph that holds it and the offset inside it.
struct CursorPosition {
  std::string paragraphId;
  std::int64_t offset = 0;
  bool operator==(const CursorPosition&) const = default;
};

struct ProjectSummary {
  std::string id;
  std::string title;
  format::ProjectType type = format::ProjectType::novel;
  std::string path;
  DbTime createdAt{};
  DbTime lastOpenedAt{};
  std::optional<std::string> lastDocId;
  std::optional<CursorPosition> cursor;
  double lastScroll = 0.0;
  InputMode inputMode = InputMode::typed;
  std::optional<DbTime> lastBackupAt;
  std::optional<DbTime> lastChangeAt;
  std::optional<DbTime> deletedAt;

  static ProjectSummary fromRow(const Project& row);

  // No change since the last backup; a backup in the same second as the
  // change counts as after it, and a project never changed counts as backed up.
  bool backedUp() const;

  bool operator==(const ProjectSummary&) const = default;
};

}  // namespace tavro::data
