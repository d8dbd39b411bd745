#pragma once

#include "tavro/data/db_time.hpp"

#include <tavro_platform/sql/sql_database.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

// How the row types and update records of the application database map
// their fields to columns: one table of fields per type, from which reading,
// writing, text forms and hashes follow.
namespace tavro::data {

// A field of Owner: its name in code, its column and the member.
template <typename Owner, typename T>
struct Field {
  std::string_view name;
  std::string_view column;
  T Owner::*member;
};

template <typename Owner, typename T>
constexpr Field<Owner, T> field(std::string_view name, std::string_view column, T Owner::*member) {
  return {name, column, member};
}

// ---- Values as SQLite stores them -------------------------------------------

inline platform::SqlValue sqlValue(const std::string& value) { return value; }
inline platform::SqlValue sqlValue(std::string&& value) { return std::move(value); }
inline platform::SqlValue sqlValue(const char* value) { return std::string(value); }
inline platform::SqlValue sqlValue(std::int64_t value) { return value; }
inline platform::SqlValue sqlValue(int value) { return static_cast<std::int64_t>(value); }
inline platform::SqlValue sqlValue(double value) { return value; }
inline platform::SqlValue sqlValue(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }
inline platform::SqlValue sqlValue(DbTime value) { return static_cast<std::int64_t>(value.time_since_epoch().count()); }
template <typename T>
platform::SqlValue sqlValue(const std::optional<T>& value) {
  if (!value) return nullptr;
  return sqlValue(*value);
}

template <typename T>
struct ColumnReader;

template <>
struct ColumnReader<std::string> {
  static std::string read(const platform::SqlRow& row, std::string_view column) { return row.text(column); }
};
template <>
struct ColumnReader<std::int64_t> {
  static std::int64_t read(const platform::SqlRow& row, std::string_view column) { return row.integer(column); }
};
template <>
struct ColumnReader<double> {
  static double read(const platform::SqlRow& row, std::string_view column) { return row.real(column); }
};
template <>
struct ColumnReader<bool> {
  static bool read(const platform::SqlRow& row, std::string_view column) { return row.integer(column) != 0; }
};
template <>
struct ColumnReader<DbTime> {
  static DbTime read(const platform::SqlRow& row, std::string_view column) {
    return DbTime(std::chrono::seconds(row.integer(column)));
  }
};
template <typename T>
struct ColumnReader<std::optional<T>> {
  static std::optional<T> read(const platform::SqlRow& row, std::string_view column) {
    // A column a later version added is absent from a file of the version
    // before, which a full disk kept from being brought up to date.
    if (!row.has(column) || row.isNull(column)) return std::nullopt;
    return ColumnReader<T>::read(row, column);
  }
};

// ---- Text forms ---------------------------------------------------------------

inline void writeValue(std::ostream& out, const std::string& value) { out << value; }
inline void writeValue(std::ostream& out, std::int64_t value) { out << value; }
inline void writeValue(std::ostream& out, double value) { out << value; }
inline void writeValue(std::ostream& out, bool value) { out << (value ? "true" : "false"); }
inline void writeValue(std::ostream& out, DbTime value) { out << localDateTime(value); }
template <typename T>
void writeValue(std::ostream& out, const std::optional<T>& value) {
  if (value)
    writeValue(out, *value);
  else
    out << "null";
}

// ---- Rows ---------------------------------------------------------------------

// A row type lists its fields as `static constexpr auto fields`.
template <typename Row>
Row readRow(const platform::SqlRow& sql) {
  Row row{};
  std::apply(
      [&](const auto&... f) {
        ((row.*(f.member) = ColumnReader<std::remove_cvref_t<decltype(row.*(f.member))>>::read(sql, f.column)), ...);
      },
      Row::fields);
  return row;
}

// "Name(field: value, field: value)".
template <typename Record>
std::string recordText(std::string_view typeName, const Record& record) {
  std::ostringstream out;
  out << typeName << '(';
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        ((out << (first ? "" : ", ") << f.name << ": ", writeValue(out, record.*(f.member)), first = false), ...);
      },
      Record::fields);
  out << ')';
  return out.str();
}

template <typename T>
std::size_t hashOfValue(const T& value) {
  if constexpr (std::is_same_v<T, DbTime>)
    return std::hash<std::int64_t>{}(value.time_since_epoch().count());
  else if constexpr (requires { value.has_value(); })
    return value ? hashOfValue(*value) * 31 + 1 : 0;
  else
    return std::hash<T>{}(value);
}

template <typename Row>
std::size_t rowHash(const Row& row) {
  std::size_t hash = 17;
  std::apply([&](const auto&... f) { ((hash = hash * 31 + hashOfValue(row.*(f.member))), ...); }, Row::fields);
  return hash;
}

// A slot of an update record: absent, or the value to write. For a nullable
// column the value is itself optional, and an empty one writes NULL.
template <typename T>
using Slot = std::optional<T>;

// The present slots of an update record, as (column, value) pairs in column order.
// The values are moved out of the record: a journal entry's text can be megabytes.
template <typename Record>
std::vector<std::pair<std::string, platform::SqlValue>> presentSlots(Record record) {
  std::vector<std::pair<std::string, platform::SqlValue>> present;
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              if (record.*(f.member))
                present.emplace_back(std::string(f.column), sqlValue(std::move(*(record.*(f.member)))));
            }(),
            ...);
      },
      Record::fields);
  return present;
}

// "Name(field: value, field: absent)".
template <typename Record>
std::string slotsText(std::string_view typeName, const Record& record) {
  std::ostringstream out;
  out << typeName << '(';
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              out << (first ? "" : ", ") << f.name << ": ";
              if (record.*(f.member))
                writeValue(out, *(record.*(f.member)));
              else
                out << "absent";
              first = false;
            }(),
            ...);
      },
      Record::fields);
  out << ')';
  return out.str();
}

}  // namespace tavro::data
