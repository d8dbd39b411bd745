#include "tavro/data/app_database.hpp"

// The tables of the application database, in the order they are created.
namespace tavro::data {

namespace {

ColumnSchema text(std::string name, std::string field, bool required = true) {
  return ColumnSchema{std::move(name), "TEXT", false, std::nullopt, std::nullopt, required, std::move(field)};
}
ColumnSchema optionalText(std::string name, std::string field) {
  return ColumnSchema{std::move(name), "TEXT", true, std::nullopt, std::nullopt, false, std::move(field)};
}
ColumnSchema time(std::string name, std::string field) {
  return ColumnSchema{std::move(name), "INTEGER", false, std::nullopt, std::nullopt, true, std::move(field)};
}
ColumnSchema optionalTime(std::string name, std::string field) {
  return ColumnSchema{std::move(name), "INTEGER", true, std::nullopt, std::nullopt, false, std::move(field)};
}
ColumnSchema flag(std::string name, std::string field, bool byDefault) {
  std::string check = "CHECK (\"" + name + "\" IN (0, 1))";
  return ColumnSchema{std::move(name),  "INTEGER", false,           byDefault ? "1" : "0",
                      std::move(check), false,     std::move(field)};
}

const TableSchema projectsTable{
    "projects",
    {text("id", "id"), text("title", "title"), text("type", "type"), text("path", "path"),
     optionalText("last_doc_id", "lastDocId"), optionalText("last_cursor_para", "lastCursorPara"),
     ColumnSchema{"last_cursor_offset", "INTEGER", false, "0", std::nullopt, false, "lastCursorOffset"},
     ColumnSchema{"last_scroll", "REAL", false, "0.0", std::nullopt, false, "lastScroll"},
     ColumnSchema{"last_input_mode", "TEXT", false, "'typed'", std::nullopt, false, "lastInputMode"},
     time("created_at", "createdAt"), time("last_opened_at", "lastOpenedAt"),
     optionalTime("last_backup_at", "lastBackupAt"), optionalTime("last_change_at", "lastChangeAt"),
     optionalTime("deleted_at", "deletedAt")},
    {"id"},
    false};

const TableSchema journalEntriesTable{
    "journal_entries",
    {ColumnSchema{"id", "INTEGER", false, std::nullopt, "PRIMARY KEY AUTOINCREMENT", false, "id"},
     text("project_id", "projectId"), text("doc_path", "docPath"), text("content", "content"),
     time("created_at", "createdAt"), flag("flushed", "flushed", false), optionalText("typed_on", "typedOn")},
    {"id"},
    true};

const TableSchema writingDaysTable{
    "writing_days",
    {text("project_id", "projectId"), text("day", "day"),
     ColumnSchema{"words_added", "INTEGER", false, "0", std::nullopt, false, "wordsAdded"}},
    {"project_id", "day"},
    false};

const TableSchema nameTermsTable{
    "name_terms",
    {text("project_id", "projectId"), text("term", "term"), text("source", "source"), flag("enabled", "enabled", true)},
    {"project_id", "term"},
    false};

const TableSchema changesetsTable{
    "changesets",
    {text("id", "id"), text("project_id", "projectId"), text("source", "source"), text("request", "request"),
     text("scope", "scope"), text("status", "status"), optionalText("snapshot_id", "snapshotId"),
     text("items_json", "itemsJson"), time("created_at", "createdAt")},
    {"id"},
    false};

}  // namespace

const std::vector<const TableSchema*>& AppDatabase::allSchemaEntities() {
  static const std::vector<const TableSchema*> tables{&projectsTable, &journalEntriesTable, &writingDaysTable,
                                                      &nameTermsTable, &changesetsTable};
  return tables;
}

}  // namespace tavro::data
