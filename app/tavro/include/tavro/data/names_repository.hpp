#pragma once

#include "tavro/data/app_database.hpp"
#include "tavro/data/plan_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <string>
#include <string_view>
#include <vector>

// The proper names of the open project, for dictation and the AI features:
// codex names and aliases, capitalised words of the draft's titles, and the
// terms the author added by hand (kept in the database per project).
namespace tavro::data {

class NamesRepository {
 public:
  NamesRepository(AppDatabase& database, ProjectSession& session, PlanRepository& plans)
      : database_(database), session_(session), plans_(plans) {}

  // Sorted by UTF-16 code units, each once; empty when no project is open.
  Task<std::vector<std::string>> all();
  Task<std::vector<std::string>> manual();
  // Trimmed; nothing is stored for a blank term or without a project.
  Task<void> addManual(std::string term);
  // Removes exactly this term, whatever its source.
  Task<void> removeManual(std::string term);

  // The words of a title that start with a capital and go on over letters,
  // apostrophes and hyphens, without the binder's own words ("Chapter",
  // "The", ...). Words end at Unicode word boundaries, so "Zoë" is whole.
  static std::vector<std::string> titleWords(std::string_view title);

 private:
  AppDatabase& database_;
  ProjectSession& session_;
  PlanRepository& plans_;
};

}  // namespace tavro::data
