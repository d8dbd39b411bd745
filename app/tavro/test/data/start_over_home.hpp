#pragma once

#include "full_disk.hpp"

#include "tavro/data/app_database.hpp"
#include "tavro/data/document_repository.hpp"
#include "tavro/data/journal_rescue.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <filesystem>
#include <string>

namespace tavro::data::testing {

// A reserve for unsaved text in the home folder, with room for two texts
// of a paragraph past the bound.
inline JournalRescue::Places reserveIn(const std::filesystem::path& home) {
  JournalRescue::Places places;
  places.reserveFile = (home / "journal-reserve").string();
  places.reserveBytes = 2 << 20;
  return places;
}

// One start of the program over a home folder on a disk that fills up: the
// library's database and projects there, the journal's rescue in the places
// given (the crash copy's folder on another disk).
struct StartOverHome {
  StartOverHome(const std::filesystem::path& home, FullDisk& disk, JournalRescue::Places places)
      : database((home / "tavro.sqlite").string()),
        projects(database, (home / "projects").string(), clock),
        session(projects, [&disk](const std::string& path) { return disk.backend(path); }),
        rescue(std::move(places), disk.files()) {
    platform::testing::await(rescue.open());
  }
  ~StartOverHome() { platform::testing::await(database.close()); }

  AppDatabase database;
  platform::testing::FakeClock clock;
  ProjectRepository projects;
  ProjectSession session;
  JournalRescue rescue;
  DocumentRepository documents{database, session, &rescue};
};

}  // namespace tavro::data::testing
