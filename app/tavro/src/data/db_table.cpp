/*
 * Builds SQL text and its argument list from a table's schema, without running anything. Values
 * travel as ? marks with a matching entry in args, while column names are checked against the
 * schema and quoted. The clauses are added in the order their marks appear in the text, because
 * marks and arguments are paired by position alone.
 */
#include "tavro/data/db_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavro::data {

namespace {

// The quotes let a name that is also an SQL keyword, such as order, serve as an identifier.
std::string quote(const std::string& identifier) { return "\"" + identifier + "\""; }

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

}  // namespace

std::string TableSchema::createStatement() const {
  std::vector<std::string> lines;
  for (const ColumnSchema& c : columns) {
    std::string line = quote(c.name) + " " + c.sqlType + (c.nullable ? " NULL" : " NOT NULL");
    // The default and the constraint are copied as raw SQL, so a text default must carry its own
    // quotes in the schema.
    if (c.defaultValue) line += " DEFAULT " + *c.defaultValue;
    if (c.constraint) line += " " + *c.constraint;
    lines.push_back(std::move(line));
  }
  // With autoincrementKey set no separate key clause is written, so the column's own constraint
  // has to declare the primary key; a table may have only one.
  if (!autoincrementKey) {
    std::vector<std::string> keys;
    for (const std::string& key : primaryKey) keys.push_back(quote(key));
    lines.push_back("PRIMARY KEY (" + joined(keys, ", ") + ")");
  }
  return "CREATE TABLE IF NOT EXISTS " + quote(name) + " (" + joined(lines, ", ") + ");";
}

// The pointer leads into the columns vector and is valid only while that vector is unchanged; null
// means there is no such column.
const ColumnSchema* TableSchema::column(std::string_view wanted) const {
  auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnSchema& c) { return c.name == wanted; });
  return it == columns.end() ? nullptr : &*it;
}

// Hands its argument back so that the check can sit inside the expression that quotes the name.
const std::string& TableStatements::checkedColumn(const std::string& column) const {
  // A column outside the schema is a programming error, never outside input.
  if (!schema_.column(column)) throw std::logic_error("The table " + schema_.name + " has no column " + column + ".");
  return column;
}

void TableStatements::appendWhere(std::string& sql, platform::SqlArgs& args,
                                  const std::vector<Condition>& where) const {
  std::vector<std::string> tests;
  for (const Condition& condition : where) {
    const std::string column = quote(checkedColumn(condition.column));
    switch (condition.test) {
      case Condition::Test::equals:
        tests.push_back(column + " = ?");
        args.push_back(condition.value);
        break;
      case Condition::Test::differs:
        // IS NOT treats NULL as a value: a row holding NULL differs from 'x' and is found, whereas
        // <> would yield NULL and drop it. The = above does not match NULL, which is what isNull
        // is for.
        tests.push_back(column + " IS NOT ?");
        args.push_back(condition.value);
        break;
      case Condition::Test::isNull: tests.push_back(column + " IS NULL"); break;
      case Condition::Test::isNotNull: tests.push_back(column + " IS NOT NULL"); break;
    }
  }
  // No conditions means no WHERE clause, so the statement then applies to every row of the table.
  if (!tests.empty()) sql += " WHERE " + joined(tests, " AND ");
}

SqlStatement TableStatements::select(const Query& query) const {
  SqlStatement statement{"SELECT * FROM " + quote(schema_.name), {}};
  appendWhere(statement.sql, statement.args, query.where);
  if (query.orderBy) {
    statement.sql +=
        " ORDER BY " + quote(checkedColumn(query.orderBy->column)) + (query.orderBy->descending ? " DESC" : " ASC");
  }
  if (query.limit) {
    statement.sql += " LIMIT ?";
    // Names the 64-bit integer alternative outright, so the choice does not depend on the type of
    // limit.
    statement.args.emplace_back(std::in_place_type<std::int64_t>, *query.limit);
  }
  return statement;
}

// Looks only for the presence of a slot, not at its value: a required column given as null passes
// this check.
void TableStatements::requireInsertColumns(const std::vector<std::pair<std::string, platform::SqlValue>>& slots) const {
  for (const ColumnSchema& c : schema_.columns) {
    if (!c.requiredOnInsert) continue;
    const bool present =
        std::any_of(slots.begin(), slots.end(), [&](const auto& slot) { return slot.first == c.name; });
    if (!present) {
      throw InvalidDataError("A row of " + schema_.name + " cannot be inserted without its " + c.fieldName + ".");
    }
  }
}

SqlStatement TableStatements::insert(std::vector<std::pair<std::string, platform::SqlValue>> slots) const {
  requireInsertColumns(slots);
  std::vector<std::string> columns, marks;
  SqlStatement statement;
  for (auto& [column, value] : slots) {
    columns.push_back(quote(checkedColumn(column)));
    marks.push_back("?");
    statement.args.push_back(std::move(value));
  }
  statement.sql =
      "INSERT INTO " + quote(schema_.name) + " (" + joined(columns, ", ") + ") VALUES (" + joined(marks, ", ") + ")";
  return statement;
}

// The values move into the statement: a change set's record may be tens of megabytes.
SqlStatement TableStatements::insertOrUpdate(std::vector<std::pair<std::string, platform::SqlValue>> slots) const {
  // Keys and assignments are gathered first because insert takes the slots by move and they cannot
  // be read afterwards. Names not yet checked here are checked inside insert, before a statement
  // is returned.
  std::vector<std::string> keys, sets;
  for (const std::string& key : schema_.primaryKey) keys.push_back(quote(key));
  for (const auto& slot : slots) {
    const bool isKey =
        std::find(schema_.primaryKey.begin(), schema_.primaryKey.end(), slot.first) != schema_.primaryKey.end();
    if (!isKey) sets.push_back(quote(slot.first) + " = excluded." + quote(slot.first));
  }
  SqlStatement statement = insert(std::move(slots));
  // For the key id and the slots id and name, this adds ON CONFLICT("id") DO UPDATE SET "name" =
  // excluded."name", where excluded is the row that failed to insert. With key slots only there is
  // nothing to set, so an existing row is left as it is.
  statement.sql += " ON CONFLICT(" + joined(keys, ", ") + ") DO " +
                   (sets.empty() ? std::string("NOTHING") : "UPDATE SET " + joined(sets, ", "));
  return statement;
}

std::optional<SqlStatement> TableStatements::update(
    const std::vector<std::pair<std::string, platform::SqlValue>>& slots, const std::vector<Condition>& where) const {
  // An UPDATE without assignments is not valid SQL, so empty slots give no statement and the
  // caller has nothing to run.
  if (slots.empty()) return std::nullopt;
  SqlStatement statement;
  std::vector<std::string> sets;
  for (const auto& [column, value] : slots) {
    sets.push_back(quote(checkedColumn(column)) + " = ?");
    statement.args.push_back(value);
  }
  statement.sql = "UPDATE " + quote(schema_.name) + " SET " + joined(sets, ", ");
  // The SET arguments are already in the list, so the WHERE arguments follow them as their marks
  // do.
  appendWhere(statement.sql, statement.args, where);
  return statement;
}

SqlStatement TableStatements::remove(const std::vector<Condition>& where) const {
  SqlStatement statement{"DELETE FROM " + quote(schema_.name), {}};
  appendWhere(statement.sql, statement.args, where);
  return statement;
}

}  // namespace tavro::data
