#pragma once

#include "tavro/data/db_rows.hpp"
#include "tavro/data/db_table.hpp"

#include <tavro_platform/sql/sql_database.hpp>

#include <functional>
#include <string>
#include <vector>

// The application database "tavro.sqlite": what belongs to the installation
// rather than to one project folder. One worker thread owns the connection;
// statements run there one at a time in the order they arrive.
namespace tavro::data {

class AppDatabase {
 public:
  static constexpr int schemaVersion = 1;
  static constexpr const char* fileName = "tavro.sqlite";

  // Nothing touches the file until the first statement; the schema step
  // then runs once on the worker. A file of another schema version, or one
  // that is no database, fails every statement with a message naming it.
  explicit AppDatabase(std::string path);

  const std::string& path() const { return sql_.path(); }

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

 private:
  platform::SqlDatabase sql_;
  Table<Project> projects_;
  Table<JournalEntry> journalEntries_;
  Table<WritingDay> writingDays_;
  Table<NameTerm> nameTerms_;
  Table<Changeset> changesets_;
};

}  // namespace tavro::data
