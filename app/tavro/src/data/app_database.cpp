#include "tavro/data/app_database.hpp"

namespace tavro::data {

namespace {

// Runs on the worker before the first statement: creates the tables of a
// new file and refuses a file of any other version.
void prepareSchema(const std::string& path, platform::SqlSession& session) {
  std::int64_t version = 0;
  try {
    version = session.query("PRAGMA user_version").at(0).integer("user_version");
  } catch (const platform::SqlError& error) {
    throw platform::SqlError(error.code(), "The database \"" + path + "\" cannot be read: " + error.what());
  }
  if (version == AppDatabase::schemaVersion) return;
  if (version != 0) {
    throw platform::SqlError(0, "The database \"" + path + "\" has schema version " + std::to_string(version) +
                                    ", which this version of Tavro cannot read (it reads version " +
                                    std::to_string(AppDatabase::schemaVersion) + ").");
  }
  // Large pages before the first table: a journal entry holds a whole
  // document, and at novel length 4 KiB pages cost SQLite three times the
  // work to chain, free and write them.
  std::string script = "PRAGMA page_size = 65536; BEGIN IMMEDIATE;";
  for (const TableSchema* table : AppDatabase::allSchemaEntities()) script += table->createStatement();
  script += "PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion) + "; COMMIT;";
  try {
    session.executeScript(script);
  } catch (...) {
    try {
      session.executeScript("ROLLBACK");
    } catch (...) {
      // Nothing was begun, or SQLite rolled back by itself.
    }
    throw;
  }
}

const TableSchema& schemaAt(std::size_t index) { return *AppDatabase::allSchemaEntities().at(index); }

}  // namespace

AppDatabase::AppDatabase(std::string path)
    : sql_(path, [path](platform::SqlSession& session) { prepareSchema(path, session); }),
      projects_(sql_, schemaAt(0)),
      journalEntries_(sql_, schemaAt(1)),
      writingDays_(sql_, schemaAt(2)),
      nameTerms_(sql_, schemaAt(3)),
      changesets_(sql_, schemaAt(4)) {}

Task<void> AppDatabase::custom(std::string sql, platform::SqlArgs args) {
  Task<platform::SqlChange> pending = sql_.execute(std::move(sql), std::move(args));
  co_await pending;
}

Task<void> AppDatabase::transaction(std::vector<SqlStatement> statements) {
  // Bound to a named task first: g++ 12 mishandles temporaries in co_await.
  Task<void> pending = sql_.transaction([statements = std::move(statements)](platform::SqlSession& session) {
    for (const SqlStatement& statement : statements) session.execute(statement.sql, statement.args);
  });
  co_await pending;
}

}  // namespace tavro::data
