/*
 * Runs SQL on a SQLite connection that is opened on first use. SqlDatabase hands each query or
 * execute to its worker as a job; the job asks the shared Connection for its session, which finds
 * or compiles the statement, binds the arguments, steps it and copies the values out. Rows
 * therefore hold nothing of SQLite's and can outlast the statement. The connection is opened
 * without SQLite's own locking, so a session must not be used by two threads at once. Failures
 * surface as SqlError, with code 0 where a row was misread rather than a SQLite call refused.
 */
#include "tavro_platform/sql/sql_database.hpp"

#include <sqlite3.h>

#include <algorithm>

namespace tavro::platform {

// ---- Rows -------------------------------------------------------------------

const SqlValue& SqlRow::operator[](std::string_view column) const {
  // A name that occurs twice, as in a join selecting two columns called "id", finds the leftmost
  // one; SQL aliases are needed to reach the other.
  const auto& names = *columns_;
  const auto it = std::find(names.begin(), names.end(), column);
  if (it == names.end()) throw SqlError(0, "The result has no column \"" + std::string(column) + "\".");
  return values_[static_cast<std::size_t>(it - names.begin())];
}

bool SqlRow::has(std::string_view column) const {
  return std::find(columns_->begin(), columns_->end(), column) != columns_->end();
}

namespace {

// Returns a reference into the row's own value, not a copy. The variant must hold exactly T: an
// integer is not turned into text, nor text into a number.
template <typename T>
const T& expect(const SqlValue& value, std::string_view column, const char* kind) {
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  const char* found = std::holds_alternative<std::nullptr_t>(value) ? "NULL" : "a value of another type";
  throw SqlError(0, "Column \"" + std::string(column) + "\" holds " + found + " where " + kind + " was expected.");
}

}  // namespace

std::int64_t SqlRow::integer(std::string_view column) const {
  return expect<std::int64_t>((*this)[column], column, "an integer");
}

// Also takes whole numbers, so an expression yielding the integer 2 reads as 2.0. Integers beyond
// 2^53 may be rounded; NULL and text throw.
double SqlRow::real(std::string_view column) const {
  const SqlValue& value = (*this)[column];
  // SQLite hands back a REAL column holding a whole number as an integer.
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  return expect<double>(value, column, "a number");
}

// The reference points into this row and is good only while the row lives. Blob bytes pass as text
// too, since columnValue stores both as a string.
const std::string& SqlRow::text(std::string_view column) const {
  return expect<std::string>((*this)[column], column, "text");
}

// Only NULL turns into nullopt; a value of another type still throws, through integer().
std::optional<std::int64_t> SqlRow::optionalInteger(std::string_view column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::optional<std::string> SqlRow::optionalText(std::string_view column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

// ---- Session ----------------------------------------------------------------

struct SqlSession::Statement {
  sqlite3_stmt* handle = nullptr;
  std::shared_ptr<const std::vector<std::string>> columns;
  // Finalising a null handle does nothing, so a Statement whose compilation failed can be
  // destroyed like any other.
  ~Statement() { sqlite3_finalize(handle); }
};

// The handle is borrowed: Connection opens and closes it, and must outlive the session's
// statements.
SqlSession::SqlSession(sqlite3* db) : db_(db) {}
SqlSession::~SqlSession() = default;

// The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067,
// becomes 19, SQLITE_CONSTRAINT. The message is fetched before unwinding resets the statement, as
// later calls on the connection may replace it.
void SqlSession::fail(int code) const { throw SqlError(code & 0xff, sqlite3_errmsg(db_)); }

// Statements are cached under their exact text and kept as long as the session, so varying values
// belong in the arguments, not in the SQL. Only the first statement of the text is compiled;
// several at once need executeScript. A failed compilation throws before anything is cached.
SqlSession::Statement& SqlSession::prepare(std::string_view sql) {
  if (auto it = cache_.find(sql); it != cache_.end()) return *it->second;
  auto statement = std::make_unique<Statement>();
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement->handle, nullptr);
  if (rc != SQLITE_OK) fail(rc);
  // SQLite owns the name strings only as long as the statement, so they are copied once into a
  // list that the result rows share.
  auto names = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < sqlite3_column_count(statement->handle); ++i) {
    names->emplace_back(sqlite3_column_name(statement->handle, i));
  }
  statement->columns = std::move(names);
  return *cache_.emplace(std::string(sql), std::move(statement)).first->second;
}

namespace {

// Resets the statement however the step ends, so it is ready for reuse.
struct ResetOnExit {
  // Without the reset, a cached statement would refuse new bindings and could hold its read lock
  // on the database. Clearing the bindings also frees the copied text.
  sqlite3_stmt* handle;
  ~ResetOnExit() {
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
  }
};

void bind(sqlite3_stmt* handle, const SqlArgs& args, sqlite3* db) {
  // SQLite would read an unbound parameter as NULL without complaint, so a wrong count is refused
  // first. The count is the highest parameter number: a statement using only ?3 takes three
  // arguments.
  if (static_cast<int>(args.size()) != sqlite3_bind_parameter_count(handle)) {
    throw SqlError(SQLITE_RANGE, "The statement takes " + std::to_string(sqlite3_bind_parameter_count(handle)) +
                                     " arguments but was given " + std::to_string(args.size()) + ".");
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    // SQLite numbers parameters from 1, so args[0] goes to ?1. Text is bound as SQLITE_TRANSIENT,
    // which makes SQLite take its own copy.
    const int index = static_cast<int>(i) + 1;
    const int rc = std::visit(
        [&](const auto& value) -> int {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>)
            return sqlite3_bind_null(handle, index);
          else if constexpr (std::is_same_v<V, std::int64_t>)
            return sqlite3_bind_int64(handle, index, value);
          else if constexpr (std::is_same_v<V, double>)
            return sqlite3_bind_double(handle, index, value);
          else
            return sqlite3_bind_text64(handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        },
        args[i]);
    if (rc != SQLITE_OK) throw SqlError(rc & 0xff, sqlite3_errmsg(db));
  }
}

// Text and blobs both end in the default case. The text is asked for before its byte count, so
// that the count is that of the UTF-8 form; taking the length from SQLite keeps zero bytes inside
// the value.
SqlValue columnValue(sqlite3_stmt* handle, int column) {
  switch (sqlite3_column_type(handle, column)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(handle, column));
    case SQLITE_FLOAT: return sqlite3_column_double(handle, column);
    case SQLITE_NULL: return nullptr;
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(handle, column)));
    }
  }
}

}  // namespace

std::vector<SqlRow> SqlSession::query(std::string_view sql, const SqlArgs& args) {
  Statement& statement = prepare(sql);
  // Stands before bind, so that arguments bound before a failing one are cleared too.
  ResetOnExit reset{statement.handle};
  bind(statement.handle, args, db_);
  std::vector<SqlRow> rows;
  const int columns = static_cast<int>(statement.columns->size());
  for (;;) {
    const int rc = sqlite3_step(statement.handle);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail(rc);
    std::vector<SqlValue> values;
    values.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) values.push_back(columnValue(statement.handle, i));
    // Each row shares ownership of the column names, which keeps them alive after the session is
    // gone.
    rows.emplace_back(statement.columns, std::move(values));
  }
  return rows;
}

// Rows the statement yields, from a RETURNING clause for example, are stepped over and dropped;
// stepping must go on until SQLITE_DONE for the statement to finish.
SqlChange SqlSession::execute(std::string_view sql, const SqlArgs& args) {
  Statement& statement = prepare(sql);
  ResetOnExit reset{statement.handle};
  bind(statement.handle, args, db_);
  int rc;
  while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail(rc);
  // Both numbers belong to the connection, not to this statement: after a CREATE TABLE they still
  // tell of an earlier insert, update or delete.
  return SqlChange{sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

// Takes several statements and no arguments, and bypasses the cache. It stops at the first
// failure; what ran before stays in effect unless the script opened a transaction. The copy
// supplies the terminating zero that sqlite3_exec needs.
void SqlSession::executeScript(std::string_view sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // SQLite allocated the message, so it is copied and freed before the throw.
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw SqlError(rc & 0xff, text);
  }
}

// ---- Database ---------------------------------------------------------------

SqlDatabase::Connection::~Connection() {
  // With a statement left over, sqlite3_close would return SQLITE_BUSY and keep the connection
  // open.
  session_.reset();  // finalises the cached statements before the close
  if (db_) sqlite3_close(db_);
}

// Opens the database on the first call and returns the same session from then on. A failure to
// open or prepare is kept and thrown again on each later call, with no second attempt.
SqlSession& SqlDatabase::Connection::session() {
  if (openError_) std::rethrow_exception(openError_);
  if (session_) return *session_;
  try {
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite may hand out a handle even when opening fails; it carries the message, and the
      // destructor closes it.
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      throw SqlError(rc & 0xff, "The database \"" + path_ + "\" could not be opened: " + message + ".");
    }
    // A lock held by another connection is waited for, up to five seconds, before a statement
    // fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    session_ = std::make_unique<SqlSession>(db_);
    if (prepare_) prepare_(*session_);
    return *session_;
  } catch (...) {
    // Also reached when prepare_ throws: the half-prepared session is dropped, so no later job can
    // run on it.
    openError_ = std::current_exception();
    session_.reset();
    throw;
  }
}

// No database is opened here, so a bad path shows only in the first job's error.
SqlDatabase::SqlDatabase(std::string path, Prepare prepare)
    : path_(path), connection_(std::make_shared<Connection>(std::move(path), std::move(prepare))), worker_("sqlite") {}

SqlDatabase::~SqlDatabase() = default;

Task<std::vector<SqlRow>> SqlDatabase::query(std::string sql, SqlArgs args) {
  // The job holds its own share of the connection, and owns the SQL and arguments, so it depends
  // on neither this object nor the caller's strings. The cancellation token is ignored: a
  // statement once started runs to its end.
  auto connection = connection_;
  return worker_.run([connection, sql = std::move(sql), args = std::move(args)](const CancellationToken&) {
    return connection->session().query(sql, args);
  });
}

Task<SqlChange> SqlDatabase::execute(std::string sql, SqlArgs args) {
  auto connection = connection_;
  return worker_.run([connection, sql = std::move(sql), args = std::move(args)](const CancellationToken&) {
    return connection->session().execute(sql, args);
  });
}

// Swallows every failure, so it can run while another error is being handled without replacing it.
void SqlDatabase::rollback(SqlSession& session) noexcept {
  try {
    session.execute("ROLLBACK");
  } catch (...) {
    // SQLite may already have rolled back (after a full disk, for example).
  }
}

Task<> SqlDatabase::close() { return worker_.close(); }

}  // namespace tavro::platform
