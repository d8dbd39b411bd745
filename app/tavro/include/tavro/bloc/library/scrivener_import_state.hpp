#pragma once

#include <tavro_scriv_import/report.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a Scrivener import stands, as the import sheet shows it.
namespace tavro::bloc {

enum class ScrivImportPhase { idle, checking, confirm, blocked, importing, done, failed };

// "idle", "checking", ...: also the last part of the sheet's key.
std::string_view phaseName(ScrivImportPhase phase);

struct ScrivImportState {
  ScrivImportPhase phase = ScrivImportPhase::idle;
  std::vector<std::string> lines;  // the blockers when blocked, the warnings in confirm
  std::int64_t done = 0;           // items imported so far
  std::int64_t total = 0;          // items to import
  std::optional<std::string> packageName;
  std::optional<std::string> message;              // failed only
  std::optional<std::string> projectId;            // done only
  std::optional<scriv::ScrivImportReport> report;  // done only

  bool operator==(const ScrivImportState&) const = default;
};

}  // namespace tavro::bloc
