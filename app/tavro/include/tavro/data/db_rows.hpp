/*
 * Pairs each table's row struct with an update record whose members may be left unset, and gives
 * both a `fields` tuple linking member names, columns and member pointers. Reading goes through
 * readRow, which fills a fresh row by walking the tuple; writing goes through presentSlots, which
 * walks the record's tuple and passes on the slots that are set. The alias Row in a record ties it
 * to its row type, and Table checks it at compile time. A new column therefore needs a member and
 * a tuple entry in both structs, as a member missing from a tuple is neither read, written,
 * printed nor hashed.
 */
#pragma once

#include "tavro/data/db_fields.hpp"

#include <cstdint>
#include <optional>
#include <string>

// The rows of the application database's tables and the update records that
// write them. Fields follow the columns in order; a row's times are whole
// seconds, its flags booleans, its nullable columns optional values.
namespace tavro::data {

// ---- projects -------------------------------------------------------------------

struct Project {
  std::string id;
  std::string title;
  std::string type;
  std::string path;
  // An optional member reads as none both when the column is NULL and when the result has no such
  // column; the plain members have no such fallback in their ColumnReader.
  std::optional<std::string> lastDocId;
  std::optional<std::string> lastCursorPara;
  // The initial values here serve rows built in code. readRow overwrites them, and an insert does
  // not take them over, since it is made from the update record.
  std::int64_t lastCursorOffset = 0;
  double lastScroll = 0.0;
  std::string lastInputMode = "typed";
  DbTime createdAt{};
  DbTime lastOpenedAt{};
  std::optional<DbTime> lastBackupAt;
  std::optional<DbTime> lastChangeAt;
  std::optional<DbTime> deletedAt;

  // Must stay below the members, because a static member's initialiser sees only what the class
  // has declared so far. The column strings are what readRow asks the result for, so a misspelt
  // one still compiles.
  static constexpr auto fields = std::make_tuple(
      field("id", "id", &Project::id), field("title", "title", &Project::title), field("type", "type", &Project::type),
      field("path", "path", &Project::path), field("lastDocId", "last_doc_id", &Project::lastDocId),
      field("lastCursorPara", "last_cursor_para", &Project::lastCursorPara),
      field("lastCursorOffset", "last_cursor_offset", &Project::lastCursorOffset),
      field("lastScroll", "last_scroll", &Project::lastScroll),
      field("lastInputMode", "last_input_mode", &Project::lastInputMode),
      field("createdAt", "created_at", &Project::createdAt),
      field("lastOpenedAt", "last_opened_at", &Project::lastOpenedAt),
      field("lastBackupAt", "last_backup_at", &Project::lastBackupAt),
      field("lastChangeAt", "last_change_at", &Project::lastChangeAt),
      field("deletedAt", "deleted_at", &Project::deletedAt));
  // Compares the members themselves, not the tuple. As lastScroll is a double, a row holding NaN
  // there is unequal even to itself.
  bool operator==(const Project&) const = default;
};

// Nullable columns have two layers of optional, which gives three states. For lastDocId: an unset
// slot leaves the column out of the statement, a set slot holding an empty optional writes NULL,
// and a set slot holding "d1" writes that text. Assigning std::nullopt clears the outer layer and
// so means "leave out"; to write NULL, assign std::optional<std::string>{}.
struct ProjectsCompanion {
  Slot<std::string> id;
  Slot<std::string> title;
  Slot<std::string> type;
  Slot<std::string> path;
  Slot<std::optional<std::string>> lastDocId;
  Slot<std::optional<std::string>> lastCursorPara;
  Slot<std::int64_t> lastCursorOffset;
  Slot<double> lastScroll;
  Slot<std::string> lastInputMode;
  Slot<DbTime> createdAt;
  Slot<DbTime> lastOpenedAt;
  Slot<std::optional<DbTime>> lastBackupAt;
  Slot<std::optional<DbTime>> lastChangeAt;
  Slot<std::optional<DbTime>> deletedAt;

  using Row = Project;
  // Tuple order is the order in which presentSlots emits the pairs. The columns repeat those of
  // Project by hand; the compile-time check in Table compares only the Row type, so a renamed
  // column has to be changed in both tuples.
  static constexpr auto fields =
      std::make_tuple(field("id", "id", &ProjectsCompanion::id), field("title", "title", &ProjectsCompanion::title),
                      field("type", "type", &ProjectsCompanion::type), field("path", "path", &ProjectsCompanion::path),
                      field("lastDocId", "last_doc_id", &ProjectsCompanion::lastDocId),
                      field("lastCursorPara", "last_cursor_para", &ProjectsCompanion::lastCursorPara),
                      field("lastCursorOffset", "last_cursor_offset", &ProjectsCompanion::lastCursorOffset),
                      field("lastScroll", "last_scroll", &ProjectsCompanion::lastScroll),
                      field("lastInputMode", "last_input_mode", &ProjectsCompanion::lastInputMode),
                      field("createdAt", "created_at", &ProjectsCompanion::createdAt),
                      field("lastOpenedAt", "last_opened_at", &ProjectsCompanion::lastOpenedAt),
                      field("lastBackupAt", "last_backup_at", &ProjectsCompanion::lastBackupAt),
                      field("lastChangeAt", "last_change_at", &ProjectsCompanion::lastChangeAt),
                      field("deletedAt", "deleted_at", &ProjectsCompanion::deletedAt));

  // The record with the columns an insert must give; other slots absent.
  static ProjectsCompanion insert(std::string id, std::string title, std::string type, std::string path,
                                  DbTime createdAt, DbTime lastOpenedAt) {
    // Sets six of the fourteen slots. The other eight stay unset and are not named by
    // presentSlots, so their values are left to the table's schema unless the caller fills them
    // before inserting.
    ProjectsCompanion record;
    record.id = std::move(id);
    record.title = std::move(title);
    record.type = std::move(type);
    record.path = std::move(path);
    record.createdAt = createdAt;
    record.lastOpenedAt = lastOpenedAt;
    return record;
  }
  // An unset slot and a slot holding an empty optional compare unequal, in keeping with their
  // different effect on the database.
  bool operator==(const ProjectsCompanion&) const = default;
};

// ---- journal_entries ----------------------------------------------------------

struct JournalEntry {
  // A number, unlike the text ids of Project and Changeset. The record's insert does not ask for
  // one; Table::insert returns the new rowid after the statement has run.
  std::int64_t id = 0;
  std::string projectId;
  std::string docPath;
  std::string content;
  DbTime createdAt{};
  // Stored as an integer: written as 0 or 1, and read as true for anything other than 0.
  bool flushed = false;
  // The content hash of the file the text was typed on; none in entries
  // written before entries said it.
  std::optional<std::string> typedOn;

  static constexpr auto fields = std::make_tuple(
      field("id", "id", &JournalEntry::id), field("projectId", "project_id", &JournalEntry::projectId),
      field("docPath", "doc_path", &JournalEntry::docPath), field("content", "content", &JournalEntry::content),
      field("createdAt", "created_at", &JournalEntry::createdAt), field("flushed", "flushed", &JournalEntry::flushed),
      field("typedOn", "typed_on", &JournalEntry::typedOn));
  bool operator==(const JournalEntry&) const = default;
};

struct JournalEntriesCompanion {
  Slot<std::int64_t> id;
  Slot<std::string> projectId;
  Slot<std::string> docPath;
  Slot<std::string> content;
  Slot<DbTime> createdAt;
  Slot<bool> flushed;
  Slot<std::optional<std::string>> typedOn;

  using Row = JournalEntry;
  static constexpr auto fields = std::make_tuple(field("id", "id", &JournalEntriesCompanion::id),
                                                 field("projectId", "project_id", &JournalEntriesCompanion::projectId),
                                                 field("docPath", "doc_path", &JournalEntriesCompanion::docPath),
                                                 field("content", "content", &JournalEntriesCompanion::content),
                                                 field("createdAt", "created_at", &JournalEntriesCompanion::createdAt),
                                                 field("flushed", "flushed", &JournalEntriesCompanion::flushed),
                                                 field("typedOn", "typed_on", &JournalEntriesCompanion::typedOn));

  // Leaves id and flushed unset. Parameters are taken by value and moved on, so a caller with a
  // long text should move it in to avoid a copy.
  static JournalEntriesCompanion insert(std::string projectId, std::string docPath, std::string content,
                                        DbTime createdAt, std::optional<std::string> typedOn = std::nullopt) {
    JournalEntriesCompanion record;
    record.projectId = std::move(projectId);
    record.docPath = std::move(docPath);
    record.content = std::move(content);
    record.createdAt = createdAt;
    // The slot is set even when the argument is none, because assigning an optional string fills
    // the outer layer. The insert then names typed_on and writes NULL, rather than leaving the
    // column out.
    record.typedOn = std::move(typedOn);
    return record;
  }
  bool operator==(const JournalEntriesCompanion&) const = default;
};

// ---- writing_days (written only by one raw statement) -------------------------------

struct WritingDay {
  // Has no update record, and Table's insert and update accept only a record whose Row is this
  // type, so through Table these rows can be selected and removed but not written.
  std::string projectId;
  std::string day;
  std::int64_t wordsAdded = 0;

  static constexpr auto fields =
      std::make_tuple(field("projectId", "project_id", &WritingDay::projectId), field("day", "day", &WritingDay::day),
                      field("wordsAdded", "words_added", &WritingDay::wordsAdded));
  bool operator==(const WritingDay&) const = default;
};

// ---- name_terms -------------------------------------------------------------------

struct NameTerm {
  std::string projectId;
  std::string term;
  std::string source;
  // True only for rows built in code; a row read from the database takes the column's value.
  bool enabled = true;

  static constexpr auto fields =
      std::make_tuple(field("projectId", "project_id", &NameTerm::projectId), field("term", "term", &NameTerm::term),
                      field("source", "source", &NameTerm::source), field("enabled", "enabled", &NameTerm::enabled));
  bool operator==(const NameTerm&) const = default;
};

struct NameTermsCompanion {
  Slot<std::string> projectId;
  Slot<std::string> term;
  Slot<std::string> source;
  Slot<bool> enabled;

  using Row = NameTerm;
  static constexpr auto fields = std::make_tuple(field("projectId", "project_id", &NameTermsCompanion::projectId),
                                                 field("term", "term", &NameTermsCompanion::term),
                                                 field("source", "source", &NameTermsCompanion::source),
                                                 field("enabled", "enabled", &NameTermsCompanion::enabled));

  // Leaves enabled unset, so the true in NameTerm does not reach the statement. Set the slot on
  // the returned record to choose the value explicitly.
  static NameTermsCompanion insert(std::string projectId, std::string term, std::string source) {
    NameTermsCompanion record;
    record.projectId = std::move(projectId);
    record.term = std::move(term);
    record.source = std::move(source);
    return record;
  }
  bool operator==(const NameTermsCompanion&) const = default;
};

// ---- changesets (the record of applied change sets) ----------------------------------

struct Changeset {
  std::string id;
  std::string projectId;
  std::string source;
  std::string request;
  std::string scope;
  std::string status;
  // Not a parameter of the record's insert. A later update whose record sets just this slot, say
  // to "s1", yields the single pair (snapshot_id, "s1") and touches no other column.
  std::optional<std::string> snapshotId;
  // Carried as plain text; neither reading nor writing a row parses it.
  std::string itemsJson;
  DbTime createdAt{};

  static constexpr auto fields = std::make_tuple(
      field("id", "id", &Changeset::id), field("projectId", "project_id", &Changeset::projectId),
      field("source", "source", &Changeset::source), field("request", "request", &Changeset::request),
      field("scope", "scope", &Changeset::scope), field("status", "status", &Changeset::status),
      field("snapshotId", "snapshot_id", &Changeset::snapshotId),
      field("itemsJson", "items_json", &Changeset::itemsJson), field("createdAt", "created_at", &Changeset::createdAt));
  bool operator==(const Changeset&) const = default;
};

struct ChangesetsCompanion {
  Slot<std::string> id;
  Slot<std::string> projectId;
  Slot<std::string> source;
  Slot<std::string> request;
  Slot<std::string> scope;
  Slot<std::string> status;
  Slot<std::optional<std::string>> snapshotId;
  Slot<std::string> itemsJson;
  Slot<DbTime> createdAt;

  using Row = Changeset;
  static constexpr auto fields = std::make_tuple(
      field("id", "id", &ChangesetsCompanion::id), field("projectId", "project_id", &ChangesetsCompanion::projectId),
      field("source", "source", &ChangesetsCompanion::source),
      field("request", "request", &ChangesetsCompanion::request), field("scope", "scope", &ChangesetsCompanion::scope),
      field("status", "status", &ChangesetsCompanion::status),
      field("snapshotId", "snapshot_id", &ChangesetsCompanion::snapshotId),
      field("itemsJson", "items_json", &ChangesetsCompanion::itemsJson),
      field("createdAt", "created_at", &ChangesetsCompanion::createdAt));

  // Seven of the eight arguments are strings, so the compiler cannot notice two of them swapped;
  // keep to the order of the parameters.
  static ChangesetsCompanion insert(std::string id, std::string projectId, std::string source, std::string request,
                                    std::string scope, std::string status, std::string itemsJson, DbTime createdAt) {
    ChangesetsCompanion record;
    record.id = std::move(id);
    record.projectId = std::move(projectId);
    record.source = std::move(source);
    record.request = std::move(request);
    record.scope = std::move(scope);
    record.status = std::move(status);
    record.itemsJson = std::move(itemsJson);
    record.createdAt = createdAt;
    return record;
  }
  bool operator==(const ChangesetsCompanion&) const = default;
};

// Text forms: the type's name and every field (or slot) with its value.
std::string toString(const Project& row);
std::string toString(const JournalEntry& row);
std::string toString(const WritingDay& row);
std::string toString(const NameTerm& row);
std::string toString(const Changeset& row);
std::string toString(const ProjectsCompanion& record);
std::string toString(const JournalEntriesCompanion& record);
std::string toString(const NameTermsCompanion& record);
std::string toString(const ChangesetsCompanion& record);

// Hashes over every field, for sets and maps of rows.
struct RowHash {
  // Accepts any type with a `fields` tuple of hashable members, update records included.
  // Containers pair it with the defaulted operator==, and equal rows hash alike because the tuple
  // names only members which that operator compares too.
  template <typename Row>
  std::size_t operator()(const Row& row) const {
    // Starts at 17 and, for each field, multiplies by 31 and adds the field's hash, so the order
    // of the tuple affects the result. An empty optional adds 0 and a set slot holding an empty
    // one adds 0 * 31 + 1 = 1, which keeps "leave out" and "write NULL" apart. Text is hashed in
    // full, so the cost for a JournalEntry grows with its content.
    return rowHash(row);
  }
};

}  // namespace tavro::data
