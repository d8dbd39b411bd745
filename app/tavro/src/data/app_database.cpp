#include "tavro/data/app_database.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tavro::data {

namespace {

constexpr int sqliteCorrupt = 11;  // SQLITE_CORRUPT
constexpr int sqliteFull = 13;     // SQLITE_FULL

void runOrRollBack(platform::SqlSession& session, const std::string& script) {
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

// The first version's journal entries said nothing of the text they were
// typed on: they gain the column, empty, and recover as they always did. A
// file without the table is left for the shape check to find wanting.
void addTypedOn(platform::SqlSession& session) {
  const bool hasJournal =
      !session.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'journal_entries'").empty();
  runOrRollBack(session, std::string("BEGIN IMMEDIATE;") +
                             (hasJournal ? "ALTER TABLE journal_entries ADD COLUMN typed_on TEXT;" : "") +
                             "PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion) + "; COMMIT;");
}

// Runs on the worker before the first statement: creates the tables of a
// new file, brings a file of the first version up to this one (or, on a
// disk with no room for it, leaves it as it is until a start finds room)
// and refuses a file of any other version.
void prepareSchema(const std::string& path, platform::SqlSession& session, std::atomic<bool>& madeTables,
                   std::atomic<bool>& behind) {
  std::int64_t version = 0;
  try {
    version = session.query("PRAGMA user_version").at(0).integer("user_version");
  } catch (const platform::SqlError& error) {
    throw platform::SqlError(error.code(), "The database \"" + path + "\" cannot be read: " + error.what());
  }
  if (version == AppDatabase::schemaVersion) return;
  if (version == 1) {
    try {
      addTypedOn(session);
    } catch (const platform::SqlError& error) {
      if (error.code() != sqliteFull) throw;
      behind = true;
    }
    return;
  }
  // Versions count up from 1: one below is no version's, newer or older,
  // so the file is as damaged as one SQLite cannot read.
  if (version < 0) {
    throw platform::SqlError(sqliteCorrupt, "The database \"" + path + "\" has schema version " +
                                                std::to_string(version) + ", which no version of Tavro writes.");
  }
  if (version != 0) {
    throw platform::SqlError(0, "The database \"" + path + "\" has schema version " + std::to_string(version) +
                                    ", which this version of Tavro cannot read (it reads version " +
                                    std::to_string(AppDatabase::schemaVersion) + ").");
  }
  // Tables without a version were made by something else: they are left as
  // they are, for the shape check to find wanting, never made into ours.
  if (!session.query("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1").empty()) return;
  // Large pages before the first table: a journal entry holds a whole
  // document, and at novel length 4 KiB pages cost SQLite three times the
  // work to chain, free and write them.
  std::string script = "PRAGMA page_size = 65536; BEGIN IMMEDIATE;";
  for (const TableSchema* table : AppDatabase::allSchemaEntities()) script += table->createStatement();
  script += "PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion) + "; COMMIT;";
  runOrRollBack(session, script);
  madeTables = true;
}

const TableSchema& schemaAt(std::size_t index) { return *AppDatabase::allSchemaEntities().at(index); }

}  // namespace

AppDatabase::AppDatabase(std::string path)
    : sql_(path,
           [path, made = madeTables_, behind = behind_](platform::SqlSession& session) {
             prepareSchema(path, session, *made, *behind);
           }),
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

Task<std::optional<std::string>> AppDatabase::firstFault() {
  // One fault is enough to know the file cannot be trusted.
  Task<std::vector<platform::SqlRow>> checking = sql_.query("PRAGMA quick_check(1)");
  std::vector<platform::SqlRow> rows = co_await checking;
  const std::string verdict = rows.empty() ? std::string("no answer") : rows.front().text("quick_check");
  if (verdict == "ok") co_return std::nullopt;
  co_return verdict;
}

namespace {

// The columns of a table as this program makes it, in the words of
// "PRAGMA table_info": name, declared type, NOT NULL, default, key place.
std::vector<std::string> columnsAsMade(const TableSchema& table) {
  std::vector<std::string> columns;
  for (const ColumnSchema& column : table.columns) {
    const auto key = std::find(table.primaryKey.begin(), table.primaryKey.end(), column.name);
    const std::size_t keyPlace = key == table.primaryKey.end() ? 0 : key - table.primaryKey.begin() + 1;
    columns.push_back(column.name + " " + column.sqlType + (column.nullable ? "" : " NOT NULL") +
                      (column.defaultValue ? " DEFAULT " + *column.defaultValue : "") + " key " +
                      std::to_string(keyPlace));
  }
  return columns;
}

std::vector<std::string> columnsFound(const std::vector<platform::SqlRow>& rows) {
  std::vector<std::string> columns;
  for (const platform::SqlRow& row : rows) {
    columns.push_back(row.text("name") + " " + row.text("type") + (row.integer("notnull") != 0 ? " NOT NULL" : "") +
                      (row.isNull("dflt_value") ? "" : " DEFAULT " + row.text("dflt_value")) + " key " +
                      std::to_string(row.integer("pk")));
  }
  return columns;
}

}  // namespace

Task<std::optional<std::string>> AppDatabase::shapeFault() {
  for (const TableSchema* table : allSchemaEntities()) {
    Task<std::vector<platform::SqlRow>> reading = sql_.query("PRAGMA table_info(\"" + table->name + "\")");
    const std::vector<platform::SqlRow> rows = co_await reading;
    if (rows.empty()) co_return "it has no table " + table->name;
    std::vector<std::string> made = columnsAsMade(*table);
    // The first version's journal, which the upgrade left as it was.
    if (behind() && table == allSchemaEntities().at(1)) made.pop_back();
    if (columnsFound(rows) != made) co_return "its table " + table->name + " is not of Tavro's making";
  }
  co_return std::nullopt;
}

namespace {

namespace fs = std::filesystem;

// SQLite's own word that the file is not what a database must be, as
// against a file that is busy, locked or out of reach for now.
bool isDamage(int code) { return code == sqliteCorrupt || code == 26 /* SQLITE_NOTADB */; }

// "tavro.sqlite" becomes "tavro.damaged-2026-12-31-16-03-50.sqlite", in
// local time, with "-2", "-3", ... after the time when that name is taken.
std::string damagedName(const fs::path& path, std::chrono::system_clock::time_point now, int counter) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = path.stem().string() + ".damaged-" + stamp;
  if (counter > 1) name += "-" + std::to_string(counter);
  return (path.parent_path() / (name + path.extension().string())).string();
}

void moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    throw std::system_error(errno, std::generic_category(),
                            "The database \"" + from + "\" cannot be moved to \"" + to + "\"");
  }
}

// Moves the database and the journals SQLite keeps beside it (which must
// never meet the new file) to one new name; returns that name.
std::string setAside(const std::string& path, std::chrono::system_clock::time_point now) {
  std::string target;
  for (int counter = 1;; ++counter) {
    target = damagedName(path, now, counter);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) break;
    if (errno != EEXIST) {
      throw std::system_error(errno, std::generic_category(),
                              "The database \"" + path + "\" cannot be read, nor moved aside to \"" + target + "\"");
    }
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    struct stat info {};
    if (::lstat((path + suffix).c_str(), &info) == 0) moveWithoutReplacing(path + suffix, target + suffix);
  }
  const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return target;
}

}  // namespace

namespace {

// Something other than a regular file or a link to one: a name that cannot
// be read from itself counts as free, and SQLite says what is wrong with it.
bool inTheWay(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return true;
  return !S_ISREG(info.st_mode);
}

}  // namespace

DatabasePlace databasePlace(const std::string& supportFolder) {
  const fs::path usual = fs::path(supportFolder) / AppDatabase::fileName;
  if (!inTheWay(usual)) return DatabasePlace{usual.string(), std::nullopt};
  for (int counter = 2;; ++counter) {
    const fs::path beside =
        fs::path(supportFolder) / (usual.stem().string() + "-" + std::to_string(counter) + usual.extension().string());
    if (!inTheWay(beside)) return DatabasePlace{beside.string(), usual.string()};
  }
}

Task<OpenedAppDatabase> openAppDatabase(std::string path, std::chrono::system_clock::time_point now) {
  OpenedAppDatabase opened;
  opened.database = std::make_unique<AppDatabase>(path);
  std::optional<std::string> fault;
  try {
    Task<std::optional<std::string>> checking = opened.database->firstFault();
    fault = co_await checking;
  } catch (const platform::SqlError& error) {
    if (!isDamage(error.code())) throw;
    fault = error.what();
  }
  if (!fault) {
    Task<std::optional<std::string>> measuring = opened.database->shapeFault();
    fault = co_await measuring;
  }
  if (!fault) co_return opened;

  Task<> closing = opened.database->close();
  co_await closing;
  opened.setAsideAs = setAside(path, now);
  // Made as the author's alone, as the file it replaces was.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "A new database \"" + path + "\" cannot be made");
  }
  ::close(fd);
  opened.database = std::make_unique<AppDatabase>(path);
  Task<void> making = opened.database->custom("PRAGMA user_version");
  co_await making;
  co_return opened;
}

}  // namespace tavro::data
