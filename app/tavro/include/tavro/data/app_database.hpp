#pragma once

#include "tavro/data/db_rows.hpp"
#include "tavro/data/db_table.hpp"

#include <tavro_platform/sql/sql_database.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application database "tavro.sqlite": what belongs to the installation
// rather than to one project folder. One worker thread owns the connection;
// statements run there one at a time in the order they arrive.
namespace tavro::data {

class AppDatabase {
 public:
  static constexpr int schemaVersion = 2;
  static constexpr const char* fileName = "tavro.sqlite";

  // Nothing touches the file until the first statement; the schema step
  // then runs once on the worker. A file of another schema version, or one
  // that is no database, fails every statement with a message naming it.
  explicit AppDatabase(std::string path);

  const std::string& path() const { return sql_.path(); }

  // Whether this connection made the tables: the file was new, or held no
  // tables of ours (an emptied file). Known once a first statement has run.
  bool madeTables() const { return madeTables_->load(); }
  // Whether the file is of the first version still, as the disk had no room
  // to bring it up to this one: nothing in it is lost, and the next start
  // with room does it. Known once a first statement has run.
  bool behind() const { return behind_->load(); }

  // Reads every page of the file: the first fault SQLite finds, or none.
  // A file that is no database, or one cut short, fails with SQLite's error.
  Task<std::optional<std::string>> firstFault();
  // The first of the five tables that is missing or not as this program
  // makes it (its columns, their types, defaults and keys), or none.
  Task<std::optional<std::string>> shapeFault();

  Table<Project>& projects() { return projects_; }
  Table<JournalEntry>& journalEntries() { return journalEntries_; }
  Table<WritingDay>& writingDays() { return writingDays_; }
  Table<NameTerm>& nameTerms() { return nameTerms_; }
  Table<Changeset>& changesets() { return changesets_; }

  // The five tables in the order they are created.
  static const std::vector<const TableSchema*>& allSchemaEntities();

  // A statement with positional arguments, for what the tables do not offer.
  Task<void> custom(std::string sql, platform::SqlArgs args = {});
  // Statements that stand or fall together.
  Task<void> transaction(std::vector<SqlStatement> statements);

  // Ends the worker; for tests and tools that must release the file.
  Task<> close() { return sql_.close(); }
  // Whether no statement waits or runs, for tests that remove the file.
  bool idle() const { return sql_.idle(); }

 private:
  // Set on the worker by the schema step, read on the main loop after it.
  std::shared_ptr<std::atomic<bool>> madeTables_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> behind_ = std::make_shared<std::atomic<bool>>(false);
  platform::SqlDatabase sql_;
  Table<Project> projects_;
  Table<JournalEntry> journalEntries_;
  Table<WritingDay> writingDays_;
  Table<NameTerm> nameTerms_;
  Table<Changeset> changesets_;
};

// Where the database is kept in the support folder: under fileName, unless
// what stands there is no regular file (a folder, a device, a link to one or
// to nothing). That is left as it is, and the database is kept beside it as
// "tavro-2.sqlite" ("tavro-3.sqlite", ... past more such).
struct DatabasePlace {
  std::string path;
  // What stands under fileName, when the database is kept beside it.
  std::optional<std::string> inTheWay;
};
DatabasePlace databasePlace(const std::string& supportFolder);

// What opening the database at start found.
struct OpenedAppDatabase {
  std::unique_ptr<AppDatabase> database;
  // Where the file that could not be read was moved, when it was.
  std::optional<std::string> setAsideAs;
};

// Opens the database at path and reads it through. A file that SQLite finds
// damaged, or that is no database, is moved beside it under a name that
// says so and when (never removed, the files SQLite keeps beside it with
// it), and a new database takes its place. Any other failure, such as a
// file another program keeps busy or a new database that cannot be made,
// passes to the caller with nothing moved.
Task<OpenedAppDatabase> openAppDatabase(std::string path, std::chrono::system_clock::time_point now);

}  // namespace tavro::data
