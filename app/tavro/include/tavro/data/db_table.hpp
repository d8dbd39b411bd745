#pragma once

#include "tavro/data/db_fields.hpp"

#include <tavro_platform/sql/sql_database.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One table of the application database: its schema and the statements the
// repositories run on it. Column names come from this code, never from
// outside input, and are checked against the schema; values are always
// bound as arguments.
namespace tavro::data {

using platform::Task;

struct ColumnSchema {
  std::string name;
  std::string sqlType;  // "TEXT", "INTEGER", "REAL"
  bool nullable = false;
  std::optional<std::string> defaultValue;  // an SQL literal
  std::optional<std::string> constraint;    // "PRIMARY KEY AUTOINCREMENT", "CHECK (...)"
  bool requiredOnInsert = false;
  std::string fieldName;  // the row type's field, for messages
};

struct TableSchema {
  std::string name;
  std::vector<ColumnSchema> columns;
  std::vector<std::string> primaryKey;
  bool autoincrementKey = false;  // the key is a column constraint, not a table clause

  std::string createStatement() const;
  const ColumnSchema* column(std::string_view name) const;
};

// A failed check of this layer before anything reached SQLite.
class InvalidDataError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct Condition {
  enum class Test { equals, differs, isNull, isNotNull };
  std::string column;
  Test test = Test::equals;
  platform::SqlValue value;
};

template <typename T>
Condition equals(std::string column, const T& value) {
  return Condition{std::move(column), Condition::Test::equals, sqlValue(value)};
}
template <typename T>
Condition differs(std::string column, const T& value) {
  return Condition{std::move(column), Condition::Test::differs, sqlValue(value)};
}
inline Condition isNull(std::string column) { return Condition{std::move(column), Condition::Test::isNull, nullptr}; }
inline Condition isNotNull(std::string column) {
  return Condition{std::move(column), Condition::Test::isNotNull, nullptr};
}

struct OrderBy {
  std::string column;
  bool descending = false;
};

struct Query {
  std::vector<Condition> where;
  std::optional<OrderBy> orderBy;
  std::optional<std::int64_t> limit;
};

// A statement ready to run, alone or in a transaction.
struct SqlStatement {
  std::string sql;
  platform::SqlArgs args;
};

// Statement building shared by every table.
class TableStatements {
 public:
  explicit TableStatements(const TableSchema& schema) : schema_(schema) {}

  const TableSchema& schema() const { return schema_; }
  SqlStatement select(const Query& query) const;
  SqlStatement insert(std::vector<std::pair<std::string, platform::SqlValue>> slots) const;
  SqlStatement insertOrUpdate(std::vector<std::pair<std::string, platform::SqlValue>> slots) const;
  // Empty when no slot is present: nothing to set.
  std::optional<SqlStatement> update(const std::vector<std::pair<std::string, platform::SqlValue>>& slots,
                                     const std::vector<Condition>& where) const;
  SqlStatement remove(const std::vector<Condition>& where) const;

 private:
  void requireInsertColumns(const std::vector<std::pair<std::string, platform::SqlValue>>& slots) const;
  const std::string& checkedColumn(const std::string& column) const;
  void appendWhere(std::string& sql, platform::SqlArgs& args, const std::vector<Condition>& where) const;

  const TableSchema& schema_;
};

template <typename Row>
class Table {
 public:
  Table(platform::SqlDatabase& database, const TableSchema& schema) : database_(database), statements_(schema) {}

  const TableSchema& schema() const { return statements_.schema(); }
  const TableStatements& statements() const { return statements_; }

  Task<std::vector<Row>> select(Query query = {}) {
    SqlStatement statement = statements_.select(query);
    Task<std::vector<platform::SqlRow>> pending = database_.query(std::move(statement.sql), std::move(statement.args));
    std::vector<platform::SqlRow> sqlRows = co_await pending;
    std::vector<Row> rows;
    rows.reserve(sqlRows.size());
    for (const platform::SqlRow& sqlRow : sqlRows) rows.push_back(readRow<Row>(sqlRow));
    co_return rows;
  }

  // The one matching row, or none; more than one is an error.
  Task<std::optional<Row>> selectSingle(Query query) {
    Task<std::vector<Row>> pending = select(std::move(query));
    std::vector<Row> rows = co_await pending;
    if (rows.size() > 1) {
      throw platform::SqlError(0, "More than one row of " + schema().name + " matched where one was expected.");
    }
    if (rows.empty()) co_return std::nullopt;
    co_return std::move(rows.front());
  }

  // The new rowid.
  template <typename Record>
  Task<std::int64_t> insert(Record record) {
    static_assert(std::is_same_v<typename Record::Row, Row>);
    SqlStatement statement = statements_.insert(presentSlots(std::move(record)));
    Task<platform::SqlChange> pending = database_.execute(std::move(statement.sql), std::move(statement.args));
    platform::SqlChange change = co_await pending;
    co_return change.lastInsertRowid;
  }

  template <typename Record>
  Task<void> insertOrUpdate(Record record) {
    static_assert(std::is_same_v<typename Record::Row, Row>);
    SqlStatement statement = statements_.insertOrUpdate(presentSlots(std::move(record)));
    Task<platform::SqlChange> pending = database_.execute(std::move(statement.sql), std::move(statement.args));
    co_await pending;
  }

  // The number of rows changed.
  template <typename Record>
  Task<std::int64_t> update(Record record, std::vector<Condition> where) {
    static_assert(std::is_same_v<typename Record::Row, Row>);
    std::optional<SqlStatement> statement = statements_.update(presentSlots(std::move(record)), where);
    if (!statement) co_return 0;
    Task<platform::SqlChange> pending = database_.execute(std::move(statement->sql), std::move(statement->args));
    platform::SqlChange change = co_await pending;
    co_return change.changes;
  }

  // The number of rows deleted.
  Task<std::int64_t> remove(std::vector<Condition> where) {
    SqlStatement statement = statements_.remove(where);
    Task<platform::SqlChange> pending = database_.execute(std::move(statement.sql), std::move(statement.args));
    platform::SqlChange change = co_await pending;
    co_return change.changes;
  }

 private:
  platform::SqlDatabase& database_;
  TableStatements statements_;
};

}  // namespace tavro::data
